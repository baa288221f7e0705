#pragma once

#include "ArticleState.h"
#include "DatabaseLocation.h"
#include "VerdictStore.h"

#include <QString>
#include <QStringList>
#include <QTextStream>

#include <functional>

class SynonymDatabase;

// Exit codes of the command-line tool: a script tells a refusal from its own
// mistake (nothing written) and both from a machine that failed midway.
enum CliExit {
    ExitOk = 0,
    ExitRefused = 1, // the change was refused, nothing changed
    ExitBadInput = 2, // bad arguments or input, nothing written
    ExitFailed = 3, // the environment failed: disk full, no permission, database busy or damaged
};

struct CliContext
{
    QString dbPath; // --db (a file or a server's URL), or the default database
    QTextStream& out;
    QTextStream& err;
    // Where the default database is; for an installed tool, the user's own copy,
    // made on first use. Not used with --db.
    DatabaseLocation location;
    bool dbGiven = false;
    // The exit code of the last failure printed.
    int failure = ExitOk;

    // Prints a one-line error (control characters of the message shown as \xNN), then
    // `usage` when given, and gives ExitBadInput.
    int fail(const QString& message, const QString& usage = QString());
    // Prints a one-line error and gives ExitFailed.
    int failMidway(const QString& message);
    // Opens the database; prints the error and returns false on failure, with
    // `failure` telling a missing file (bad input) from one that cannot be used.
    bool openDatabase(SynonymDatabase& db, bool create = false);
    // When --db names a team database, prints that `command` needs a file, and gives true.
    bool refuseServer(const QString& command);
};

// Runs the tool with its arguments (without the program name).
int runCli(const QStringList& arguments, const DatabaseLocation& defaultDatabase, QTextStream& out, QTextStream& err);
// The same with a plain database file as the default.
int runCli(const QStringList& arguments, const QString& defaultDbPath, QTextStream& out, QTextStream& err);

// `text` with every control and format character written as \xNN or \uNNNN, so a message
// quoting it stays one line and sends no escape sequence to the terminal.
QString printable(const QString& text);

// The text of --help.
QString cliUsage();

// Reads an import's "[--replace] SOURCE" (`what` names SOURCE in messages: "FILE", "DIR"). On a
// bad argument prints the error and returns false, with `cli.failure` set.
bool readImportArguments(CliContext& cli, const QStringList& args, const QString& command, const QString& what,
    bool* replace, QString* source);
// What an import does once the database is open: fills it and returns true, or says why not and
// whether the input was at fault.
using DatabaseImport = std::function<bool(SynonymDatabase& db, QString* error, bool* badInput)>;
// Opens the database (made when missing) and runs `import` on it. A failed import into a new file
// leaves no file behind; with `replace`, the database as it was is kept as a numbered backup.
// `report` prints what was imported.
int runDatabaseImport(CliContext& cli, bool replace, const DatabaseImport& import, const std::function<void()>& report);

// The commands; `args` holds what follows the command name.
int cmdSynonyms(CliContext& cli, const QStringList& args);
int cmdImportThesaurus(CliContext& cli, const QStringList& args);
int cmdImportWordNet(CliContext& cli, const QStringList& args);
int cmdSpin(CliContext& cli, const QStringList& args);
int cmdSpintax(CliContext& cli, const QStringList& args);
int cmdCount(CliContext& cli, const QStringList& args);
int cmdDb(CliContext& cli, const QStringList& args);
int cmdDbUpgrade(CliContext& cli, const QStringList& args);
int cmdDbInitServer(CliContext& cli, const QStringList& args);
int cmdDbPush(CliContext& cli, const QStringList& args);
int cmdReview(CliContext& cli, const QStringList& args);
int cmdVerdicts(CliContext& cli, const QStringList& args);

// An article FILE read and analysed as spintax does it, with the user's verdicts laid over the offer.
struct AnalysedArticle
{
    ArticleState state;
    QString text; // as analysed: line breaks as CR LF, blanks trimmed
};
// Reads the options spintax takes (see cliUsage) and FILE from `args`, and analyses it. On failure prints
// the error and returns false, with `cli.failure` set.
bool analyseArticleFile(CliContext& cli, const QString& command, const QStringList& args, const VerdictMap& verdicts,
    AnalysedArticle* article);
// Opens the user's verdicts beside the database. Without `create` a missing file gives an empty store
// that stays closed. Prints the error and returns false when the file cannot be used.
bool openVerdicts(CliContext& cli, VerdictStore& store, bool create);
