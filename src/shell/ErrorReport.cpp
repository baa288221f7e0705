/*
 * Builds the program's common error report and delivers it through a DialogService. StepRunner
 * fixes one window and procedure name for every report it raises and counts them, while
 * DialogService::inform and reportError are shared helpers that both end in the virtual message().
 */
#include "ErrorReport.h"

#include "DialogService.h"

QString errorReportText(const QString& description, const QString& window, const QString& procedure, int step)
{
    return description + QStringLiteral("\r\n") + QStringLiteral("in Vellumark2021/08/31.") + window + QLatin1Char('.')
        + procedure + QLatin1Char(' ') + QStringLiteral("at line ") + QString::number(step) + QStringLiteral("\r\r")
        + AppText::ReportRequest;
}

StepRunner::StepRunner(DialogService& dialogs, QObject* owner, QString window, QString procedure)
    : m_dialogs(dialogs)
    , m_owner(owner)
    , m_window(std::move(window))
    , m_procedure(std::move(procedure))
{
}

bool StepRunner::run(int step, const std::function<bool(QString* error)>& body)
{
    QString error;
    // The body starts with an empty error text, so a body that fails without filling it is
    // reported with an empty description.
    if (body(&error))
        return true;
    fail(step, error);
    return false;
}

void StepRunner::fail(int step, const QString& description)
{
    ++m_failures;
    m_dialogs.reportError(m_owner, description, m_window, m_procedure, step);
}

DialogService::Answer DialogService::inform(QObject* owner, const QString& text)
{
    return message(owner, text, AppText::Title, Icon::None, Buttons::Ok);
}

void DialogService::reportError(
    QObject* owner, const QString& description, const QString& window, const QString& procedure, int step)
{
    message(owner, errorReportText(description, window, procedure, step), QStringLiteral("Application Error"),
        Icon::Warning, Buttons::Ok);
}
