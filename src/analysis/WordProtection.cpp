/*
 * Decides for every token whether it must stay as written, and records the reason. protectWords
 * applies the checks in a fixed order: a quotation covering the token's start, then a phrase from
 * the user's list, then, when automatic protection is on, an address, a digit, an abbreviation
 * piece, all capitals and a name capital. ProtectedList is built once from the entries, indexed by
 * each phrase's first word, and then matched against a tokenized text. The list is stored as
 * newline-joined text and parsed back into trimmed, case-insensitively unique entries.
 */
#include "WordProtection.h"

#include "FunctionWords.h"
#include "SentenceBreak.h"
#include "Settings.h"
#include "Tokenizer.h"

#include <QRegularExpression>
#include <QSet>

namespace {

// Gaps between words are compared without whitespace, so "e - mail" matches the entry "e-mail" and
// a double space still matches "New York".
QString withoutBlanks(QStringView gap)
{
    QString kept;
    for (const QChar c : gap)
        if (!c.isSpace())
            kept.append(c);
    return kept;
}

// The endings a bare domain ("example.com", with no "www." or scheme) must have to be taken
// for one: without that list "hill.Then" (a missing blank) would read as an address.
bool isKnownDomainEnding(QStringView ending)
{
    // The check lower-cases the ending first, so "Example.COM" counts.
    static const QSet<QString> endings { QStringLiteral("com"), QStringLiteral("org"), QStringLiteral("net"),
        QStringLiteral("edu"), QStringLiteral("gov"), QStringLiteral("mil"), QStringLiteral("int"),
        QStringLiteral("info"), QStringLiteral("biz"), QStringLiteral("io"), QStringLiteral("co"), QStringLiteral("uk"),
        QStringLiteral("us"), QStringLiteral("ca"), QStringLiteral("au"), QStringLiteral("de"), QStringLiteral("fr"),
        QStringLiteral("eu"), QStringLiteral("nl"), QStringLiteral("es"), QStringLiteral("it"), QStringLiteral("jp"),
        QStringLiteral("ru"), QStringLiteral("ch"), QStringLiteral("app"), QStringLiteral("dev") };
    return endings.contains(ending.toString().toLower());
}

bool isAddressChunk(QStringView chunk)
{
    if (chunk.contains(QLatin1String("://")) || chunk.startsWith(QLatin1String("www."), Qt::CaseInsensitive))
        return true;
    const qsizetype at = chunk.indexOf(u'@');
    if (at > 0) {
        const qsizetype dot = chunk.indexOf(u'.', at + 2);
        return dot > 0 && dot + 1 < chunk.size();
    }
    // A bare domain, perhaps with a path: letters, digits and hyphens between full stops.
    const QStringView host = chunk.left(chunk.indexOf(u'/') < 0 ? chunk.size() : chunk.indexOf(u'/'));
    const qsizetype lastDot = host.lastIndexOf(u'.');
    // The last full stop must have a host before it and an ending after it.
    if (lastDot <= 0 || lastDot + 1 >= host.size())
        return false;
    for (const QChar c : host)
        if (!(c.isLetterOrNumber() || c == u'.' || c == u'-'))
            return false;
    return !host.contains(QLatin1String("..")) && isKnownDomainEnding(host.mid(lastDot + 1));
}

// For every token, whether it lies inside an e-mail or web address. Addresses are found as the
// runs of text between blanks, without the punctuation that closes a sentence or a bracket around them.
QList<bool> insideAddresses(const QString& text, const WordTokens& tokens)
{
    QList<bool> inside(tokens.size(), false);
    const auto opening = [](QChar c) { return c == u'(' || c == u'<' || c == u'"' || c == u'\'' || c == u'['; };
    const auto closing = [](QChar c) {
        return c == u'.' || c == u',' || c == u';' || c == u':' || c == u'!' || c == u'?' || c == u')' || c == u'>'
            || c == u'"' || c == u'\'' || c == u']';
    };
    // Chunks and tokens both run left to right, so k only moves forward and the whole text is
    // walked once.
    qsizetype k = 0; // the first token not yet behind the chunk
    qsizetype i = 0;
    const qsizetype length = text.size();
    while (i < length) {
        if (text.at(i).isSpace()) {
            ++i;
            continue;
        }
        qsizetype begin = i;
        while (i < length && !text.at(i).isSpace())
            ++i;
        qsizetype end = i;
        while (begin < end && opening(text.at(begin)))
            ++begin;
        while (end > begin && closing(text.at(end - 1)))
            --end;
        if (end <= begin || !isAddressChunk(QStringView(text).mid(begin, end - begin)))
            continue;
        // Tokens that start before the chunk belong to earlier text and are passed over; Start is
        // 1-based, hence the minus one.
        while (k < tokens.size() && tokens.at(k).Start - 1 < begin)
            ++k;
        // A token is marked only when it ends within the stripped chunk, and marking stops at the
        // first token that runs past it.
        for (; k < tokens.size() && tokens.at(k).Start - 1 + tokens.at(k).Text.size() <= end; ++k)
            inside[k] = true;
    }
    return inside;
}

bool hasDigit(const QString& word)
{
    for (const QChar c : word)
        if (c.isDigit())
            return true;
    return false;
}

bool hasUpper(const QString& word)
{
    for (const QChar c : word)
        if (c.isUpper())
            return true;
    return false;
}

// True for any word with no lower-case letter; the caller keeps single letters out with its length
// test, and digits are caught before it.
bool allCapitals(const QString& word)
{
    for (const QChar c : word)
        if (c.isLower())
            return false;
    return true;
}

Protection automaticProtection(const QString& text, const WordTokens& tokens, qsizetype i, bool inAddress)
{
    const WordToken& token = tokens.at(i);
    // The order of these checks decides the reason recorded when several apply; an address wins
    // over a digit, and a digit over capitals.
    if (inAddress)
        return Protection::Address;
    if (hasDigit(token.Text))
        return Protection::Number;
    const int start = token.Start - 1;
    const int length = int(token.Text.size());
    // "U.S.": its "S" is a piece of the abbreviation, not the "s" of "it's".
    if (hasUpper(token.Text) && isAbbreviationPiece(text, start, length))
        return Protection::Capitals;
    // A function word is left unprotected before the capitals and name tests run, so its capital
    // alone never protects it; an abbreviation piece is still caught above.
    if (isFunctionWord(token.Text))
        return Protection::None;
    if (length > 1 && allCapitals(token.Text))
        return Protection::Capitals;
    // A capital that starts a sentence says nothing: the word is judged by its meaning.
    return isNameCapital(token.Text, opensSentence(text, tokens, i)) ? Protection::Name : Protection::None;
}

} // namespace

ProtectedList::ProtectedList(const QStringList& entries)
{
    for (const QString& entry : entries) {
        const WordTokens words = tokenize(entry);
        // An entry without any word character tokenizes to a single empty token and is skipped, so
        // it takes no index in m_entries.
        if (words.constFirst().Text.isEmpty())
            continue;
        Phrase phrase;
        // The entry index counts only the entries kept, so it always points into m_entries.
        phrase.entry = qint32(m_entries.size());
        for (qsizetype w = 0; w < words.size(); ++w) {
            phrase.words.append(words.at(w).Text.toLower());
            if (w > 0)
                phrase.gaps.append(withoutBlanks(gapBefore(entry, words, w)));
        }
        m_entries.append(entry);
        // Several phrases may share a first word; all of them are tried in match, in list order.
        m_byFirstWord[phrase.words.constFirst()].append(std::move(phrase));
    }
}

QList<qint32> ProtectedList::match(const QString& text, const WordTokens& tokens) const
{
    QList<qint32> entryOf(tokens.size(), -1);
    if (m_byFirstWord.isEmpty())
        return entryOf;
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const auto found = m_byFirstWord.constFind(tokens.at(i).Text.toLower());
        if (found == m_byFirstWord.constEnd())
            continue;
        for (const Phrase& phrase : found.value()) {
            const qsizetype count = phrase.words.size();
            // A phrase longer than the tokens left cannot match here.
            if (i + count > tokens.size())
                continue;
            bool matches = true;
            for (qsizetype w = 1; w < count && matches; ++w) {
                matches = tokens.at(i + w).Text.compare(phrase.words.at(w), Qt::CaseInsensitive) == 0
                    && withoutBlanks(gapBefore(text, tokens, i + w)) == phrase.gaps.at(w - 1);
            }
            if (!matches)
                continue;
            // Overlapping matches overwrite each other, so a token covered by two phrases keeps
            // the entry matched last.
            for (qsizetype w = 0; w < count; ++w)
                entryOf[i + w] = phrase.entry;
        }
    }
    return entryOf;
}

QList<QPair<qsizetype, qsizetype>> quotedRanges(const QString& text)
{
    QList<QPair<qsizetype, qsizetype>> ranges;
    qsizetype open = -1;
    for (qsizetype k = 0; k < text.size(); ++k) {
        const QChar c = text.at(k);
        // A straight or left curly mark opens, and a straight or right curly mark closes, with no
        // nesting. Example: in He said "go" now the range is [8, 12), from the opening mark to
        // just past the closing one.
        if (open < 0 && (c == u'"' || c == QChar(0x201C))) {
            open = k;
        } else if (open >= 0 && (c == u'"' || c == QChar(0x201D))) {
            ranges.append({ open, k + 1 });
            open = -1;
        }
    }
    // An opening mark never closed quotes to the end of the text: better a quote left as it is
    // than someone's words changed.
    if (open >= 0)
        ranges.append({ open, text.size() });
    return ranges;
}

void protectWords(const QString& text, WordTokens& tokens, const ProtectionRules& rules)
{
    const QList<qint32> listed = rules.list.match(text, tokens);
    const QList<bool> inAddress = rules.automatic ? insideAddresses(text, tokens) : QList<bool>();
    const QList<QPair<qsizetype, qsizetype>> quotes = quotedRanges(text);
    qsizetype quote = 0;
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        WordToken& token = tokens[i];
        const qsizetype at = token.Start - 1;
        // Ranges and tokens are both ascending, so the quote index moves forward only; a token
        // counts as quoted when its start lies in [first, second).
        while (quote < quotes.size() && quotes.at(quote).second <= at)
            ++quote;
        // The empty token of a text without words is never protected.
        if (token.Text.isEmpty())
            token.Protected = Protection::None;
        else if (quote < quotes.size() && quotes.at(quote).first <= at)
            token.Protected = Protection::Quoted;
        else if (listed.at(i) >= 0)
            token.Protected = Protection::Listed;
        else if (rules.automatic)
            token.Protected = automaticProtection(text, tokens, i, inAddress.at(i));
        else
            token.Protected = Protection::None;
    }
}

QString protectionReason(Protection protection)
{
    // English reasons, empty for None.
    switch (protection) {
    case Protection::None:
        break;
    case Protection::Name:
        return QStringLiteral("a name (a capital inside a sentence)");
    case Protection::Capitals:
        return QStringLiteral("written in capitals (an acronym or abbreviation)");
    case Protection::Number:
        return QStringLiteral("a number (it holds a digit)");
    case Protection::Address:
        return QStringLiteral("part of an e-mail or web address");
    case Protection::Listed:
        return QStringLiteral("on your list of protected words");
    case Protection::Quoted:
        return QStringLiteral("inside quotation marks (someone's own words)");
    }
    return QString();
}

qint32 unprotectedWordCount(const WordTokens& tokens)
{
    qint32 count = 0;
    // The empty token of a wordless text is not counted, so such a text gives 0.
    for (const WordToken& token : tokens)
        if (!token.Text.isEmpty() && token.Protected == Protection::None)
            ++count;
    return count;
}

QStringList parseProtectedList(const QString& lines)
{
    QStringList entries;
    QSet<QString> seen;
    // Splitting on CR or LF alone, with empty parts skipped, reads "\r\n", "\n" and "\r" line ends
    // alike.
    for (const QString& line : lines.split(QRegularExpression(QStringLiteral("[\r\n]")), Qt::SkipEmptyParts)) {
        const QString entry = line.trimmed();
        // A repeat differing only in case is dropped, and the first spelling kept.
        if (entry.isEmpty() || seen.contains(entry.toLower()))
            continue;
        seen.insert(entry.toLower());
        entries.append(entry);
    }
    return entries;
}

QStringList storedProtectedList(const Settings& settings)
{
    return parseProtectedList(settings.protectedWords());
}

void storeProtectedList(Settings& settings, const QStringList& entries)
{
    // Joined with line feeds, which parseProtectedList splits on, so the stored text reads back as
    // the same entries.
    settings.setProtectedWords(entries.join(u'\n'));
}

bool storedAutomaticProtection(const Settings& settings)
{
    return settings.automaticProtection();
}
