#include "CliCommands.h"

// spin and spintax are added with the spin engine.
int cmdSpin(CliContext& cli, const QStringList&)
{
    return cli.fail(QStringLiteral("spin is not available yet"));
}

int cmdSpintax(CliContext& cli, const QStringList&)
{
    return cli.fail(QStringLiteral("spintax is not available yet"));
}
