#include "DatabaseUpgrade.h"

#include "SynonymDatabase.h"
#include "SynonymMaintenance.h"
#include "ThesaurusImport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

struct Pair
{
    QString word;
    QString synonym;
};

bool fail(QString* error, const QString& message)
{
    if (error)
        *error = message;
    return false;
}

QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

sqlite3* handleOf(SynonymDatabase& db)
{
    const QVariant handle = db.connection().driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(handle.data());
}

// One statement on a raw SQLite handle, its text values bound in order.
class Statement
{
public:
    Statement(sqlite3* db, const char* sql, const QStringList& values = {})
        : m_db(db)
    {
        m_ok = sqlite3_prepare_v2(db, sql, -1, &m_statement, nullptr) == SQLITE_OK;
        for (int i = 0; m_ok && i < values.size(); ++i) {
            const QByteArray text = values.at(i).toUtf8();
            m_ok = sqlite3_bind_text(m_statement, i + 1, text.constData(), int(text.size()), SQLITE_TRANSIENT)
                == SQLITE_OK;
        }
    }
    ~Statement() { sqlite3_finalize(m_statement); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // True while rows come; false at the end or on an error (then ok() is false).
    bool next()
    {
        if (!m_ok)
            return false;
        m_last = sqlite3_step(m_statement);
        if (m_last == SQLITE_ROW)
            return true;
        m_ok = m_last == SQLITE_DONE;
        return false;
    }
    bool run()
    {
        while (next()) { }
        return m_ok;
    }
    bool busy() const { return m_last == SQLITE_BUSY || m_last == SQLITE_LOCKED; }
    QString text(int column) const
    {
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column)),
            sqlite3_column_bytes(m_statement, column));
    }
    qint64 integer(int column) const { return sqlite3_column_int64(m_statement, column); }
    bool ok() const { return m_ok; }
    QString error() const { return QString::fromUtf8(sqlite3_errmsg(m_db)); }

private:
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_statement = nullptr;
    bool m_ok = false;
    int m_last = SQLITE_OK;
};

bool exec(sqlite3* db, const QByteArray& sql, QString* error, bool* busy = nullptr)
{
    Statement statement(db, sql.constData());
    if (statement.run())
        return true;
    if (busy)
        *busy = statement.busy();
    return fail(error, statement.error());
}

// The first value of a one-row query, or `fallback` when it fails (a missing table).
qint64 scalar(sqlite3* db, const char* sql, qint64 fallback)
{
    Statement statement(db, sql);
    return statement.next() ? statement.integer(0) : fallback;
}

QString pairKey(const QString& word, const QString& synonym)
{
    return word.trimmed().toLower() + QChar(0) + synonym.trimmed().toLower();
}

bool readPairs(sqlite3* db, const char* schema, QList<Pair>* pairs, QString* error)
{
    const QByteArray sql = QByteArrayLiteral("SELECT w.word, s.synonym FROM ") + schema + ".pat_Words w INNER JOIN "
        + schema + ".pat_Synonyms s ON w.word_id = s.word_id ORDER BY s.syn_id";
    Statement rows(db, sql.constData());
    while (rows.next())
        pairs->append({ rows.text(0), rows.text(1) });
    return rows.ok() || fail(error, rows.error());
}

// The head word and synonym pairs of a MyThes thesaurus, as an import of it into a scratch
// database gives them; false when the file cannot be read or imported.
bool readThesaurusPairs(const QString& path, QSet<QString>* keys)
{
    QTemporaryDir scratch;
    if (!scratch.isValid() || !QFile::exists(path))
        return false;
    SynonymDatabase db;
    QList<Pair> pairs;
    QString error;
    if (!db.open(scratch.filePath(QStringLiteral("former.mdb")), &error, true)
        || !importThesaurus(db, path, false, nullptr, &error) || !readPairs(handleOf(db), "main", &pairs, &error))
        return false;
    for (const Pair& pair : std::as_const(pairs))
        keys->insert(pairKey(pair.word, pair.synonym));
    return true;
}

QString backupOf(const QString& path)
{
    return path + QStringLiteral(".bak");
}

QString partialBackupOf(const QString& path)
{
    return backupOf(path) + QStringLiteral(".partial");
}

// A consistent copy of the open database through SQLite's backup interface, beside `path` as
// .bak.partial with the database file's mode.
bool writeBackup(sqlite3* source, const QString& path, QString* error)
{
    const QString partial = partialBackupOf(path);
    QFile::remove(partial);
    sqlite3* target = nullptr;
    int rc = sqlite3_open_v2(
        QFile::encodeName(partial).constData(), &target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_backup* copy = sqlite3_backup_init(target, "main", source, "main");
        rc = copy ? sqlite3_backup_step(copy, -1) : sqlite3_errcode(target);
        const int finished = copy ? sqlite3_backup_finish(copy) : SQLITE_OK;
        rc = rc == SQLITE_DONE ? finished : rc;
    }
    const QString reason = rc == SQLITE_OK ? QString() : QString::fromUtf8(sqlite3_errmsg(target));
    sqlite3_close(target);
    if (rc != SQLITE_OK) {
        QFile::remove(partial);
        return fail(error, QStringLiteral("Cannot keep the database as %1: %2").arg(native(backupOf(path)), reason));
    }
    QFile::setPermissions(partial, QFileInfo(path).permissions());
    return true;
}

// The same through a connection of its own that only reads: SQLite's backup cannot read through a
// connection in a write transaction, and this one's shared lock sits beside the write lock the
// upgrade holds, so it reads exactly what the upgrade read.
bool writeBackupOfFile(const QString& path, QString* error)
{
    sqlite3* source = nullptr;
    const int opened = sqlite3_open_v2(QFile::encodeName(path).constData(), &source, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_busy_timeout(source, UpgradeLockWaitMs);
    const bool written = opened == SQLITE_OK
        ? writeBackup(source, path, error)
        : fail(error,
            QStringLiteral("Cannot keep the database as %1: %2")
                .arg(native(backupOf(path)), QString::fromUtf8(sqlite3_errstr(opened))));
    sqlite3_close(source);
    return written;
}

// Makes the .bak.partial copy the .bak file. An older backup stays, numbered (.bak.1, .bak.2 ...):
// it may be the only copy of what an earlier change took away.
bool promoteBackup(const QString& path, QString* backupPath, QString* error)
{
    const QString backup = backupOf(path);
    if (QFileInfo::exists(backup)) {
        int n = 1;
        while (QFileInfo::exists(backup + u'.' + QString::number(n)))
            ++n;
        if (!QFile::rename(backup, backup + u'.' + QString::number(n)))
            return fail(error, QStringLiteral("Cannot keep the older backup %1").arg(native(backup)));
    }
    if (std::rename(QFile::encodeName(partialBackupOf(path)).constData(), QFile::encodeName(backup).constData()) != 0)
        return fail(error,
            QStringLiteral("Cannot keep the database as %1: %2")
                .arg(native(backup), QString::fromLocal8Bit(std::strerror(errno))));
    if (backupPath)
        *backupPath = backup;
    return true;
}

// Earlier versions built the new database in "Words.mdb.XXXXXX.tmp" beside the user's and could
// leave one behind when interrupted; a backup cut short leaves ".bak.partial".
void removeLeftovers(const QString& userPath)
{
    const QFileInfo info(userPath);
    QDir dir = info.absoluteDir();
    const QStringList leftovers = dir.entryList(
        { info.fileName() + QStringLiteral(".??????.tmp"), QFileInfo(partialBackupOf(userPath)).fileName() },
        QDir::Files | QDir::Hidden);
    for (const QString& name : leftovers)
        dir.remove(name);
}

// Replaces the tables of the main database that the attached "installed" one has with its tables,
// rows and indexes; the main database's other tables stay.
bool takeInstalledTables(sqlite3* db, QString* error)
{
    QList<std::pair<QString, QByteArray>> tables; // name, CREATE statement
    QList<QByteArray> indexes;
    {
        Statement schema(db,
            "SELECT type, name, sql FROM installed.sqlite_master WHERE sql IS NOT NULL AND name NOT LIKE "
            "'sqlite_%' ORDER BY rowid");
        while (schema.next()) {
            if (schema.text(0) == QLatin1String("table"))
                tables.append({ schema.text(1), schema.text(2).toUtf8() });
            else if (schema.text(0) == QLatin1String("index"))
                indexes.append(schema.text(2).toUtf8());
        }
        if (!schema.ok())
            return fail(error, schema.error());
    }
    for (const auto& [name, create] : std::as_const(tables)) {
        const QByteArray quoted = '"' + name.toUtf8().replace('"', "\"\"") + '"';
        if (!exec(db, "DROP TABLE IF EXISTS main." + quoted, error) || !exec(db, create, error)
            || !exec(db, "INSERT INTO main." + quoted + " SELECT * FROM installed." + quoted, error))
            return false;
    }
    for (const QByteArray& create : std::as_const(indexes))
        if (!exec(db, create, error))
            return false;
    return true;
}

// Adds the user's pairs the main database lacks, as the maintenance code would (head words lower
// case, synonyms trimmed, values no row may hold left out); returns how many were added.
int addUserPairs(sqlite3* db, const QList<Pair>& pairs, QSet<QString> known, QString* error)
{
    qint64 nextWordId = scalar(db, "SELECT COALESCE(MAX(word_id), 0) + 1 FROM main.pat_Words", 1);
    qint64 nextSynId = scalar(db, "SELECT COALESCE(MAX(syn_id), 0) + 1 FROM main.pat_Synonyms", 1);
    QHash<QString, qint64> wordIds;
    {
        Statement words(db, "SELECT word_id, word FROM main.pat_Words");
        while (words.next())
            wordIds.insert(words.text(1).toLower(), words.integer(0));
    }
    int added = 0;
    for (const Pair& pair : pairs) {
        const QString word = pair.word.trimmed().toLower();
        for (const QString& synonym : cleanStoredValue(pair.synonym)) {
            const QString key = pairKey(word, synonym);
            if (known.contains(key) || word.isEmpty() || synonym.compare(word, Qt::CaseInsensitive) == 0
                || !refusedValueReason(word).isEmpty() || !refusedValueReason(synonym).isEmpty())
                continue;
            known.insert(key);
            auto id = wordIds.constFind(word);
            if (id == wordIds.cend()) {
                Statement insert(db, "INSERT INTO main.pat_Words VALUES (?, ?)", { QString::number(nextWordId), word });
                if (!insert.run())
                    return fail(error, insert.error()) ? 0 : -1;
                id = wordIds.insert(word, nextWordId++);
            }
            Statement insert(db, "INSERT INTO main.pat_Synonyms VALUES (?, ?, ?)",
                { QString::number(nextSynId++), QString::number(*id), synonym });
            if (!insert.run())
                return fail(error, insert.error()) ? 0 : -1;
            ++added;
        }
    }
    return added;
}

// What the upgrade knows before it locks the user's database: the installed side is only read,
// and whether the user's database holds meaning data no edit of a synonym changes.
struct Prepared
{
    QSet<QString> known; // the installed pairs, and a former thesaurus's
    bool formerThesaurusMissing = false;
};

bool prepare(sqlite3* db, bool installedMeanings, const QString& formerThesaurus, Prepared* prepared,
    DatabaseUpgradeResult* result, QString* error)
{
    const bool userMeanings = scalar(db, "SELECT COUNT(*) FROM (SELECT 1 FROM main.wn_Synsets LIMIT 1)", 0) > 0;
    if (userMeanings && !installedMeanings) {
        result->sourceRefused = true;
        return fail(
            error, QStringLiteral("the new database holds no meaning data, yours does: it is older than yours"));
    }
    QList<Pair> installedPairs;
    if (!readPairs(db, "installed", &installedPairs, error))
        return false;
    for (const Pair& pair : std::as_const(installedPairs))
        prepared->known.insert(pairKey(pair.word, pair.synonym));
    // A database from before meaning data was the whole thesaurus plus the user's additions:
    // the thesaurus's rows, which the meaning data now replaces, are not the user's. Taken
    // over, every one of them would count as chosen by the user and be offered everywhere.
    if (!userMeanings && installedMeanings && !readThesaurusPairs(formerThesaurus, &prepared->known))
        prepared->formerThesaurusMissing = true;
    return true;
}

// The change itself, inside the write transaction the caller began: no other program can write
// between reading the user's rows and the commit.
bool upgradeLocked(SynonymDatabase& user, const Prepared& prepared, DatabaseUpgradeResult* result, QString* error)
{
    sqlite3* db = handleOf(user);
    QList<Pair> userPairs;
    if (!prepared.formerThesaurusMissing && !readPairs(db, "main", &userPairs, error))
        return false; // what the user added cannot be told apart when missing; the backup keeps it
    if (!writeBackupOfFile(user.filePath(), error) || !takeInstalledTables(db, error))
        return false;
    const int kept = addUserPairs(db, userPairs, prepared.known, error);
    if (kept < 0 || !promoteBackup(user.filePath(), &result->backupPath, error) || !exec(db, "COMMIT", error))
        return false;
    result->userRowsKept = kept;
    result->formerThesaurusMissing = prepared.formerThesaurusMissing;
    return true;
}

} // namespace

bool checkDatabaseFile(const QString& path, bool* hasMeaningData, QString* error)
{
    sqlite3* db = nullptr;
    const int opened = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    const auto closeWith = [&](bool ok, const QString& message) {
        sqlite3_close(db);
        return ok || fail(error, message);
    };
    if (opened != SQLITE_OK)
        return closeWith(false, QString::fromUtf8(sqlite3_errstr(opened)));
    sqlite3_busy_timeout(db, 15000);
    Statement check(db, "PRAGMA quick_check(1)");
    if (!check.next())
        return closeWith(false, QStringLiteral("not an SQLite database (%1)").arg(check.error()));
    if (check.text(0) != QLatin1String("ok"))
        return closeWith(false, QStringLiteral("the file is damaged (%1)").arg(check.text(0)));
    if (scalar(
            db, "SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name IN ('pat_Words', 'pat_Synonyms')", 0)
        != 2)
        return closeWith(false, QStringLiteral("it holds no synonym tables"));
    if (hasMeaningData)
        *hasMeaningData = scalar(db, "SELECT COUNT(*) FROM (SELECT 1 FROM wn_Synsets LIMIT 1)", 0) > 0
            && scalar(db, "SELECT COUNT(*) FROM (SELECT 1 FROM wn_SynonymMeanings LIMIT 1)", 0) > 0;
    return closeWith(true, QString());
}

bool backupDatabase(SynonymDatabase& db, QString* backupPath, QString* error)
{
    return writeDatabaseBackup(db, error) && keepDatabaseBackup(db.filePath(), backupPath, error);
}

bool writeDatabaseBackup(SynonymDatabase& db, QString* error)
{
    return writeBackup(handleOf(db), db.filePath(), error);
}

bool keepDatabaseBackup(const QString& databasePath, QString* backupPath, QString* error)
{
    return promoteBackup(databasePath, backupPath, error);
}

void dropDatabaseBackup(const QString& databasePath)
{
    QFile::remove(partialBackupOf(databasePath));
}

bool upgradeDatabase(const QString& userPath, const QString& installedPath, DatabaseUpgradeResult* result,
    QString* error, const QString& formerThesaurus, int lockWait)
{
    DatabaseUpgradeResult outcome;
    removeLeftovers(userPath);
    bool installedMeanings = false;
    QString why;
    if (!checkDatabaseFile(installedPath, &installedMeanings, &why)) {
        if (result)
            result->sourceRefused = true;
        return fail(error, QStringLiteral("%1 cannot be used: %2").arg(native(installedPath), why));
    }
    SynonymDatabase user;
    if (!user.open(userPath, error))
        return false;
    sqlite3* db = handleOf(user);
    if (!db)
        return fail(error, QStringLiteral("The database connection is not SQLite"));
    {
        Statement attach(db, "ATTACH DATABASE ? AS installed", { installedPath });
        if (!attach.run())
            return fail(error, attach.error());
    }
    Prepared prepared;
    bool done = prepare(db, installedMeanings, formerThesaurus, &prepared, &outcome, error);
    if (done) {
        // The write lock is taken before the user's rows are read. Programs that keep writing
        // leave short gaps between their edits, and SQLite's wait takes the first; a program
        // that holds the lock all along makes the upgrade give up after that wait.
        sqlite3_busy_timeout(db, lockWait);
        done = exec(db, "BEGIN IMMEDIATE", error) && upgradeLocked(user, prepared, &outcome, error);
        if (!done && (sqlite3_errcode(db) == SQLITE_BUSY || sqlite3_errcode(db) == SQLITE_LOCKED))
            fail(error,
                QStringLiteral("another program kept the database locked for %1 seconds; run the upgrade again "
                               "when it has finished")
                    .arg(lockWait / 1000.0));
        if (!done)
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    sqlite3_exec(db, "DETACH DATABASE installed", nullptr, nullptr, nullptr);
    QFile::remove(partialBackupOf(userPath));
    if (result)
        *result = outcome;
    return done;
}
