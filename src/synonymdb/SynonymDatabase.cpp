#include "SynonymDatabase.h"

#include <QAtomicInt>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <optional>

namespace {

QAtomicInt connectionCounter;

const QString SynonymLookup
    = QStringLiteral("SELECT pat_Synonyms.synonym "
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
    // Words of the meanings next to a synset in WordNet (broader, narrower, parts, domain), blank
    // separated: what the synset is about, for telling a word's meanings apart by the text around it.
    // A database made before it has no such table and does without.
    "CREATE TABLE IF NOT EXISTS wn_Related (synset_id INTEGER PRIMARY KEY, words TEXT)",
};

const QString MeaningTablesPresent
    = QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' "
                     "AND name IN ('wn_Synsets', 'wn_Meanings', 'wn_SynonymMeanings', 'wn_Forms')");
const int MeaningTableCount = 4;

// What lookupEntry keeps in memory, read once (again after a change): a query per distinct word costs
// more than the whole analysis may take.
const char* const LoadWords = "SELECT word_id, word FROM pat_Words";
const char* const LoadSynonyms = "SELECT syn_id, word_id, synonym FROM pat_Synonyms ORDER BY syn_id";
const char* const LoadLinks = "SELECT syn_id, meaning_id, tag_count, proper FROM wn_SynonymMeanings";
const char* const LoadMeanings
    = "SELECT meaning_id, word_id, synset_id, sense, tag_count, share, proper FROM wn_Meanings ORDER BY meaning_id";
const char* const LoadSynsets = "SELECT synset_id, pos, gloss FROM wn_Synsets";
const char* const LoadForms = "SELECT base, pos, form, inflected FROM wn_Forms";
const QString RelatedTablePresent
    = QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = 'wn_Related'");
const char* const LoadRelated = "SELECT synset_id, words FROM wn_Related";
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

// WordNet's letter for an open class.
char wordNetPos(WordClass c)
{
    switch (c) {
    case WordClass::Noun:
        return 'n';
    case WordClass::Verb:
        return 'v';
    case WordClass::Adjective:
        return 'a';
    default:
        return 'r';
    }
}

// What one entry is gathered from before ranking.
struct EntryRows
{
    struct Meaning
    {
        WordMeaning meaning;
        qint32 id = 0;
        bool own = true;
        int order = 0;
    };
    struct Synonym
    {
        WordSynonym synonym;
        qint32 meaningId = -1; // -1: added by the user
        int order = 0;
    };
    QList<Meaning> meanings;
    QSet<qint32> meaningIds;
    QList<Synonym> synonyms;
};

// Ranks the meanings of `rows` into `entry`, with the counts per class, and gives every synonym
// its meaning's rank (-1 for the user's own).
void rankMeanings(EntryRows& rows, WordEntry& entry)
{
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
    QHash<qint32, int> rankOf;
    for (const EntryRows::Meaning* m : std::as_const(ranked)) {
        rankOf.insert(m->id, int(entry.meanings.size()));
        const int index = WordEntry::classIndex(m->meaning.wordClass);
        if (index >= 0) {
            entry.classCounts[index] += m->meaning.count;
            ++entry.classMeanings[index];
        }
        entry.meanings.append(m->meaning);
    }
    for (EntryRows::Synonym& s : rows.synonyms)
        s.synonym.meaning = s.meaningId < 0 ? -1 : rankOf.value(s.meaningId, -1);
}

// The synonyms of `rows` into `entry`, by their meaning's rank and then their own count, each text
// once (with every meaning it stands for), the word itself left out.
void mergeSynonyms(EntryRows& rows, const QString& word, WordEntry& entry)
{
    const int userRank = int(entry.meanings.size());
    std::stable_sort(rows.synonyms.begin(), rows.synonyms.end(),
        [userRank](const EntryRows::Synonym& a, const EntryRows::Synonym& b) {
            const int ra = a.synonym.meaning < 0 ? userRank : a.synonym.meaning;
            const int rb = b.synonym.meaning < 0 ? userRank : b.synonym.meaning;
            if (ra != rb)
                return ra < rb;
            if (a.synonym.count != b.synonym.count)
                return a.synonym.count > b.synonym.count;
            // The user's own synonyms keep the lookup's case-blind ascending order.
            if (ra == userRank) {
                const int byText = a.synonym.text.compare(b.synonym.text, Qt::CaseInsensitive);
                if (byText != 0)
                    return byText < 0;
            }
            return a.order < b.order;
        });
    QHash<QString, qsizetype> listed;
    for (EntryRows::Synonym& s : rows.synonyms) {
        if (s.synonym.text.trimmed().isEmpty() || s.synonym.text.compare(word, Qt::CaseInsensitive) == 0)
            continue;
        const quint8 bit = s.synonym.meaning < 0 ? 0 : classBit(entry.meanings.at(s.synonym.meaning).wordClass);
        const QString key = s.synonym.text.toLower();
        const auto it = listed.constFind(key);
        if (it != listed.constEnd()) {
            WordSynonym& first = entry.synonyms[*it];
            first.classBits |= bit;
            if (s.synonym.meaning >= 0 && !first.meanings.contains(s.synonym.meaning))
                first.meanings.append(s.synonym.meaning);
            continue;
        }
        s.synonym.classBits = bit;
        if (s.synonym.meaning >= 0)
            s.synonym.meanings = { s.synonym.meaning };
        listed.insert(key, entry.synonyms.size());
        entry.synonyms.append(std::move(s.synonym));
    }
}

// Whether a stored value needs no cleaning: the common case, checked without building a list.
bool isCleanStoredValue(QStringView text)
{
    if (text.isEmpty() || text.front().isSpace() || text.back().isSpace())
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.unicode() >= 0x20 && c.unicode() < 0x7f && (c != u' ' || text[i + 1] != u' '))
            continue;
        if (c == u'\u00A7' || c.category() == QChar::Other_Control || c == QChar::LineSeparator
            || c == QChar::ParagraphSeparator || (c.isSpace() && c != u' '))
            return false;
        if (c == u' ')
            return false; // two blanks in a row
    }
    return true;
}

// Head words are stored folded (see foldedWord), but files written before were not: a head word
// with a capital outside ASCII ("Übel" from a thesaurus) is folded once, as the lookups expect.
void foldStoredHeadWords(QSqlDatabase db)
{
    // Only a letter outside ASCII can change: a word with one is longer in bytes than in letters, which
    // SQLite tells without matching every letter against a pattern (this runs at every open).
    QSqlQuery rows(db);
    if (!rows.exec(
            QStringLiteral("SELECT word_id, word FROM pat_Words WHERE length(CAST(word AS BLOB)) > length(word)")))
        return;
    QList<std::pair<qint64, QString>> changes;
    while (rows.next()) {
        const QString word = rows.value(1).toString();
        if (foldedWord(word) != word)
            changes.append({ rows.value(0).toLongLong(), foldedWord(word) });
    }
    rows.finish();
    if (changes.isEmpty() || !db.transaction())
        return;
    QSqlQuery update(db);
    update.prepare(QStringLiteral("UPDATE pat_Words SET word = ? WHERE word_id = ?"));
    for (const auto& [id, word] : std::as_const(changes)) {
        update.bindValue(0, word);
        update.bindValue(1, id);
        if (!update.exec()) {
            db.rollback();
            return;
        }
    }
    db.commit();
}

} // namespace

struct SynonymDatabase::Lexicon
{
    struct Synonym
    {
        qint32 synId;
        QString text;
    };
    struct Link
    {
        qint32 meaningId;
        qint32 tagCount;
        bool proper;
    };
    struct Meaning
    {
        qint32 id;
        qint32 synsetId;
        qint32 sense;
        qint32 tagCount;
        double share;
        bool proper;
    };
    struct Synset
    {
        char pos = 0;
        QByteArray gloss; // UTF-8: only the glosses of looked-up words are ever converted
        QByteArray related; // UTF-8, as gloss
    };
    struct Base
    {
        QString base;
        char pos;
        WordForm form;
    };
    QHash<QString, QList<qint32>> wordIds; // lower case
    QHash<qint32, QList<Synonym>> synonyms; // by word_id, in syn_id order
    QHash<qint32, QList<Link>> links; // by syn_id
    QHash<qint32, QList<Meaning>> meanings; // by word_id
    QHash<qint32, Synset> synsets;
    struct Form
    {
        char pos;
        WordForm form;
        QString inflected;
    };
    QHash<QString, QList<Base>> bases; // lower-case inflected form -> what it is a form of
    QHash<QString, QList<Form>> forms; // lower-case base -> its inflected forms

    // How a synonym word is used, seen from one synset of its: the sense number it has there (1: the
    // synset is its most common meaning in its class; 0 when the word is not a head word there), and
    // its tagged uses in each class and in all (how much of its use a class is). A word that is also
    // a form of another class's word is read as that word too: the noun "growing" is mostly grow's
    // "-ing", the noun "works" mostly work's "-s".
    struct Use
    {
        qint32 sense = 0;
        std::array<qint32, 4> usesByClass {};
        qint32 allUses = 0;
    };
    // What useIn reads of a synonym word whatever the synset: the same word comes back for every
    // link of every entry that lists it, so it is worked out once.
    struct WordUses
    {
        QList<std::pair<qint32, qint32>> senses; // synset id -> the word's sense number there, first wins
        std::array<qint32, 4> usesByClass {};
        qint32 allUses = 0;
    };
    mutable QHash<QString, WordUses> wordUses; // by the word as the synonyms store it
    const WordUses& usesOf(const QString& word) const;
    Use useIn(const QString& word, qint32 synsetId) const
    {
        const WordUses& uses = usesOf(word);
        Use use;
        for (const auto& [id, sense] : uses.senses)
            if (id == synsetId && sense != 0) {
                use.sense = sense;
                break;
            }
        use.usesByClass = uses.usesByClass;
        use.allUses = uses.allUses;
        return use;
    }

    // WordNet's letter for a synset's class; 0 for an unknown synset.
    char posOf(qint32 synsetId) const
    {
        const auto found = synsets.constFind(synsetId);
        return found == synsets.constEnd() ? 0 : found->pos;
    }

    QString inflected(const QString& base, char pos, WordForm form) const
    {
        for (const Form& f : forms.value(base.toLower()))
            if (f.pos == pos && f.form == form)
                return f.inflected;
        return QString();
    }

    // Adds the meanings of `headWord` (of one class for a base form, any for the word itself) and
    // their synonyms to `rows`: as stored for the word itself, user additions included; in the
    // word's inflection for a base form, where a synonym without that stored form is left out.
    void gather(EntryRows& rows, const QString& headWord, WordClass onlyClass, WordForm form) const;

private:
    void gatherMeanings(EntryRows& rows, qint32 wordId, const QString& headWord, WordClass onlyClass, WordForm form,
        QHash<qint32, qint32>& meaningsHere) const;
    void gatherSynonyms(EntryRows& rows, qint32 wordId, WordClass onlyClass, WordForm form,
        const QHash<qint32, qint32>& meaningsHere) const;
    EntryRows::Synonym linkedSynonym(
        const QString& text, const QString& base, WordForm form, const Link& link, qint32 synsetId) const;
};

const SynonymDatabase::Lexicon::WordUses& SynonymDatabase::Lexicon::usesOf(const QString& word) const
{
    const auto known = wordUses.constFind(word);
    if (known != wordUses.constEnd())
        return *known;
    WordUses uses;
    const QString lower = word.toLower();
    for (const qint32 wordId : wordIds.value(lower))
        for (const Meaning& m : meanings.value(wordId)) {
            uses.senses.append({ m.synsetId, m.sense });
            uses.allUses += m.tagCount;
            const int c = openClassIndex(wordClassFromWordNet(posOf(m.synsetId)));
            if (c >= 0)
                uses.usesByClass[c] += m.tagCount;
        }
    // Only in a class where the word has no uses of its own ("works" is a noun of its own, and
    // work's plural besides), and each class once ("rotated" is rotate's past and participle).
    std::array<bool, 4> counted {};
    for (const Base& base : bases.value(lower)) {
        const WordClass baseClass = wordClassFromWordNet(base.pos);
        const int c = openClassIndex(baseClass);
        if (c < 0 || uses.usesByClass[c] > 0 || counted[c] || base.base.compare(word, Qt::CaseInsensitive) == 0)
            continue;
        counted[c] = true;
        for (const qint32 wordId : wordIds.value(base.base.toLower()))
            for (const Meaning& m : meanings.value(wordId))
                if (wordClassFromWordNet(posOf(m.synsetId)) == baseClass)
                    uses.allUses += m.tagCount;
    }
    return *wordUses.insert(word, std::move(uses));
}

void SynonymDatabase::Lexicon::gather(
    EntryRows& rows, const QString& headWord, WordClass onlyClass, WordForm form) const
{
    QHash<qint32, qint32> meaningsHere; // meaning id -> its synset
    for (const qint32 wordId : wordIds.value(headWord.toLower())) {
        gatherMeanings(rows, wordId, headWord, onlyClass, form, meaningsHere);
        gatherSynonyms(rows, wordId, onlyClass, form, meaningsHere);
    }
}

void SynonymDatabase::Lexicon::gatherMeanings(EntryRows& rows, qint32 wordId, const QString& headWord,
    WordClass onlyClass, WordForm form, QHash<qint32, qint32>& meaningsHere) const
{
    const bool own = onlyClass == WordClass::Unknown;
    for (const Meaning& m : meanings.value(wordId)) {
        static const Synset none;
        const auto found = synsets.constFind(m.synsetId);
        const Synset& synset = found == synsets.constEnd() ? none : *found;
        const WordClass wordClass = wordClassFromWordNet(synset.pos);
        if (!own && wordClass != onlyClass)
            continue;
        meaningsHere.insert(m.id, m.synsetId);
        if (rows.meaningIds.contains(m.id))
            continue;
        rows.meaningIds.insert(m.id);
        EntryRows::Meaning row;
        row.id = m.id;
        row.own = own;
        row.order = int(rows.meanings.size());
        row.meaning.wordClass = wordClass;
        row.meaning.pos = synset.pos;
        row.meaning.sense = m.sense;
        row.meaning.gloss = QString::fromUtf8(synset.gloss);
        row.meaning.related = QString::fromUtf8(synset.related);
        row.meaning.count = m.tagCount;
        row.meaning.share = m.share;
        row.meaning.proper = m.proper;
        row.meaning.headWord = headWord;
        row.meaning.form = form;
        rows.meanings.append(std::move(row));
    }
}

void SynonymDatabase::Lexicon::gatherSynonyms(
    EntryRows& rows, qint32 wordId, WordClass onlyClass, WordForm form, const QHash<qint32, qint32>& meaningsHere) const
{
    const bool own = onlyClass == WordClass::Unknown;
    for (const Synonym& s : synonyms.value(wordId)) {
        const QList<Link> linksOfSynonym = links.value(s.synId);
        if (linksOfSynonym.isEmpty()) {
            if (!own)
                continue; // the user's synonym of a base form cannot be inflected
            EntryRows::Synonym row;
            row.synonym.text = s.text;
            row.synonym.base = s.text;
            row.order = int(rows.synonyms.size());
            rows.synonyms.append(std::move(row));
            continue;
        }
        const QString text = own ? s.text : inflected(s.text, wordNetPos(onlyClass), form);
        if (!own && text.isEmpty())
            continue;
        std::optional<QString> plural; // read once, for the first noun meaning that needs it
        for (const Link& link : linksOfSynonym) {
            if (!meaningsHere.contains(link.meaningId))
                continue;
            const qint32 synsetId = meaningsHere.value(link.meaningId);
            EntryRows::Synonym row = linkedSynonym(text, s.text, form, link, synsetId);
            if (own && posOf(synsetId) == 'n') {
                if (!plural)
                    plural = inflected(s.text, 'n', WordForm::Plural);
                row.synonym.plural = *plural;
            }
            row.order = int(rows.synonyms.size());
            rows.synonyms.append(std::move(row));
        }
    }
}

EntryRows::Synonym SynonymDatabase::Lexicon::linkedSynonym(
    const QString& text, const QString& base, WordForm form, const Link& link, qint32 synsetId) const
{
    EntryRows::Synonym row;
    row.synonym.text = text;
    row.synonym.base = base;
    row.synonym.form = form;
    row.synonym.count = link.tagCount;
    const Use use = useIn(base, synsetId);
    row.synonym.ownSense = use.sense;
    row.synonym.usesByClass = use.usesByClass;
    row.synonym.allUses = use.allUses;
    row.synonym.proper = link.proper;
    row.meaningId = link.meaningId;
    return row;
}

struct SynonymDatabase::Cache
{
    QHash<QString, QSqlQuery*> queries;
    std::unique_ptr<Lexicon> lexicon; // null until a lookupEntry needs it, and after every change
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
    if (QFileInfo(filePath).isWritable())
        foldStoredHeadWords(QSqlDatabase::database(m_connectionName, false));
    m_path = filePath;
    m_cache = std::make_unique<Cache>();
    Recordset tables;
    m_hasMeanings
        = openRecordset(&tables, MeaningTablesPresent, {}, nullptr) && tables.value().toInt() == MeaningTableCount;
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

bool SynonymDatabase::openRecordset(
    Recordset* result, const QString& statement, const QVariantList& values, QString* error)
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
    m_cache->lexicon.reset();
    return ok;
}

bool SynonymDatabase::lookupSynonyms(const QString& word, QStringList* synonyms, QString* error)
{
    Recordset result;
    if (!openRecordset(&result, SynonymLookup, { foldedWord(word) }, error))
        return false;
    // Rows are read one by one (a "§" inside an old row would otherwise split it) and cleaned;
    // the column's collation folds ASCII letters only, so "Übel" and "übel" meet here.
    QStringList list;
    QSet<QString> seen;
    for (const QVariantList& row : result.rows())
        for (const QString& text : cleanStoredValue(row.value(0).toString()))
            if (!seen.contains(text.toCaseFolded())) {
                seen.insert(text.toCaseFolded());
                list.append(text);
            }
    std::stable_sort(list.begin(), list.end(),
        [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    *synonyms = list;
    return true;
}

QString foldedWord(const QString& word)
{
    return word.toLower();
}

QStringList cleanStoredValue(const QString& value)
{
    QStringList values;
    for (const QString& piece : value.split(u'\u00A7')) {
        QString text;
        text.reserve(piece.size());
        bool blank = false;
        for (const QChar c : piece) {
            const bool control
                = c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
            if (control || c.isSpace()) {
                blank = true;
                continue;
            }
            if (blank && !text.isEmpty())
                text += u' ';
            blank = false;
            text += c;
        }
        if (!text.isEmpty())
            values.append(text);
    }
    return values;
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
    if (m_cache) {
        connection().rollback();
        m_cache->lexicon.reset();
    }
}

QStringList splitSynonymText(const QString& synonymText)
{
    if (synonymText.isEmpty())
        return {};
    return synonymText.split(u'\u00A7');
}

namespace {

// Reads a whole table through SQLite itself: Qt's per-value wrapping would make the read take seconds.
class RowReader
{
public:
    RowReader(sqlite3* handle, const char* statement)
    {
        m_ok = sqlite3_prepare_v2(handle, statement, -1, &m_statement, nullptr) == SQLITE_OK;
        if (!m_ok)
            m_error = QString::fromUtf8(sqlite3_errmsg(handle));
        m_handle = handle;
    }
    ~RowReader() { sqlite3_finalize(m_statement); }
    RowReader(const RowReader&) = delete;
    RowReader& operator=(const RowReader&) = delete;

    bool next()
    {
        if (!m_ok)
            return false;
        const int step = sqlite3_step(m_statement);
        if (step == SQLITE_ROW)
            return true;
        if (step != SQLITE_DONE) {
            m_ok = false;
            m_error = QString::fromUtf8(sqlite3_errmsg(m_handle));
        }
        return false;
    }
    qint32 integer(int column) const { return sqlite3_column_int(m_statement, column); }
    double real(int column) const { return sqlite3_column_double(m_statement, column); }
    QString text(int column) const
    {
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column)),
            sqlite3_column_bytes(m_statement, column));
    }
    QByteArray bytes(int column) const
    {
        return QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column)),
            sqlite3_column_bytes(m_statement, column));
    }
    char letter(int column) const
    {
        const auto* text = sqlite3_column_text(m_statement, column);
        return text ? char(text[0]) : char(0);
    }
    bool ok(QString* error) const
    {
        if (!m_ok && error)
            *error = m_error;
        return m_ok;
    }

private:
    sqlite3* m_handle = nullptr;
    sqlite3_stmt* m_statement = nullptr;
    bool m_ok = false;
    QString m_error;
};

} // namespace

bool SynonymDatabase::loadLexicon(QString* error)
{
    return lexicon(error) != nullptr;
}

const SynonymDatabase::Lexicon* SynonymDatabase::lexicon(QString* error)
{
    if (!m_cache) {
        setError(error, QStringLiteral("The database is not open"));
        return nullptr;
    }
    if (m_cache->lexicon)
        return m_cache->lexicon.get();
    const QVariant handle = connection().driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0
        || !*static_cast<sqlite3* const*>(handle.data())) {
        setError(error, QStringLiteral("The database connection is not SQLite"));
        return nullptr;
    }
    sqlite3* db = *static_cast<sqlite3* const*>(handle.data());
    auto lexicon = std::make_unique<Lexicon>();
    {
        RowReader rows(db, LoadWords);
        while (rows.next())
            lexicon->wordIds[rows.text(1).toLower()].append(rows.integer(0));
        if (!rows.ok(error))
            return nullptr;
    }
    {
        RowReader rows(db, LoadSynonyms);
        while (rows.next()) {
            QString text = rows.text(2);
            if (!isCleanStoredValue(text)) {
                for (QString& piece : cleanStoredValue(text))
                    lexicon->synonyms[rows.integer(1)].append({ rows.integer(0), std::move(piece) });
                continue;
            }
            lexicon->synonyms[rows.integer(1)].append({ rows.integer(0), std::move(text) });
        }
        if (!rows.ok(error))
            return nullptr;
    }
    if (m_hasMeanings) {
        {
            RowReader rows(db, LoadLinks);
            while (rows.next())
                lexicon->links[rows.integer(0)].append({ rows.integer(1), rows.integer(2), rows.integer(3) != 0 });
            if (!rows.ok(error))
                return nullptr;
        }
        {
            RowReader rows(db, LoadMeanings);
            while (rows.next())
                lexicon->meanings[rows.integer(1)].append({ rows.integer(0), rows.integer(2), rows.integer(3),
                    rows.integer(4), rows.real(5), rows.integer(6) != 0 });
            if (!rows.ok(error))
                return nullptr;
        }
        {
            RowReader rows(db, LoadSynsets);
            while (rows.next())
                lexicon->synsets.insert(rows.integer(0), { rows.letter(1), rows.bytes(2), {} });
            if (!rows.ok(error))
                return nullptr;
        }
        Recordset present;
        if (openRecordset(&present, RelatedTablePresent, {}, nullptr) && present.value().toInt() == 1) {
            RowReader rows(db, LoadRelated);
            while (rows.next()) {
                const auto synset = lexicon->synsets.find(rows.integer(0));
                if (synset != lexicon->synsets.end())
                    synset->related = rows.bytes(1);
            }
            if (!rows.ok(error))
                return nullptr;
        }
        {
            RowReader rows(db, LoadForms);
            while (rows.next()) {
                const QString base = rows.text(0);
                const char pos = rows.letter(1);
                const auto form = WordForm(rows.integer(2));
                const QString inflected = rows.text(3);
                lexicon->bases[inflected.toLower()].append({ base, pos, form });
                lexicon->forms[base.toLower()].append({ pos, form, inflected });
            }
            if (!rows.ok(error))
                return nullptr;
        }
    }
    m_cache->lexicon = std::move(lexicon);
    return m_cache->lexicon.get();
}

bool SynonymDatabase::readWordIds(QHash<QString, qint64>* ids, qint64* nextId, QString* error)
{
    Recordset rows;
    if (!openRecordset(&rows, QStringLiteral("SELECT word_id, word FROM pat_Words"), {}, error))
        return false;
    *nextId = 1;
    for (const QVariantList& row : rows.rows()) {
        const qint64 id = row.at(0).toLongLong();
        ids->insert(row.at(1).toString().toLower(), id);
        *nextId = std::max(*nextId, id + 1);
    }
    return true;
}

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
    const Lexicon* lex = lexicon(error);
    if (!lex)
        return false;

    EntryRows rows;
    lex->gather(rows, word, WordClass::Unknown, WordForm::Base);
    for (const EntryRows::Meaning& m : std::as_const(rows.meanings))
        if (m.meaning.pos == 'n') {
            result.plural = lex->inflected(word, 'n', WordForm::Plural);
            break;
        }
    for (const Lexicon::Base& base : lex->bases.value(word.toLower()))
        lex->gather(rows, base.base, wordClassFromWordNet(base.pos), base.form);
    rankMeanings(rows, result);
    mergeSynonyms(rows, word, result);
    *entry = std::move(result);
    return true;
}
