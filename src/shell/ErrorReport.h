#pragma once

#include <QString>

#include <functional>

class DialogService;
class QObject;

namespace AppText {
inline const QString Title = QStringLiteral("Vellumark");
// The project has no public mail address: the report asks for the problem to be passed on with
// the screenshot rather than name an address nobody reads.
inline const QString ReportRequest
    = QStringLiteral("This is a fault of the program. Please report it with a screenshot of this message.");
}

// The text of the common error report, character for character.
QString errorReportText(const QString& description, const QString& window, const QString& procedure, int step);

// Runs the numbered steps of one reporting procedure. A step that fails is
// reported once with this procedure's location and its number; the procedure
// then goes on with the next step.
class StepRunner
{
public:
    StepRunner(DialogService& dialogs, QObject* owner, QString window, QString procedure);

    // Runs a step that can fail; returns whether it succeeded.
    bool run(int step, const std::function<bool(QString* error)>& body);
    // Reports a failure found outside a step body.
    void fail(int step, const QString& description);

    int failures() const { return m_failures; }

private:
    DialogService& m_dialogs;
    QObject* m_owner;
    QString m_window;
    QString m_procedure;
    int m_failures = 0;
};
