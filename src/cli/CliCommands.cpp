/*
 * Runs the command-line tool: runCli reads --help, --version and an optional leading --db, then
 * hands the first remaining word to a cmd handler with the rest of the arguments. Handlers report
 * problems through CliContext, whose fail and failMidway print one line with control characters
 * escaped and record the exit code in failure. A helper can therefore fail on its own and its
 * caller only returns cli.failure. openDatabase prepares the user's copy when no --db was given,
 * then opens the file or server address. The thesaurus import goes through runDatabaseImport,
 * which backs up a database being replaced and deletes a file it created when the import fails.
 */
#include "CliCommands.h"

#include "DatabaseUpgrade.h"
#include "ProgramArguments.h"
#include "SynonymDatabase.h"
#include "SynonymMaintenance.h"
#include "ThesaurusImport.h"
#include "WordEntry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// Printed for --help, -h and help, and added after the message for a missing or unknown command.
QString cliUsage()
{
    return QStringLiteral(
        "usage: vellumark-cli [--db PATH] COMMAND ...\n"
        "       vellumark-cli --help | --version\n"
        "commands:\n"
        "  synonyms [--meanings] WORD\n"
        "  import-thesaurus [--replace] FILE\n"
        "  import-wordnet [--replace] [DIR]\n"
        "  spin [--count M] [--title T] [--selected-only] [--choose WORD=SYN[,SYN...]]... [--format txt|rtf] "
        "[--spread] [--match-case] [--every-meaning] [--no-context] [--lm PATH] [--strength S] [--approved-only] "
        "[PROTECTION] [REWRITES] [--spintax] --out DIR FILE\n"
        "  spintax [--spintax] [--selected-only] [--choose WORD=SYN[,SYN...]]... [--every-meaning] [--no-context] "
        "[--lm PATH] [--strength S] [--approved-only] [--explain] [PROTECTION] [REWRITES] FILE\n"
        "  review [--apply VERDICTS.tsv] [--every-meaning] [--no-context] [--lm PATH] [PROTECTION] FILE\n"
        "  verdicts export FILE | verdicts import FILE | verdicts forget WORD SYNONYM [POS]\n"
        "    --strength careful|balanced|bold: how freely words without a choice are spun (default balanced)\n"
        "    --explain: each word's synonyms, + offered, - not offered with the rule that refused it\n"
        "    Every word with synonyms may change; with --selected-only only the words given with --choose.\n"
        "    PROTECTION: [--protect WORD[,WORD...]]... [--protect-file FILE]... [--no-auto-protect] "
        "[--protect-stored]\n"
        "    REWRITES: --no-rewrites | --rewrites FAMILY[,FAMILY...] (phrases, clauses, contractions, pairs,\n"
        "              numbers, openings; all but pairs by default)\n"
        "    --spintax: FILE is a spintax document ({a|b} groups, nested to any depth)\n"
        "  count FILE: how many texts a spintax document stands for\n"
        "  db add WORD SYNONYM | db change WORD OLD NEW | db delete WORD SYNONYM\n"
        "  db upgrade [--from FILE]\n"
        "  db init-server [--replace] [--from FILE] URL | db push URL\n"
        "--db takes a file path or a team database's URL, postgresql://user@host:port/dbname; the\n"
        "password comes from ~/.pgpass. 'db init-server' puts the schema and the bundled thesaurus (or\n"
        "FILE) into an empty server database; 'db push' adds the synonyms, protected words and verdicts\n"
        "of the database given with --db (or the default one) to it.\n"
        "Without --db the tool uses Words.mdb beside it, or, when installed, your own copy of the\n"
        "installed database in your data folder (made on first use). 'db upgrade' replaces that copy\n"
        "with the installed database and adds back the synonyms you added yourself.\n"
        "Exit codes: 0 done; 1 refused, nothing changed, or no synonyms for the word; 2 bad arguments or\n"
        "input, nothing written;\n"
        "3 failed midway (disk full, no permission, database busy or damaged): the message names the\n"
        "first path that failed, the system's reason and, for spin, how many articles were written.");
}

namespace {

// An empty answer would look like a failure to print; the reason goes to stderr, and the exit
// code lets a script tell "none" from a list.
int noSynonyms(CliContext& cli, const QString& word)
{
    cli.err
        << QStringLiteral("vellumark-cli: '%1' has no synonyms in %2").arg(word, QDir::toNativeSeparators(cli.dbPath))
        << Qt::endl;
    // Refused rather than bad input: the word was well formed, but the database has nothing for
    // it.
    return ExitRefused;
}

// The synonyms grouped by meaning, most common meaning first: a "class — gloss" heading, then its
// synonyms indented; the user's own additions last under their own heading.
int printMeanings(CliContext& cli, SynonymDatabase& db, const QString& word)
{
    WordEntry entry;
    QString error;
    if (!db.lookupEntry(word, &entry, &error))
        return cli.fail(error);
    if (entry.synonyms.isEmpty())
        return noSynonyms(cli, word);
    // One group per meaning plus a last one for synonyms with a negative meaning index: with two
    // meanings, a synonym of meaning 1 goes to groups[1] and one with -1 goes to groups[2].
    QList<QStringList> groups(entry.meanings.size() + 1);
    for (const WordSynonym& synonym : std::as_const(entry.synonyms))
        groups[synonym.meaning < 0 ? entry.meanings.size() : synonym.meaning].append(synonym.text);
    for (qsizetype i = 0; i < groups.size(); ++i) {
        // A meaning without synonyms prints no heading, and neither does an empty user group.
        if (groups.at(i).isEmpty())
            continue;
        if (i < entry.meanings.size()) {
            const WordMeaning& meaning = entry.meanings.at(i);
            cli.out << wordClassName(meaning.wordClass);
            if (!meaning.gloss.isEmpty())
                cli.out << QStringLiteral(" \u2014 ") << meaning.gloss;
            // The head word is added when the meaning was found under a different one, ignoring
            // case: typing "Ran" under head word "run" prints " (run)", while "RUN" prints
            // nothing.
            if (meaning.headWord.compare(word, Qt::CaseInsensitive) != 0)
                cli.out << QStringLiteral(" (%1)").arg(meaning.headWord);
            cli.out << '\n';
        } else {
            cli.out << "added by the user\n";
        }
        for (const QString& text : groups.at(i))
            cli.out << "  " << text << '\n';
    }
    cli.out.flush();
    return ExitOk;
}

} // namespace

QString printable(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const bool control = c.category() == QChar::Other_Control || c == QChar::LineSeparator
            || c == QChar::ParagraphSeparator || c.category() == QChar::Other_Format;
        if (!control)
            out += c;
        else if (c.unicode() < 0x100)
            out += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
    }
    return out;
}

// Prints the message, then the usage when one is given, and records bad input. It returns that
// code so a caller can write return cli.fail(...). Each call overwrites failure, so the last call
// decides the exit code.
int CliContext::fail(const QString& message, const QString& usage)
{
    // One line whatever the message quotes: a line break or a terminal escape in an argument
    // must neither split it nor reach the terminal.
    err << "vellumark-cli: " << printable(message) << Qt::endl;
    if (!usage.isEmpty())
        err << usage << Qt::endl;
    failure = ExitBadInput;
    return failure;
}

int CliContext::failMidway(const QString& message)
{
    // fail must run first because it sets failure itself; the code is then raised from bad input
    // to failed midway.
    fail(message);
    failure = ExitFailed;
    return failure;
}

// Returns false with the message printed and failure already set, so callers just return
// cli.failure. Without --db it first makes sure the user's copy at location exists. It also says
// once that a newer installed database exists before it parses and opens dbPath.
bool CliContext::openDatabase(SynonymDatabase& db, bool create)
{
    QString error;
    if (!dbGiven && !prepareUserDatabase(location, &error)) {
        failMidway(error);
        return false;
    }
    if (!dbGiven && installedDatabaseChanged(location)) {
        // Said once per installed database, by the tool or the window, whichever starts first.
        err << QStringLiteral("vellumark-cli: a newer synonym database was installed; you keep working with "
                              "your copy %1. To take it and keep the synonyms you added, run 'vellumark-cli db "
                              "upgrade'.")
                   .arg(QDir::toNativeSeparators(dbPath))
            << Qt::endl;
        markInstalledDatabaseNoticed(location);
    }
    DatabaseAddress address;
    // An address that does not parse is bad input, and nothing is opened.
    if (!DatabaseAddress::parse(dbPath, &address, &error)) {
        fail(error);
        return false;
    }
    if (!db.open(dbPath, &error, create)) {
        // A path that names nothing is the caller's mistake; a file that is there
        // but cannot be used (damaged, busy, unreadable), or a server that cannot be reached, is not.
        if (address.isServer()) {
            failMidway(error);
            return false;
        }
        const QString message = QStringLiteral("cannot open database %1: %2").arg(dbPath, error);
        // Only a path that does not exist, with no creation asked for, counts as bad input. For
        // example, synonyms on a missing file exits as bad input, while an existing file that is
        // busy or damaged, or any open with create, exits as failed midway.
        if (!create && !QFileInfo::exists(dbPath))
            fail(message);
        else
            failMidway(message);
        return false;
    }
    return true;
}

// True, after printing the reason and setting bad input, when dbPath looks like a URL.
// import-thesaurus calls it before checking its file.
bool CliContext::refuseServer(const QString& command)
{
    if (!DatabaseAddress::looksLikeUrl(dbPath))
        return false;
    fail(QStringLiteral("%1 works on a database file, not on a team database; to fill a team database, use "
                        "'db init-server URL' and 'db push URL'")
             .arg(command));
    return true;
}

// Wraps a plain default path in a DatabaseLocation that has only its path set.
int runCli(const QStringList& arguments, const QString& defaultDbPath, QTextStream& out, QTextStream& err)
{
    DatabaseLocation location;
    location.path = defaultDbPath;
    return runCli(arguments, location, out, err);
}

int runCli(const QStringList& arguments, const DatabaseLocation& defaultDatabase, QTextStream& out, QTextStream& err)
{
    // dbPath starts as the default and is replaced by --db, while location keeps the default for
    // preparing the user's copy.
    CliContext cli { defaultDatabase.path, out, err, defaultDatabase };
    QStringList args = arguments;
    // --help, -h and --version are recognised only as the first argument; after --db, only "help"
    // or "--help" in the command position prints the usage.
    if (!args.isEmpty() && (args.first() == QLatin1String("--help") || args.first() == QLatin1String("-h"))) {
        out << cliUsage() << Qt::endl;
        return ExitOk;
    }
    if (!args.isEmpty() && args.first() == QLatin1String("--version")) {
        out << "vellumark-cli " << programVersion() << Qt::endl;
        return ExitOk;
    }
    // --db must come first and takes the next argument, whatever it is: "--db --help synonyms x"
    // uses "--help" as the path.
    if (!args.isEmpty() && args.first() == QLatin1String("--db")) {
        if (args.size() < 2)
            return cli.fail(QStringLiteral("--db needs a path"));
        cli.dbPath = args.at(1);
        cli.dbGiven = true;
        args = args.mid(2);
    }
    if (args.isEmpty())
        return cli.fail(QStringLiteral("missing command"), cliUsage());
    // The command word is taken off so each handler sees only its own arguments.
    const QString command = args.takeFirst();
    if (command == QLatin1String("synonyms"))
        return cmdSynonyms(cli, args);
    if (command == QLatin1String("import-thesaurus"))
        return cmdImportThesaurus(cli, args);
    if (command == QLatin1String("import-wordnet"))
        return cmdImportWordNet(cli, args);
    if (command == QLatin1String("spin"))
        return cmdSpin(cli, args);
    if (command == QLatin1String("spintax"))
        return cmdSpintax(cli, args);
    if (command == QLatin1String("count"))
        return cmdCount(cli, args);
    if (command == QLatin1String("db"))
        return cmdDb(cli, args);
    if (command == QLatin1String("review"))
        return cmdReview(cli, args);
    if (command == QLatin1String("verdicts"))
        return cmdVerdicts(cli, args);
    if (command == QLatin1String("--help") || command == QLatin1String("help")) {
        out << cliUsage() << Qt::endl;
        return ExitOk;
    }
    return cli.fail(QStringLiteral("unknown command '%1'").arg(command), cliUsage());
}

int cmdSynonyms(CliContext& cli, const QStringList& args)
{
    QStringList words = args;
    // --meanings may appear anywhere, and removeAll also drops repeats. Exactly one word must
    // remain and it must not start with "--", so "synonyms --x" is refused instead of looked up.
    const bool meanings = words.removeAll(QStringLiteral("--meanings")) > 0;
    if (words.size() != 1 || words.first().startsWith(QLatin1String("--")))
        return cli.fail(QStringLiteral("synonyms takes one WORD"));
    SynonymDatabase db;
    if (!cli.openDatabase(db))
        return cli.failure;
    if (meanings)
        return printMeanings(cli, db, words.first());
    QStringList synonyms;
    QString error;
    // Here a failed lookup exits as failed midway, not as bad input.
    if (!db.lookupSynonyms(words.first(), &synonyms, &error))
        return cli.failMidway(error);
    if (synonyms.isEmpty())
        return noSynonyms(cli, words.first());
    for (const QString& synonym : std::as_const(synonyms))
        cli.out << synonym << '\n';
    cli.out.flush();
    return ExitOk;
}

// Sets *replace for --replace and takes the first other argument as the source; an unknown option
// or a second source fails. failure is checked after each argument, so the first problem is the
// one reported. An empty source is left for the caller to judge.
bool readImportArguments(CliContext& cli, const QStringList& args, const QString& command, const QString& what,
    bool* replace, QString* source)
{
    *replace = false;
    source->clear();
    for (const QString& arg : args) {
        if (arg == QLatin1String("--replace"))
            *replace = true;
        else if (arg.startsWith(QLatin1String("--")))
            cli.fail(QStringLiteral("unknown option '%1'").arg(arg));
        else if (source->isEmpty())
            *source = arg;
        else
            cli.fail(QStringLiteral("%1 takes one %2").arg(command, what));
        if (cli.failure != ExitOk)
            return false;
    }
    return true;
}

// Opens or creates the database, keeps a backup when an existing one is replaced, runs import and
// then report. On failure it drops the backup, closes the database and deletes a file this call
// created, together with its -journal file. The badInput flag set by import chooses between bad
// input and failed midway.
int runDatabaseImport(CliContext& cli, bool replace, const DatabaseImport& import, const std::function<void()>& report)
{
    // Checked before opening, because opening with create makes the file, and a later check would
    // always find it.
    const bool existed = QFileInfo::exists(cli.dbPath);
    const auto removeNewFile = [&] {
        if (!existed) {
            QFile::remove(cli.dbPath);
            QFile::remove(cli.dbPath + QStringLiteral("-journal"));
        }
    };
    SynonymDatabase db;
    if (!cli.openDatabase(db, true)) {
        removeNewFile();
        return cli.failure;
    }
    QString error;
    QString backup;
    // A backup only when --replace meets an existing file; a new file has nothing to keep.
    const bool keepBackup = replace && existed;
    // The file existed before, so nothing is deleted on this early return.
    if (keepBackup && !writeDatabaseBackup(db, &error))
        return cli.failMidway(error);
    bool badInput = false;
    if (!import(db, &error, &badInput)) {
        if (keepBackup)
            dropDatabaseBackup(cli.dbPath);
        db.close();
        removeNewFile();
        return badInput ? cli.fail(error) : cli.failMidway(error);
    }
    report();
    // The import has already succeeded, so a failure to keep the backup is only printed; the exit
    // code stays OK and backup stays empty, so no path is reported.
    if (keepBackup && !keepDatabaseBackup(cli.dbPath, &backup, &error))
        cli.err << "vellumark-cli: " << error << Qt::endl;
    if (!backup.isEmpty())
        cli.out << QStringLiteral("The database as it was is kept as %1").arg(backup) << Qt::endl;
    return ExitOk;
}

int cmdImportThesaurus(CliContext& cli, const QStringList& args)
{
    bool replace = false;
    QString file;
    // The checks run in order: arguments, a missing FILE, a team database URL, then a file that is
    // not there. Each one exits as bad input before any database is opened.
    if (!readImportArguments(cli, args, QStringLiteral("import-thesaurus"), QStringLiteral("FILE"), &replace, &file))
        return cli.failure;
    if (file.isEmpty())
        return cli.fail(QStringLiteral("import-thesaurus needs a FILE"));
    if (cli.refuseServer(QStringLiteral("import-thesaurus")))
        return cli.failure;
    if (!QFileInfo(file).isFile())
        return cli.fail(QStringLiteral("thesaurus file %1 not found").arg(file));
    ThesaurusImportResult result;
    // Adapts importThesaurus to runDatabaseImport and copies result.badInput, so a malformed
    // thesaurus exits as bad input while a write failure exits as failed midway.
    const auto import = [&](SynonymDatabase& db, QString* error, bool* badInput) {
        const bool done = importThesaurus(db, file, replace, &result, error);
        *badInput = result.badInput;
        return done;
    };
    // Runs only after a successful import and reads the counts importThesaurus left in result. The
    // skipped line is printed only when refused is above zero.
    const auto report = [&] {
        cli.out << QStringLiteral("Imported %1 head words: %2 words and %3 synonyms added to %4")
                       .arg(result.entriesRead)
                       .arg(result.wordsAdded)
                       .arg(result.synonymsAdded)
                       .arg(cli.dbPath)
                << Qt::endl;
        if (result.refused > 0)
            cli.out << QStringLiteral("Skipped %1 head word(s) and synonym(s) that no row may hold "
                                      "(empty, \u00A7, {, | or }, a control character, or over %2 characters)")
                           .arg(result.refused)
                           .arg(MaxSynonymLength)
                    << Qt::endl;
    };
    return runDatabaseImport(cli, replace, import, report);
}
