#include "CliCommands.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QString defaultDb = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Words.mdb"));
    return runCli(app.arguments().mid(1), defaultDb, out, err);
}
