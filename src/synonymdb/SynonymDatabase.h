#pragma once

#include "DatabaseAddress.h"
#include "Recordset.h"
#include "WordEntry.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <memory>

class QSqlDatabase;
class QSqlQuery;

// The one connection to the synonym database: Words.mdb (an SQLite file holding pat_Words and
// pat_Synonyms and the meaning tables), or the same tables in a team's PostgreSQL database (see
// DatabaseAddress). All SQL text of the program lives in this library and every value is bound as
// a parameter, so no word or synonym can change a statement.
class SynonymDatabase
{
public:
    SynonymDatabase();
    ~SynonymDatabase();
    SynonymDatabase(const SynonymDatabase&) = delete;
    SynonymDatabase& operator=(const SynonymDatabase&) = delete;

    // Opens an existing database file, or connects to the server a postgresql:// URL names, and
    // checks that it holds both tables. With `create`, a missing file is created with the tables
    // (the import does that), and a server's missing tables are created.
    bool open(const QString& location, QString* error, bool create = false);
    // Connects to the server a postgresql:// URL names without looking for any table: for setting
    // up a team database.
    bool connectServer(const QString& url, QString* error);
    // The password for the following connections to a server, for when neither ~/.pgpass nor the
    // file PGPASSFILE names holds it; kept in memory only. Empty: the client library finds it.
    void setServerPassword(const QString& password) { m_password = password; }
    // After a failed open of a server: whether the server wants a password it was not given, or
    // refused the one it was given.
    bool needsPassword() const { return m_needsPassword; }
    // Safe to call when never opened, or twice.
    void close();
    bool isOpen() const;
    // The file path or the URL it was opened with.
    QString filePath() const { return m_path; }
    const DatabaseAddress& address() const { return m_address; }
    bool isServer() const { return m_address.isServer(); }

    // Runs one query and stores a detached copy of its result in `result`. On a
    // failure `result` keeps what it held.
    bool openRecordset(Recordset* result, const QString& statement, const QVariantList& values, QString* error);
    // Runs one query and hands each row to `row` as it arrives, for reads too big to copy first.
    bool forEachRow(const QString& statement, const QVariantList& values,
        const std::function<void(const QSqlQuery&)>& row, QString* error);
    // Runs one changing statement.
    bool execute(const QString& statement, const QVariantList& values, QString* error);

    // The word's distinct synonyms in ascending case-blind order (empty for a
    // word without synonyms), each cleaned as cleanStoredValue() does. Case-blind
    // on the word, for every letter (see foldedWord).
    bool lookupSynonyms(const QString& word, QStringList* synonyms, QString* error);
    // Every head word's id by its lower-case spelling, and the next free id; for an import that
    // adds to what the tables hold without adding anything twice.
    bool readWordIds(QHash<QString, qint64>* ids, qint64* nextId, QString* error);
    // Every pat_Synonyms row as (syn_id, word_id, synonym in lower case), for an import that must
    // not add a pair twice; `nextId` is one past the highest syn_id.
    bool readSynonymRows(const std::function<void(qint64 synId, qint64 wordId, const QString& synonym)>& row,
        qint64* nextId, QString* error);

    // Everything a spinner needs to know about one word (see WordEntry): its own meanings and, when it is
    // an inflected form of head words (devices, turned, children), theirs with the synonyms inflected to
    // the word's form. A database without meaning data gives the synonyms with meaning -1 and no meanings.
    // Case-blind on the word. An unknown word gives an empty entry and true.
    bool lookupEntry(const QString& word, WordEntry* entry, QString* error);
    // Whether the file holds the meaning tables (a database made before them does not).
    bool hasMeanings() const { return m_hasMeanings; }
    // lookupEntry works from what was read of the tables into memory: the whole lexicon, or only what
    // an article's words need (prepareLookups), read again after any change made through this
    // connection. This reads the whole lexicon now, on the calling thread (a server's is never read
    // whole: its tables are too big to fetch).
    bool loadLexicon(QString* error);
    // Reads the whole lexicon of a file on another thread, with a connection of its own, so the
    // program's start need not wait for it; the lookups use it once it is read, unless the tables
    // changed meanwhile. A change drops it, and the next prepareLookups reads it anew the same way.
    // Does nothing for a server or a file without meaning data.
    void loadLexiconInBackground();
    // Whether that read is still going on; waitForLexicon waits up to `ms` for it to end and tells
    // whether it has.
    bool lexiconLoading() const;
    bool waitForLexicon(int ms);
    // Makes the lookups of `words` (an article's distinct words) ready in a fixed number of
    // statements, whatever their number: each statement carries all of them, so only what these
    // words need is read (nothing when the whole lexicon is in memory). A later lookupEntry of
    // another word reads what that word alone needs.
    bool prepareLookups(const QStringList& words, QString* error);

    // Which lock a transaction takes at its start.
    enum class Lock {
        Writers, // every transaction that changes the synonyms: see SqlDialect::beginWrite
        None, // setting a server up, when the tables may not exist yet
    };
    bool beginTransaction(QString* error, Lock lock = Lock::Writers);
    bool commit(QString* error);
    void rollback();

    QSqlDatabase connection() const;
    // How many statements have run through this connection: an article's lookups on a server are
    // meant to cost a fixed number, whatever its length, and this lets that be seen.
    qint64 statementCount() const { return m_statements; }

    // What lookupEntry reads its entries from, and one row of its reading from either engine
    // (defined where they are read).
    struct Lexicon;
    class LexiconRow;

private:
    bool connect(const DatabaseAddress& address, QString* error, bool create, bool checkTables = true);
    int countTables(const QStringList& lowerCaseNames);
    QSqlQuery* prepared(const QString& statement, QString* error);
    // The statement prepared, bound and run, its rows ready to read; null (with *error set) when it fails.
    QSqlQuery* executed(const QString& statement, const QVariantList& values, QString* error);
    bool loadFileLexicon(QString* error);
    bool loadArticleLexicon(const QStringList& words, QString* error);
    struct ArticleLoad;
    bool loadArticleMeanings(Lexicon& lexicon, ArticleLoad& load, QString* error);
    using LexiconRows = std::function<void(const LexiconRow&)>;
    bool readLexiconRows(const QString& statement, const QVariantList& values, const LexiconRows& row, QString* error);
    void startBackgroundLoad();
    void adoptBackgroundLexicon();
    // Forgets what was read of the tables: they changed, or may have.
    void dropLexicon();

    DatabaseAddress m_address;
    QString m_password;
    bool m_needsPassword = false;
    qint64 m_statements = 0;
    QString m_connectionName;
    bool m_hasMeanings = false;
    bool m_hasRelated = false;
    // Counts the changes made through this connection: a lexicon read in the background while one
    // was made is out of date.
    quint64 m_generation = 0;
    QString m_path;
    struct Cache;
    std::unique_ptr<Cache> m_cache;
};

// Begins a transaction on the database and rolls it back on destruction unless it was committed, so
// every early return of a caller leaves the database as it was.
class Transaction
{
public:
    explicit Transaction(SynonymDatabase& db)
        : m_db(db)
    {
    }
    ~Transaction()
    {
        if (m_open)
            m_db.rollback();
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    bool begin(QString* error, SynonymDatabase::Lock lock = SynonymDatabase::Lock::Writers)
    {
        m_open = m_db.beginTransaction(error, lock);
        return m_open;
    }
    // Begins, then runs `statements` (an import's clearing of the tables it replaces); on failure
    // the transaction is rolled back when this guard goes.
    template <typename Statements> bool begin(const Statements& statements, QString* error)
    {
        if (!begin(error))
            return false;
        for (const QString& statement : statements)
            if (!m_db.execute(statement, {}, error))
                return false;
        return true;
    }
    // A failed commit has already been rolled back.
    bool commit(QString* error)
    {
        m_open = false;
        return m_db.commit(error);
    }

private:
    SynonymDatabase& m_db;
    bool m_open = false;
};

// The form a head word is stored and looked up in: Unicode lower case. The columns' collation
// folds ASCII letters only, so "Übel" is stored and sought as "übel".
QString foldedWord(const QString& word);

// A stored head word or synonym as the program may use it: line breaks, tabs and other control
// characters (which would break an article's lines) become one blank, blanks are trimmed and runs
// of them made one; "§", the lookup's old row delimiter, splits a value into several. Rows written
// before such values were refused can hold them. Empty pieces are left out.
QStringList cleanStoredValue(const QString& value);

// The synonym text of one lookup (each synonym followed by the row delimiter
// "§", the last one removed) split into a list; an empty text gives an empty list.
QStringList splitSynonymText(const QString& synonymText);
