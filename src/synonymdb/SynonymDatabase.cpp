#include "SynonymDatabase.h"

#include <QAtomicInt>
#include <QFileInfo>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

QAtomicInt connectionCounter;

const QString SynonymLookup = QStringLiteral(
    "SELECT pat_Synonyms.synonym "
    "FROM pat_Words INNER JOIN pat_Synonyms ON pat_Words.word_id = pat_Synonyms.word_id "
    "WHERE pat_Words.word = ? "
    "GROUP BY pat_Synonyms.synonym ORDER BY pat_Synonyms.synonym");

// Text comparison, grouping and ordering are case-blind through the columns' collation.
const char* const Schema[] = {
    "CREATE TABLE IF NOT EXISTS pat_Words (word_id INTEGER, word TEXT COLLATE NOCASE)",
    "CREATE TABLE IF NOT EXISTS pat_Synonyms (syn_id INTEGER, word_id INTEGER, synonym TEXT COLLATE NOCASE)",
    "CREATE INDEX IF NOT EXISTS ix_pat_Words_word ON pat_Words (word)",
    "CREATE INDEX IF NOT EXISTS ix_pat_Words_word_id ON pat_Words (word_id)",
    "CREATE INDEX IF NOT EXISTS ix_pat_Synonyms_word_id ON pat_Synonyms (word_id, synonym)",
    "CREATE INDEX IF NOT EXISTS ix_pat_Synonyms_syn_id ON pat_Synonyms (syn_id)",
};

// How long a statement waits for another program's lock on the file.
constexpr int BusyTimeoutMs = 15000;
// SQLite's result code for a lock held past the busy timeout.
const QString SqliteBusy = QStringLiteral("5");

QString describe(const QSqlError& error)
{
    // Not the input's fault: say so plainly rather than pass on "database is locked".
    if (error.nativeErrorCode() == SqliteBusy)
        return QStringLiteral("The synonym database is busy: another program has kept it locked for more than %1 "
                              "seconds. Nothing was changed; try again when it has finished.")
            .arg(BusyTimeoutMs / 1000);
    QString text = error.databaseText();
    if (text.isEmpty())
        text = error.text();
    if (text.trimmed().isEmpty())
        text = QStringLiteral("Unknown database error");
    return text;
}

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

} // namespace

struct SynonymDatabase::Cache
{
    QHash<QString, QSqlQuery*> queries;
    ~Cache() { qDeleteAll(queries); }
};

SynonymDatabase::SynonymDatabase()
    : m_connectionName(QStringLiteral("vellumark-%1").arg(connectionCounter.fetchAndAddRelaxed(1)))
{
}

SynonymDatabase::~SynonymDatabase()
{
    close();
}

bool SynonymDatabase::open(const QString& filePath, QString* error, bool create)
{
    close();
    const QFileInfo info(filePath);
    if (info.exists() && !info.isFile()) {
        setError(error, QStringLiteral("%1 is not a database file").arg(filePath));
        return false;
    }
    if (!info.exists() && !create) {
        setError(error, QStringLiteral("Database file %1 not found").arg(filePath));
        return false;
    }
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
        if (!db.isValid()) {
            setError(error, QStringLiteral("The SQLite driver is not available"));
            QSqlDatabase::removeDatabase(m_connectionName);
            return false;
        }
        db.setDatabaseName(filePath);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(BusyTimeoutMs));
        if (!db.open()) {
            setError(error, describe(db.lastError()));
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(m_connectionName);
            return false;
        }
        QSqlQuery q(db);
        bool ok = true;
        if (create) {
            for (const char* statement : Schema) {
                if (!q.exec(QString::fromLatin1(statement))) {
                    ok = false;
                    break;
                }
            }
        }
        // Checks that the file is SQLite and holds both tables with their columns.
        if (ok)
            ok = q.exec(QStringLiteral("SELECT word_id, word FROM pat_Words LIMIT 0"))
                && q.exec(QStringLiteral("SELECT syn_id, word_id, synonym FROM pat_Synonyms LIMIT 0"));
        if (!ok) {
            setError(error, describe(q.lastError()));
            q = QSqlQuery();
            db.close();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(m_connectionName);
            return false;
        }
    }
    m_path = filePath;
    m_cache = std::make_unique<Cache>();
    return true;
}

void SynonymDatabase::close()
{
    if (!m_cache)
        return;
    m_cache.reset();
    {
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(m_connectionName);
    m_path.clear();
}

bool SynonymDatabase::isOpen() const
{
    return m_cache != nullptr;
}

QSqlDatabase SynonymDatabase::connection() const
{
    return QSqlDatabase::database(m_connectionName, false);
}

QSqlQuery* SynonymDatabase::prepared(const QString& statement, QString* error)
{
    if (!m_cache) {
        setError(error, QStringLiteral("The database is not open"));
        return nullptr;
    }
    QSqlQuery*& query = m_cache->queries[statement];
    if (!query) {
        auto fresh = std::make_unique<QSqlQuery>(connection());
        fresh->setForwardOnly(true);
        if (!fresh->prepare(statement)) {
            setError(error, describe(fresh->lastError()));
            m_cache->queries.remove(statement);
            return nullptr;
        }
        query = fresh.release();
    }
    return query;
}

bool SynonymDatabase::openRecordset(Recordset* result, const QString& statement, const QVariantList& values,
                                    QString* error)
{
    QSqlQuery* query = prepared(statement, error);
    if (!query)
        return false;
    for (int i = 0; i < values.size(); ++i)
        query->bindValue(i, values.at(i));
    if (!query->exec()) {
        setError(error, describe(query->lastError()));
        query->finish();
        return false;
    }
    QList<QVariantList> rows;
    const int columns = query->record().count();
    while (query->next()) {
        QVariantList row;
        row.reserve(columns);
        for (int c = 0; c < columns; ++c)
            row.append(query->value(c));
        rows.append(std::move(row));
    }
    query->finish();
    *result = Recordset(std::move(rows));
    return true;
}

bool SynonymDatabase::execute(const QString& statement, const QVariantList& values, QString* error)
{
    QSqlQuery* query = prepared(statement, error);
    if (!query)
        return false;
    for (int i = 0; i < values.size(); ++i)
        query->bindValue(i, values.at(i));
    const bool ok = query->exec();
    if (!ok)
        setError(error, describe(query->lastError()));
    query->finish();
    return ok;
}

bool SynonymDatabase::lookupSynonyms(const QString& word, QStringList* synonyms, QString* error)
{
    Recordset result;
    if (!openRecordset(&result, SynonymLookup, {word}, error))
        return false;
    QString text;
    if (!result.atEnd())
        text = result.getString(QString(), QStringLiteral("\u00A7"), QString());
    if (text.endsWith(u'\u00A7'))
        text.chop(1);
    *synonyms = splitSynonymText(text);
    return true;
}

bool SynonymDatabase::beginTransaction(QString* error)
{
    if (!m_cache) {
        setError(error, QStringLiteral("The database is not open"));
        return false;
    }
    // Every transaction here changes the file. Taking the write lock at once lets
    // the busy timeout apply: a transaction that reads first cannot wait when it
    // later needs to write while another connection holds the lock.
    QSqlQuery begin(connection());
    if (!begin.exec(QStringLiteral("BEGIN IMMEDIATE"))) {
        setError(error, describe(begin.lastError()));
        return false;
    }
    return true;
}

bool SynonymDatabase::commit(QString* error)
{
    QSqlDatabase db = connection();
    if (!db.commit()) {
        setError(error, describe(db.lastError()));
        db.rollback();
        return false;
    }
    return true;
}

void SynonymDatabase::rollback()
{
    if (m_cache)
        connection().rollback();
}

QStringList splitSynonymText(const QString& synonymText)
{
    if (synonymText.isEmpty())
        return {};
    return synonymText.split(u'\u00A7');
}
