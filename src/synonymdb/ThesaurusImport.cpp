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

} // namespace

bool refuseEmptyingReplace(SynonymDatabase& db, qint64 headWordsWithSynonyms, const QString& source, QString* error)
{
    Recordset held;
    QString sqlError;
    if (!db.openRecordset(&held, QStringLiteral("SELECT COUNT(*) FROM pat_Words"), {}, &sqlError)) {
        setError(error, sqlError);
        return false;
    }
    const qint64 before = held.value().toLongLong();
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

bool importThesaurus(
    SynonymDatabase& db, const QString& thesaurusPath, bool replace, ThesaurusImportResult* result, QString* error)
{
    QFile file(thesaurusPath);
    if (!file.open(QIODevice::ReadOnly)) {
        setError(error, QStringLiteral("cannot read %1: %2").arg(thesaurusPath, file.errorString()));
        if (result)
            result->badInput = true;
        return false;
    }
    const QByteArray bytes = file.readAll();
    file.close();
    const qsizetype firstBreak = bytes.indexOf('\n');
    const QByteArray encoding = bytes.left(firstBreak < 0 ? bytes.size() : firstBreak).trimmed();
    QStringDecoder decoder(encoding.constData());
    if (!decoder.isValid()) {
        setError(
            error, QStringLiteral("%1: unknown encoding '%2' on the first line").arg(thesaurusPath, quoted(encoding)));
        if (result)
            result->badInput = true;
        return false;
    }
    const QString text = decoder.decode(firstBreak < 0 ? QByteArray() : bytes.mid(firstBreak + 1));
    if (decoder.hasError()) {
        setError(error, QStringLiteral("%1 is not valid %2 text").arg(thesaurusPath, quoted(encoding)));
        if (result)
            result->badInput = true;
        return false;
    }

    // Parse everything first: head word (folded, as stored) -> its synonyms in file order.
    QHash<QString, QStringList> synonymsOf; // key -> synonyms
    QStringList order; // keys in file order
    ThesaurusImportResult counts;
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
        if (!ok || meanings < 0) {
            setError(error, QStringLiteral("%1: line %2 is not a head word entry").arg(thesaurusPath).arg(i + 2));
            if (result)
                result->badInput = true;
            return false;
        }
        const QStringView word = line.left(bar).trimmed();
        ++counts.entriesRead;
        QStringList terms;
        for (int m = 0; m < meanings; ++m) {
            // The file ends before the meanings its last head word announces: it was cut short.
            if (++i >= lines.size() || (i + 1 == lines.size() && lines.at(i).isEmpty())) {
                setError(error,
                    QStringLiteral("%1 ends inside the entry of '%2': the file is incomplete; nothing changed")
                        .arg(thesaurusPath, word.toString()));
                if (result)
                    result->badInput = true;
                return false;
            }
            collectTerms(lines.at(i), &terms);
        }
        if (!isSingleWord(word))
            continue;
        if (!refusedValueReason(word.toString()).isEmpty()) {
            ++counts.refused;
            continue;
        }
        const QString key = foldedWord(word.toString());
        if (!synonymsOf.contains(key))
            order.append(key);
        synonymsOf[key].append(terms);
    }

    Transaction transaction(db);
    if (!transaction.begin(error))
        return false;
    auto failWith = [&](const QString& message) {
        setError(error, message);
        return false;
    };
    QString sqlError;
    if (replace) {
        qsizetype withSynonyms = 0;
        for (auto it = synonymsOf.cbegin(); it != synonymsOf.cend(); ++it)
            withSynonyms += std::any_of(it->cbegin(), it->cend(),
                                [&](const QString& term) {
                                    return term.toLower() != it.key() && refusedValueReason(term).isEmpty();
                                })
                ? 1
                : 0;
        if (!refuseEmptyingReplace(db, withSynonyms, thesaurusPath, error)) {
            if (result)
                result->badInput = true;
            return false;
        }
        for (const char* clear : { "DELETE FROM pat_Synonyms", "DELETE FROM pat_Words" })
            if (!db.execute(QString::fromLatin1(clear), {}, &sqlError))
                return failWith(sqlError);
    }
    // What the database already holds, so nothing is added twice.
    QHash<QString, qint64> wordIds;
    QHash<qint64, QSet<QString>> existing;
    qint64 nextWordId = 1;
    qint64 nextSynId = 1;
    Recordset rows;
    if (!db.readWordIds(&wordIds, &nextWordId, &sqlError))
        return failWith(sqlError);
    if (!db.openRecordset(&rows, QStringLiteral("SELECT syn_id, word_id, synonym FROM pat_Synonyms"), {}, &sqlError))
        return failWith(sqlError);
    for (const QVariantList& row : rows.rows()) {
        nextSynId = std::max(nextSynId, row.at(0).toLongLong() + 1);
        existing[row.at(1).toLongLong()].insert(row.at(2).toString().toLower());
    }

    const QString insertWord = QStringLiteral("INSERT INTO pat_Words VALUES (?, ?)");
    const QString insertSynonym = QStringLiteral("INSERT INTO pat_Synonyms VALUES (?, ?, ?)");
    for (const QString& key : std::as_const(order)) {
        const QStringList& terms = synonymsOf[key];
        QSet<QString>* have = nullptr;
        qint64 wordId = wordIds.value(key, -1);
        if (wordId >= 0)
            have = &existing[wordId];
        QSet<QString> added;
        for (const QString& term : terms) {
            if (!refusedValueReason(term).isEmpty()) {
                ++counts.refused;
                continue;
            }
            const QString termKey = term.toLower();
            if (termKey == key || added.contains(termKey) || (have && have->contains(termKey)))
                continue;
            if (wordId < 0) {
                wordId = nextWordId++;
                if (!db.execute(insertWord, { wordId, key }, &sqlError))
                    return failWith(sqlError);
                wordIds.insert(key, wordId);
                ++counts.wordsAdded;
            }
            if (!db.execute(insertSynonym, { nextSynId++, wordId, term }, &sqlError))
                return failWith(sqlError);
            added.insert(termKey);
            ++counts.synonymsAdded;
        }
    }
    if (!transaction.commit(error))
        return false;
    if (result)
        *result = counts;
    return true;
}
