#include "ThesaurusImport.h"

#include "SynonymDatabase.h"
#include "SynonymMaintenance.h"
#include "WordChars.h"

#include <QFile>
#include <QHash>
#include <QSet>
#include <QStringDecoder>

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
    constexpr qsizetype Shown = 40;
    QString text;
    for (const char c : bytes.left(Shown)) {
        const auto byte = static_cast<unsigned char>(c);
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
    static const QString similar = QStringLiteral(" (similar term)");
    const auto fields = line.split(u'|');
    for (qsizetype i = 1; i < fields.size(); ++i) { // field 0 is the part of speech
        QStringView term = fields.at(i).trimmed();
        if (term.endsWith(u')')) {
            if (!term.endsWith(similar))
                continue; // antonym, generic term, related term and the like
            term.chop(similar.size());
            term = term.trimmed();
        }
        if (!term.isEmpty())
            terms->append(term.toString());
    }
}

// A failure of the input itself, not of the database.
bool badInput(ThesaurusImportResult* result, QString* error, const QString& message)
{
    setError(error, message);
    if (result)
        result->badInput = true;
    return false;
}

// The file's text, decoded by the encoding its first line names; the text starts after that line.
bool readThesaurusText(const QString& path, QString* text, ThesaurusImportResult* result, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return badInput(result, error, QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
    const QByteArray bytes = file.readAll();
    file.close();
    const qsizetype firstBreak = bytes.indexOf('\n');
    const QByteArray encoding = bytes.left(firstBreak < 0 ? bytes.size() : firstBreak).trimmed();
    QStringDecoder decoder(encoding.constData());
    if (!decoder.isValid())
        return badInput(
            result, error, QStringLiteral("%1: unknown encoding '%2' on the first line").arg(path, quoted(encoding)));
    *text = decoder.decode(firstBreak < 0 ? QByteArray() : bytes.mid(firstBreak + 1));
    if (decoder.hasError())
        return badInput(result, error, QStringLiteral("%1 is not valid %2 text").arg(path, quoted(encoding)));
    return true;
}

// Head words (lower case keys) and their synonyms in file order.
struct ThesaurusEntries
{
    QHash<QString, QString> headWord; // key -> head word as first written
    QHash<QString, QStringList> synonymsOf; // key -> synonyms
    QStringList order; // keys in file order
};

bool parseEntries(const QString& path, const QString& text, ThesaurusEntries* entries, ThesaurusImportResult& counts,
    ThesaurusImportResult* result, QString* error)
{
    const QList<QStringView> lines = QStringView(text).split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QStringView line = lines.at(i);
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.trimmed().isEmpty())
            continue;
        const qsizetype bar = line.lastIndexOf(u'|');
        bool ok = false;
        const int meanings = bar > 0 ? line.mid(bar + 1).toInt(&ok) : 0;
        if (!ok || meanings < 0)
            return badInput(result, error, QStringLiteral("%1: line %2 is not a head word entry").arg(path).arg(i + 2));
        const QStringView word = line.left(bar).trimmed();
        ++counts.entriesRead;
        QStringList terms;
        for (int m = 0; m < meanings && i + 1 < lines.size(); ++m) {
            ++i;
            collectTerms(lines.at(i), &terms);
        }
        if (!isSingleWord(word))
            continue;
        if (!refusedValueReason(word.toString()).isEmpty()) {
            ++counts.refused;
            continue;
        }
        const QString key = word.toString().toLower();
        if (!entries->headWord.contains(key)) {
            entries->headWord.insert(key, word.toString());
            entries->order.append(key);
        }
        entries->synonymsOf[key].append(terms);
    }
    return true;
}

// Adds the entries' words and synonyms that the database does not hold yet, inside the caller's
// transaction.
bool writeEntries(SynonymDatabase& db, const ThesaurusEntries& entries, ThesaurusImportResult& counts, QString* error)
{
    // What the database already holds, so nothing is added twice.
    QHash<QString, qint64> wordIds;
    QHash<qint64, QSet<QString>> existing;
    qint64 nextWordId = 1;
    qint64 nextSynId = 1;
    Recordset rows;
    if (!db.readWordIds(&wordIds, &nextWordId, error))
        return false;
    if (!db.openRecordset(&rows, QStringLiteral("SELECT syn_id, word_id, synonym FROM pat_Synonyms"), {}, error))
        return false;
    for (const QVariantList& row : rows.rows()) {
        nextSynId = std::max(nextSynId, row.at(0).toLongLong() + 1);
        existing[row.at(1).toLongLong()].insert(row.at(2).toString().toLower());
    }

    const QString insertWord = QStringLiteral("INSERT INTO pat_Words VALUES (?, ?)");
    const QString insertSynonym = QStringLiteral("INSERT INTO pat_Synonyms VALUES (?, ?, ?)");
    for (const QString& key : std::as_const(entries.order)) {
        qint64 wordId = wordIds.value(key, -1);
        const QSet<QString>* have = wordId >= 0 ? &existing[wordId] : nullptr;
        QSet<QString> added;
        for (const QString& term : entries.synonymsOf.value(key)) {
            if (!refusedValueReason(term).isEmpty()) {
                ++counts.refused;
                continue;
            }
            const QString termKey = term.toLower();
            if (termKey == key || added.contains(termKey) || (have && have->contains(termKey)))
                continue;
            if (wordId < 0) {
                wordId = nextWordId++;
                if (!db.execute(insertWord, { wordId, entries.headWord.value(key) }, error))
                    return false;
                wordIds.insert(key, wordId);
                ++counts.wordsAdded;
            }
            if (!db.execute(insertSynonym, { nextSynId++, wordId, term }, error))
                return false;
            added.insert(termKey);
            ++counts.synonymsAdded;
        }
    }
    return true;
}

} // namespace

bool importThesaurus(
    SynonymDatabase& db, const QString& thesaurusPath, bool replace, ThesaurusImportResult* result, QString* error)
{
    QString text;
    if (!readThesaurusText(thesaurusPath, &text, result, error))
        return false;
    ThesaurusEntries entries;
    ThesaurusImportResult counts;
    if (!parseEntries(thesaurusPath, text, &entries, counts, result, error))
        return false;

    Transaction transaction(db);
    const QStringList clearing = replace
        ? QStringList { QStringLiteral("DELETE FROM pat_Synonyms"), QStringLiteral("DELETE FROM pat_Words") }
        : QStringList();
    if (!transaction.begin(clearing, error))
        return false;
    QString sqlError;
    if (!writeEntries(db, entries, counts, &sqlError)) {
        setError(error, sqlError);
        return false;
    }
    if (!transaction.commit(error))
        return false;
    if (result)
        *result = counts;
    return true;
}
