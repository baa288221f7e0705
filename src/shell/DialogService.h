#pragma once

#include <QString>
#include <QStringList>

class QObject;

// Every message box, file dialog and folder picker of the program goes through
// this interface. The windows get the real one; tests pass a fake that answers
// at once and records what was asked, so nothing modal ever blocks a test.
class DialogService
{
public:
    enum class Icon { None, Information, Warning, Critical, Question };
    enum class Buttons { Ok, YesNo };
    enum class Answer { Ok, Yes, No, Cancel };

    virtual ~DialogService() = default;

    // A message box. `owner` is the window it belongs to (may be null).
    virtual Answer message(
        QObject* owner, const QString& text, const QString& title, Icon icon, Buttons buttons = Buttons::Ok)
        = 0;
    // The open-file dialog with several files allowed; full paths in the dialog's
    // order, or an empty list on cancel.
    virtual QStringList openFiles(QObject* owner, const QString& title, const QStringList& filters) = 0;
    // The folder picker (folders only); the chosen folder's path or empty text on cancel.
    virtual QString pickFolder(QObject* owner, const QString& title, const QString& startFolder) = 0;
    // Asks for a password, the typing hidden; false on cancel. The caller keeps it in memory only.
    virtual bool askPassword(QObject* owner, const QString& text, QString* password) = 0;
    // The save-file dialog, which asks before an existing file is replaced; the chosen path, or
    // empty text on cancel.
    virtual QString saveFile(QObject* owner, const QString& title, const QString& filter) = 0;

    // A plain message with the program's title and no icon.
    Answer inform(QObject* owner, const QString& text);
    // The common error report (title "Application Error", warning icon, OK).
    void reportError(
        QObject* owner, const QString& description, const QString& window, const QString& procedure, int step);
};
