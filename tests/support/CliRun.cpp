#include "CliRun.h"

#include "CliCommands.h"

#include <QFile>
#include <QTextStream>

CliRun runTool(const QStringList& arguments)
{
    CliRun run;
    {
        QTextStream out(&run.out);
        QTextStream err(&run.err);
        run.exitCode = runCli(arguments, QStringLiteral("/nonexistent/Words.mdb"), out, err);
    }
    return run;
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
