#pragma once

#include "DatabaseLocation.h"

#include <QString>
#include <QStringList>
#include <QTextStream>

class SynonymDatabase;

// Exit codes of the command-line tool.
enum CliExit { ExitOk = 0, ExitRefused = 1, ExitBadInput = 2 };

struct CliContext
{
    QString dbPath; // --db, or the default database
    QTextStream& out;
    QTextStream& err;
    // Where the default database is; for an installed tool, the user's own copy,
    // made on first use. Not used with --db.
    DatabaseLocation location;
    bool dbGiven = false;

    // Prints a one-line error and gives ExitBadInput.
    int fail(const QString& message);
    // Opens the database; prints the error and returns false on failure.
    bool openDatabase(SynonymDatabase& db, bool create = false);
};

// Runs the tool with its arguments (without the program name).
int runCli(const QStringList& arguments, const DatabaseLocation& defaultDatabase, QTextStream& out, QTextStream& err);
// The same with a plain database file as the default.
int runCli(const QStringList& arguments, const QString& defaultDbPath, QTextStream& out, QTextStream& err);

// The text of --help.
QString cliUsage();

// The commands; `args` holds what follows the command name.
int cmdSynonyms(CliContext& cli, const QStringList& args);
int cmdImportThesaurus(CliContext& cli, const QStringList& args);
int cmdImportWordNet(CliContext& cli, const QStringList& args);
int cmdSpin(CliContext& cli, const QStringList& args);
int cmdSpintax(CliContext& cli, const QStringList& args);
int cmdDb(CliContext& cli, const QStringList& args);
int cmdDbUpgrade(CliContext& cli, const QStringList& args);
