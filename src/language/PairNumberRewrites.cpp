/*
 * Finds rewrite sites of two kinds: swapping the words of an "A and B" or "A or B" pair, and
 * changing how numbers are written (percent against "%", small numbers before
 * million/billion/trillion in words against digits, and thousands separators). For pairs, each
 * "and"/"or" lexeme goes through swappable's checks on the words around it. For numbers, each
 * lexeme first tries the percent and million rewrites, and the thousands separator only when those
 * added nothing. Each site is a single form made of kept pieces of the sentence and new text.
 * Sites are only appended to the caller's list.
 */
#include "FunctionWords.h"
#include "PhraseTable.h"
#include "RewriteRules.h"

#include <QSet>

namespace {

// Pairs whose order is fixed by usage or by time: swapped, they read wrong or mean something else.
bool isFixedPair(const QString& a, const QString& b)
{
    // Built once, on first use; a pair listed twice ("give take") does no harm in a set.
    static const QSet<QString> fixed = [] {
        QSet<QString> set;
        for (const char* p : { "salt pepper", "black white", "bread butter", "rock roll", "pros cons", "trial error",
                 "ladies gentlemen", "beginning advanced", "beginner advanced", "beginners advanced",
                 "research development", "supply demand", "law order", "health safety", "fish chips", "back forth",
                 "cause effect", "question answer", "questions answers", "husband wife", "arts crafts", "rise fall",
                 "give take", "hit miss", "nuts bolts", "odds ends", "peace quiet", "safe sound", "sick tired",
                 "wear tear", "loud clear", "short sweet", "neat tidy", "first foremost", "null void", "life death",
                 "checks balances", "bed breakfast", "macaroni cheese", "read write", "reading writing", "dos don'ts",
                 "ups downs", "bits pieces", "mom dad", "mother father", "sooner later", "now then", "more more",
                 "over over", "again again", "more less", "now never", "dead alive", "rain shine", "true false",
                 "trick treat", "right wrong", "win lose", "give take", "north south", "east west", "left right",
                 "up down", "in out", "on off", "yes no", "heating cooling", "terms conditions", "do's don'ts",
                 "wait see", "hide seek", "trial errors", "cut paste", "copy paste", "search rescue", "fish wildlife",
                 "kith kin", "tooth nail", "heart soul", "flesh blood", "body soul", "pen paper", "hustle bustle",
                 "ebb flow", "fits starts", "strengths weaknesses", "before after", "first second", "start finish",
                 "beginning end", "past present", "present future", "import export", "input output", "buy sell",
                 "buying selling", "sales service", "name address", "date time", "day night", "morning evening",
                 "week month", "month year", "birth death" })
            set.insert(QString::fromLatin1(p));
        return set;
    }();
    // Both orders are looked up, so each pair needs listing only once: "pepper and salt" is caught
    // by "salt pepper".
    return fixed.contains(a + u' ' + b) || fixed.contains(b + u' ' + a);
}

// Words after which "A and B" (or "A or B") are two nouns or two adjectives of one phrase: a determiner, a
// preposition or a linking verb. Not "a"/"an", whose sound would then follow the other word.
bool opensPair(const QString& lower)
{
    static const QSet<QString> words = [] {
        QSet<QString> set;
        for (const char* w : { "the", "your", "their", "our", "his", "her", "its", "my", "this", "these", "those", "of",
                 "for", "with", "in", "on", "about", "some", "many", "all", "more", "most", "is", "are", "was", "were",
                 "be", "been", "become", "becomes", "seem", "seems", "look", "looks", "feel", "feels", "stay", "stays",
                 "remain", "remains", "keep", "as", "any", "no", "other", "such", "into", "through", "like", "at", "by",
                 "under", "over", "without", "including", "among", "than", "every", "each", "several", "few" })
            set.insert(QString::fromLatin1(w));
        return set;
    }();
    return words.contains(lower);
}

// "-ed" words are refused only when longer than four letters, so "bed" and "need" pass but "tired"
// does not.
bool pairWord(const Lexeme& w)
{
    return w.isWord() && !w.capital && w.lower.size() > 2 && !isFunctionWord(w.lower) && !w.lower.endsWith(u"ly")
        && !(w.lower.size() > 4 && w.lower.endsWith(u"ed")) && !w.lower.contains(u'\'');
}

bool swappable(const Lexemes& lexemes, qsizetype i)
{
    // Needs an opener and A before the joint and B after it, so the joint cannot be the first two
    // lexemes or the last.
    if (i < 2 || i + 1 >= lexemes.size()
        || (lexemes.at(i).lower != QLatin1String("and") && lexemes.at(i).lower != QLatin1String("or")))
        return false;
    const Lexeme& a = lexemes.at(i - 1);
    const Lexeme& b = lexemes.at(i + 1);
    // Identical words ("more and more") are refused, so repeats are never swapped.
    if (!pairWord(a) || !pairWord(b) || a.lower == b.lower || isFixedPair(a.lower, b.lower))
        return false;
    if (!opensPair(lexemes.at(i - 2).lower))
        return false;
    // A capital, comma, another "and"/"or", hyphen or slash after B means B belongs to a longer
    // list or a compound, which a swap of two words would break.
    if (i + 2 < lexemes.size()) {
        const Lexeme& after = lexemes.at(i + 2);
        if (after.capital || after.isMark(u',') || after.lower == QLatin1String("and")
            || after.lower == QLatin1String("or") || after.isMark(u'-') || after.isMark(u'/'))
            return false;
    }
    return true;
}

void findPairSites(const Lexemes& lexemes, QList<RewriteSite>* sites)
{
    // The bounds match the ones swappable checks, so it only ever sees positions with both
    // neighbours present.
    for (qsizetype i = 2; i + 1 < lexemes.size(); ++i) {
        if (!swappable(lexemes, i))
            continue;
        const Lexeme& a = lexemes.at(i - 1);
        const Lexeme& b = lexemes.at(i + 1);
        const QString joint = lexemes.at(i).lower;
        // The site covers A through B and becomes B, the joint between single spaces, then A: "the
        // cats and dogs" gives "dogs and cats" in place of "cats and dogs".
        sites->append(oneFormSite(RewriteFamily::Pairs, QStringLiteral("\"A %1 B\" as \"B %1 A\"").arg(joint), a.start,
            b.end, { keptPiece(b.start, b.end), newText(u' ' + joint + u' '), keptPiece(a.start, a.end) }));
    }
}

const QStringList& smallNumbers()
{
    // Each word sits at the index of its value, so indexOf gives the number and at() gives the
    // word.
    static const QStringList words { QStringLiteral("zero"), QStringLiteral("one"), QStringLiteral("two"),
        QStringLiteral("three"), QStringLiteral("four"), QStringLiteral("five"), QStringLiteral("six"),
        QStringLiteral("seven"), QStringLiteral("eight"), QStringLiteral("nine"), QStringLiteral("ten") };
    return words;
}

bool isLargeUnit(const Lexeme& lexeme)
{
    return lexeme.lower == QLatin1String("million") || lexeme.lower == QLatin1String("billion")
        || lexeme.lower == QLatin1String("trillion");
}

// A count of things: a plain number followed by a plural noun, or a sum of dollars. Years, codes,
// telephone numbers and model numbers are neither.
bool isCount(const Lexemes& lexemes, qsizetype i)
{
    const Lexeme* prev = i > 0 ? &lexemes.at(i - 1) : nullptr;
    const Lexeme* next = i + 1 < lexemes.size() ? &lexemes.at(i + 1) : nullptr;
    // A number glued to a "-", "/" or ":" before it is part of a code, a fraction or a time, not a
    // count.
    if (prev && !prev->blankBefore && (prev->isMark(u'-') || prev->isMark(u'/') || prev->isMark(u':')))
        return false;
    // Any mark other than a comma or period glued after the number ("12%", "4x") rules out a
    // count.
    if (next && !next->blankBefore && next->kind == Lexeme::Kind::Mark && !next->isMark(u',') && !next->isMark(u'.'))
        return false;
    // A "$" directly before the number makes it a sum, whatever follows.
    if (prev && prev->isMark(u'$') && !lexemes.at(i).blankBefore)
        return true;
    return next && next->blankBefore && lexemeIs(*next, QStringLiteral("PLURAL"));
}

// Whether another number of four digits or more in the sentence is written with (`separated`) or
// without separators: "$1000 ... $2,000" reads as a slip, so a number follows the others.
bool otherNumberWritten(const Lexemes& lexemes, qsizetype i, bool separated)
{
    for (qsizetype k = 0; k < lexemes.size(); ++k) {
        const Lexeme& other = lexemes.at(k);
        // Decimals are ignored; only whole numbers decide the sentence's style.
        if (k == i || other.kind != Lexeme::Kind::Number || other.lower.contains(u'.'))
            continue;
        const bool hasSeparator = other.lower.contains(u',');
        // A number with separators counts at any length; one without only at four digits or more,
        // since "500" says nothing about style.
        if (hasSeparator == separated && (hasSeparator || other.lower.size() >= 4))
            return true;
    }
    return false;
}

void findThousandsSites(const Lexemes& lexemes, qsizetype i, QList<RewriteSite>* sites)
{
    const Lexeme& n = lexemes.at(i);
    const QString& digits = n.lower;
    // A leading zero ("007") marks a code, not a quantity.
    if (n.kind != Lexeme::Kind::Number || digits.startsWith(u'0') || digits.contains(u'.') || !isCount(lexemes, i))
        return;
    const bool plain = !digits.contains(u',');
    // "in 2020 drivers ...": a year before a plural noun is still a year.
    static const QSet<QString> yearWords = { QStringLiteral("in"), QStringLiteral("since"), QStringLiteral("by"),
        QStringLiteral("from"), QStringLiteral("until"), QStringLiteral("of"), QStringLiteral("before"),
        QStringLiteral("after"), QStringLiteral("during"), QStringLiteral("between"), QStringLiteral("to") };
    // Commas are removed before the value is taken; a number too long for int gives 0 and so never
    // looks like a year.
    const int value = QString(digits).remove(u',').toInt();
    // "in 2020 drivers" is left alone as a year; "2020 drivers" with no such word before it
    // becomes "2,020 drivers".
    if (value >= 1000 && value <= 2100 && i > 0 && yearWords.contains(lexemes.at(i - 1).lower))
        return;
    // A plain number is left as it is when another plain number of four digits or more would still
    // disagree with it; with "$1000 ... $2,000" the 1000 is grouped to match.
    if (otherNumberWritten(lexemes, i, !plain))
        return;
    // Only plain numbers get a site; numbers already separated are never ungrouped.
    if (plain && digits.size() >= 4) {
        QString grouped = digits;
        // Commas go in from the right every three digits: "1234567" becomes "1234,567", then
        // "1,234,567"; stopping at zero keeps "123456" from gaining a leading comma.
        for (qsizetype at = grouped.size() - 3; at > 0; at -= 3)
            grouped.insert(at, u',');
        sites->append(oneFormSite(
            RewriteFamily::Numbers, QStringLiteral("thousands separated"), n.start, n.end, { newText(grouped) }));
    }
}

// Whether a number other than the one at `i` is a percentage: "15% to 25 percent" reads as a slip,
// and one site changing one of them is no whole answer, so such a sentence keeps its form.
bool anotherPercentage(const Lexemes& lexemes, qsizetype i)
{
    // Stops one short of the end, because a percentage needs the lexeme after the number.
    for (qsizetype k = 0; k + 1 < lexemes.size(); ++k) {
        const Lexeme& next = lexemes.at(k + 1);
        if (k != i && lexemes.at(k).kind == Lexeme::Kind::Number
            && (next.lower == QLatin1String("percent") || next.isMark(u'%')))
            return true;
    }
    return false;
}

void findPercentAndMillionSites(const Lexemes& lexemes, qsizetype i, QList<RewriteSite>* sites)
{
    const Lexeme& n = lexemes.at(i);
    const Lexeme* next = i + 1 < lexemes.size() ? &lexemes.at(i + 1) : nullptr;
    if (!next)
        return;
    const RewriteFamily f = RewriteFamily::Numbers;
    const bool percentage
        = n.kind == Lexeme::Kind::Number && (next->lower == QLatin1String("percent") || next->isMark(u'%'));
    // A sentence with a second percentage keeps both as they are, so one site never leaves them
    // mixed.
    if (percentage && anotherPercentage(lexemes, i))
        return;
    // "25 percent", with a space, becomes "25%"; the number itself is kept from the sentence.
    if (n.kind == Lexeme::Kind::Number && next->lower == QLatin1String("percent") && next->blankBefore) {
        sites->append(oneFormSite(f, QStringLiteral("percent as %"), n.start, next->end,
            { keptPiece(n.start, n.end), newText(QStringLiteral("%")) }));
    } else if (n.kind == Lexeme::Kind::Number && next->isMark(u'%') && !next->blankBefore) {
        sites->append(oneFormSite(f, QStringLiteral("% as percent"), n.start, next->end,
            { keptPiece(n.start, n.end), newText(QStringLiteral(" percent")) }));
    } else if (i > 0 && isLargeUnit(*next) && next->blankBefore) {
        const qsizetype word = smallNumbers().indexOf(n.lower);
        const bool digit = n.kind == Lexeme::Kind::Number && n.lower.size() == 1 && n.lower != QLatin1String("0");
        if (word > 0 && n.isWord())
            sites->append(
                oneFormSite(f, QStringLiteral("number in digits"), n.start, n.end, { newText(QString::number(word)) }));
        else if (digit)
            sites->append(oneFormSite(
                f, QStringLiteral("number in words"), n.start, n.end, { newText(smallNumbers().at(n.lower.toInt())) }));
    }
}

} // namespace

void findPairSites(QStringView, const Lexemes& lexemes, QList<RewriteSite>* sites)
{
    findPairSites(lexemes, sites);
}

void findNumberSites(QStringView, const Lexemes& lexemes, QList<RewriteSite>* sites)
{
    for (qsizetype i = 0; i < lexemes.size(); ++i) {
        const qsizetype before = sites->size();
        findPercentAndMillionSites(lexemes, i, sites);
        // A lexeme gets a thousands site only when the percent and million checks added nothing
        // for it.
        if (sites->size() == before)
            findThousandsSites(lexemes, i, sites);
    }
}
