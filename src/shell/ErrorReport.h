#pragma once

#include <QString>

#include <functional>

class DialogService;
class QObject;

namespace AppText {
inline const QString Title = QStringLiteral("Vellumark");
inline const QString SupportEmail = QStringLiteral("support@vellumark.example.com");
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
