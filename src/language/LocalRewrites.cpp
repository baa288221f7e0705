/*
 * Finds the places in one sentence's lexemes where a wording may be swapped, either through the
 * built-in phrase table or by contracting or expanding a contraction, and records each as a
 * RewriteSite over character offsets with one or more forms. findPhraseSites walks the words left
 * to right and turns every table entry matching at a word into a form of one site, dropping
 * repeats and wordings the sentence already uses elsewhere. findContractionSites first tries to
 * expand a short form, then to contract a one- or two-word full form, and checks the words after
 * it with contractionFits. Both loops jump past the words a site covers, so the sites one call
 * finds never overlap.
 */
#include "Contractions.h"
#include "FunctionWords.h"
#include "PhraseTable.h"
#include "RewriteRules.h"

#include <QSet>

namespace {

bool joinedByBlank(const Lexemes& lexemes, qsizetype i)
{
    // False for the last lexeme; otherwise true only when a blank separates lexeme i from the next
    // one.
    return i + 1 < lexemes.size() && lexemes.at(i + 1).blankBefore;
}

// The word after lexeme i, skipping one adverb ("have already done"); null when there is none.
const Lexeme* verbAfter(const Lexemes& lexemes, qsizetype i)
{
    static const QSet<QString> adverbs
        = { QStringLiteral("already"), QStringLiteral("just"), QStringLiteral("never"), QStringLiteral("always"),
              QStringLiteral("also"), QStringLiteral("recently"), QStringLiteral("ever"), QStringLiteral("often") };
    qsizetype k = i + 1;
    // At most one word is skipped, either a listed adverb or any word ending in "ly": "have just
    // recently done" yields "recently", not "done".
    if (k < lexemes.size() && (adverbs.contains(lexemes.at(k).lower) || lexemes.at(k).lower.endsWith(u"ly")))
        ++k;
    return k < lexemes.size() && lexemes.at(k).isWord() ? &lexemes.at(k) : nullptr;
}

// Whether the contraction's condition holds with its last word at lexeme `last`.
bool contractionFits(const Contraction& c, const Lexemes& lexemes, qsizetype last)
{
    const Lexeme* next = last + 1 < lexemes.size() ? &lexemes.at(last + 1) : nullptr;
    // A pronoun contraction needs a following lexeme that is not a mark, so it never fits at the
    // end of the lexemes or right before punctuation.
    if (c.pronoun && (!next || next->kind == Lexeme::Kind::Mark))
        return false;
    if (!c.pronoun && next && (next->lower == QLatin1String("only") || next->lower == QLatin1String("just")))
        return false;
    const Lexeme* verb = verbAfter(lexemes, last);
    switch (c.needs) {
    case Contraction::Needs::Participle:
        // The participle is looked for past one adverb, so "have already done" fits.
        return verb && looksLikeParticiple(verb->lower);
    case Contraction::Needs::NoParticiple:
        // Unlike Participle, this looks only at the very next lexeme without skipping an adverb,
        // and it fits when there is no next lexeme.
        return !next || !(next->lower == QLatin1String("been") || looksLikeParticiple(next->lower));
    case Contraction::Needs::Nothing:
        break;
    }
    return true;
}

} // namespace

RewritePiece keptPiece(qint32 from, qint32 to, FirstLetter firstLetter)
{
    RewritePiece piece;
    piece.from = from;
    piece.to = to;
    piece.firstLetter = firstLetter;
    return piece;
}

RewritePiece newText(const QString& text)
{
    RewritePiece piece;
    // keptPiece never sets literal, so this keeps a newText piece's literal non-null even when the
    // text is empty.
    piece.literal = text.isNull() ? QString(QLatin1String("")) : text;
    return piece;
}

QString inCaseOf(const Lexeme& original, QString replacement)
{
    if (original.capital && !replacement.isEmpty())
        replacement[0] = replacement.at(0).toUpper();
    if (replacement == QLatin1String("i") || replacement.startsWith(QLatin1String("i'"))
        || replacement.startsWith(QLatin1String("i ")))
        replacement[0] = u'I';
    return replacement;
}

RewriteSite oneFormSite(
    RewriteFamily family, const QString& rule, qint32 start, qint32 end, const QList<RewritePiece>& pieces)
{
    RewriteSite site;
    site.family = family;
    site.rule = rule;
    site.start = start;
    site.end = end;
    site.forms.append(RewriteForm { pieces });
    return site;
}

// Whether the sentence already says `to` outside the phrase at [i, i + length): "rather than" as
// "instead of" beside another "instead of", or "each" as "every" beside another "every", reads as
// a slip. One common function word ("in order to" as "to") is no repeat a reader notices.
bool saysAlready(const Lexemes& lexemes, qsizetype i, qsizetype length, const QString& to)
{
    static const QSet<QString> common = { QStringLiteral("to"), QStringLiteral("for"), QStringLiteral("by"),
        QStringLiteral("of"), QStringLiteral("in"), QStringLiteral("on"), QStringLiteral("at"), QStringLiteral("if"),
        QStringLiteral("so"), QStringLiteral("can"), QStringLiteral("the"), QStringLiteral("a"), QStringLiteral("and"),
        QStringLiteral("or"), QStringLiteral("before"), QStringLiteral("after"), QStringLiteral("about"),
        QStringLiteral("you"), QStringLiteral("we"), QStringLiteral("they"), QStringLiteral("he"),
        QStringLiteral("she"), QStringLiteral("i"), QStringLiteral("it") };
    const QStringList words = to.split(u' ', Qt::SkipEmptyParts);
    // Only a single common word is let through; a target of several words is always searched, even
    // if each of its words is common.
    if (words.isEmpty() || (words.size() == 1 && common.contains(words.first())))
        return false;
    for (qsizetype k = 0; k + words.size() <= lexemes.size(); ++k) {
        // This skips every window touching the phrase itself: with i = 3, length = 2 and a
        // one-word target, k = 3 and k = 4 are skipped.
        if (k + words.size() > i && k < i + length)
            continue;
        bool same = true;
        for (qsizetype w = 0; same && w < words.size(); ++w)
            same = lexemes.at(k + w).isWord() && lexemes.at(k + w).lower == words.at(w);
        if (same)
            return true;
    }
    return false;
}

void findPhraseSites(QStringView, const Lexemes& lexemes, QList<RewriteSite>* sites)
{
    const PhraseTable& table = PhraseTable::builtIn();
    for (qsizetype i = 0; i < lexemes.size(); ++i) {
        if (!lexemes.at(i).isWord())
            continue;
        const QList<const PhraseTable::Entry*> found = table.matchesAt(lexemes, i);
        if (found.isEmpty())
            continue;
        // Every entry for the same words is one more form of one site: "about 50" may read
        // "approximately 50" or "around 50" in different variants.
        const qsizetype length = found.first()->from.size();
        const Lexeme& last = lexemes.at(i + length - 1);
        RewriteSite site = oneFormSite(RewriteFamily::Phrases,
            QStringLiteral("\"%1\" in other words").arg(found.first()->from.join(u' ')), lexemes.at(i).start, last.end,
            {});
        // oneFormSite always adds one form, here an empty one, so it is cleared to leave only the
        // entries' forms.
        site.forms.clear();
        QStringList written;
        for (const PhraseTable::Entry* entry : found) {
            const QString text = inCaseOf(lexemes.at(i), entry->to);
            // Duplicates are compared after the case is fitted, so two entries that differ only in
            // case give one form.
            if (entry->from.size() != length || written.contains(text) || saysAlready(lexemes, i, length, entry->to))
                continue;
            written.append(text);
            site.forms.append(RewriteForm { { newText(text) } });
        }
        if (!site.forms.isEmpty())
            sites->append(site);
        // The words of the match are skipped even when every form was dropped and no site was
        // added.
        i += length - 1;
    }
}

void findContractionSites(QStringView sentence, const Lexemes& lexemes, QList<RewriteSite>* sites)
{
    // A single curly apostrophe anywhere in the sentence makes every contraction in it use the
    // curly form.
    const QChar apostrophe = sentence.contains(QChar(0x2019)) ? QChar(0x2019) : QChar(u'\'');
    for (qsizetype i = 0; i < lexemes.size(); ++i) {
        const Lexeme& first = lexemes.at(i);
        if (!first.isWord())
            continue;
        // A word that expands is never also tried as the start of a contraction.
        if (const Contraction* c = contractionOfShort(first.lower); c && contractionFits(*c, lexemes, i)) {
            RewriteSite site = oneFormSite(RewriteFamily::Contractions, QStringLiteral("full form"), first.start,
                first.end, { newText(inCaseOf(first, c->full)) });
            site.way = ContractionWay::Expands;
            sites->append(site);
            continue;
        }
        const Contraction* c = contractionOfFull(first.lower);
        qsizetype last = i;
        // The two-word full form ("do not") is tried only when the one-word lookup fails and
        // exactly a blank joins two words.
        if (!c && joinedByBlank(lexemes, i) && lexemes.at(i + 1).isWord()) {
            c = contractionOfFull(QString(first.lower + u' ' + lexemes.at(i + 1).lower));
            last = i + 1;
        }
        if (!c || !contractionFits(*c, lexemes, last))
            continue;
        // "we will not": "we won't", not "we'll not".
        if (c->pronoun && joinedByBlank(lexemes, last) && lexemes.at(last + 1).lower == QLatin1String("not"))
            continue;
        QString contracted = inCaseOf(first, c->contracted);
        contracted.replace(u'\'', apostrophe);
        RewriteSite site = oneFormSite(RewriteFamily::Contractions, QStringLiteral("contraction"), first.start,
            lexemes.at(last).end, { newText(contracted) });
        site.way = ContractionWay::Contracts;
        sites->append(site);
        // This skips the second word of a two-word full form so that it cannot start a site of its
        // own.
        i = last;
    }
}
