#include "CliCommands.h"

// db add/change/delete are added with synonym maintenance.
int cmdDb(CliContext& cli, const QStringList&)
{
    return cli.fail(QStringLiteral("db is not available yet"));
}
