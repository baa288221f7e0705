#include "CliRun.h"

#include "CliCommands.h"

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
