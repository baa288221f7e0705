/*
 * Sets up and fills a team database on a server. init-server copies a local database file, by
 * default the bundled thesaurus, into the server through initTeamDatabase. push sends the local
 * database, the protected list from the user's settings and the verdicts beside the database to an
 * existing server. Both go through connectTeam, which parses the URL before any contact, so a
 * malformed address is bad input while a server that fails is ExitFailed. init-server sets up the
 * connection with connectServer, while push uses open.
 */
#include "CliCommands.h"

#include "DatabaseAddress.h"
#include "Settings.h"
#include "SynonymDatabase.h"
#include "TeamDatabase.h"
#include "WordProtection.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString InitUsage = QStringLiteral("usage: db init-server [--replace] [--from FILE] URL");
const QString PushUsage = QStringLiteral("usage: db push URL");

// Connects to the team database at `url`; prints why not and gives false. An address that is not
// one is the caller's mistake; a server that does not answer or refuses is the environment's.
bool connectTeam(CliContext& cli, SynonymDatabase& server, const QString& url, bool setUp)
{
    DatabaseAddress address;
    QString error;
    // An address that parses but is not a server's is refused here too; parse's own error is shown
    // when it gave one.
    if (!DatabaseAddress::parse(url, &address, &error) || !address.isServer()) {
        cli.fail(error.isEmpty() ? QStringLiteral("%1 is not a team database's URL "
                                                  "(postgresql://user@host:port/dbname)")
                                       .arg(url)
                                 : error);
        return false;
    }
    const bool ok = setUp ? server.connectServer(url, &error) : server.open(url, &error);
    if (!ok)
        cli.failMidway(error);
    return ok;
}

} // namespace

int cmdDbInitServer(CliContext& cli, const QStringList& args)
{
    bool replace = false;
    QString from;
    QString url;
    // --from takes the next argument only when there is one, so a trailing "--from" falls through
    // and is refused as unexpected. A second non-option argument is refused too, which leaves at
    // most one URL.
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--replace"))
            replace = true;
        else if (args.at(i) == QLatin1String("--from") && i + 1 < args.size())
            from = args.at(++i);
        else if (args.at(i).startsWith(QLatin1String("--")) || !url.isEmpty())
            return cli.fail(QStringLiteral("unexpected argument '%1'").arg(args.at(i)), InitUsage);
        else
            url = args.at(i);
    }
    if (url.isEmpty())
        return cli.fail(QStringLiteral("db init-server needs the team database's URL"), InitUsage);
    // The bundled thesaurus: the installed database, or the one beside the program.
    if (from.isEmpty())
        from = cli.location.installedPath.isEmpty() ? cli.location.path : cli.location.installedPath;
    // Checked before opening, so a missing or non-file source counts as the caller's mistake
    // rather than ExitFailed.
    if (!QFileInfo(from).isFile())
        return cli.fail(QStringLiteral("database file %1 not found").arg(QDir::toNativeSeparators(from)));
    SynonymDatabase source;
    QString error;
    if (!source.open(from, &error))
        return cli.failMidway(QStringLiteral("cannot open database %1: %2").arg(from, error));
    SynonymDatabase server;
    if (!connectTeam(cli, server, url, true))
        return cli.failure;
    TeamSetupResult result;
    if (!initTeamDatabase(server, source, replace, &result, &error))
        return result.notEmpty ? (cli.fail(error), ExitRefused) : cli.failMidway(error);
    cli.out << QStringLiteral("Copied %1 rows of %2 to %3").arg(result.rowsCopied).arg(from, server.filePath())
            << Qt::endl;
    return ExitOk;
}

int cmdDbPush(CliContext& cli, const QStringList& args)
{
    if (args.size() != 1 || args.first().startsWith(QLatin1String("--")))
        return cli.fail(QStringLiteral("db push takes the team database's URL"), PushUsage);
    // The source of a push must be a local file, so --db naming a server leaves nothing to send.
    if (DatabaseAddress::looksLikeUrl(cli.dbPath))
        return cli.fail(QStringLiteral("db push sends a local database: give --db a file"));
    SynonymDatabase local;
    if (!cli.openDatabase(local))
        return cli.failure;
    VerdictStore verdicts;
    // Verdicts are read without creating the file; a missing file pushes none.
    if (!openVerdicts(cli, verdicts, false))
        return cli.failure;
    SynonymDatabase server;
    if (!connectTeam(cli, server, args.first(), false))
        return cli.failure;
    TeamPushResult result;
    QString error;
    // The protected list stored in the user's settings is always sent here, while spin reads it
    // only with --protect-stored.
    if (!pushToTeamDatabase(server, local, storedProtectedList(Settings()), verdicts.verdicts(), &result, &error))
        return cli.failMidway(QStringLiteral("db push failed, nothing changed: %1").arg(error));
    cli.out << QStringLiteral("Added %1 head words, %2 synonyms and %3 protected words; took %4 verdicts")
                   .arg(result.wordsAdded)
                   .arg(result.synonymsAdded)
                   .arg(result.protectedAdded)
                   .arg(result.verdictsTaken)
            << Qt::endl;
    return ExitOk;
}
