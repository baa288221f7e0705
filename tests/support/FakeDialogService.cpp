#include "FakeDialogService.h"

DialogService::Answer FakeDialogService::message(
    QObject*, const QString& text, const QString& title, Icon icon, Buttons buttons)
{
    messages.append({ text, title, icon, buttons });
    if (!answers.isEmpty())
        return answers.dequeue();
    return buttons == Buttons::YesNo ? Answer::Yes : Answer::Ok;
}

QStringList FakeDialogService::openFiles(QObject*, const QString& title, const QStringList& filters)
{
    fileDialogTitles.append(title);
    fileDialogFilters = filters;
    return files.isEmpty() ? QStringList() : files.dequeue();
}

QString FakeDialogService::pickFolder(QObject*, const QString& title, const QString& startFolder)
{
    folderTitles.append(title);
    folderStarts.append(startFolder);
    return folders.isEmpty() ? QString() : folders.dequeue();
}

bool FakeDialogService::askPassword(QObject*, const QString& text, QString* password)
{
    passwordPrompts.append(text);
    if (passwords.isEmpty())
        return false;
    *password = passwords.dequeue();
    return true;
}

QString FakeDialogService::saveFile(QObject*, const QString& title, const QString& filter)
{
    saveTitles.append(title);
    saveFilters.append(filter);
    return savePaths.isEmpty() ? QString() : savePaths.dequeue();
}

QStringList FakeDialogService::texts() const
{
    QStringList out;
    for (const Shown& shown : messages)
        out.append(shown.text);
    return out;
}

QList<FakeDialogService::Shown> FakeDialogService::errors() const
{
    QList<Shown> out;
    for (const Shown& shown : messages)
        if (shown.title == QLatin1String("Application Error"))
            out.append(shown);
    return out;
}

void FakeDialogService::clear()
{
    messages.clear();
    fileDialogTitles.clear();
    folderTitles.clear();
    folderStarts.clear();
    passwordPrompts.clear();
    saveTitles.clear();
    saveFilters.clear();
}
