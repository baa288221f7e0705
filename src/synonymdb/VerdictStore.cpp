/*
 * Keeps the user's verdicts on synonym pairs in an SQLite table and mirrors them in memory, keyed
 * by VerdictKey::id(). open() loads every row into the map. write() and forget() run their
 * statement first and change the map only after it succeeds; record() and importFrom() reach the
 * file through write(). Each store uses its own named Qt SQL connection, so several stores can be
 * open at once, and close() releases it. Export and import use tab-separated text under a fixed
 * header, and the free functions look up, merge and name verdicts.
 */
#include "VerdictStore.h"

#include <QAtomicInt>
#include <QDir>
#include <QFileInfo>
#include <QIODevice>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>

namespace {

// Gives each store a distinct connection name. It is atomic so stores built on different threads
// cannot draw the same number.
QAtomicInt connectionCounter;

const QString FileName = QStringLiteral("Verdicts.sqlite");

// The primary key on the (head, synonym, pos) triple is what makes Upsert replace a pair's earlier
// row rather than add a second one.
const QString Schema = QStringLiteral("CREATE TABLE IF NOT EXISTS user_Verdicts (head TEXT NOT NULL, synonym TEXT "
                                      "NOT NULL, pos TEXT NOT NULL, verdict TEXT NOT NULL, count INTEGER NOT NULL, "
                                      "day TEXT NOT NULL, PRIMARY KEY (head, synonym, pos))");
const QString LoadAll = QStringLiteral("SELECT head, synonym, pos, verdict, count, day FROM user_Verdicts");
const QString Upsert = QStringLiteral("INSERT OR REPLACE INTO user_Verdicts (head, synonym, pos, verdict, count, day) "
                                      "VALUES (?, ?, ?, ?, ?, ?)");
const QString Delete = QStringLiteral("DELETE FROM user_Verdicts WHERE head = ? AND synonym = ? AND pos = ?");

// Its last column is "date" while the table column is "day". importFrom requires a first line
// equal to this exact list.
const QStringList Header { QStringLiteral("head"), QStringLiteral("synonym"), QStringLiteral("pos"),
    QStringLiteral("verdict"), QStringLiteral("count"), QStringLiteral("date") };

// The columns hold no NULL: a key without a part of speech is stored with an empty one.
QVariant text(const QString& value)
{
    // A null QString would bind as SQL NULL, which the NOT NULL columns reject. A key with
    // QString() as pos is therefore stored with "".
    return value.isNull() ? QVariant(QStringLiteral("")) : QVariant(value);
}

QString sqlError(const QString& path, const QSqlError& error)
{
    return QStringLiteral("%1: %2").arg(path, error.text());
}

// One exported line back into a record; false for a line that is not one.
bool parseLine(const QString& line, VerdictRecord* record)
{
    // Exactly six fields are required, so a tab inside a value shifts the fields and the line is
    // rejected.
    const QStringList fields = line.split(u'\t');
    if (fields.size() != Header.size() || fields.at(0).trimmed().isEmpty())
        return false;
    // The key fields are trimmed and lower-cased to the key form before use.
    record->key
        = { fields.at(0).trimmed().toLower(), fields.at(1).trimmed().toLower(), fields.at(2).trimmed().toLower() };
    bool countRead = false;
    record->count = fields.at(4).toInt(&countRead);
    record->date = QDate::fromString(fields.at(5).trimmed(), Qt::ISODate);
    // Every part must hold: a known verdict name, a numeric count above zero, and a valid ISO
    // date. A count of "0" or an empty date rejects the line.
    return verdictFromName(fields.at(3).trimmed(), &record->verdict) && countRead && record->count > 0
        && record->date.isValid();
}

}

QString VerdictKey::id() const
{
    // ("dealer", "trader", "noun") becomes "dealer\ttrader\tnoun". An empty pos leaves a trailing
    // tab, so a pos-less key never equals one that has a pos.
    return head + u'\t' + synonym + u'\t' + pos;
}

const VerdictRecord* findVerdict(const VerdictMap& verdicts, const VerdictKey& key)
{
    auto found = verdicts.constFind(key.id());
    // The exact key is tried first. The verdict given without a part of speech is the fallback
    // only when a pos was asked for.
    if (found == verdicts.constEnd() && !key.pos.isEmpty())
        found = verdicts.constFind(VerdictKey { key.head, key.synonym, QString() }.id());
    // Points into `verdicts` and stays valid only while that map is unchanged.
    return found == verdicts.constEnd() ? nullptr : &*found;
}

VerdictMap mergedVerdicts(const VerdictMap& team, const VerdictMap& own)
{
    VerdictMap merged = team;
    for (auto it = own.cbegin(); it != own.cend(); ++it) {
        const auto found = merged.constFind(it.key());
        // The own verdict wins on an equal date (<=). A team record with a later date is kept.
        if (found == merged.constEnd() || found->date <= it->date)
            merged.insert(it.key(), *it);
    }
    return merged;
}

QString verdictName(PairVerdict verdict)
{
    // Any value other than Accepted is written as "reject".
    return verdict == PairVerdict::Accepted ? QStringLiteral("accept") : QStringLiteral("reject");
}

bool verdictFromName(const QString& name, PairVerdict* verdict)
{
    // Matching ignores case, so "Accept" and "REJECT" are read as well.
    if (name.compare(QLatin1String("accept"), Qt::CaseInsensitive) == 0)
        *verdict = PairVerdict::Accepted;
    else if (name.compare(QLatin1String("reject"), Qt::CaseInsensitive) == 0)
        *verdict = PairVerdict::Rejected;
    else
        return false;
    return true;
}

VerdictStore::VerdictStore()
    : m_connectionName(QStringLiteral("vellumark-verdicts-%1").arg(connectionCounter.fetchAndAddRelaxed(1)))
{
}

VerdictStore::~VerdictStore()
{
    close();
}

QString VerdictStore::pathBeside(const QString& databasePath)
{
    return QFileInfo(databasePath).absoluteDir().filePath(FileName);
}

bool VerdictStore::open(const QString& filePath, QString* error)
{
    // Closing first releases any earlier connection under this store's name before addDatabase
    // registers the name again.
    close();
    {
        // The braces end the QSqlDatabase and QSqlQuery handles before the function returns. On
        // failure they are reset by hand before removeDatabase, since Qt removes a connection
        // cleanly only when no handle uses it.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
        db.setDatabaseName(filePath);
        if (!db.open()) {
            *error = sqlError(filePath, db.lastError());
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(m_connectionName);
            return false;
        }
        QSqlQuery query(db);
        VerdictMap loaded;
        // Every key of a review writes one verdict: a write-ahead log that is not synced at each
        // commit keeps that quick, and a crash loses at most the last verdicts, never the file.
        bool ok = query.exec(QStringLiteral("PRAGMA busy_timeout = 15000"))
            && query.exec(QStringLiteral("PRAGMA journal_mode = WAL"))
            && query.exec(QStringLiteral("PRAGMA synchronous = NORMAL")) && query.exec(Schema) && query.exec(LoadAll);
        while (ok && query.next()) {
            VerdictRecord record;
            record.key = { query.value(0).toString(), query.value(1).toString(), query.value(2).toString() };
            record.count = query.value(4).toInt();
            record.date = QDate::fromString(query.value(5).toString(), Qt::ISODate);
            // A row whose verdict name is unknown is skipped without error. Count and date are
            // taken as stored, without checks.
            if (verdictFromName(query.value(3).toString(), &record.verdict))
                loaded.insert(record.key.id(), record);
        }
        if (!ok) {
            *error = sqlError(filePath, query.lastError());
            query = QSqlQuery();
            db.close();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(m_connectionName);
            return false;
        }
        // The map is replaced only after every row has loaded.
        m_verdicts = std::move(loaded);
    }
    // m_path doubles as the open flag that isOpen() and close() test, so it is set last.
    m_path = filePath;
    return true;
}

void VerdictStore::close()
{
    if (m_path.isEmpty())
        return;
    {
        // Passing false fetches the handle without reopening the connection. The braces end it
        // before removeDatabase.
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connectionName);
    m_path.clear();
    m_verdicts.clear();
}

bool VerdictStore::isOpen() const
{
    return !m_path.isEmpty();
}

bool VerdictStore::write(const VerdictRecord& record, QString* error)
{
    if (!isOpen()) {
        *error = QStringLiteral("the verdict file is not open");
        return false;
    }
    QSqlQuery query(QSqlDatabase::database(m_connectionName, false));
    query.prepare(Upsert);
    // The values are bound in the column order of Upsert: head, synonym, pos, verdict, count, day.
    for (const QVariant& value :
        { text(record.key.head), text(record.key.synonym), text(record.key.pos), QVariant(verdictName(record.verdict)),
            QVariant(record.count), QVariant(record.date.toString(Qt::ISODate)) })
        query.addBindValue(value);
    if (!query.exec()) {
        *error = sqlError(m_path, query.lastError());
        return false;
    }
    // The map changes only after the row is in the file.
    m_verdicts.insert(record.key.id(), record);
    return true;
}

bool VerdictStore::record(const VerdictKey& key, PairVerdict verdict, QString* error, QDate date)
{
    VerdictRecord record;
    record.key = key;
    record.verdict = verdict;
    record.date = date;
    const auto found = m_verdicts.constFind(key.id());
    // The lookup uses the exact key, with no pos-less fallback. A prior accept with count 3
    // followed by another accept gives 4; a reject instead gives 1; no prior verdict gives 1.
    record.count = found != m_verdicts.constEnd() && found->verdict == verdict ? found->count + 1 : 1;
    return write(record, error);
}

bool VerdictStore::forget(const VerdictKey& key, QString* error)
{
    if (!isOpen()) {
        *error = QStringLiteral("the verdict file is not open");
        return false;
    }
    QSqlQuery query(QSqlDatabase::database(m_connectionName, false));
    query.prepare(Delete);
    query.addBindValue(text(key.head));
    query.addBindValue(text(key.synonym));
    query.addBindValue(text(key.pos));
    if (!query.exec()) {
        *error = sqlError(m_path, query.lastError());
        return false;
    }
    // A key with no row is not an error: the DELETE simply matches nothing and the map removal
    // does nothing.
    m_verdicts.remove(key.id());
    return true;
}

bool VerdictStore::exportTo(QIODevice& device, QString* error) const
{
    // Sorted by id so the same verdicts always export in the same order, since QHash iteration
    // order is arbitrary.
    QList<VerdictRecord> records = m_verdicts.values();
    std::sort(records.begin(), records.end(),
        [](const VerdictRecord& a, const VerdictRecord& b) { return a.key.id() < b.key.id(); });
    QByteArray bytes = Header.join(u'\t').toUtf8() + '\n';
    for (const VerdictRecord& r : std::as_const(records))
        bytes += QStringList { r.key.head, r.key.synonym, r.key.pos, verdictName(r.verdict), QString::number(r.count),
            r.date.toString(Qt::ISODate) }
                     .join(u'\t')
                     .toUtf8()
            + '\n';
    // A short write counts as a failure.
    if (device.write(bytes) != bytes.size()) {
        *error = device.errorString();
        return false;
    }
    return true;
}

bool VerdictStore::importFrom(QIODevice& device, int* taken, QString* error)
{
    // Removing every '\r' lets files with CRLF line ends be read.
    const QStringList lines = QString::fromUtf8(device.readAll()).remove(u'\r').split(u'\n');
    // split never returns an empty list, so the real test is an exact match of the header fields.
    if (lines.isEmpty() || lines.first().split(u'\t') != Header) {
        *error = QStringLiteral("not a verdict file: the first line must be \"%1\"")
                     .arg(Header.join(QLatin1String("\\t")));
        return false;
    }
    QList<VerdictRecord> records;
    // The whole file is parsed before anything is written, so one bad line anywhere means nothing
    // is taken.
    for (qsizetype n = 1; n < lines.size(); ++n) {
        if (lines.at(n).trimmed().isEmpty())
            continue;
        VerdictRecord record;
        if (!parseLine(lines.at(n), &record)) {
            *error = QStringLiteral("line %1 is no verdict: %2").arg(n + 1).arg(lines.at(n));
            return false;
        }
        records.append(record);
    }
    *taken = 0;
    for (const VerdictRecord& record : std::as_const(records)) {
        const auto found = m_verdicts.constFind(record.key.id());
        // A file record is skipped when the stored verdict is dated later, or when it is identical
        // in verdict, count and date. On an equal date with any difference, the file's record
        // replaces the stored one.
        if (found != m_verdicts.constEnd()
            && (found->date > record.date
                || (found->verdict == record.verdict && found->count == record.count && found->date == record.date)))
            continue;
        if (!write(record, error))
            return false;
        ++*taken;
    }
    return true;
}
