/*
 * Builds and feeds a team synonym database on a Postgres server from a local database, and reads
 * back what the team shares. Rows travel in chunks of at most ChunkRows: each column of a chunk
 * becomes one array-literal parameter that the server unnests, so one statement inserts the whole
 * chunk. initTeamDatabase checks that the server schema is empty (or drops the program's tables),
 * creates the schema and copies each listed table the source holds. pushToTeamDatabase adds head
 * words, synonyms, protected entries and verdicts inside one server transaction. readTeamShare
 * reads the protected entries and verdicts back, and only from a server.
 */
#include "TeamDatabase.h"

#include "SqlDialect.h"
#include "SynonymDatabase.h"
#include "SynonymMaintenance.h"

#include <QSet>
#include <QSqlQuery>

namespace {

// How many rows one statement carries to the server: big enough that the round trips do not
// count, small enough that one statement stays well inside the statement time-out.
constexpr qsizetype ChunkRows = 5000;

// One table copied from a local file: what is read from it, and how a chunk of its rows is
// written on the server, one array parameter per column ('i' whole number, 'd' real, 't' text).
struct CopiedTable
{
    // Passed to SqlDialect::countTables to ask whether the source has this table; also picks out
    // pat_words for folding.
    const char* name; // lower case, as the catalogue has it
    // The local SELECT; its column order must match `columns` and the write statement's
    // parameters.
    const char* read;
    // One placeholder per column, each cast to the array type that its letter in `columns`
    // promises.
    const char* write;
    // One type letter per column; its length is the column count, and writeChunk stops at its
    // terminating NUL.
    const char* columns;
};

// The tables without a key of their own take the file's row order with them (seq).
const CopiedTable CopiedTables[] = {
    { "pat_words", "SELECT word_id, word FROM pat_Words",
        "INSERT INTO pat_Words (word_id, word) SELECT * FROM unnest(CAST(? AS integer[]), CAST(? AS text[]))", "it" },
    { "pat_synonyms", "SELECT syn_id, word_id, synonym FROM pat_Synonyms",
        "INSERT INTO pat_Synonyms (syn_id, word_id, synonym) "
        "SELECT * FROM unnest(CAST(? AS integer[]), CAST(? AS integer[]), CAST(? AS text[]))",
        "iit" },
    { "wn_synsets", "SELECT synset_id, pos, gloss FROM wn_Synsets",
        "INSERT INTO wn_Synsets (synset_id, pos, gloss) "
        "SELECT * FROM unnest(CAST(? AS integer[]), CAST(? AS text[]), CAST(? AS text[]))",
        "itt" },
    { "wn_meanings", "SELECT meaning_id, word_id, synset_id, sense, tag_count, share, proper FROM wn_Meanings",
        "INSERT INTO wn_Meanings (meaning_id, word_id, synset_id, sense, tag_count, share, proper) "
        "SELECT * FROM unnest(CAST(? AS integer[]), CAST(? AS integer[]), CAST(? AS integer[]), "
        "CAST(? AS integer[]), CAST(? AS integer[]), CAST(? AS double precision[]), CAST(? AS integer[]))",
        "iiiiidi" },
    { "wn_synonymmeanings", "SELECT rowid, syn_id, meaning_id, tag_count, proper FROM wn_SynonymMeanings",
        "INSERT INTO wn_SynonymMeanings (seq, syn_id, meaning_id, tag_count, proper) "
        "SELECT * FROM unnest(CAST(? AS bigint[]), CAST(? AS integer[]), CAST(? AS integer[]), "
        "CAST(? AS integer[]), CAST(? AS integer[]))",
        "iiiii" },
    { "wn_exceptions", "SELECT rowid, form, base, pos FROM wn_Exceptions",
        "INSERT INTO wn_Exceptions (seq, form, base, pos) "
        "SELECT * FROM unnest(CAST(? AS bigint[]), CAST(? AS text[]), CAST(? AS text[]), CAST(? AS text[]))",
        "ittt" },
    { "wn_forms", "SELECT rowid, base, pos, form, inflected FROM wn_Forms",
        "INSERT INTO wn_Forms (seq, base, pos, form, inflected) SELECT * FROM unnest(CAST(? AS bigint[]), "
        "CAST(? AS text[]), CAST(? AS text[]), CAST(? AS integer[]), CAST(? AS text[]))",
        "ittit" },
    { "wn_related", "SELECT synset_id, words FROM wn_Related",
        "INSERT INTO wn_Related (synset_id, words) SELECT * FROM unnest(CAST(? AS integer[]), CAST(? AS text[]))",
        "it" },
};

// Any table in the current schema counts, not only the program's own, so a foreign table also
// blocks a setup without replace.
const QString AnyTable
    = QStringLiteral("SELECT COUNT(*) FROM information_schema.tables WHERE table_schema = current_schema()");
// Lists only the program's tables, team tables included; IF EXISTS lets a schema that holds only
// some of them be replaced.
const QString DropTables = QStringLiteral(
    "DROP TABLE IF EXISTS pat_Words, pat_Synonyms, wn_Synsets, wn_Meanings, wn_SynonymMeanings, wn_Exceptions, "
    "wn_Forms, wn_Related, team_ProtectedWords, team_Verdicts");

// Head words missing on the server, each once, numbered on from the largest identity in the
// order they were first named; the writers' lock is held, so the numbers cannot collide.
const QString PushWords = QStringLiteral(
    "WITH added AS (INSERT INTO pat_Words (word_id, word) "
    "SELECT (SELECT COALESCE(MAX(word_id), 0) FROM pat_Words) + row_number() OVER (ORDER BY n.first), n.w "
    "FROM (SELECT u.w, MIN(u.ord) AS first FROM unnest(CAST(? AS text[])) WITH ORDINALITY AS u(w, ord) "
    "WHERE NOT EXISTS (SELECT 1 FROM pat_Words p WHERE p.word = u.w) GROUP BY u.w) AS n RETURNING 1) "
    "SELECT COUNT(*) FROM added");
// Synonyms the server's head word lacks (letter case ignored), in the local database's order.
const QString PushSynonyms = QStringLiteral(
    "WITH added AS (INSERT INTO pat_Synonyms (syn_id, word_id, synonym) "
    "SELECT (SELECT COALESCE(MAX(syn_id), 0) FROM pat_Synonyms) + row_number() OVER (ORDER BY u.ord), "
    "p.word_id, u.s FROM unnest(CAST(? AS text[]), CAST(? AS text[])) WITH ORDINALITY AS u(w, s, ord) "
    "JOIN pat_Words p ON p.word = u.w WHERE NOT EXISTS (SELECT 1 FROM pat_Synonyms x "
    "WHERE x.word_id = p.word_id AND lower(x.synonym) = lower(u.s)) ON CONFLICT DO NOTHING RETURNING 1) "
    "SELECT COUNT(*) FROM added");
// DISTINCT drops duplicates inside the array and ON CONFLICT skips entries already present, so the
// count is only the rows actually inserted.
const QString PushProtected = QStringLiteral(
    "WITH added AS (INSERT INTO team_ProtectedWords (entry) SELECT DISTINCT e FROM unnest(CAST(? AS text[])) AS u(e) "
    "ON CONFLICT DO NOTHING RETURNING 1) SELECT COUNT(*) FROM added");
// An existing verdict is overwritten only when the pushed day is the same or later and some value
// differs, so re-pushing an unchanged verdict counts nothing. Days are ISO strings, which compare
// in calendar order.
const QString PushVerdicts = QStringLiteral(
    "WITH taken AS (INSERT INTO team_Verdicts (head, synonym, pos, verdict, count, day) "
    "SELECT * FROM unnest(CAST(? AS text[]), CAST(? AS text[]), CAST(? AS text[]), CAST(? AS text[]), "
    "CAST(? AS integer[]), CAST(? AS text[])) "
    "ON CONFLICT (head, synonym, pos) DO UPDATE SET verdict = excluded.verdict, count = excluded.count, "
    "day = excluded.day WHERE excluded.day >= team_Verdicts.day AND (excluded.verdict, excluded.count, excluded.day) "
    "IS DISTINCT FROM (team_Verdicts.verdict, team_Verdicts.count, team_Verdicts.day) RETURNING 1) "
    "SELECT COUNT(*) FROM taken");

// Sorted so the team's entries come back in a stable order.
const QString TeamProtected = QStringLiteral("SELECT entry FROM team_ProtectedWords ORDER BY entry");
// Unsorted: readTeamShare keys each row by its id in a map.
const QString TeamVerdicts = QStringLiteral("SELECT head, synonym, pos, verdict, count, day FROM team_Verdicts");

// Ordered by syn_id so PushSynonyms numbers the new rows in the local database's order.
const QString LocalPairs
    = QStringLiteral("SELECT pat_Words.word, pat_Synonyms.synonym FROM pat_Words INNER JOIN pat_Synonyms "
                     "ON pat_Words.word_id = pat_Synonyms.word_id ORDER BY pat_Synonyms.syn_id");

// One column's values of a chunk as the array literal its parameter takes.
QString columnLiteral(const QList<QVariantList>& rows, int column, char type)
{
    // A null text becomes an empty string, not NULL, in the array.
    if (type == 't') {
        QStringList values;
        values.reserve(rows.size());
        for (const QVariantList& row : rows)
            values.append(row.at(column).isNull() ? QString() : row.at(column).toString());
        return SqlDialect::arrayLiteral(values);
    }
    // Numbers are written bare and a null as the NULL keyword, e.g. values 3, null, 7 give
    // "{3,NULL,7}".
    QStringList values;
    values.reserve(rows.size());
    for (const QVariantList& row : rows) {
        const QVariant& value = row.at(column);
        if (value.isNull())
            values.append(QStringLiteral("NULL"));
        else if (type == 'd')
            values.append(QString::number(value.toDouble(), 'g', 17)); // every bit of the value kept
        else
            values.append(QString::number(value.toLongLong()));
    }
    return QLatin1Char('{') + values.join(QLatin1Char(',')) + QLatin1Char('}');
}

// Builds one array-literal parameter per column of the chunk and runs the table's write statement
// once.
bool writeChunk(SynonymDatabase& server, const CopiedTable& table, const QList<QVariantList>& rows, QString* error)
{
    QVariantList values;
    for (int c = 0; table.columns[c]; ++c)
        values.append(columnLiteral(rows, c, table.columns[c]));
    return server.execute(QString::fromLatin1(table.write), values, error);
}

// Streams the source rows through forEachRow and flushes every ChunkRows rows, e.g. 12,000 rows go
// as 5,000 and 5,000 from inside the lambda, then the last 2,000 at the end. `copied` accumulates
// over all tables.
bool copyTable(
    SynonymDatabase& server, SynonymDatabase& source, const CopiedTable& table, qint64* copied, QString* error)
{
    QList<QVariantList> chunk;
    bool written = true;
    const int columns = int(qstrlen(table.columns));
    const bool headWords = qstrcmp(table.name, "pat_words") == 0;
    const auto row = [&](const QSqlQuery& q) {
        // After a failed write the remaining rows are only passed over, because the row callback
        // cannot stop forEachRow.
        if (!written)
            return;
        QVariantList values;
        for (int c = 0; c < columns; ++c)
            values.append(q.value(c));
        // Only pat_Words has head words in its second column.
        if (headWords)
            values[1] = foldedWord(values.at(1).toString()); // the server's lookups seek them folded
        chunk.append(std::move(values));
        if (chunk.size() == ChunkRows) {
            written = writeChunk(server, table, chunk, error);
            *copied += chunk.size();
            chunk.clear();
        }
    };
    // A failed read and a failed chunk write both end the copy; the caller's transaction then
    // undoes what was written.
    if (!source.forEachRow(QString::fromLatin1(table.read), {}, row, error) || !written)
        return false;
    *copied += chunk.size();
    // Nothing is left to write when the row count is a multiple of ChunkRows, e.g. exactly 10,000
    // rows, or when the table is empty.
    return chunk.isEmpty() || writeChunk(server, table, chunk, error);
}

// Adds the single count the statement returns to `*count` instead of setting it, so the counts of
// successive chunks sum up.
bool countOf(SynonymDatabase& server, const QString& statement, const QVariantList& values, int* count, QString* error)
{
    Recordset result;
    if (!server.openRecordset(&result, statement, values, error))
        return false;
    *count += result.value().toInt();
    return true;
}

// The local database's synonyms that a row may hold, each pair once (letter case ignored).
bool readLocalPairs(SynonymDatabase& local, QStringList* words, QStringList* synonyms, QString* error)
{
    // Rows that refusedValueReason names, or whose synonym equals the word, are dropped. The key
    // joins the case-folded word and synonym with a tab; a tab is a control character that
    // refusedValueReason refuses, so it cannot occur in either part and two pairs cannot share a
    // key.
    QSet<QString> seen;
    const auto row = [&](const QSqlQuery& q) {
        const QString word = foldedWord(q.value(0).toString().trimmed());
        const QString synonym = q.value(1).toString().trimmed();
        if (!refusedValueReason(word).isEmpty() || !refusedValueReason(synonym).isEmpty()
            || word.compare(synonym, Qt::CaseInsensitive) == 0)
            return;
        const QString key = word.toCaseFolded() + u'\t' + synonym.toCaseFolded();
        if (seen.contains(key))
            return;
        seen.insert(key);
        words->append(word);
        synonyms->append(synonym);
    };
    return local.forEachRow(LocalPairs, {}, row, error);
}

bool pushSynonyms(SynonymDatabase& server, SynonymDatabase& local, TeamPushResult* result, QString* error)
{
    QStringList words;
    QStringList synonyms;
    if (!readLocalPairs(local, &words, &synonyms, error))
        return false;
    // `words` and `synonyms` are parallel, so the same slice of both keeps each pair together.
    // Head words go first in each chunk, because PushSynonyms finds word_id by joining pat_Words.
    for (qsizetype from = 0; from < words.size(); from += ChunkRows) {
        const QStringList w = words.mid(from, ChunkRows);
        const QStringList s = synonyms.mid(from, ChunkRows);
        if (!countOf(server, PushWords, { SqlDialect::arrayLiteral(w) }, &result->wordsAdded, error)
            || !countOf(server, PushSynonyms, { SqlDialect::arrayLiteral(w), SqlDialect::arrayLiteral(s) },
                &result->synonymsAdded, error))
            return false;
    }
    return true;
}

bool pushVerdicts(SynonymDatabase& server, const VerdictMap& verdicts, TeamPushResult* result, QString* error)
{
    // Without verdicts no statement is sent and the count stays 0.
    if (verdicts.isEmpty())
        return true;
    QStringList heads, synonyms, poses, names, counts, days;
    for (const VerdictRecord& record : verdicts) {
        heads.append(record.key.head);
        // A null synonym or pos is sent as an empty string, which readTeamShare reads back as
        // such.
        synonyms.append(record.key.synonym.isNull() ? QStringLiteral("") : record.key.synonym);
        poses.append(record.key.pos.isNull() ? QStringLiteral("") : record.key.pos);
        names.append(verdictName(record.verdict));
        counts.append(QString::number(record.count));
        days.append(record.date.toString(Qt::ISODate));
    }
    // The counts array is built by hand, since its integers need no quoting.
    const QVariantList values { SqlDialect::arrayLiteral(heads), SqlDialect::arrayLiteral(synonyms),
        SqlDialect::arrayLiteral(poses), SqlDialect::arrayLiteral(names),
        QString(QLatin1Char('{') + counts.join(QLatin1Char(',')) + QLatin1Char('}')), SqlDialect::arrayLiteral(days) };
    return countOf(server, PushVerdicts, values, &result->verdictsTaken, error);
}

} // namespace

// Everything below runs inside one server transaction, so any false return before the commit
// leaves the server as it was.
bool initTeamDatabase(
    SynonymDatabase& server, SynonymDatabase& source, bool replace, TeamSetupResult* result, QString* error)
{
    Transaction transaction(server);
    Recordset tables;
    if (!transaction.begin(error, SynonymDatabase::Lock::None) || !server.openRecordset(&tables, AnyTable, {}, error))
        return false;
    // `notEmpty` lets the caller tell this refusal apart from a database error.
    if (tables.value().toInt() > 0 && !replace) {
        result->notEmpty = true;
        *error = QStringLiteral("%1 already holds tables; nothing was changed (give --replace to replace the "
                                "synonym tables)")
                     .arg(server.filePath());
        return false;
    }
    if (replace && !server.execute(DropTables, {}, error))
        return false;
    // The schema is created after any drop, in the same transaction.
    for (const QString& statement : SqlDialect::schema(DatabaseAddress::Engine::Postgres))
        if (!server.execute(statement, {}, error))
            return false;
    // A table the source does not have is skipped, not an error; countTables with the table's name
    // returns 1 when it exists.
    for (const CopiedTable& table : CopiedTables) {
        Recordset present;
        const QString count = SqlDialect::countTables(source.address().engine, 1);
        if (!source.openRecordset(&present, count, { QString::fromLatin1(table.name) }, error))
            return false;
        if (present.value().toInt() == 1 && !copyTable(server, source, table, &result->rowsCopied, error))
            return false;
    }
    return transaction.commit(error);
}

// The synonyms go first, then the protected entries, then the verdicts; a failure at any step
// returns before the commit, so nothing lands.
bool pushToTeamDatabase(SynonymDatabase& server, SynonymDatabase& local, const QStringList& protectedWords,
    const VerdictMap& verdicts, TeamPushResult* result, QString* error)
{
    Transaction transaction(server);
    if (!transaction.begin(error) || !pushSynonyms(server, local, result, error))
        return false;
    QStringList entries;
    // Entries are trimmed and blank lines dropped; an empty list sends no statement.
    for (const QString& line : protectedWords)
        if (!line.trimmed().isEmpty())
            entries.append(line.trimmed());
    if (!entries.isEmpty()
        && !countOf(server, PushProtected, { SqlDialect::arrayLiteral(entries) }, &result->protectedAdded, error))
        return false;
    return pushVerdicts(server, verdicts, result, error) && transaction.commit(error);
}

// Collects into `read` and assigns it only on success, so `*share` stays unchanged when a
// statement fails.
bool readTeamShare(SynonymDatabase& db, TeamShare* share, QString* error)
{
    TeamShare read;
    // A database file has no team tables: the share comes back empty and the call succeeds.
    if (!db.isServer()) {
        *share = read;
        return true;
    }
    const auto entry = [&](const QSqlQuery& q) { read.protectedWords.append(q.value(0).toString()); };
    const auto verdict = [&](const QSqlQuery& q) {
        VerdictRecord record;
        record.key = { q.value(0).toString(), q.value(1).toString(), q.value(2).toString() };
        record.count = q.value(4).toInt();
        record.date = QDate::fromString(q.value(5).toString(), Qt::ISODate);
        // A row another version wrote in a form this one does not know is passed over.
        if (verdictFromName(q.value(3).toString(), &record.verdict) && record.date.isValid())
            read.verdicts.insert(record.key.id(), record);
    };
    if (!db.forEachRow(TeamProtected, {}, entry, error) || !db.forEachRow(TeamVerdicts, {}, verdict, error))
        return false;
    *share = std::move(read);
    return true;
}
