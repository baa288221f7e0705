#pragma once

#include "DatabaseLocation.h"

#include <QString>
#include <QStringList>
#include <QTextStream>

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
    QString dbPath; // --db, or the default database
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

// The commands; `args` holds what follows the command name.
int cmdSynonyms(CliContext& cli, const QStringList& args);
int cmdImportThesaurus(CliContext& cli, const QStringList& args);
int cmdImportWordNet(CliContext& cli, const QStringList& args);
int cmdSpin(CliContext& cli, const QStringList& args);
int cmdSpintax(CliContext& cli, const QStringList& args);
int cmdCount(CliContext& cli, const QStringList& args);
int cmdDb(CliContext& cli, const QStringList& args);
int cmdDbUpgrade(CliContext& cli, const QStringList& args);
