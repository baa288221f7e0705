#include "SynonymDatabase.h"

#include "SqlDialect.h"

#include <QAtomicInt>
#include <QFile>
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
#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <optional>

namespace {

QAtomicInt connectionCounter;

const QString SynonymLookup
    = QStringLiteral("SELECT pat_Synonyms.synonym "
                     "FROM pat_Words INNER JOIN pat_Synonyms ON pat_Words.word_id = pat_Synonyms.word_id "
                     "WHERE pat_Words.word = ? "
                     "GROUP BY pat_Synonyms.synonym ORDER BY pat_Synonyms.synonym");

const QStringList MeaningTables { QStringLiteral("wn_synsets"), QStringLiteral("wn_meanings"),
    QStringLiteral("wn_synonymmeanings"), QStringLiteral("wn_forms") };

// What lookupEntry keeps in memory, read once (again after a change): a query per distinct word costs
// more than the whole analysis may take.
const char* const LoadWords = "SELECT word_id, word FROM pat_Words";
const char* const LoadSynonyms = "SELECT syn_id, word_id, synonym FROM pat_Synonyms ORDER BY syn_id";
const char* const LoadLinks = "SELECT syn_id, meaning_id, tag_count, proper FROM wn_SynonymMeanings";
const char* const LoadMeanings
    = "SELECT meaning_id, word_id, synset_id, sense, tag_count, share, proper FROM wn_Meanings ORDER BY meaning_id";
const char* const LoadSynsets = "SELECT synset_id, pos, gloss FROM wn_Synsets";
const char* const LoadForms = "SELECT base, pos, form, inflected FROM wn_Forms";
const char* const LoadRelated = "SELECT synset_id, words FROM wn_Related";
void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

QString unreachable(const DatabaseAddress& address, const QSqlError& error)
{
    QString reason = error.databaseText().trimmed();
    if (reason.isEmpty())
        reason = error.text().trimmed();
    // libpq's text runs over several lines and repeats the address; its first line says why.
    return QStringLiteral("Cannot connect to the team database %1: %2")
        .arg(address.display(), reason.section(QLatin1Char('\n'), 0, 0).trimmed());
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

sqlite3* sqliteHandle(const QSqlDatabase& connection)
{
    const QVariant handle = connection.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(handle.data());
}

// Head words are stored folded (see foldedWord), but files written before were not: a head word
// with a capital outside ASCII ("Übel" from a thesaurus) is folded once, as the lookups expect.
void foldStoredHeadWords(QSqlDatabase db)
{
    // Only a letter outside ASCII can change: a word with one is longer in bytes than in letters, which
    // SQLite tells without matching every letter against a pattern. This runs at every open, so a
    // partial index holds just those words (SQLite keeps it whoever writes the rows) and the check reads
    // none of the others; made once in a file without it, and read without it when that fails.
    QSqlQuery rows(db);
    if (sqlite3* handle = sqliteHandle(db)) {
        // Not worth waiting for another writer's lock: the next open makes it.
        sqlite3_busy_timeout(handle, 0);
        rows.exec(QString::fromLatin1(SqlDialect::WideHeadWordsIndex));
        sqlite3_busy_timeout(handle, SqlDialect::LockTimeoutMs);
    }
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
    // The words the lexicon was read for; none when it holds the whole tables.
    std::optional<QSet<QString>> covered;

    bool covers(const QString& word) const { return !covered || covered->contains(word.toLower()); }
    void addWord(qint32 id, const QString& word) { wordIds[word.toLower()].append(id); }
    void addSynonym(qint32 synId, qint32 wordId, QString text)
    {
        if (isCleanStoredValue(text)) {
            synonyms[wordId].append({ synId, std::move(text) });
            return;
        }
        for (QString& piece : cleanStoredValue(text))
            synonyms[wordId].append({ synId, std::move(piece) });
    }
    void addLink(qint32 synId, qint32 meaningId, qint32 tagCount, bool proper)
    {
        links[synId].append({ meaningId, tagCount, proper });
    }
    void addMeaning(qint32 wordId, const Meaning& meaning) { meanings[wordId].append(meaning); }
    void addSynset(qint32 id, char pos, const QByteArray& gloss) { synsets.insert(id, { pos, gloss, {} }); }
    void setRelated(qint32 synsetId, const QByteArray& words)
    {
        const auto synset = synsets.find(synsetId);
        if (synset != synsets.end())
            synset->related = words;
    }
    void addForm(const QString& base, char pos, WordForm form, const QString& inflected)
    {
        bases[inflected.toLower()].append({ base, pos, form });
        forms[base.toLower()].append({ pos, form, inflected });
    }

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
    // Null until a lookup needs it, and after every change; `covered` says whether it is whole.
    std::unique_ptr<Lexicon> lexicon;
    // The whole lexicon being read on another thread, and the change count it was begun at.
    std::future<std::unique_ptr<Lexicon>> background;
    quint64 backgroundGeneration = 0;
    std::atomic<bool> stopBackground = false;
    // Whether the whole lexicon is wanted in memory (read again in the background after a change).
    bool keepWhole = false;
    ~Cache()
    {
        stopBackground = true;
        if (background.valid())
            background.wait();
        qDeleteAll(queries);
    }
};

SynonymDatabase::SynonymDatabase()
    : m_connectionName(QStringLiteral("vellumark-%1").arg(connectionCounter.fetchAndAddRelaxed(1)))
{
}

SynonymDatabase::~SynonymDatabase()
{
    close();
}

bool SynonymDatabase::open(const QString& location, QString* error, bool create)
{
    close();
    DatabaseAddress address;
    if (!DatabaseAddress::parse(location, &address, error))
        return false;
    if (!address.isServer()) {
        const QFileInfo info(location);
        if (info.exists() && !info.isFile()) {
            setError(error, QStringLiteral("%1 is not a database file").arg(location));
            return false;
        }
        if (!info.exists() && !create) {
            setError(error, QStringLiteral("Database file %1 not found").arg(location));
            return false;
        }
    }
    if (!connect(address, error, create))
        return false;
    if (!address.isServer() && QFileInfo(location).isWritable())
        foldStoredHeadWords(connection());
    m_address = address;
    m_path = location;
    m_cache = std::make_unique<Cache>();
    m_hasMeanings = countTables(MeaningTables) == MeaningTables.size();
    m_hasRelated = m_hasMeanings && countTables({ QStringLiteral("wn_related") }) == 1;
    return true;
}

bool SynonymDatabase::connectServer(const QString& url, QString* error)
{
    close();
    DatabaseAddress address;
    if (!DatabaseAddress::parse(url, &address, error))
        return false;
    if (!address.isServer()) {
        setError(error, QStringLiteral("%1 is not a server's URL (postgresql://user@host:port/dbname)").arg(url));
        return false;
    }
    if (!connect(address, error, false, false))
        return false;
    m_address = address;
    m_path = url;
    m_cache = std::make_unique<Cache>();
    return true;
}

bool SynonymDatabase::connect(const DatabaseAddress& address, QString* error, bool create, bool checkTables)
{
    const auto engine = address.engine;
    QSqlDatabase db = QSqlDatabase::addDatabase(SqlDialect::driverName(engine), m_connectionName);
    const auto giveUp = [&](const QString& text) {
        setError(error, text);
        if (db.isOpen())
            db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_connectionName);
        return false;
    };
    if (!db.isValid())
        return giveUp(address.isServer()
                ? QStringLiteral("The PostgreSQL driver of Qt is not installed (Debian: libqt6sql6-psql)")
                : QStringLiteral("The SQLite driver is not available"));
    if (address.isServer()) {
        db.setHostName(address.host);
        db.setPort(address.port);
        db.setUserName(address.user);
        db.setDatabaseName(address.name);
        if (!m_password.isEmpty())
            db.setPassword(m_password);
    } else {
        db.setDatabaseName(address.path);
    }
    db.setConnectOptions(SqlDialect::connectOptions(engine));
    m_needsPassword = false;
    if (!db.open()) {
        m_needsPassword = address.isServer() && SqlDialect::passwordNeeded(db.lastError());
        return giveUp(
            address.isServer() ? unreachable(address, db.lastError()) : SqlDialect::describe(engine, db.lastError()));
    }
    QSqlQuery q(db);
    bool ok = true;
    if (const QString setup = SqlDialect::sessionSetup(engine); !setup.isEmpty()) {
        ok = q.prepare(setup);
        const QList<QVariant> values = SqlDialect::sessionSetupValues(engine);
        for (int i = 0; ok && i < values.size(); ++i)
            q.bindValue(i, values.at(i));
        ok = ok && q.exec();
    }
    if (ok && create)
        for (const QString& statement : SqlDialect::schema(engine))
            if (!(ok = q.exec(statement)))
                break;
    // Checks that the file or server holds both tables with their columns.
    if (ok && checkTables)
        ok = q.exec(QStringLiteral("SELECT word_id, word FROM pat_Words LIMIT 0"))
            && q.exec(QStringLiteral("SELECT syn_id, word_id, synonym FROM pat_Synonyms LIMIT 0"));
    if (!ok) {
        const QString text = SqlDialect::describe(engine, q.lastError());
        q = QSqlQuery();
        return giveUp(text);
    }
    return true;
}

int SynonymDatabase::countTables(const QStringList& lowerCaseNames)
{
    Recordset tables;
    QVariantList names;
    for (const QString& name : lowerCaseNames)
        names.append(name);
    if (!openRecordset(&tables, SqlDialect::countTables(m_address.engine, int(names.size())), names, nullptr))
        return 0;
    return tables.value().toInt();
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
    m_address = DatabaseAddress();
    m_hasMeanings = false;
    m_hasRelated = false;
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
            setError(error, SqlDialect::describe(m_address.engine, fresh->lastError()));
            m_cache->queries.remove(statement);
            return nullptr;
        }
        query = fresh.release();
    }
    return query;
}

QSqlQuery* SynonymDatabase::executed(const QString& statement, const QVariantList& values, QString* error)
{
    QSqlQuery* query = prepared(statement, error);
    if (!query)
        return nullptr;
    ++m_statements;
    for (int i = 0; i < values.size(); ++i)
        query->bindValue(i, values.at(i));
    if (!query->exec()) {
        setError(error, SqlDialect::describe(m_address.engine, query->lastError()));
        query->finish();
        return nullptr;
    }
    return query;
}

bool SynonymDatabase::openRecordset(
    Recordset* result, const QString& statement, const QVariantList& values, QString* error)
{
    QSqlQuery* query = executed(statement, values, error);
    if (!query)
        return false;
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
    // A server prepares only queries and row changes; a schema change without values runs as it is.
    if (m_cache && isServer() && values.isEmpty()) {
        QSqlQuery direct(connection());
        ++m_statements;
        const bool ok = direct.exec(statement);
        if (!ok)
            setError(error, SqlDialect::describe(m_address.engine, direct.lastError()));
        dropLexicon();
        return ok;
    }
    QSqlQuery* query = prepared(statement, error);
    if (!query)
        return false;
    ++m_statements;
    for (int i = 0; i < values.size(); ++i)
        query->bindValue(i, values.at(i));
    const bool ok = query->exec();
    if (!ok)
        setError(error, SqlDialect::describe(m_address.engine, query->lastError()));
    query->finish();
    dropLexicon();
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

bool SynonymDatabase::beginTransaction(QString* error, Lock lock)
{
    if (!m_cache) {
        setError(error, QStringLiteral("The database is not open"));
        return false;
    }
    // Every transaction here changes the data, so it takes the writers' lock at once (see
    // SqlDialect::beginWrite): a transaction that reads first could not wait for it later.
    QSqlQuery begin(connection());
    const QStringList statements
        = lock == Lock::Writers ? SqlDialect::beginWrite(m_address.engine) : QStringList { QStringLiteral("BEGIN") };
    for (qsizetype i = 0; i < statements.size(); ++i) {
        if (!begin.exec(statements.at(i))) {
            setError(error, SqlDialect::describe(m_address.engine, begin.lastError()));
            if (i > 0)
                connection().rollback();
            return false;
        }
    }
    return true;
}

bool SynonymDatabase::commit(QString* error)
{
    QSqlDatabase db = connection();
    if (!db.commit()) {
        setError(error, SqlDialect::describe(m_address.engine, db.lastError()));
        db.rollback();
        dropLexicon();
        return false;
    }
    // A lexicon read in the background from now on sees the change.
    ++m_generation;
    return true;
}

void SynonymDatabase::rollback()
{
    if (m_cache) {
        connection().rollback();
        dropLexicon();
    }
}

QStringList splitSynonymText(const QString& synonymText)
{
    if (synonymText.isEmpty())
        return {};
    return synonymText.split(u'\u00A7');
}

class SynonymDatabase::LexiconRow
{
public:
    virtual ~LexiconRow() = default;
    virtual qint64 integer(int column) const = 0;
    virtual double real(int column) const = 0;
    virtual QString text(int column) const = 0;
    virtual QByteArray bytes(int column) const = 0; // UTF-8
    virtual char letter(int column) const = 0;
};

namespace {

// Reads rows through SQLite itself: Qt's per-value wrapping would make reading a whole table take
// seconds. `stop`, when given and set, ends the read as a failure.
class RowReader final : public SynonymDatabase::LexiconRow
{
public:
    RowReader(sqlite3* handle, const char* statement, const std::atomic<bool>* stop = nullptr)
        : m_handle(handle)
        , m_stop(stop)
    {
        m_ok = sqlite3_prepare_v2(handle, statement, -1, &m_statement, nullptr) == SQLITE_OK;
        if (!m_ok)
            m_error = QString::fromUtf8(sqlite3_errmsg(handle));
    }
    ~RowReader() override { sqlite3_finalize(m_statement); }
    RowReader(const RowReader&) = delete;
    RowReader& operator=(const RowReader&) = delete;

    // Binds parameter `index` (from 1) as text.
    void bind(int index, const QByteArray& utf8)
    {
        if (m_ok
            && sqlite3_bind_text(m_statement, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT)
                != SQLITE_OK) {
            m_ok = false;
            m_error = QString::fromUtf8(sqlite3_errmsg(m_handle));
        }
    }
    bool next()
    {
        if (!m_ok)
            return false;
        if (m_stop && m_stop->load(std::memory_order_relaxed)) {
            m_ok = false;
            m_error = QStringLiteral("The read was stopped");
            return false;
        }
        const int step = sqlite3_step(m_statement);
        if (step == SQLITE_ROW)
            return true;
        if (step != SQLITE_DONE) {
            m_ok = false;
            m_error = QString::fromUtf8(sqlite3_errmsg(m_handle));
        }
        return false;
    }
    qint64 integer(int column) const override { return sqlite3_column_int64(m_statement, column); }
    double real(int column) const override { return sqlite3_column_double(m_statement, column); }
    QString text(int column) const override
    {
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column)),
            sqlite3_column_bytes(m_statement, column));
    }
    QByteArray bytes(int column) const override
    {
        return QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column)),
            sqlite3_column_bytes(m_statement, column));
    }
    char letter(int column) const override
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
    const std::atomic<bool>* m_stop = nullptr;
    sqlite3_stmt* m_statement = nullptr;
    bool m_ok = false;
    QString m_error;
};

char letterOf(const QString& text)
{
    return text.isEmpty() ? char(0) : text.at(0).toLatin1();
}

// A server's row, through Qt.
class QueryRow final : public SynonymDatabase::LexiconRow
{
public:
    explicit QueryRow(const QSqlQuery& query)
        : m_query(query)
    {
    }
    qint64 integer(int column) const override { return m_query.value(column).toLongLong(); }
    double real(int column) const override { return m_query.value(column).toDouble(); }
    QString text(int column) const override { return m_query.value(column).toString(); }
    QByteArray bytes(int column) const override { return m_query.value(column).toString().toUtf8(); }
    char letter(int column) const override { return letterOf(m_query.value(column).toString()); }

private:
    const QSqlQuery& m_query;
};

// The meaning tables of a file into `lexicon`, in the order the file holds them.
bool readFileMeanings(
    sqlite3* db, SynonymDatabase::Lexicon& lexicon, bool withRelated, const std::atomic<bool>* stop, QString* error)
{
    RowReader links(db, LoadLinks, stop);
    while (links.next())
        lexicon.addLink(
            qint32(links.integer(0)), qint32(links.integer(1)), qint32(links.integer(2)), links.integer(3) != 0);
    RowReader meanings(db, LoadMeanings, stop);
    while (links.ok(error) && meanings.next())
        lexicon.addMeaning(qint32(meanings.integer(1)),
            { qint32(meanings.integer(0)), qint32(meanings.integer(2)), qint32(meanings.integer(3)),
                qint32(meanings.integer(4)), meanings.real(5), meanings.integer(6) != 0 });
    if (!links.ok(error) || !meanings.ok(error))
        return false;
    RowReader synsets(db, LoadSynsets, stop);
    while (synsets.next())
        lexicon.addSynset(qint32(synsets.integer(0)), synsets.letter(1), synsets.bytes(2));
    if (!synsets.ok(error))
        return false;
    if (withRelated) {
        RowReader related(db, LoadRelated, stop);
        while (related.next())
            lexicon.setRelated(qint32(related.integer(0)), related.bytes(1));
        if (!related.ok(error))
            return false;
    }
    RowReader forms(db, LoadForms, stop);
    while (forms.next())
        lexicon.addForm(forms.text(0), forms.letter(1), WordForm(forms.integer(2)), forms.text(3));
    return forms.ok(error);
}

// Every table of a file (the meaning tables when it has them); null (with *error set) when a read
// fails.
std::unique_ptr<SynonymDatabase::Lexicon> readWholeLexicon(
    sqlite3* db, bool withMeanings, bool withRelated, const std::atomic<bool>* stop, QString* error)
{
    auto lexicon = std::make_unique<SynonymDatabase::Lexicon>();
    RowReader words(db, LoadWords, stop);
    while (words.next())
        lexicon->addWord(qint32(words.integer(0)), words.text(1));
    RowReader synonyms(db, LoadSynonyms, stop);
    while (words.ok(error) && synonyms.next())
        lexicon->addSynonym(qint32(synonyms.integer(0)), qint32(synonyms.integer(1)), synonyms.text(2));
    if (!words.ok(error) || !synonyms.ok(error))
        return nullptr;
    if (withMeanings && !readFileMeanings(db, *lexicon, withRelated, stop, error))
        return nullptr;
    return lexicon;
}

// The whole lexicon of the file at `path`, through a read-only connection of its own (the calling
// thread's); null when it cannot be read or `stop` was set.
std::unique_ptr<SynonymDatabase::Lexicon> readLexiconFile(
    const QString& path, bool withRelated, const std::atomic<bool>* stop)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return nullptr;
    }
    // A writer holding the file waits the reader no longer than it would wait the lookups.
    sqlite3_busy_timeout(db, SqlDialect::LockTimeoutMs);
    std::unique_ptr<SynonymDatabase::Lexicon> lexicon = readWholeLexicon(db, true, withRelated, stop, nullptr);
    sqlite3_close(db);
    return lexicon;
}

} // namespace

bool SynonymDatabase::loadLexicon(QString* error)
{
    // A server's lookups are read per article (prepareLookups): its tables are too big to fetch.
    if (isServer() && m_cache)
        return true;
    if (!m_cache) {
        setError(error, QStringLiteral("The database is not open"));
        return false;
    }
    adoptBackgroundLexicon();
    if (m_cache->lexicon && !m_cache->lexicon->covered)
        return true;
    return loadFileLexicon(error);
}

bool SynonymDatabase::loadFileLexicon(QString* error)
{
    sqlite3* db = sqliteHandle(connection());
    if (!db) {
        setError(error, QStringLiteral("The database connection is not SQLite"));
        return false;
    }
    std::unique_ptr<Lexicon> lexicon = readWholeLexicon(db, m_hasMeanings, m_hasRelated, nullptr, error);
    if (!lexicon)
        return false;
    m_cache->lexicon = std::move(lexicon);
    return true;
}

void SynonymDatabase::loadLexiconInBackground()
{
    if (!m_cache || isServer() || !m_hasMeanings)
        return;
    m_cache->keepWhole = true;
    startBackgroundLoad();
}

void SynonymDatabase::startBackgroundLoad()
{
    if (m_cache->background.valid() || (m_cache->lexicon && !m_cache->lexicon->covered))
        return;
    m_cache->stopBackground = false;
    m_cache->backgroundGeneration = m_generation;
    m_cache->background = std::async(
        std::launch::async, [path = m_address.path, related = m_hasRelated, stop = &m_cache->stopBackground] {
            return readLexiconFile(path, related, stop);
        });
}

void SynonymDatabase::adoptBackgroundLexicon()
{
    if (!m_cache || !m_cache->background.valid()
        || m_cache->background.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        return;
    std::unique_ptr<Lexicon> whole = m_cache->background.get();
    // Read while a change was made: it may hold the tables as they were before.
    if (whole && m_cache->backgroundGeneration == m_generation)
        m_cache->lexicon = std::move(whole);
}

bool SynonymDatabase::lexiconLoading() const
{
    return m_cache && m_cache->background.valid()
        && m_cache->background.wait_for(std::chrono::seconds(0)) != std::future_status::ready;
}

bool SynonymDatabase::waitForLexicon(int ms)
{
    if (lexiconLoading())
        m_cache->background.wait_for(std::chrono::milliseconds(ms));
    return !lexiconLoading();
}

void SynonymDatabase::dropLexicon()
{
    ++m_generation;
    if (m_cache)
        m_cache->lexicon.reset();
}

// What the lookups of an article have read so far.
struct SynonymDatabase::ArticleLoad
{
    struct FormRow
    {
        qint64 seq;
        QString base;
        char pos;
        WordForm form;
        QString inflected;
    };
    struct WordRow
    {
        qint64 seq;
        qint32 id;
        QString word;
    };
    QSet<QString> asked; // lower case
    QSet<QString> heads; // the asked words and what they are forms of
    QSet<QString> synonymTexts; // lower case
    QList<FormRow> forms;
    qsizetype formsOfAsked = 0; // the first rows of `forms`: those whose form is an asked word
    QList<WordRow> wordRows;
};

namespace {

// An article's lookups: each statement carries every word (or identity) it asks about as one list,
// so an article costs these few statements whatever its length. The rows come in the order the
// whole tables are read in (storedOrder), so both give the same entries.
struct ArticleStatements
{
    QString formsOf;
    QString wordIds;
    QString synonyms;
    QString links;
    // The forms of the synonyms and of the words themselves (a plural to offer), and what the
    // synonyms are forms of; the rows formsOf read are left out.
    QString formsAround;
    QString meanings;
    QString synsets;
};

ArticleStatements articleStatements(SqlDialect::Engine engine, bool withRelated)
{
    using SqlDialect::ListOf;
    const auto texts = [engine](const QString& column) {
        return SqlDialect::isOneOf(engine, SqlDialect::caseBlind(engine, column), ListOf::Texts);
    };
    const auto ids = [engine](const QString& column) { return SqlDialect::isOneOf(engine, column, ListOf::Ids); };
    const QString seq = SqlDialect::storedOrder(engine, QStringLiteral("seq"));
    const QString forms = QStringLiteral("SELECT %1, base, pos, form, inflected FROM wn_Forms WHERE ").arg(seq);
    ArticleStatements s;
    s.formsOf = forms + texts(QStringLiteral("inflected"));
    s.wordIds = QStringLiteral("SELECT %1, word_id, word FROM pat_Words WHERE %2")
                    .arg(SqlDialect::storedOrder(engine, QStringLiteral("word_id")),
                        SqlDialect::isOneOf(engine, QStringLiteral("word"), ListOf::Texts));
    s.synonyms = QStringLiteral("SELECT syn_id, word_id, synonym FROM pat_Synonyms WHERE %1 ORDER BY syn_id, %2")
                     .arg(ids(QStringLiteral("word_id")), SqlDialect::storedOrder(engine, QStringLiteral("syn_id")));
    s.links = QStringLiteral("SELECT syn_id, meaning_id, tag_count, proper FROM wn_SynonymMeanings WHERE %1 "
                             "ORDER BY %2")
                  .arg(ids(QStringLiteral("syn_id")), seq);
    s.formsAround = forms
        + QStringLiteral("(%1 OR %2) AND NOT %3")
              .arg(texts(QStringLiteral("base")), texts(QStringLiteral("inflected")),
                  texts(QStringLiteral("inflected")));
    s.meanings = QStringLiteral("SELECT meaning_id, word_id, synset_id, sense, tag_count, share, proper "
                                "FROM wn_Meanings WHERE %1 ORDER BY meaning_id")
                     .arg(ids(QStringLiteral("word_id")));
    s.synsets = withRelated ? QStringLiteral("SELECT s.synset_id, s.pos, s.gloss, r.words FROM wn_Synsets s "
                                             "LEFT JOIN wn_Related r ON r.synset_id = s.synset_id WHERE %1")
                                  .arg(ids(QStringLiteral("s.synset_id")))
                            : QStringLiteral("SELECT synset_id, pos, gloss, NULL FROM wn_Synsets WHERE %1")
                                  .arg(ids(QStringLiteral("synset_id")));
    return s;
}

QVariant textList(SqlDialect::Engine engine, const QSet<QString>& values)
{
    QStringList list = values.values();
    list.sort(); // the same statement text for the same words: easier to read in the server's log
    return SqlDialect::listValue(engine, list);
}

QVariant idList(SqlDialect::Engine engine, const QSet<qint64>& values)
{
    QList<qint64> list = values.values();
    std::sort(list.begin(), list.end());
    return SqlDialect::listValue(engine, list);
}

} // namespace

bool SynonymDatabase::forEachRow(const QString& statement, const QVariantList& values,
    const std::function<void(const QSqlQuery&)>& row, QString* error)
{
    QSqlQuery* query = executed(statement, values, error);
    if (!query)
        return false;
    while (query->next())
        row(*query);
    const bool ok = !query->lastError().isValid();
    if (!ok)
        setError(error, SqlDialect::describe(m_address.engine, query->lastError()));
    query->finish();
    return ok;
}

bool SynonymDatabase::readLexiconRows(
    const QString& statement, const QVariantList& values, const LexiconRows& row, QString* error)
{
    if (isServer())
        return forEachRow(
            statement, values, [&row](const QSqlQuery& query) { row(QueryRow(query)); }, error);
    sqlite3* db = sqliteHandle(connection());
    if (!db) {
        setError(error, QStringLiteral("The database connection is not SQLite"));
        return false;
    }
    ++m_statements;
    RowReader reader(db, statement.toUtf8().constData());
    for (int i = 0; i < values.size(); ++i)
        reader.bind(i + 1, values.at(i).toString().toUtf8());
    while (reader.next())
        row(reader);
    return reader.ok(error);
}

bool SynonymDatabase::prepareLookups(const QStringList& words, QString* error)
{
    if (!m_cache) {
        setError(error, QStringLiteral("The database is not open"));
        return false;
    }
    adoptBackgroundLexicon();
    if (m_cache->lexicon && !m_cache->lexicon->covered)
        return true;
    if (!loadArticleLexicon(words, error))
        return false;
    // The whole lexicon, dropped by a change, is read again for the next analysis.
    if (m_cache->keepWhole)
        startBackgroundLoad();
    return true;
}

bool SynonymDatabase::loadArticleLexicon(const QStringList& words, QString* error)
{
    const SqlDialect::Engine engine = m_address.engine;
    const ArticleStatements statements = articleStatements(engine, m_hasRelated);
    auto lexicon = std::make_unique<Lexicon>();
    ArticleLoad load;
    for (const QString& word : words)
        load.asked.insert(word.toLower());
    lexicon->covered = load.asked;
    load.heads = load.asked;
    const auto readForm = [&](const LexiconRow& r) {
        load.forms.append({ r.integer(0), r.text(1), r.letter(2), WordForm(r.integer(3)), r.text(4) });
    };
    if (!readLexiconRows(statements.formsOf, { textList(engine, load.asked) }, readForm, error))
        return false;
    load.formsOfAsked = load.forms.size();
    for (const ArticleLoad::FormRow& form : std::as_const(load.forms))
        load.heads.insert(form.base.toLower());
    const auto readWord = [&](const LexiconRow& r) {
        load.wordRows.append({ r.integer(0), qint32(r.integer(1)), r.text(2) });
    };
    if (!readLexiconRows(statements.wordIds, { textList(engine, load.heads) }, readWord, error))
        return false;
    QSet<qint64> wordIds;
    for (const ArticleLoad::WordRow& row : std::as_const(load.wordRows))
        wordIds.insert(row.id);
    QSet<qint64> synIds;
    const auto readSynonym = [&](const LexiconRow& r) {
        lexicon->addSynonym(qint32(r.integer(0)), qint32(r.integer(1)), r.text(2));
        synIds.insert(r.integer(0));
    };
    if (!readLexiconRows(statements.synonyms, { idList(engine, wordIds) }, readSynonym, error))
        return false;
    for (const QList<Lexicon::Synonym>& list : std::as_const(lexicon->synonyms))
        for (const Lexicon::Synonym& synonym : list)
            load.synonymTexts.insert(synonym.text.toLower());
    const auto readLink = [&](const LexiconRow& r) {
        lexicon->addLink(qint32(r.integer(0)), qint32(r.integer(1)), qint32(r.integer(2)), r.integer(3) != 0);
    };
    if (!readLexiconRows(statements.links, { idList(engine, synIds) }, readLink, error))
        return false;
    const QVariantList around { textList(engine, load.synonymTexts + load.asked), textList(engine, load.synonymTexts),
        textList(engine, load.asked) };
    if (!readLexiconRows(statements.formsAround, around, readForm, error)
        || !loadArticleMeanings(*lexicon, load, error))
        return false;
    m_cache->lexicon = std::move(lexicon);
    return true;
}

// The head words that the synonyms are (or are forms of), and every meaning and synset the entries
// of the asked words touch, into `lexicon`.
bool SynonymDatabase::loadArticleMeanings(Lexicon& lexicon, ArticleLoad& load, QString* error)
{
    const SqlDialect::Engine engine = m_address.engine;
    const ArticleStatements statements = articleStatements(engine, m_hasRelated);
    QSet<QString> others = load.synonymTexts;
    for (qsizetype i = load.formsOfAsked; i < load.forms.size(); ++i)
        if (load.synonymTexts.contains(load.forms.at(i).inflected.toLower()))
            others.insert(load.forms.at(i).base.toLower());
    others.subtract(load.heads);
    const auto readWord = [&](const LexiconRow& r) {
        load.wordRows.append({ r.integer(0), qint32(r.integer(1)), r.text(2) });
    };
    if (!others.isEmpty() && !readLexiconRows(statements.wordIds, { textList(engine, others) }, readWord, error))
        return false;
    // In the order the whole tables give them.
    std::sort(load.wordRows.begin(), load.wordRows.end(),
        [](const ArticleLoad::WordRow& a, const ArticleLoad::WordRow& b) { return a.seq < b.seq; });
    QSet<qint64> wordIds;
    for (const ArticleLoad::WordRow& row : std::as_const(load.wordRows)) {
        lexicon.addWord(row.id, row.word);
        wordIds.insert(row.id);
    }
    std::sort(load.forms.begin(), load.forms.end(),
        [](const ArticleLoad::FormRow& a, const ArticleLoad::FormRow& b) { return a.seq < b.seq; });
    for (const ArticleLoad::FormRow& form : std::as_const(load.forms))
        lexicon.addForm(form.base, form.pos, form.form, form.inflected);
    QSet<qint64> synsetIds;
    const auto readMeaning = [&](const LexiconRow& r) {
        lexicon.addMeaning(qint32(r.integer(1)),
            { qint32(r.integer(0)), qint32(r.integer(2)), qint32(r.integer(3)), qint32(r.integer(4)), r.real(5),
                r.integer(6) != 0 });
        synsetIds.insert(r.integer(2));
    };
    if (!readLexiconRows(statements.meanings, { idList(engine, wordIds) }, readMeaning, error))
        return false;
    const auto readSynset = [&](const LexiconRow& r) {
        lexicon.addSynset(qint32(r.integer(0)), r.letter(1), r.bytes(2));
        lexicon.setRelated(qint32(r.integer(0)), r.bytes(3));
    };
    return readLexiconRows(statements.synsets, { idList(engine, synsetIds) }, readSynset, error);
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

bool SynonymDatabase::readSynonymRows(
    const std::function<void(qint64 synId, qint64 wordId, const QString& synonym)>& row, qint64* nextId, QString* error)
{
    Recordset rows;
    if (!openRecordset(&rows, QStringLiteral("SELECT syn_id, word_id, synonym FROM pat_Synonyms"), {}, error))
        return false;
    *nextId = 1;
    for (const QVariantList& r : rows.rows()) {
        const qint64 id = r.at(0).toLongLong();
        *nextId = std::max(*nextId, id + 1);
        row(id, r.at(1).toLongLong(), r.at(2).toString().toLower());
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
    if (!m_cache) {
        setError(error, QStringLiteral("The database is not open"));
        return false;
    }
    if (!m_cache->lexicon || !m_cache->lexicon->covers(word))
        adoptBackgroundLexicon();
    if ((!m_cache->lexicon || !m_cache->lexicon->covers(word)) && !loadArticleLexicon({ word }, error))
        return false;
    const Lexicon* lex = m_cache->lexicon.get();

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
