#pragma once

#include <QString>
#include <QStringList>

// The version of this build, as "0.1.0".
QString programVersion();

// What the program's command line asks for.
struct ProgramArguments
{
    enum class Action { Run, Help, Version, Error };
    Action action = Action::Run;
    // Run: the article files to load into the input window, as absolute paths in the given order.
    QStringList files;
    // Help, Version: the text to print; Error: the message.
    QString text;
};

// Reads `arguments` (the program name first, Qt's own options already taken out
// by the application object). Relative file names are taken from `currentFolder`.
ProgramArguments parseProgramArguments(const QStringList& arguments, const QString& currentFolder);
