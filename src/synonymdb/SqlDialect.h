#pragma once

#include "DatabaseAddress.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class QSqlError;

// Everything in which the two engines that can hold a synonym database differ, in one place:
// the schema, the catalogue, how a writing transaction begins, the connection's options and
// time-outs, and what their errors mean to the user. The statements of the rest of the library
// are written in the SQL both engines share.
namespace SqlDialect {

using Engine = DatabaseAddress::Engine;

// The Qt driver of the engine.
QString driverName(Engine engine);
// The connection options given to the driver: time-outs, so that an unreachable or lost server
// is reported instead of waiting for ever.
QString connectOptions(Engine engine);
// Run once after connecting (bound, with sessionSetupValues()); empty when there is none.
QString sessionSetup(Engine engine);
QList<QVariant> sessionSetupValues(Engine engine);

// The tables and indexes of a synonym database, created when missing. A server's tables also
// carry the uniqueness the program relies on, so two writers can never store a row twice.
QStringList schema(Engine engine);
// SQLite's index of the head words with a letter outside ASCII, the only ones that may need folding
// (see foldedWord); made when a file without it is opened for writing.
inline constexpr const char* WideHeadWordsIndex = "CREATE INDEX IF NOT EXISTS ix_pat_Words_wide ON pat_Words (word) "
                                                  "WHERE length(CAST(word AS BLOB)) > length(word)";
// A query counting which of `names` (bound, one placeholder each, lower case) are tables.
QString countTables(Engine engine, int names);
// The statements that begin a transaction that will write. SQLite takes the file's write lock at
// once, so its busy time-out applies; PostgreSQL locks the synonym tables against other writers
// (readers go on), so finding the next free identity and checking for a duplicate cannot
// interleave with another writer's.
QStringList beginWrite(Engine engine);

// The error as the user should read it: a busy lock, a time-out or an unreachable server said
// plainly, anything else in the database's own words.
QString describe(Engine engine, const QSqlError& error);

// Whether a server refused a connection for want of a password, or for a wrong one.
bool passwordNeeded(const QSqlError& error);

// PostgreSQL array literals, bound as one text value and cast on the server (CAST(? AS text[])):
// a whole list of words travels in one statement.
QString arrayLiteral(const QStringList& values);
QString arrayLiteral(const QList<qint64>& values);

// The lookups of an article ask about all its words in one statement, with the list bound as one
// value. `column` is one of that list: an array cast on a server, a JSON array read with
// json_each in SQLite (both keep the column's index in use).
enum class ListOf { Texts, Ids };
QString isOneOf(Engine engine, const QString& column, ListOf type);
QVariant listValue(Engine engine, const QStringList& values);
QVariant listValue(Engine engine, const QList<qint64>& values);
// `column` compared case-blind with lower-case text: lower() on a server; SQLite's columns fold
// ASCII letters through their collation, which their indexes share, and the WordNet forms and
// folded head words it compares hold no capital outside ASCII.
QString caseBlind(Engine engine, const QString& column);
// What orders a table's rows as the file stored them: its rowid in SQLite; on a server the
// column given (the key, or the seq that tables without a key of their own carry).
QString storedOrder(Engine engine, const QString& serverColumn);

// How long a statement waits for another writer's lock, in both engines.
inline constexpr int LockTimeoutMs = 15000;
// How long a statement may run on a server, and how long reaching it may take.
inline constexpr int StatementTimeoutMs = 60000;
inline constexpr int ConnectTimeoutSeconds = 10;

} // namespace SqlDialect
