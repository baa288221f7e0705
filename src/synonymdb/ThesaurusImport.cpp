/*
 * Imports a MyThes-style thesaurus into the synonym tables. The file is decoded by the encoding
 * named on its first line and then parsed whole into head words, keyed by folded word in file
 * order, before the database is touched, so a malformed or cut file changes nothing. Writing runs
 * inside one transaction. A replacing import is first checked by refuseEmptyingReplace, then both
 * tables are cleared. Existing word ids and synonyms are read so that new rows get fresh ids and
 * nothing is added twice, and then each entry is written. Counts gather in a local result that
 * reaches the caller only after commit.
 */
#include "ThesaurusImport.h"

#include "SynonymDatabase.h"
#include "SynonymMaintenance.h"
#include "WordChars.h"

#include <QFile>
#include <QHash>
#include <QSet>
#include <QStringDecoder>

#include <algorithm>

namespace {

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

// The bytes as a message may show them: printable ASCII as is, anything else
// (escape sequences too) as \xNN, and no more than the start of a long line.
QString quoted(const QByteArray& bytes)
{
    // A long line is cut so a message stays readable: a 100-byte line shows its first 40 bytes,
    // escaped, followed by "...".
    constexpr qsizetype Shown = 40;
    QString text;
    for (const char c : bytes.left(Shown)) {
        const auto byte = static_cast<unsigned char>(c);
        // The backslash is escaped as well, so a literal "\x1b" in the input cannot be mistaken
        // for the escaped byte 0x1b.
        if (byte >= 0x20 && byte < 0x7f && byte != '\\')
            text += QLatin1Char(c);
        else
            text += QStringLiteral("\\x%1").arg(byte, 2, 16, QLatin1Char('0'));
    }
    if (bytes.size() > Shown)
        text += QStringLiteral("...");
    return text;
}

// The synonyms a meaning line offers: plain and "(similar term)" entries only.
void collectTerms(QStringView line, QStringList* terms)
{
    // The leading blank belongs to the suffix, so "car (similar term)" chops to "car" with nothing
    // left to trim but outer space.
    static const QString similar = QStringLiteral(" (similar term)");
    const auto fields = line.split(u'|');
    // For "(noun)|auto|car (similar term)|bike (antonym)", the terms collected are "auto" and
    // "car", and "bike (antonym)" is dropped.
    for (qsizetype i = 1; i < fields.size(); ++i) { // field 0 is the part of speech
        QStringView term = fields.at(i).trimmed();
        // Only a term ending in ')' is checked against the suffix; a term without a trailing
        // parenthesis is kept whole.
        if (term.endsWith(u')')) {
            if (!term.endsWith(similar))
                continue; // antonym, generic term, related term and the like
            term.chop(similar.size());
            term = term.trimmed();
        }
        // Empty fields, from "||" or a trailing bar, add nothing.
        if (!term.isEmpty())
            terms->append(term.toString());
    }
}

} // namespace

bool refuseEmptyingReplace(SynonymDatabase& db, qint64 headWordsWithSynonyms, const QString& source, QString* error)
{
    Recordset held;
    QString sqlError;
    // Counts every row of pat_Words, including head words that hold no synonym.
    if (!db.openRecordset(&held, QStringLiteral("SELECT COUNT(*) FROM pat_Words"), {}, &sqlError)) {
        setError(error, sqlError);
        return false;
    }
    const qint64 before = held.value().toLongLong();
    // With 5000 words held, 499 incoming head words give 4990, which is below 5000 and refused,
    // while 500 give exactly 5000 and pass. An empty database accepts any positive count, and zero
    // incoming head words is always refused.
    if (headWordsWithSynonyms > 0 && headWordsWithSynonyms * ReplaceShareDivisor >= before)
        return true;
    setError(error,
        QStringLiteral("%1 gives %2 head words with synonyms, the database holds %3: replacing them would empty "
                       "it (at least one head word, and a tenth of those held, are needed); nothing changed")
            .arg(source)
            .arg(headWordsWithSynonyms)
            .arg(before));
    return false;
}

namespace {

// The thesaurus's text, decoded by the encoding its first line names.
bool decodeThesaurus(const QString& path, QString* text, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        setError(error, QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
        return false;
    }
    const QByteArray bytes = file.readAll();
    const qsizetype firstBreak = bytes.indexOf('\n');
    // With no line break at all, the whole file is the encoding line and the body decodes as
    // empty.
    const QByteArray encoding = bytes.left(firstBreak < 0 ? bytes.size() : firstBreak).trimmed();
    // An encoding name the decoder does not know leaves it invalid, and that is reported as an
    // unknown encoding.
    QStringDecoder decoder(encoding.constData());
    if (!decoder.isValid()) {
        setError(error, QStringLiteral("%1: unknown encoding '%2' on the first line").arg(path, quoted(encoding)));
        return false;
    }
    *text = decoder.decode(firstBreak < 0 ? QByteArray() : bytes.mid(firstBreak + 1));
    // A byte sequence that is invalid in the named encoding fails the whole file instead of
    // importing replacement characters.
    if (decoder.hasError()) {
        setError(error, QStringLiteral("%1 is not valid %2 text").arg(path, quoted(encoding)));
        return false;
    }
    return true;
}

// Head word (folded, as stored) -> its synonyms in file order.
struct ThesaurusEntries
{
    // The lists are appended to in file order, so a head word that appears twice keeps the terms
    // of both entries, repeats included; the writer drops the repeats.
    QHash<QString, QStringList> synonymsOf;
    // Each key appears once, at its first appearance. The writer follows this list because QHash
    // iteration order is arbitrary.
    QStringList order; // keys in file order

    // The head words that would keep a synonym: what a replacing import leaves behind.
    qsizetype withSynonyms() const
    {
        // Applies the same two filters writeEntry applies: a term differing from its head word
        // when case is ignored, and one refusedValueReason() accepts. The count therefore matches
        // what a replace would actually write.
        qsizetype count = 0;
        for (auto it = synonymsOf.cbegin(); it != synonymsOf.cend(); ++it)
            count += std::any_of(it->cbegin(), it->cend(),
                [&](const QString& term) { return term.toLower() != it.key() && refusedValueReason(term).isEmpty(); });
        return count;
    }
};

// Every entry of the text ("word|meanings" and a line per meaning); false for a malformed or cut
// file, which is then not imported at all.
bool parseThesaurus(
    const QString& text, const QString& path, ThesaurusEntries* entries, ThesaurusImportResult* counts, QString* error)
{
    // A final line break leaves an empty last element, which the cut-file test below relies on.
    const QList<QStringView> lines = QStringView(text).split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QStringView line = lines.at(i);
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.trimmed().isEmpty())
            continue;
        // The last bar separates the word from the meaning count, as in "car|3". Because bar must
        // be above 0, a line that starts with '|' or has no bar is rejected.
        const qsizetype bar = line.lastIndexOf(u'|');
        bool ok = false;
        const int meanings = bar > 0 ? line.mid(bar + 1).toInt(&ok) : 0;
        if (!ok || meanings < 0) {
            setError(error, QStringLiteral("%1: line %2 is not a head word entry").arg(path).arg(i + 2));
            return false;
        }
        const QStringView word = line.left(bar).trimmed();
        // Counts every well-formed entry, including those skipped below as multi-word or refused.
        ++counts->entriesRead;
        QStringList terms;
        for (int m = 0; m < meanings; ++m) {
            // The file ends before the meanings its last head word announces: it was cut short.
            if (++i >= lines.size() || (i + 1 == lines.size() && lines.at(i).isEmpty())) {
                setError(error,
                    QStringLiteral("%1 ends inside the entry of '%2': the file is incomplete; nothing changed")
                        .arg(path, word.toString()));
                return false;
            }
            collectTerms(lines.at(i), &terms);
        }
        // The meaning lines were consumed before this skip, so leaving out a multi-word entry does
        // not throw off the parsing of the next entry.
        if (!isSingleWord(word))
            continue;
        if (!refusedValueReason(word.toString()).isEmpty()) {
            ++counts->refused;
            continue;
        }
        // Head words that fold to the same key share one entry and one place in `order`.
        const QString key = foldedWord(word.toString());
        if (!entries->synonymsOf.contains(key))
            entries->order.append(key);
        entries->synonymsOf[key].append(terms);
    }
    return true;
}

// Adds the entries' synonyms that the database does not hold yet, in the open transaction.
class ThesaurusWriter
{
public:
    ThesaurusWriter(SynonymDatabase& db, ThesaurusImportResult& counts)
        : m_db(db)
        , m_counts(counts)
    {
    }

    // Public so the caller can report why a step returned false, including the deletions it runs
    // itself.
    QString sqlError;

    // Must run before writeEntry: it fills the head word ids, the synonym texts already stored per
    // word, and the next ids. After a replace has cleared the tables, both maps stay empty.
    bool readExisting()
    {
        if (!m_db.readWordIds(&m_wordIds, &m_nextWordId, &sqlError))
            return false;
        return m_db.readSynonymRows(
            [this](qint64, qint64 wordId, const QString& synonym) { m_existing[wordId].insert(synonym); }, &m_nextSynId,
            &sqlError);
    }

    bool writeEntry(const QString& key, const QStringList& terms)
    {
        // -1 marks a head word that pat_Words does not hold yet.
        qint64 wordId = m_wordIds.value(key, -1);
        // operator[] gives a known word without synonyms an empty set rather than a null pointer.
        const QSet<QString>* have = wordId >= 0 ? &m_existing[wordId] : nullptr;
        QSet<QString> added;
        for (const QString& term : terms) {
            if (!refusedValueReason(term).isEmpty()) {
                ++m_counts.refused;
                continue;
            }
            const QString termKey = term.toLower();
            // A term is skipped when it equals the head word ignoring case, when it already came
            // in this entry, or when it is already stored for the word.
            if (termKey == key || added.contains(termKey) || (have && have->contains(termKey)))
                continue;
            // The word row is added only once the first term survives the filters, so a head word
            // with nothing new never gets a pat_Words row.
            if (wordId < 0 && (wordId = addWord(key)) < 0)
                return false;
            // The synonym keeps its original case; only the duplicate checks use the lower-case
            // text.
            if (!m_db.execute(QStringLiteral("INSERT INTO pat_Synonyms VALUES (?, ?, ?)"),
                    { m_nextSynId++, wordId, term }, &sqlError))
                return false;
            // Lower-case text is stored here, so "Auto" followed by "auto" writes a single row.
            added.insert(termKey);
            ++m_counts.synonymsAdded;
        }
        return true;
    }

private:
    qint64 addWord(const QString& key)
    {
        // The id is taken before the insert. On failure the whole import stops, so the skipped id
        // does not matter.
        const qint64 wordId = m_nextWordId++;
        if (!m_db.execute(QStringLiteral("INSERT INTO pat_Words VALUES (?, ?)"), { wordId, key }, &sqlError))
            return -1;
        m_wordIds.insert(key, wordId);
        ++m_counts.wordsAdded;
        return wordId;
    }

    SynonymDatabase& m_db;
    ThesaurusImportResult& m_counts;
    QHash<QString, qint64> m_wordIds;
    // Word id mapped to the synonym texts already stored for that word.
    QHash<qint64, QSet<QString>> m_existing;
    // These start values are handed to the database's read calls in readExisting.
    qint64 m_nextWordId = 1;
    qint64 m_nextSynId = 1;
};

} // namespace

bool importThesaurus(
    SynonymDatabase& db, const QString& thesaurusPath, bool replace, ThesaurusImportResult* result, QString* error)
{
    // Until the database is written, a failure is the file's fault.
    if (result)
        result->badInput = true;
    QString text;
    ThesaurusEntries entries;
    ThesaurusImportResult counts;
    // A failure in either step leaves badInput true, since the database has not been touched.
    if (!decodeThesaurus(thesaurusPath, &text, error) || !parseThesaurus(text, thesaurusPath, &entries, &counts, error))
        return false;

    // From here a failure is the database's fault, except for the refusal below.
    if (result)
        result->badInput = false;
    // Every write below happens inside this transaction; each return before commit leaves it
    // uncommitted.
    Transaction transaction(db);
    if (!transaction.begin(error))
        return false;
    // The check runs inside the transaction and before the deletions, so it compares against the
    // rows held right now. A refusal blames the source, not the database.
    if (replace && !refuseEmptyingReplace(db, entries.withSynonyms(), thesaurusPath, error)) {
        if (result)
            result->badInput = true;
        return false;
    }
    ThesaurusWriter writer(db, counts);
    bool written = true;
    // Without replace, the loop only passes `written` through. With replace, synonyms are deleted
    // before words, and the && stops at the first failed statement.
    for (const char* clear : { "DELETE FROM pat_Synonyms", "DELETE FROM pat_Words" })
        written = written && (!replace || db.execute(QString::fromLatin1(clear), {}, &writer.sqlError));
    written = written && writer.readExisting();
    // Stops at the first entry that fails to write.
    for (qsizetype k = 0; written && k < entries.order.size(); ++k)
        written = writer.writeEntry(entries.order.at(k), entries.synonymsOf.value(entries.order.at(k)));
    if (!written) {
        setError(error, writer.sqlError);
        return false;
    }
    if (!transaction.commit(error))
        return false;
    // Replaces the result whole; its badInput comes from the counts' default, false.
    if (result)
        *result = counts;
    return true;
}
