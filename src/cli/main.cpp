/*
 * Entry point of the command-line tool: it names the application so AppDataLocation matches the
 * program's data folder, locates the database, and runs the command.
 */
#include "CliCommands.h"

#include <QCoreApplication>
#include <QStandardPaths>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    // The same data folder as the program's (~/.local/share/vellumark).
    QCoreApplication::setApplicationName(QStringLiteral("vellumark"));
    QTextStream out(stdout);
    QTextStream err(stderr);
    const DatabaseLocation location = locateDatabase(
        QCoreApplication::applicationDirPath(), QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    // mid(1) drops the program's own path, leaving the command words.
    return runCli(app.arguments().mid(1), location, out, err);
}
