#include "WordNetImport.h"

#include "SynonymDatabase.h"
#include "ThesaurusImport.h"
#include "WordChars.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <array>
#include <cstring>

namespace {

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

// The data files in the order their classes are listed: noun, verb, adjective (with satellites), adverb.
constexpr char FileLetters[] = { 'n', 'v', 'a', 'r' };
const char* const DataFiles[] = { "data.noun", "data.verb", "data.adj", "data.adv" };
const char* const ExceptionFiles[] = { "noun.exc", "verb.exc", "adj.exc", "adv.exc" };

// The inflections each class is given: nouns their plural, verbs their four forms, adjectives comparison.
QList<WordForm> formsOf(int file)
{
    switch (file) {
    case 0:
        return { WordForm::Plural };
    case 1:
        return { WordForm::ThirdPerson, WordForm::Past, WordForm::PastParticiple, WordForm::Gerund };
    case 2:
        return { WordForm::Comparative, WordForm::Superlative };
    default:
        return {};
    }
}

struct Member
{
    QString text; // as written, underscores as blanks
    QString lemma; // lower case with underscores, as index.sense keys it
    bool proper = false;
};

struct Synset
{
    char pos = 0; // n, v, a, s, r
    int file = 0; // index into FileLetters
    QString gloss;
    QList<Member> members;
    QList<qint64> related; // synsetKey of the meanings next to this one (see RelatedPointers)
    qint64 id = 0;
};

// The pointers that lead to a meaning's neighbours: its broader and narrower meanings (with instances),
// similar adjectives, its topic domain and its members, and the wholes, parts and substances it
// belongs to or has. Their words describe what a meaning is about: "plant" as flora is next to
// "herb", "shrub" and "tree", "plant" as a factory to "mill" and "refinery".
const QByteArrayView RelatedPointers[] = { "@", "@i", "~", "~i", "&", ";c", "-c", "#p", "%p", "#m", "%m", "#s", "%s" };

qint64 synsetKey(int file, qint64 offset)
{
    return offset * 4 + file;
}

QString senseKey(const QString& lemma, int file, qint64 offset)
{
    return lemma + u':' + QString::number(synsetKey(file, offset));
}

bool readFile(const QString& path, QByteArray* bytes, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        setError(error, QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
        return false;
    }
    *bytes = file.readAll();
    // WordNet's files end with a line break; one that does not was cut short.
    if (!bytes->isEmpty() && !bytes->endsWith('\n')) {
        setError(error, QStringLiteral("%1 ends in the middle of a line: the file is incomplete").arg(path));
        return false;
    }
    return true;
}

// The definition part of a gloss: WordNet follows it with example sentences in quotes after "; ".
QString definitionOf(QByteArrayView gloss)
{
    QString text = QString::fromUtf8(gloss).trimmed();
    const qsizetype example = text.indexOf(QLatin1String("; \""));
    if (example >= 0)
        text.truncate(example);
    else if (text.startsWith(u'"'))
        text.clear();
    while (text.endsWith(u';'))
        text.chop(1);
    return text.trimmed();
}

// One line of a data file: "offset lex_filenum ss_type w_cnt word lex_id ... p_cnt ... | gloss".
bool parseDataLine(QByteArrayView line, int file, qint64* offset, Synset* synset)
{
    const qsizetype bar = line.indexOf(" | ");
    const QByteArrayView head = bar < 0 ? line : line.first(bar);
    const QList<QByteArray> fields = head.toByteArray().split(' ');
    if (fields.size() < 4)
        return false;
    bool ok = false;
    *offset = fields.at(0).toLongLong(&ok);
    if (!ok || fields.at(2).size() != 1)
        return false;
    synset->pos = fields.at(2).at(0);
    synset->file = file;
    const int count = fields.at(3).toInt(&ok, 16);
    if (!ok || fields.size() < 4 + 2 * count)
        return false;
    for (int i = 0; i < count; ++i) {
        QByteArray word = fields.at(4 + 2 * i);
        // Adjectives may carry a syntactic marker: "beautiful(a)", "elect(ip)".
        const qsizetype marker = word.indexOf('(');
        if (marker > 0)
            word.truncate(marker);
        Member m;
        m.text = QString::fromUtf8(word).replace(u'_', u' ');
        m.lemma = QString::fromUtf8(word).toLower();
        m.proper = m.text != m.text.toLower();
        synset->members.append(std::move(m));
    }
    synset->gloss = bar < 0 ? QString() : definitionOf(line.sliced(bar + 3));
    // "p_cnt" then per pointer "symbol offset pos source/target".
    const qsizetype pointers = 4 + 2 * qsizetype(count);
    const int pointerCount = fields.value(pointers).toInt();
    for (int i = 0; i < pointerCount && pointers + 4 * i + 3 < fields.size(); ++i) {
        const QByteArray& symbol = fields.at(pointers + 1 + 4 * i);
        if (std::find(std::begin(RelatedPointers), std::end(RelatedPointers), symbol) == std::end(RelatedPointers))
            continue;
        const QByteArray& pos = fields.at(pointers + 3 + 4 * i);
        const char* letter = pos.size() == 1 ? std::strchr("nvasr", pos.at(0)) : nullptr;
        if (!letter)
            continue;
        static const int fileOfLetter[] = { 0, 1, 2, 2, 3 }; // n v a s r
        synset->related.append(synsetKey(fileOfLetter[letter - "nvasr"], fields.at(pointers + 2 + 4 * i).toLongLong()));
    }
    return true;
}

// The lower-case words of a text of three letters or more, each once, in order.
void addWordsOf(const QString& text, QStringList* words, const QSet<QString>& leaveOut)
{
    QString word;
    const auto flush = [&] {
        if (word.size() >= 3 && !leaveOut.contains(word) && !words->contains(word))
            words->append(word);
        word.clear();
    };
    for (const QChar c : text) {
        if (c.isLetter())
            word.append(c.toLower());
        else
            flush();
    }
    flush();
}

// What a meaning's neighbours are called and, briefly, what they are: their members and the first
// clause of their definitions, less the words the meaning already has itself.
QString relatedWords(const Synset& synset, const QList<Synset>& synsets, const QHash<qint64, qsizetype>& synsetByKey)
{
    QStringList own;
    for (const Member& m : synset.members)
        addWordsOf(m.text, &own, {});
    addWordsOf(synset.gloss, &own, {});
    const QSet<QString> leaveOut(own.cbegin(), own.cend());
    QStringList words;
    for (const qint64 key : synset.related) {
        const auto found = synsetByKey.constFind(key);
        if (found == synsetByKey.cend())
            continue;
        const Synset& next = synsets.at(*found);
        for (const Member& m : next.members)
            addWordsOf(m.text, &words, leaveOut);
        addWordsOf(next.gloss.section(u';', 0, 0), &words, leaveOut);
    }
    return words.join(u' ');
}

const QString DeleteStatements[] = {
    QStringLiteral("DELETE FROM pat_Synonyms"),
    QStringLiteral("DELETE FROM pat_Words"),
    QStringLiteral("DELETE FROM wn_Synsets"),
    QStringLiteral("DELETE FROM wn_Meanings"),
    QStringLiteral("DELETE FROM wn_SynonymMeanings"),
    QStringLiteral("DELETE FROM wn_Exceptions"),
    QStringLiteral("DELETE FROM wn_Forms"),
    QStringLiteral("DELETE FROM wn_Related"),
};

} // namespace

QString wordNetExceptionFile(const QString& directory, WordClass wordClass)
{
    const int file = openClassIndex(wordClass);
    return file < 0 ? QString() : QDir(directory).filePath(QString::fromLatin1(ExceptionFiles[file]));
}

namespace {

// What the WordNet files hold: every synset of the four data files, and each lemma's sense number
// and tagged uses in each synset ("lemma%ss_type:... offset sense tag_count" in index.sense).
struct WordNetFiles
{
    QList<Synset> synsets;
    QHash<qint64, qsizetype> synsetByKey;
    QHash<QString, std::pair<int, int>> senses;
    QHash<qint64, qint64> offsetOf; // synset index -> offset, for the sense keys

    std::pair<int, int> senseOf(const Member& m, qsizetype synset) const
    {
        return senses.value(senseKey(m.lemma, synsets.at(synset).file, offsetOf.value(synset)), { 0, 0 });
    }
};

bool readSynsets(const QDir& dir, WordNetFiles* files, QString* error)
{
    for (int file = 0; file < 4; ++file) {
        const QString path = dir.filePath(QString::fromLatin1(DataFiles[file]));
        QByteArray bytes;
        if (!readFile(path, &bytes, error))
            return false;
        int lineNumber = 0;
        for (QByteArray line : bytes.split('\n')) {
            ++lineNumber;
            if (line.endsWith('\r'))
                line.chop(1);
            if (line.isEmpty() || line.startsWith(' ')) // the licence text at the top
                continue;
            Synset synset;
            qint64 offset = 0;
            if (!parseDataLine(line, file, &offset, &synset)) {
                setError(error, QStringLiteral("%1: line %2 is not a synset").arg(path).arg(lineNumber));
                return false;
            }
            files->synsetByKey.insert(synsetKey(file, offset), files->synsets.size());
            files->synsets.append(std::move(synset));
        }
    }
    for (auto it = files->synsetByKey.cbegin(); it != files->synsetByKey.cend(); ++it)
        files->offsetOf.insert(it.value(), it.key() / 4);
    return true;
}

bool readSenses(const QDir& dir, WordNetFiles* files, QString* error)
{
    QByteArray bytes;
    if (!readFile(dir.filePath(QStringLiteral("index.sense")), &bytes, error))
        return false;
    static const int fileOfType[] = { -1, 0, 1, 2, 3, 2 }; // ss_type 1..5: n v a r s
    for (QByteArray line : bytes.split('\n')) {
        const QList<QByteArray> fields = line.trimmed().split(' ');
        if (fields.size() < 4)
            continue;
        const qsizetype percent = fields.at(0).indexOf('%');
        if (percent <= 0 || percent + 1 >= fields.at(0).size())
            continue;
        const int type = fields.at(0).at(percent + 1) - '0';
        if (type < 1 || type > 5)
            continue;
        const QString lemma = QString::fromUtf8(fields.at(0).first(percent));
        files->senses.insert(senseKey(lemma, fileOfType[type], fields.at(1).toLongLong()),
            { fields.at(2).toInt(), fields.at(3).toInt() });
    }
    return true;
}

// Head words: lower case single tokens, with the synsets (and the member there) they belong to.
struct HeadWords
{
    QHash<QString, QList<std::pair<qsizetype, qsizetype>>> sensesOf;
    QStringList sorted;
    // Only a word with two meanings or more in a class needs telling them apart: the neighbours'
    // words are kept for those meanings alone, which keeps the database small.
    QSet<qsizetype> ambiguous;
};

HeadWords headWordsOf(const QList<Synset>& synsets)
{
    HeadWords heads;
    for (qsizetype s = 0; s < synsets.size(); ++s) {
        const QList<Member>& members = synsets.at(s).members;
        for (qsizetype m = 0; m < members.size(); ++m)
            if (isSingleWord(members.at(m).text))
                heads.sensesOf[members.at(m).text.toLower()].append({ s, m });
    }
    heads.sorted = heads.sensesOf.keys();
    std::sort(heads.sorted.begin(), heads.sorted.end());
    for (const auto& senses : std::as_const(heads.sensesOf)) {
        std::array<int, 4> perClass {};
        for (const auto& [synset, member] : senses)
            ++perClass[synsets.at(synset).file];
        for (const auto& [synset, member] : senses)
            if (perClass[synsets.at(synset).file] >= 2)
                heads.ambiguous.insert(synset);
    }
    return heads;
}

// Writes what was read into the open transaction, a table at a time; `sqlError` says why a step
// returned false.
class WordNetWriter
{
public:
    WordNetWriter(SynonymDatabase& db, WordNetFiles& files, WordNetImportResult& counts)
        : m_db(db)
        , m_files(files)
        , m_counts(counts)
    {
    }

    QString sqlError;

    // What pat_Words and pat_Synonyms already hold, so nothing is added twice; false also when the
    // database already holds WordNet data.
    bool readExisting()
    {
        Recordset rows;
        if (!m_db.openRecordset(&rows, QStringLiteral("SELECT COUNT(*) FROM wn_Synsets"), {}, &sqlError))
            return false;
        if (rows.value().toLongLong() > 0) {
            sqlError = QStringLiteral("the database already holds WordNet data: import it with --replace");
            return false;
        }
        if (!m_db.readWordIds(&m_wordIds, &m_nextWordId, &sqlError))
            return false;
        return m_db.readSynonymRows(
            [this](qint64 id, qint64 wordId, const QString& synonym) { m_existing[wordId].insert(synonym, id); },
            &m_nextSynId, &sqlError);
    }

    bool writeSynsets(const QSet<qsizetype>& ambiguous)
    {
        const QString insertSynset = QStringLiteral("INSERT INTO wn_Synsets VALUES (?, ?, ?)");
        const QString insertRelated = QStringLiteral("INSERT INTO wn_Related VALUES (?, ?)");
        QList<Synset>& synsets = m_files.synsets;
        for (qsizetype s = 0; s < synsets.size(); ++s) {
            Synset& synset = synsets[s];
            synset.id = s + 1;
            if (!m_db.execute(
                    insertSynset, { synset.id, QString(QChar::fromLatin1(synset.pos)), synset.gloss }, &sqlError))
                return false;
            const QString related
                = ambiguous.contains(s) ? relatedWords(synset, synsets, m_files.synsetByKey) : QString();
            if (!related.isEmpty() && !m_db.execute(insertRelated, { synset.id, related }, &sqlError))
                return false;
            ++m_counts.synsets;
        }
        return true;
    }

    // The head word, its meanings in class and sense order, and the synonyms of each meaning.
    bool writeHead(const QString& head, const QList<std::pair<qsizetype, qsizetype>>& synsetsOfHead)
    {
        const QList<Sense> list = sensesOf(synsetsOfHead);
        int classTotal[4] = { 0, 0, 0, 0 };
        for (const Sense& sense : list)
            classTotal[m_files.synsets.at(sense.synset).file] += sense.tagCount;
        const qint64 wordId = headWordId(head);
        if (wordId < 0)
            return false;
        for (const Sense& sense : list) {
            const Synset& synset = m_files.synsets.at(sense.synset);
            const qint64 meaningId = m_nextMeaningId++;
            const int total = classTotal[synset.file];
            const double share = total > 0 ? double(sense.tagCount) / total : 0.0;
            if (!m_db.execute(QStringLiteral("INSERT INTO wn_Meanings VALUES (?, ?, ?, ?, ?, ?, ?)"),
                    { meaningId, wordId, synset.id, sense.number, sense.tagCount, share,
                        int(synset.members.at(sense.member).proper) },
                    &sqlError))
                return false;
            ++m_counts.meanings;
            if (!writeSynonyms(head, wordId, sense.synset, meaningId))
                return false;
        }
        return true;
    }

    // The exception lists as WordNet gives them: "form base [base...]". `badInput` tells a file that
    // cannot be read from a database that cannot be written.
    bool writeExceptions(const QDir& dir, bool* badInput)
    {
        const QString insertException = QStringLiteral("INSERT INTO wn_Exceptions VALUES (?, ?, ?)");
        for (int file = 0; file < 4; ++file) {
            QByteArray bytes;
            if (!readFile(dir.filePath(QString::fromLatin1(ExceptionFiles[file])), &bytes, &sqlError)) {
                *badInput = true;
                return false;
            }
            const QString pos(QChar::fromLatin1(FileLetters[file]));
            for (QByteArray line : bytes.split('\n')) {
                const QList<QByteArray> fields = line.trimmed().split(' ');
                if (fields.size() < 2)
                    continue;
                const QString form = QString::fromUtf8(fields.at(0)).replace(u'_', u' ');
                for (qsizetype i = 1; i < fields.size(); ++i) {
                    if (fields.at(i).isEmpty())
                        continue;
                    const QString base = QString::fromUtf8(fields.at(i)).replace(u'_', u' ');
                    if (!m_db.execute(insertException, { form, base, pos }, &sqlError))
                        return false;
                    ++m_counts.exceptions;
                }
            }
        }
        return true;
    }

    // The inflected forms of every word of every synset (head words and synonyms alike), once per
    // text and class; a built form the dictionary does not know is left out, so a lookup never
    // offers it.
    bool writeForms(const WordNetInflection& inflection)
    {
        QSet<QString> done;
        for (const Synset& synset : std::as_const(m_files.synsets)) {
            const QList<WordForm> forms = formsOf(synset.file);
            if (forms.isEmpty())
                continue;
            const QString pos(QChar::fromLatin1(FileLetters[synset.file]));
            for (const Member& member : synset.members) {
                const QString key = member.text.toLower() + u'\t' + pos;
                if (done.contains(key))
                    continue;
                done.insert(key);
                if (!writeFormsOf(member.text, synset.file, forms, inflection))
                    return false;
            }
        }
        return true;
    }

private:
    struct Sense
    {
        qsizetype synset;
        qsizetype member;
        int number;
        int tagCount;
    };

    QList<Sense> sensesOf(const QList<std::pair<qsizetype, qsizetype>>& synsetsOfHead) const
    {
        QList<Sense> list;
        QSet<qsizetype> seen;
        for (const auto& [s, m] : synsetsOfHead) {
            if (seen.contains(s)) // written twice in one synset, in two letter cases
                continue;
            seen.insert(s);
            const auto [number, tagCount] = m_files.senseOf(m_files.synsets.at(s).members.at(m), s);
            list.append({ s, m, number, tagCount });
        }
        std::sort(list.begin(), list.end(), [&](const Sense& a, const Sense& b) {
            const int fa = m_files.synsets.at(a.synset).file;
            const int fb = m_files.synsets.at(b.synset).file;
            return fa != fb ? fa < fb : a.number < b.number;
        });
        return list;
    }

    // The word's id, the word added when it is new; -1 when it cannot be written.
    qint64 headWordId(const QString& head)
    {
        qint64 wordId = m_wordIds.value(head, -1);
        if (wordId >= 0)
            return wordId;
        wordId = m_nextWordId++;
        if (!m_db.execute(QStringLiteral("INSERT INTO pat_Words VALUES (?, ?)"), { wordId, head }, &sqlError))
            return -1;
        m_wordIds.insert(head, wordId);
        ++m_counts.wordsAdded;
        return wordId;
    }

    bool writeSynonyms(const QString& head, qint64 wordId, qsizetype synsetIndex, qint64 meaningId)
    {
        QHash<QString, qint64>& have = m_existing[wordId];
        for (const Member& member : m_files.synsets.at(synsetIndex).members) {
            const QString key = member.text.toLower();
            if (key == head)
                continue;
            qint64 synId = have.value(key, -1);
            if (synId < 0) {
                synId = m_nextSynId++;
                if (!m_db.execute(QStringLiteral("INSERT INTO pat_Synonyms VALUES (?, ?, ?)"),
                        { synId, wordId, member.text }, &sqlError))
                    return false;
                have.insert(key, synId);
                ++m_counts.synonymsAdded;
            }
            const int tagCount = m_files.senseOf(member, synsetIndex).second;
            if (!m_db.execute(QStringLiteral("INSERT INTO wn_SynonymMeanings VALUES (?, ?, ?, ?)"),
                    { synId, meaningId, tagCount, int(member.proper) }, &sqlError))
                return false;
            ++m_counts.links;
        }
        return true;
    }

    bool writeFormsOf(const QString& text, int file, const QList<WordForm>& forms, const WordNetInflection& inflection)
    {
        const QString pos(QChar::fromLatin1(FileLetters[file]));
        const auto wordClass = wordClassFromWordNet(FileLetters[file]);
        for (const WordForm form : forms) {
            const QString inflected = inflection.inflect(text, wordClass, form);
            if (inflected.isEmpty() || inflected.compare(text, Qt::CaseInsensitive) == 0)
                continue;
            if (inflection.isWord && !inflection.isWord(inflected)) {
                ++m_counts.formsRefused;
                continue;
            }
            if (!m_db.execute(QStringLiteral("INSERT INTO wn_Forms VALUES (?, ?, ?, ?)"),
                    { text, pos, int(form), inflected }, &sqlError))
                return false;
            ++m_counts.forms;
        }
        return true;
    }

    SynonymDatabase& m_db;
    WordNetFiles& m_files;
    WordNetImportResult& m_counts;
    QHash<QString, qint64> m_wordIds;
    QHash<qint64, QHash<QString, qint64>> m_existing; // word_id -> lower-case synonym -> syn_id
    qint64 m_nextWordId = 1;
    qint64 m_nextSynId = 1;
    qint64 m_nextMeaningId = 1;
};

// Writes the tables in the open transaction.
bool writeWordNet(
    WordNetWriter& writer, const HeadWords& heads, const QDir& dir, const WordNetInflection& inflection, bool* badInput)
{
    if (!writer.readExisting() || !writer.writeSynsets(heads.ambiguous))
        return false;
    for (const QString& head : heads.sorted)
        if (!writer.writeHead(head, heads.sensesOf.value(head)))
            return false;
    if (!writer.writeExceptions(dir, badInput))
        return false;
    return !inflection.inflect || writer.writeForms(inflection);
}

} // namespace

bool importWordNet(SynonymDatabase& db, const QString& directory, bool replace, const WordNetInflection& inflection,
    WordNetImportResult* result, QString* error)
{
    const QDir dir(directory);
    // Until the tables are written, a failure is the files' fault.
    if (result)
        result->badInput = true;
    WordNetFiles files;
    if (!readSynsets(dir, &files, error) || !readSenses(dir, &files, error))
        return false;
    if (files.synsets.isEmpty()) {
        setError(error, QStringLiteral("%1 holds no synsets; nothing changed").arg(directory));
        return false;
    }
    const HeadWords heads = headWordsOf(files.synsets);

    Transaction transaction(db);
    if (!transaction.begin(error))
        return false;
    if (replace && !refuseEmptyingReplace(db, heads.sorted.size(), directory, error))
        return false;
    if (result)
        result->badInput = false;
    for (const QString& clear : DeleteStatements)
        if (replace && !db.execute(clear, {}, error))
            return false;
    WordNetImportResult counts;
    WordNetWriter writer(db, files, counts);
    bool badInput = false;
    if (!writeWordNet(writer, heads, dir, inflection, &badInput)) {
        setError(error, writer.sqlError);
        if (result)
            result->badInput = badInput;
        return false;
    }
    if (!transaction.commit(error))
        return false;
    if (result)
        *result = counts;
    return true;
}
