#include "FunctionWords.h"
#include "RewriteRules.h"

#include <QSet>

// An adverb of frequency stands before the verb or opens the sentence with the same meaning:
// "People often forget their keys." <-> "Often, people forget their keys." Always and never
// would read as emphasis at the front, and "only", "just" or "even" change what they cover when
// moved, so only these move.

namespace {

constexpr qsizetype LongestSubject = 4; // words of a noun phrase before the adverb
constexpr qsizetype LongestRest = 20; // lexemes after it

bool movableAdverb(const QString& lower)
{
    static const QSet<QString> words
        = wordSet({ "often", "usually", "sometimes", "generally", "typically", "occasionally" });
    return words.contains(lower);
}

// The auxiliaries an adverb of frequency follows ("it is often cold", "you can usually tell"); a
// "have" or "do" may be the verb itself, and a negative would put the adverb inside its scope.
bool takesAdverbAfter(const QString& lower)
{
    static const QSet<QString> words = wordSet(
        { "am", "is", "are", "was", "were", "can", "could", "will", "would", "should", "may", "might", "must" });
    return words.contains(lower);
}

bool opensNounPhrase(const QString& lower)
{
    static const QSet<QString> words = wordSet({ "the", "a", "an", "many", "most", "some", "these", "those", "this",
        "your", "our", "their", "his", "her", "its", "my", "older", "young", "new", "first-time" });
    return words.contains(lower);
}

bool pluralLooking(const QString& lower)
{
    return lower.size() > 3 && lower.endsWith(u's') && !lower.endsWith(QLatin1String("ss"))
        && !lower.endsWith(QLatin1String("us")) && !isFunctionWord(lower);
}

// A plain subject: a subject pronoun (or one contracted with its verb: "you'll"), a short noun
// phrase opened by a determiner ("Most older adults") or a bare plural one ("Road cyclists").
bool plainSubject(const Lexemes& lx, qsizetype end)
{
    const QString& first = lx.at(0).lower;
    if (end == 1) {
        const qsizetype apostrophe = first.indexOf(u'\'');
        const QString pronoun = apostrophe > 0 ? first.left(apostrophe) : first;
        if (isSubjectPronoun(pronoun) || opensNounPhrase(first))
            return true;
    }
    const bool determiner = opensNounPhrase(first);
    if (end > (determiner ? LongestSubject : LongestSubject - 1))
        return false;
    for (qsizetype k = determiner ? 1 : 0; k < end; ++k) {
        const Lexeme& l = lx.at(k);
        if (!l.isWord() || isFunctionWord(l.lower) || isAuxiliary(l.lower) || l.lower.contains(u'\'')
            || l.lower.endsWith(QLatin1String("ly")))
            return false;
    }
    return determiner || pluralLooking(lx.at(end - 1).lower);
}

// What follows may hold a list or a second clause after a comma, but nothing that sets off a part
// of its own (a semicolon, a colon, brackets, quotation marks, a dash).
bool plainRest(const Lexemes& lx, qsizetype from, qsizetype last)
{
    static const QString closed = QStringLiteral(";:()[]\"\u201C\u201D\u2013\u2014");
    if (last - from < 1 || last - from > LongestRest)
        return false;
    for (qsizetype k = from; k < last; ++k) {
        const Lexeme& l = lx.at(k);
        if (l.kind == Lexeme::Kind::Mark && closed.contains(l.lower))
            return false;
    }
    return true;
}

// "People often forget." -> "Often, people forget." (also "It is often cold." -> "Often, it is cold.")
void findInnerAdverb(const Lexemes& lx, qsizetype last, const RewriteContext& context, QList<RewriteSite>* sites)
{
    for (qsizetype a = 1; a < last - 1 && a <= LongestSubject + 1; ++a) {
        if (!movableAdverb(lx.at(a).lower))
            continue;
        const bool afterAuxiliary = a >= 2 && takesAdverbAfter(lx.at(a - 1).lower);
        const qsizetype subjectEnd = afterAuxiliary ? a - 1 : a;
        const Lexeme& next = lx.at(a + 1);
        if (subjectEnd < 1 || !plainSubject(lx, subjectEnd) || !next.isWord() || isFunctionWord(next.lower)
            || !plainRest(lx, a + 1, last))
            return;
        // A first word the text also writes with a capital ("Refuges") may be a name or not: the
        // site would have to guess its letter case.
        const FirstLetter firstLetter = loweredFirstWord(lx.at(0), context);
        if (firstLetter == FirstLetter::Keep && !isSubjectPronoun(lx.at(0).lower) && !lx.at(0).allCapitals)
            return;
        QString adverb = lx.at(a).lower;
        adverb[0] = adverb.at(0).toUpper();
        sites->append(oneFormSite(RewriteFamily::Openings, QStringLiteral("adverb moved to the front"), lx.at(0).start,
            lx.at(last - 1).end,
            { newText(adverb + QStringLiteral(", ")), keptPiece(lx.at(0).start, lx.at(a - 1).end, firstLetter),
                newText(QStringLiteral(" ")), keptPiece(lx.at(a + 1).start, lx.at(last - 1).end) }));
        return;
    }
}

// "Often, you forget." -> "You often forget."; "Usually it is cold." -> "It is usually cold." Only
// a pronoun subject shows where the verb begins.
void findFrontAdverb(const Lexemes& lx, qsizetype last, const RewriteContext&, QList<RewriteSite>* sites)
{
    if (!lx.at(0).capital || !movableAdverb(lx.at(0).lower))
        return;
    const qsizetype subject = lx.at(1).isMark(u',') ? 2 : 1;
    if (subject + 2 >= last || !isSubjectPronoun(lx.at(subject).lower))
        return;
    const Lexeme& verb = lx.at(subject + 1);
    const bool auxiliary = takesAdverbAfter(verb.lower);
    if (!verb.isWord() || (isAuxiliary(verb.lower) && !auxiliary) || !plainRest(lx, subject + 1, last))
        return;
    const QString& after = lx.at(subject + 2).lower;
    if (auxiliary && (after == QLatin1String("not") || !lx.at(subject + 2).isWord()))
        return;
    const qsizetype at = auxiliary ? subject + 2 : subject + 1; // the adverb goes before this lexeme
    sites->append(oneFormSite(RewriteFamily::Openings, QStringLiteral("adverb moved before the verb"), lx.at(0).start,
        lx.at(last - 1).end,
        { keptPiece(lx.at(subject).start, lx.at(at - 1).end, FirstLetter::Upper), newText(u' ' + lx.at(0).lower + u' '),
            keptPiece(lx.at(at).start, lx.at(last - 1).end) }));
}

} // namespace

void findAdverbSites(const Lexemes& lexemes, qsizetype last, const RewriteContext& context, QList<RewriteSite>* sites)
{
    findMove(lexemes, last, context, findFrontAdverb, findInnerAdverb, sites);
}
