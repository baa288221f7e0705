/*
 * Dispatches the db command: upgrade, init-server and push are handed to their own commands with
 * the remaining arguments, while add, change and delete are checked, open the database and make
 * one SynonymMaintenance call. The outcome of that call picks the exit code. Done gives ExitOk,
 * AlreadyExisting and NotFound give ExitRefused, Refused gives ExitBadInput through fail, and
 * Failed gives ExitFailed through failMidway, naming the step that stopped.
 */
#include "CliCommands.h"

#include "SynonymDatabase.h"
#include "SynonymMaintenance.h"

int cmdDb(CliContext& cli, const QStringList& args)
{
    static const QString usage
        = QStringLiteral("usage: db add WORD SYNONYM | db change WORD OLD NEW | db delete WORD SYNONYM | "
                         "db upgrade [--from FILE] | db init-server [--replace] [--from FILE] URL | db push URL");
    if (args.isEmpty())
        return cli.fail(usage);
    const QString action = args.first();
    if (action == QLatin1String("upgrade"))
        return cmdDbUpgrade(cli, args.mid(1));
    if (action == QLatin1String("init-server"))
        return cmdDbInitServer(cli, args.mid(1));
    if (action == QLatin1String("push"))
        return cmdDbPush(cli, args.mid(1));
    QStringList values = args.mid(1);
    // Each action's argument count: add and delete take WORD SYNONYM (2), change takes WORD OLD
    // NEW (3), and -1 marks an unknown action. For example, "db change big large" has 2 values
    // against 3 and is refused before the database is opened.
    const qsizetype expected = action == QLatin1String("add") || action == QLatin1String("delete") ? 2
        : action == QLatin1String("change")                                                        ? 3
                                                                                                   : -1;
    if (expected < 0)
        return cli.fail(QStringLiteral("unknown db action '%1'").arg(action), usage);
    if (values.size() != expected)
        return cli.fail(QStringLiteral("db %1 takes %2 arguments").arg(action).arg(expected), usage);
    // The window only ever passes a word of the article, never a blank one.
    values[0] = values.at(0).trimmed();
    // WORD is trimmed first, so a WORD of only blanks such as "  " is refused here as empty rather
    // than being passed to the maintenance call.
    if (values.at(0).isEmpty())
        return cli.fail(QStringLiteral("WORD must not be empty"));

    SynonymDatabase db;
    // openDatabase prints its own error and sets cli.failure to tell a missing file (bad input)
    // from one that cannot be used, so that code is returned unchanged.
    if (!cli.openDatabase(db))
        return cli.failure;
    SynonymMaintenance maintenance(db);
    MaintenanceResult result;
    if (action == QLatin1String("add"))
        result = maintenance.addSynonym(values.at(0), values.at(1)); // it stores the head word lower case
    else if (action == QLatin1String("change"))
        result = maintenance.changeSynonym(values.at(0), values.at(1), values.at(2));
    else
        result = maintenance.deleteSynonym(values.at(0), values.at(1));

    switch (result.outcome) {
    case MaintenanceOutcome::Done:
        cli.out << result.message << Qt::endl;
        return ExitOk;
    case MaintenanceOutcome::AlreadyExisting:
        cli.out << result.message << Qt::endl;
        return ExitRefused;
    case MaintenanceOutcome::NotFound:
        // The window has no message for this; the tool still says why nothing changed.
        cli.out << QStringLiteral("'%1' is not a synonym of '%2'.").arg(values.at(1), values.at(0)) << Qt::endl;
        return ExitRefused;
    case MaintenanceOutcome::Refused:
        return cli.fail(
            result.message); // a value no row may hold, or one that changes nothing: the argument is at fault
    case MaintenanceOutcome::Failed:
        break;
    }
    // Only the Failed outcome leaves the switch and reaches this line; result.step and
    // result.error say where the maintenance call stopped.
    return cli.failMidway(
        QStringLiteral("db %1 failed at step %2, nothing changed: %3").arg(action).arg(result.step).arg(result.error));
}
