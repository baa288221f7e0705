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
    // The meaning data beside the flat lists (WordNet import). A meaning is one sense of one head word;
    // its gloss and class live with the synset all its words share. pos is WordNet's letter.
    "CREATE TABLE IF NOT EXISTS wn_Synsets (synset_id INTEGER PRIMARY KEY, pos TEXT, gloss TEXT)",
    "CREATE TABLE IF NOT EXISTS wn_Meanings (meaning_id INTEGER PRIMARY KEY, word_id INTEGER, synset_id INTEGER, "
    "sense INTEGER, tag_count INTEGER, share REAL, proper INTEGER)",
    "CREATE INDEX IF NOT EXISTS ix_wn_Meanings_word_id ON wn_Meanings (word_id)",
    // Which meanings of its head word a pat_Synonyms row stands for; tag_count is the synonym word's own
    // tagged uses in that meaning, proper whether it is written as a name there.
    "CREATE TABLE IF NOT EXISTS wn_SynonymMeanings (syn_id INTEGER, meaning_id INTEGER, tag_count INTEGER, "
    "proper INTEGER)",
    "CREATE INDEX IF NOT EXISTS ix_wn_SynonymMeanings_syn_id ON wn_SynonymMeanings (syn_id)",
    // WordNet's irregular forms (form, base, class) as the exception lists give them.
    "CREATE TABLE IF NOT EXISTS wn_Exceptions (form TEXT COLLATE NOCASE, base TEXT COLLATE NOCASE, pos TEXT)",
    // Inflected forms of every head word and synonym text that the dictionary knows as words; pos is
    // n, v, a or r (satellites are adjectives), form a WordForm value.
    "CREATE TABLE IF NOT EXISTS wn_Forms (base TEXT COLLATE NOCASE, pos TEXT, form INTEGER, "
    "inflected TEXT COLLATE NOCASE)",
    "CREATE INDEX IF NOT EXISTS ix_wn_Forms_inflected ON wn_Forms (inflected)",
    "CREATE INDEX IF NOT EXISTS ix_wn_Forms_base ON wn_Forms (base, pos, form)",
};

const QString MeaningTablesPresent = QStringLiteral(
    "SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' "
    "AND name IN ('wn_Synsets', 'wn_Meanings', 'wn_SynonymMeanings', 'wn_Forms')");
const int MeaningTableCount = 4;

const QString MeaningsOfWord = QStringLiteral(
    "SELECT m.meaning_id, y.pos, m.sense, y.gloss, m.tag_count, m.share, m.proper "
    "FROM pat_Words w INNER JOIN wn_Meanings m ON m.word_id = w.word_id "
    "INNER JOIN wn_Synsets y ON y.synset_id = m.synset_id WHERE w.word = ?");
const QString SynonymsOfWord = QStringLiteral(
    "SELECT s.synonym, l.meaning_id, l.tag_count, l.proper "
    "FROM pat_Words w INNER JOIN pat_Synonyms s ON s.word_id = w.word_id "
    "LEFT JOIN wn_SynonymMeanings l ON l.syn_id = s.syn_id WHERE w.word = ? ORDER BY s.syn_id");
const QString BasesOfForm = QStringLiteral("SELECT base, pos, form FROM wn_Forms WHERE inflected = ?");
// The synonyms of a base form's meanings of one class, each in the inflection the looked-up word has;
// a synonym without that stored form drops out through the inner join.
const QString InflectedSynonymsOfWord = QStringLiteral(
    "SELECT s.synonym, l.meaning_id, l.tag_count, l.proper, f.inflected "
    "FROM pat_Words w INNER JOIN pat_Synonyms s ON s.word_id = w.word_id "
    "INNER JOIN wn_SynonymMeanings l ON l.syn_id = s.syn_id "
    "INNER JOIN wn_Meanings m ON m.meaning_id = l.meaning_id "
    "INNER JOIN wn_Synsets y ON y.synset_id = m.synset_id "
    "INNER JOIN wn_Forms f ON f.base = s.synonym AND f.pos = ? AND f.form = ? "
    "WHERE w.word = ? AND (y.pos = ? OR y.pos = ?) ORDER BY s.syn_id");

QString describe(const QSqlError& error)
{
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
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=15000"));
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
    Recordset tables;
    m_hasMeanings = openRecordset(&tables, MeaningTablesPresent, {}, nullptr)
        && tables.value().toInt() == MeaningTableCount;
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
    m_hasMeanings = false;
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
    QSqlDatabase db = connection();
    if (!db.transaction()) {
        setError(error, describe(db.lastError()));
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

namespace {

char posLetter(const QVariant& value)
{
    const QString text = value.toString();
    return text.isEmpty() ? char(0) : char(text.at(0).toLatin1());
}

// What one entry is gathered from before ranking: meanings keyed by their row, synonyms by their meaning row.
struct EntryRows
{
    struct Meaning
    {
        WordMeaning meaning;
        qint64 id = 0;
        bool own = true;
        int order = 0;
    };
    struct Synonym
    {
        WordSynonym synonym;
        qint64 meaningId = -1; // -1: added by the user
        int order = 0;
    };
    QList<Meaning> meanings;
    QHash<qint64, qsizetype> meaningById;
    QList<Synonym> synonyms;
};

bool readMeanings(
    SynonymDatabase& db, const QString& headWord, WordClass onlyClass, WordForm form, EntryRows* rows, QString* error)
{
    Recordset found;
    if (!db.openRecordset(&found, MeaningsOfWord, { headWord }, error))
        return false;
    for (const QVariantList& row : found.rows()) {
        const qint64 id = row.at(0).toLongLong();
        const char pos = posLetter(row.at(1));
        const WordClass wordClass = wordClassFromWordNet(pos);
        if ((onlyClass != WordClass::Unknown && wordClass != onlyClass) || rows->meaningById.contains(id))
            continue;
        EntryRows::Meaning m;
        m.id = id;
        m.own = form == WordForm::Base && onlyClass == WordClass::Unknown;
        m.order = int(rows->meanings.size());
        m.meaning.wordClass = wordClass;
        m.meaning.pos = pos;
        m.meaning.sense = row.at(2).toInt();
        m.meaning.gloss = row.at(3).toString();
        m.meaning.count = row.at(4).toInt();
        m.meaning.share = row.at(5).toDouble();
        m.meaning.proper = row.at(6).toInt() != 0;
        m.meaning.headWord = headWord;
        m.meaning.form = form;
        rows->meaningById.insert(id, rows->meanings.size());
        rows->meanings.append(std::move(m));
    }
    return true;
}

void addSynonymRow(const QVariantList& row, const QString& text, WordForm form, EntryRows* rows)
{
    EntryRows::Synonym s;
    s.synonym.text = text;
    s.synonym.base = row.at(0).toString();
    s.synonym.form = form;
    s.meaningId = row.at(1).isNull() ? -1 : row.at(1).toLongLong();
    s.synonym.count = row.at(2).toInt();
    s.synonym.proper = row.at(3).toInt() != 0;
    s.order = int(rows->synonyms.size());
    rows->synonyms.append(std::move(s));
}

} // namespace

bool SynonymDatabase::lookupEntry(const QString& word, WordEntry* entry, QString* error)
{
    WordEntry result;
    result.word = word;
    if (!m_hasMeanings) {
        // A database made before the meaning tables: every synonym, as the flat lookup lists them.
        QStringList texts;
        if (!lookupSynonyms(word, &texts, error))
            return false;
        for (const QString& text : std::as_const(texts)) {
            WordSynonym s;
            s.text = text;
            s.base = text;
            result.synonyms.append(std::move(s));
        }
        *entry = std::move(result);
        return true;
    }

    EntryRows rows;
    if (!readMeanings(*this, word, WordClass::Unknown, WordForm::Base, &rows, error))
        return false;
    Recordset found;
    if (!openRecordset(&found, SynonymsOfWord, { word }, error))
        return false;
    for (const QVariantList& row : found.rows())
        addSynonymRow(row, row.at(0).toString(), WordForm::Base, &rows);

    if (!openRecordset(&found, BasesOfForm, { word }, error))
        return false;
    const QList<QVariantList> bases = found.rows();
    for (const QVariantList& base : bases) {
        const QString headWord = base.at(0).toString();
        const QString pos = base.at(1).toString();
        const WordClass wordClass = wordClassFromWordNet(posLetter(pos));
        const auto form = WordForm(base.at(2).toInt());
        if (!readMeanings(*this, headWord, wordClass, form, &rows, error))
            return false;
        const QString satellite = wordClass == WordClass::Adjective ? QStringLiteral("s") : pos;
        if (!openRecordset(&found, InflectedSynonymsOfWord, { pos, int(form), headWord, pos, satellite }, error))
            return false;
        for (const QVariantList& row : found.rows())
            addSynonymRow(row, row.at(4).toString(), form, &rows);
    }

    // Rank the meanings, then give every synonym its meaning's rank.
    QList<const EntryRows::Meaning*> ranked;
    for (const EntryRows::Meaning& m : std::as_const(rows.meanings))
        ranked.append(&m);
    std::stable_sort(ranked.begin(), ranked.end(), [](const EntryRows::Meaning* a, const EntryRows::Meaning* b) {
        if (a->meaning.count != b->meaning.count)
            return a->meaning.count > b->meaning.count;
        if (a->own != b->own)
            return a->own;
        if (a->meaning.sense != b->meaning.sense)
            return a->meaning.sense < b->meaning.sense;
        return a->order < b->order;
    });
    QHash<qint64, int> rankOf;
    for (const EntryRows::Meaning* m : std::as_const(ranked)) {
        rankOf.insert(m->id, int(result.meanings.size()));
        const int index = WordEntry::classIndex(m->meaning.wordClass);
        if (index >= 0) {
            result.classCounts[index] += m->meaning.count;
            ++result.classMeanings[index];
        }
        result.meanings.append(m->meaning);
    }
    const int userRank = int(result.meanings.size());
    for (EntryRows::Synonym& s : rows.synonyms)
        s.synonym.meaning = s.meaningId < 0 ? -1 : rankOf.value(s.meaningId, -1);
    // A link to a meaning this entry does not show (it cannot happen with the import's data) is dropped
    // rather than shown as the user's own.
    rows.synonyms.removeIf([](const EntryRows::Synonym& s) { return s.meaningId >= 0 && s.synonym.meaning < 0; });
    std::stable_sort(rows.synonyms.begin(), rows.synonyms.end(),
        [userRank](const EntryRows::Synonym& a, const EntryRows::Synonym& b) {
            const int ra = a.synonym.meaning < 0 ? userRank : a.synonym.meaning;
            const int rb = b.synonym.meaning < 0 ? userRank : b.synonym.meaning;
            if (ra != rb)
                return ra < rb;
            if (a.synonym.count != b.synonym.count)
                return a.synonym.count > b.synonym.count;
            return a.order < b.order;
        });
    QHash<QString, qsizetype> listed;
    for (EntryRows::Synonym& s : rows.synonyms) {
        if (s.synonym.text.trimmed().isEmpty() || s.synonym.text.compare(word, Qt::CaseInsensitive) == 0)
            continue;
        const quint8 bit = s.synonym.meaning < 0 ? 0 : classBit(result.meanings.at(s.synonym.meaning).wordClass);
        const QString key = s.synonym.text.toLower();
        const auto it = listed.constFind(key);
        if (it != listed.constEnd()) {
            WordSynonym& first = result.synonyms[*it];
            first.classBits |= bit;
            if (s.synonym.meaning >= 0 && !first.meanings.contains(s.synonym.meaning))
                first.meanings.append(s.synonym.meaning);
            continue;
        }
        s.synonym.classBits = bit;
        if (s.synonym.meaning >= 0)
            s.synonym.meanings = { s.synonym.meaning };
        listed.insert(key, result.synonyms.size());
        result.synonyms.append(std::move(s.synonym));
    }
    *entry = std::move(result);
    return true;
}
