#include "SentenceRewrites.h"

#include "FunctionWords.h"
#include "RewriteRules.h"

#include <QSet>

namespace {

bool isSubordinator(const QString& lower)
{
    static const QSet<QString> words = wordSet(
        { "if", "when", "because", "before", "after", "while", "although", "whether", "since", "once", "unless" });
    return words.contains(lower);
}

// "Once" opens a clause, but "once a week", "once again" and "once or twice" say how often.
bool opensClause(const Lexemes& lx, qsizetype k)
{
    static const QSet<QString> often = wordSet({ "a", "an", "per", "every", "each", "again", "more", "or", "and", "in",
        "upon", "daily", "weekly", "monthly" });
    if (!isSubordinator(lx.at(k).lower))
        return false;
    if (lx.at(k).lower != QLatin1String("once") || k + 1 >= lx.size())
        return true;
    const Lexeme& next = lx.at(k + 1);
    return !often.contains(next.lower) && next.kind != Lexeme::Kind::Number
        && closedClass(next.lower) != WordClass::Number;
}

// A clause moved behind this main part would seem to belong to the last clause inside it ("devices
// you rely on every day if you have visitors"), and behind a long one it comes too late to read as
// the condition of the whole: the part ends open when it holds a clause of its own (a subject
// pronoun after its start, "so" for "so that") or runs past a dozen words.
bool endsOpen(const Lexemes& lx, qsizetype from, qsizetype to)
{
    qsizetype words = 0;
    for (qsizetype k = from; k < to; ++k) {
        const Lexeme& l = lx.at(k);
        if (!l.isWord())
            continue;
        ++words;
        if (k > from && (isSubjectPronoun(l.lower) || l.lower == QLatin1String("so")))
            return true;
    }
    return words > 12;
}

// These keep their comma at the end of a sentence: "Y, although X."
bool keepsComma(const QString& lower)
{
    return lower == QLatin1String("while") || lower == QLatin1String("although") || lower == QLatin1String("whether");
}

// Before, after and since are prepositions as often as conjunctions: only a clause with a verb moves.
bool alsoPreposition(const QString& lower)
{
    return lower == QLatin1String("before") || lower == QLatin1String("after") || lower == QLatin1String("since");
}

// The lexemes [from, to) hold a verb by the signs a tagger-free rule can read: a subject pronoun,
// an auxiliary or an "-ed" form.
bool hasVerbSign(const Lexemes& lx, qsizetype from, qsizetype to)
{
    for (qsizetype k = from; k < to; ++k) {
        const QString& w = lx.at(k).lower;
        if (isSubjectPronoun(w) || isAuxiliary(w) || (w.size() > 3 && w.endsWith(QLatin1String("ed"))))
            return true;
    }
    return false;
}

// A main clause that can stand anywhere in the sentence: no comma, semicolon, colon or dash, no
// relative clause (it would then attach to the wrong noun), and no "only"/"just", whose scope the
// move would change.
bool movableMain(const Lexemes& lx, qsizetype from, qsizetype to)
{
    static const QSet<QString> blocking = wordSet({ "that", "which", "who", "whom", "whose", "only", "just" });
    if (to - from < 2)
        return false;
    for (qsizetype k = from; k < to; ++k) {
        const Lexeme& l = lx.at(k);
        if (l.kind == Lexeme::Kind::Mark && !l.isMark(u'%') && !l.isMark(u'$') && !l.isMark(u'\''))
            return false;
        if (blocking.contains(l.lower) || isSubordinator(l.lower))
            return false;
    }
    static const QSet<QString> linking = wordSet({ "then", "so", "and", "but", "or", "however", "yet", "also" });
    return !linking.contains(lx.at(from).lower);
}

bool noMarks(const Lexemes& lx, qsizetype from, qsizetype to)
{
    for (qsizetype k = from; k < to; ++k)
        if (lx.at(k).kind == Lexeme::Kind::Mark && !lx.at(k).isMark(u'%') && !lx.at(k).isMark(u'$'))
            return false;
    return true;
}

bool hasThirdPersonPronoun(const Lexemes& lx, qsizetype from, qsizetype to)
{
    for (qsizetype k = from; k < to; ++k)
        if (isThirdPersonPronoun(lx.at(k).lower))
            return true;
    return false;
}

// How the first word of a part that no longer opens the sentence is written: lower case unless it
// is "I", a name or written in capitals.
FirstLetter lowered(const Lexeme& first, const RewriteContext& context)
{
    if (first.lower == QLatin1String("i") || first.lower.startsWith(QLatin1String("i'"))
        || context.names.contains(first.lower) || first.allCapitals)
        return FirstLetter::Keep;
    return FirstLetter::Lower;
}

// The index of the final mark: a full stop or an exclamation mark that ends the sentence; -1 for a
// question or a sentence without one.
qsizetype finalMark(const Lexemes& lx)
{
    if (lx.size() < 5)
        return -1;
    const qsizetype last = lx.size() - 1;
    return (lx.at(last).isMark(u'.') || lx.at(last).isMark(u'!')) ? last : -1;
}

qsizetype firstComma(const Lexemes& lx, qsizetype from, qsizetype to)
{
    for (qsizetype k = from; k < to; ++k)
        if (lx.at(k).isMark(u','))
            return k;
    return -1;
}

// "If X, Y." -> "Y if X."
void findFrontedClause(const Lexemes& lx, qsizetype last, const RewriteContext&, QList<RewriteSite>* sites)
{
    const Lexeme& conj = lx.at(0);
    if (!conj.capital || !opensClause(lx, 0))
        return;
    const qsizetype comma = firstComma(lx, 1, last);
    if (comma < 3 || comma + 2 >= last || !noMarks(lx, 1, comma))
        return;
    if (!movableMain(lx, comma + 1, last) || hasThirdPersonPronoun(lx, comma + 1, last)
        || endsOpen(lx, comma + 1, last))
        return;
    if (alsoPreposition(conj.lower) && !hasVerbSign(lx, 1, comma))
        return;
    const QString separator = keepsComma(conj.lower) ? QStringLiteral(", ") : QStringLiteral(" ");
    sites->append(
        oneFormSite(RewriteFamily::Clauses, QStringLiteral("clause moved to the end"), conj.start, lx.at(last - 1).end,
            { keptPiece(lx.at(comma + 1).start, lx.at(last - 1).end, FirstLetter::Upper),
                newText(separator + conj.lower + u' '), keptPiece(lx.at(1).start, lx.at(comma - 1).end) }));
}

} // namespace

FirstLetter loweredFirstWord(const Lexeme& first, const RewriteContext& context)
{
    return lowered(first, context);
}

namespace {

// Words after which a clause is the object, not a condition or a time: "make sure when", "ask if",
// "when" after a noun of time ("the day when"), and a verb that says only that something happens
// or is: "the change happens before you shop" is about when, and fronted the clause reads as a
// condition of something else.
bool takesClause(const QString& lower)
{
    static const QSet<QString> words = wordSet({ "sure", "know", "knows", "knew", "see", "sees", "ask", "asks", "asked",
        "check", "checks", "find", "decide", "determine", "wonder", "tell", "show", "unclear", "unsure", "matter",
        "depends", "depend", "out", "even", "only", "just", "as", "not", "right", "long", "soon", "ever", "exactly",
        "question", "doubt", "regardless", "than", "day", "days", "time", "times", "year", "years", "moment", "period",
        "season", "week", "weeks", "month", "months", "hour", "hours", "night", "morning", "evening", "era", "age",
        "point", "winter", "summer", "spring", "fall", "autumn", "weekend", "date", "minute", "minutes", "learn",
        "understand", "remember", "consider", "whether", "or", "and", "happen", "happens", "happened", "occur",
        "occurs", "occurred", "place", "come", "comes", "came", "begin", "begins", "began", "start", "starts",
        "started", "end", "ends", "ended", "last", "lasts", "lasted", "wait", "waits", "waited", "is", "are", "was",
        "were", "be", "been" });
    return words.contains(lower);
}

// "Y if X." -> "If X, Y."
void findFinalClause(const Lexemes& lx, qsizetype last, const RewriteContext& context, QList<RewriteSite>* sites)
{
    for (qsizetype k = 2; k + 2 < last; ++k) {
        const Lexeme& conj = lx.at(k);
        if (conj.capital || !opensClause(lx, k))
            continue;
        const bool comma = lx.at(k - 1).isMark(u',');
        if (comma != keepsComma(conj.lower))
            return;
        const qsizetype mainEnd = comma ? k - 1 : k;
        if (!comma && takesClause(lx.at(k - 1).lower))
            return;
        if (!movableMain(lx, 0, mainEnd) || !noMarks(lx, k + 1, last) || last - k - 1 < 2)
            return;
        for (qsizetype j = k + 1; j < last; ++j)
            if (isSubordinator(lx.at(j).lower))
                return;
        if (hasThirdPersonPronoun(lx, k + 1, last) || (alsoPreposition(conj.lower) && !hasVerbSign(lx, k + 1, last)))
            return;
        QString opening = conj.lower;
        opening[0] = opening.at(0).toUpper();
        sites->append(oneFormSite(RewriteFamily::Clauses, QStringLiteral("clause moved to the front"), lx.at(0).start,
            lx.at(last - 1).end,
            { newText(opening + u' '), keptPiece(lx.at(k + 1).start, lx.at(last - 1).end),
                newText(QStringLiteral(", ")),
                keptPiece(lx.at(0).start, lx.at(mainEnd - 1).end, lowered(lx.at(0), context)) }));
        return;
    }
}

} // namespace

namespace {

// An opening word that links the sentence to the one before and stays in front when a clause moves
// behind it: "However, you save if you plan." <-> "However, if you plan, you save."
bool linksToBefore(const QString& lower)
{
    static const QSet<QString> words = wordSet({ "however", "still", "instead", "otherwise", "meanwhile", "besides",
        "moreover", "furthermore", "nevertheless", "nonetheless", "also", "additionally", "consequently", "thus" });
    return words.contains(lower);
}

// The clause moves of the sentence after its linking word: the rules read the rest as a sentence of
// its own, and no letter changes case, as the linking word keeps the front.
void findClauseAfterLink(const Lexemes& lexemes, const RewriteContext& context, QList<RewriteSite>* sites)
{
    Lexemes rest = lexemes.mid(2);
    rest.first().capital = true;
    const qsizetype before = sites->size();
    findMove(rest, finalMark(rest), context, findFrontedClause, findFinalClause, sites);
    for (qsizetype k = before; k < sites->size(); ++k) {
        for (RewritePiece& piece : (*sites)[k].forms.first().pieces) {
            if (piece.isLiteral() && piece.literal.at(0).isUpper())
                piece.literal[0] = piece.literal.at(0).toLower();
            piece.firstLetter = FirstLetter::Keep;
        }
        (*sites)[k].rule += QStringLiteral(" after the linking word");
    }
}

} // namespace

void findClauseSites(QStringView, const Lexemes& lexemes, const RewriteContext& context, QList<RewriteSite>* sites)
{
    if (lexemes.size() > 6 && lexemes.at(0).capital && linksToBefore(lexemes.at(0).lower) && lexemes.at(1).isMark(u','))
        findClauseAfterLink(lexemes, context, sites);
    else
        findMove(lexemes, finalMark(lexemes), context, findFrontedClause, findFinalClause, sites);
}

void findMove(const Lexemes& lexemes, qsizetype last, const RewriteContext& context, MoveRule front, MoveRule end,
    QList<RewriteSite>* sites)
{
    if (last < 0)
        return;
    const qsizetype before = sites->size();
    front(lexemes, last, context, sites);
    if (sites->size() == before)
        end(lexemes, last, context, sites);
}

QString rewriteFamilyName(RewriteFamily family)
{
    switch (family) {
    case RewriteFamily::Phrases:
        return QStringLiteral("phrases");
    case RewriteFamily::Clauses:
        return QStringLiteral("clauses");
    case RewriteFamily::Contractions:
        return QStringLiteral("contractions");
    case RewriteFamily::Pairs:
        return QStringLiteral("pairs");
    case RewriteFamily::Numbers:
        return QStringLiteral("numbers");
    case RewriteFamily::Openings:
        return QStringLiteral("openings");
    }
    return QString();
}

bool rewriteFamilyFromName(QStringView name, RewriteFamily* family)
{
    for (int f = 0; f < RewriteFamilyCount; ++f) {
        if (rewriteFamilyName(RewriteFamily(f)) == name) {
            *family = RewriteFamily(f);
            return true;
        }
    }
    return false;
}

QList<RewriteSite> findRewriteSites(QStringView sentence, RewriteFamilies families, const RewriteContext& context)
{
    QList<RewriteSite> sites;
    const Lexemes lexemes = lexSentence(sentence);
    if (lexemes.isEmpty())
        return sites;
    if (families.has(RewriteFamily::Clauses))
        findClauseSites(sentence, lexemes, context, &sites);
    if (families.has(RewriteFamily::Openings))
        findOpeningSites(sentence, lexemes, context, &sites);
    if (families.has(RewriteFamily::Phrases))
        findPhraseSites(sentence, lexemes, &sites);
    if (families.has(RewriteFamily::Contractions))
        findContractionSites(sentence, lexemes, &sites);
    if (families.has(RewriteFamily::Pairs))
        findPairSites(sentence, lexemes, &sites);
    if (families.has(RewriteFamily::Numbers))
        findNumberSites(sentence, lexemes, &sites);
    std::stable_sort(sites.begin(), sites.end(), [](const RewriteSite& a, const RewriteSite& b) {
        return a.start != b.start ? a.start < b.start : a.end > b.end;
    });
    return sites;
}

void setFirstLetter(QString& text, qsizetype from, FirstLetter letter)
{
    if (letter == FirstLetter::Keep)
        return;
    for (qsizetype k = from; k < text.size(); ++k) {
        if (text.at(k).isLetter()) {
            text[k] = letter == FirstLetter::Upper ? text.at(k).toUpper() : text.at(k).toLower();
            return;
        }
        if (text.at(k).isDigit())
            return;
    }
}

QString formText(QStringView sentence, const RewriteSite&, const RewriteForm& form)
{
    QString out;
    for (const RewritePiece& piece : form.pieces) {
        if (piece.isLiteral()) {
            out += piece.literal;
            continue;
        }
        const qsizetype at = out.size();
        out += sentence.mid(piece.from, piece.to - piece.from);
        setFirstLetter(out, at, piece.firstLetter);
    }
    return out;
}

QString rewriteSentence(QStringView sentence, const RewriteSite& site, const RewriteForm& form)
{
    return sentence.left(site.start).toString() + formText(sentence, site, form) + sentence.mid(site.end);
}
