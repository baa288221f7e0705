#include "RewriteRules.h"

#include <QSet>

namespace {

constexpr qsizetype LongestPhrase = 6; // lexemes of the moved phrase
constexpr qsizetype LongestMain = 15; // lexemes of the clause it moves around

bool opensPhrase(const QString& lower)
{
    static const QSet<QString> words
        = wordSet({ "during", "in", "on", "at", "for", "according", "after", "before", "since", "throughout", "by",
            "with", "without", "under", "within", "across", "around", "among", "from", "over", "every", "each" });
    return words.contains(lower);
}

// Openings that link the sentence to the one before ("For example,", "In addition,"): at the end
// of a sentence they read wrong or change what they point at.
bool linksSentences(const Lexemes& lx)
{
    static const QSet<QString> pairs = wordSet({ "for example", "for instance", "in addition", "in fact", "in general",
        "in short", "in contrast", "in particular", "in conclusion", "in summary", "in other", "in turn", "at first",
        "at least", "at last", "on the", "by contrast", "by the", "in this", "at this", "for this", "in that",
        "with that", "after all", "above all", "in any", "as a", "for now", "in the", "at the", "with this", "on top",
        "in some", "in most", "in many", "on average", "by then", "since then", "after that", "before that",
        "from there", "from then", "within that", "for that" });
    // "In the winter," moves; "In the end," and "In the meantime," link.
    static const QSet<QString> timesOfYear = wordSet(
        { "winter", "summer", "spring", "fall", "autumn", "morning", "evening", "afternoon", "past", "future" });
    const QString two = lx.at(0).lower + u' ' + lx.at(1).lower;
    if (two == QLatin1String("in the") && lx.size() > 2)
        return !timesOfYear.contains(lx.at(2).lower);
    return pairs.contains(two);
}

bool plainWords(const Lexemes& lx, qsizetype from, qsizetype to)
{
    for (qsizetype k = from; k < to; ++k) {
        const Lexeme& l = lx.at(k);
        if (l.kind == Lexeme::Kind::Mark && !l.isMark(u'%') && !l.isMark(u'$'))
            return false;
        if (isSubjectPronoun(l.lower) || isAuxiliary(l.lower))
            return false;
    }
    return true;
}

bool shortMain(const Lexemes& lx, qsizetype from, qsizetype to)
{
    static const QSet<QString> linking = wordSet({ "then", "so", "and", "but", "or", "however", "yet", "also" });
    static const QSet<QString> innerClauses = wordSet({ "that", "which", "who", "whom", "whose", "when", "where", "if",
        "because", "while", "until", "unless", "whether", "once", "since", "as" });
    if (to - from < 2 || to - from > LongestMain || linking.contains(lx.at(from).lower))
        return false;
    for (qsizetype k = from; k < to; ++k) {
        const Lexeme& l = lx.at(k);
        if (l.kind == Lexeme::Kind::Mark && !l.isMark(u'%') && !l.isMark(u'$'))
            return false;
        if (l.lower == QLatin1String("and") || l.lower == QLatin1String("or"))
            return false; // a list or a second clause: the phrase would attach to its last part
        // A clause inside the main part ("one you'll wear every day", "the day that it opens") may
        // be what the phrase belongs to; moved, it would say when the whole sentence happens.
        if (k > from && (isSubjectPronoun(l.lower) || innerClauses.contains(l.lower)))
            return false;
    }
    return true;
}

qsizetype lastLexeme(const Lexemes& lx)
{
    if (lx.size() < 5)
        return -1;
    const qsizetype last = lx.size() - 1;
    return (lx.at(last).isMark(u'.') || lx.at(last).isMark(u'!')) ? last : -1;
}

// "During the winter, X." -> "X during the winter."
void findFrontPhrase(const Lexemes& lx, qsizetype last, const RewriteContext&, QList<RewriteSite>* sites)
{
    if (!lx.at(0).capital || !opensPhrase(lx.at(0).lower) || linksSentences(lx))
        return;
    qsizetype comma = -1;
    for (qsizetype k = 1; k < last && comma < 0; ++k)
        if (lx.at(k).isMark(u','))
            comma = k;
    if (comma < 2 || comma > LongestPhrase || !plainWords(lx, 1, comma) || !shortMain(lx, comma + 1, last))
        return;
    const bool according = lx.at(0).lower == QLatin1String("according");
    if (according && lx.at(1).lower != QLatin1String("to"))
        return;
    const QString separator = according ? QStringLiteral(", ") : QStringLiteral(" ");
    sites->append(oneFormSite(RewriteFamily::Openings, QStringLiteral("opening phrase moved to the end"),
        lx.at(0).start, lx.at(last - 1).end,
        { keptPiece(lx.at(comma + 1).start, lx.at(last - 1).end, FirstLetter::Upper), newText(separator),
            keptPiece(lx.at(0).start, lx.at(comma - 1).end, FirstLetter::Lower) }));
}

// Where a phrase of time that closes the sentence starts: "every day", "each year", "over time",
// "at night", "on weekends", "in the morning"; -1 when there is none. Said at the front they set
// the time of the whole sentence just as well.
qsizetype closingTime(const Lexemes& lx, qsizetype last)
{
    static const QSet<QString> periods = wordSet({ "day", "morning", "evening", "night", "week", "weekend", "month",
        "year", "season", "spring", "summer", "autumn", "winter" });
    static const QSet<QString> twoWords = wordSet({ "over time", "at night", "on weekends", "at weekends" });
    static const QSet<QString> partsOfDay = wordSet({ "morning", "evening", "afternoon" });
    if (last < 4)
        return -1;
    const QString& a = lx.at(last - 2).lower;
    const QString& b = lx.at(last - 1).lower;
    if (((a == QLatin1String("every") || a == QLatin1String("each")) && periods.contains(b))
        || twoWords.contains(a + u' ' + b))
        return last - 2;
    if (lx.at(last - 3).lower == QLatin1String("in") && a == QLatin1String("the") && partsOfDay.contains(b))
        return last - 3;
    return -1;
}

// Where a closing phrase that may open the sentence starts: "during"/"throughout" anything,
// ", according to", "in" a season or a year, "for more information", a phrase of time; -1 when
// there is none.
qsizetype closingPhrase(const Lexemes& lx, qsizetype last)
{
    static const QSet<QString> seasons = wordSet({ "winter", "summer", "spring", "fall", "autumn" });
    if (const qsizetype time = closingTime(lx, last); time > 2)
        return time;
    for (qsizetype k = 2; k + 1 < last; ++k) {
        const QString& w = lx.at(k).lower;
        const QString& next = lx.at(k + 1).lower;
        const bool year = lx.at(k + 1).kind == Lexeme::Kind::Number && next.size() == 4 && next.toInt() >= 1000
            && next.toInt() <= 2100;
        if (w == QLatin1String("during") || w == QLatin1String("throughout")
            || (w == QLatin1String("according") && next == QLatin1String("to") && lx.at(k - 1).isMark(u','))
            || (w == QLatin1String("in") && (year || seasons.contains(next)))
            || (w == QLatin1String("in") && next == QLatin1String("the") && k + 2 < last
                && seasons.contains(lx.at(k + 2).lower))
            || (w == QLatin1String("for") && next == QLatin1String("more") && k + 2 < last
                && lx.at(k + 2).lower == QLatin1String("information")))
            return k;
    }
    return -1;
}

// "X during the winter." -> "During the winter, X."
void findEndPhrase(const Lexemes& lx, qsizetype last, const RewriteContext& context, QList<RewriteSite>* sites)
{
    const qsizetype k = closingPhrase(lx, last);
    if (k < 0 || last - k < 2 || last - k > LongestPhrase || !plainWords(lx, k, last))
        return;
    const bool according = lx.at(k - 1).isMark(u',');
    const qsizetype mainEnd = according ? k - 1 : k;
    if (!shortMain(lx, 0, mainEnd))
        return;
    sites->append(oneFormSite(RewriteFamily::Openings, QStringLiteral("closing phrase moved to the front"),
        lx.at(0).start, lx.at(last - 1).end,
        { keptPiece(lx.at(k).start, lx.at(last - 1).end, FirstLetter::Upper), newText(QStringLiteral(", ")),
            keptPiece(lx.at(0).start, lx.at(mainEnd - 1).end, loweredFirstWord(lx.at(0), context)) }));
}

} // namespace

void findOpeningSites(QStringView, const Lexemes& lexemes, const RewriteContext& context, QList<RewriteSite>* sites)
{
    const qsizetype before = sites->size();
    findMove(lexemes, lastLexeme(lexemes), context, findFrontPhrase, findEndPhrase, sites);
    if (sites->size() == before)
        findAdverbSites(lexemes, lastLexeme(lexemes), context, sites);
}
