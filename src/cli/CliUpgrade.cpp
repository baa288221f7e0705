/*
 * Runs the "db upgrade" command, which replaces the user's synonym database with the installed
 * one, or with a file named by --from, while keeping the synonyms the user had added. The steps
 * run in a fixed order: arguments are parsed, refuseServer is asked, then the source is resolved
 * and checked. A per-user copy that has never been made is simply made. One already marked as
 * coming from the installed database is left alone. Otherwise the single-instance lock is taken,
 * upgradeDatabase does the work, and the copy is marked before the result is reported.
 */
#include "CliCommands.h"

#include "DatabaseUpgrade.h"
#include "Startup.h"

#include <QDir>
#include <QFileInfo>

int cmdDbUpgrade(CliContext& cli, const QStringList& args)
{
    // An empty `from` means the installed database is the source; only exactly "--from FILE" is
    // accepted, and any other non-empty argument list is a usage error.
    QString from;
    if (args.size() == 2 && args.first() == QLatin1String("--from"))
        from = args.at(1);
    else if (!args.isEmpty())
        return cli.fail(QStringLiteral("usage: db upgrade [--from FILE]"));
    if (cli.refuseServer(QStringLiteral("db upgrade")))
        return cli.failure;
    const bool fromInstalled = from.isEmpty();
    if (fromInstalled) {
        // An installed source needs the default per-user copy as the target; an explicitly given
        // database, or a location that is not per-user, has no installed original.
        if (cli.dbGiven || !cli.location.perUser)
            return cli.fail(
                QStringLiteral("%1 is not a copy of an installed database; name the new one with --from FILE")
                    .arg(QDir::toNativeSeparators(cli.dbPath)));
        from = cli.location.installedPath;
    }
    if (!QFileInfo(from).isFile())
        return cli.fail(QStringLiteral("database file %1 not found").arg(QDir::toNativeSeparators(from)));
    // Comparing canonical paths catches the same file reached through a symlink or a relative
    // path; a target that does not exist yet canonicalises to empty and so never matches the
    // existing source.
    if (QFileInfo(from).canonicalFilePath() == QFileInfo(cli.dbPath).canonicalFilePath())
        return cli.fail(QStringLiteral("%1 cannot be upgraded from itself").arg(QDir::toNativeSeparators(from)));

    if (fromInstalled && !QFileInfo::exists(cli.dbPath)) {
        // Never used yet: the first use makes the copy from the current installed database.
        QString error;
        if (!prepareUserDatabase(cli.location, &error))
            return cli.failMidway(error);
        cli.out
            << QStringLiteral("Made your copy of the synonym database: %1").arg(QDir::toNativeSeparators(cli.dbPath))
            << Qt::endl;
        return ExitOk;
    }

    // The command exits successfully with nothing changed when the copy already carries the mark
    // set below by markUserDatabaseFromInstalled.
    if (fromInstalled && userDatabaseFromInstalled(cli.location)) {
        cli.out << QStringLiteral("Your copy %1 already comes from the installed database; nothing to do.")
                       .arg(QDir::toNativeSeparators(cli.dbPath))
                << Qt::endl;
        return ExitOk;
    }

    // The window keeps the default database open and its own copy of the rows in memory: it must
    // be closed, and is kept from starting until the upgrade is done.
    SingleInstance instance;
    // The lock is taken only for the default database and is held until the function returns, so
    // the window cannot start during the upgrade.
    if (!cli.dbGiven && !instance.acquire())
        return cli.failMidway(QStringLiteral("Vellumark is running: close it, then run 'db upgrade' again; nothing "
                                             "changed"));
    DatabaseUpgradeResult result;
    QString error;
    if (!upgradeDatabase(cli.dbPath, from, &result, &error)) {
        const QString message = QStringLiteral("db upgrade failed, nothing changed: %1").arg(error);
        // A source that upgradeDatabase refused goes through fail, and any other failure through
        // failMidway.
        return result.sourceRefused ? cli.fail(message) : cli.failMidway(message);
    }
    // Failing to set the mark is only reported on stderr; the upgrade itself stands and the
    // command still returns ExitOk.
    if (fromInstalled && !markUserDatabaseFromInstalled(cli.location, &error))
        cli.err << "vellumark-cli: " << error << Qt::endl;
    cli.out << QStringLiteral("%1 now holds the database of %2 and the %3 synonym(s) you had added that it lacks.")
                   .arg(QDir::toNativeSeparators(cli.dbPath), QDir::toNativeSeparators(from))
                   .arg(result.userRowsKept)
            << Qt::endl
            << QStringLiteral("Your previous database is kept as %1.").arg(QDir::toNativeSeparators(result.backupPath))
            << Qt::endl;
    // In this case userRowsKept counts no added synonyms, so the note tells the user how to
    // recover them.
    if (result.formerThesaurusMissing)
        cli.out << QStringLiteral(
            "Your previous database predates meaning data, and the thesaurus it was built from (%1) "
            "cannot be read, so the synonyms you had added could not be told apart from it: none "
            "were taken over. Add them again with 'db add'; the previous database keeps them.")
                       .arg(QString::fromLatin1(FormerThesaurusPath))
                << Qt::endl;
    return ExitOk;
}
