/*
 * Writes the analysed text as spintax, with one brace group for each token a spin may change. The
 * allowed synonyms of each token become a word slot, widened to take in an "a"/"an" only when some
 * alternative changes it. Without enabled sentence sites the slots are written in one pass, with
 * the text between them escaped. Otherwise they are merged with the sentence slots, and SlotText
 * writes the nested groups.
 */
#include "Spintax.h"

#include "LetterCase.h"
#include "ReplacedSpan.h"
#include "SlotText.h"
#include "SpinEngine.h"
#include "SpinSlots.h"
#include "SpintaxDocument.h"

namespace {

// The word groups: an "a"/"an" whose sound some alternative changes goes inside the braces with
// the word, so every alternative reads right on its own ("{a device|an appliance}"); otherwise
// the group is the word alone.
QList<SpreadSpin::Slot> spintaxWordSlots(
    const QString& text, const WordTokens& tokens, const QList<QList<int>>& allowed)
{
    QList<SpreadSpin::Slot> slots;
    for (qint32 i = 0; i < tokens.size(); ++i) {
        const WordToken& token = tokens.at(i);
        if (allowed.at(i).isEmpty())
            continue;
        // The span may take in an "a"/"an" before the word, and its replacement then rewrites
        // both.
        ReplacedSpan span = replacedSpan(text, tokens, allowed, i);
        QStringList alternatives;
        bool articleChanges = false;
        // Written as the spin writes them: a capital first letter of the word is kept.
        QStringList placed;
        for (const int n : allowed.at(i))
            placed.append(placedSynonym(token.Text, token.Synonyms.at(n), false));
        for (const QString& synonym : std::as_const(placed)) {
            alternatives.append(span.replacement(synonym));
            // articleChanges is set once any alternative makes the span change its article.
            articleChanges = articleChanges || span.changesArticle(synonym);
        }
        // When no alternative touches the article, the group shrinks to the word alone and the
        // article stays outside the braces as plain text.
        if (!articleChanges && !span.article.isEmpty()) {
            alternatives = placed;
            span = ReplacedSpan { token.Start, token.Text, QString(), token.Text.size() };
        }
        SpreadSpin::Slot slot;
        slot.token = i;
        slot.start = span.start;
        slot.word = span.text;
        slot.options = alternatives;
        slots.append(std::move(slot));
    }
    return slots;
}

QString flatSpintax(const QString& text, const QList<SpreadSpin::Slot>& slots)
{
    QString out;
    out.reserve(text.size() + text.size() / 4);
    qsizetype copied = 0;
    for (const SpreadSpin::Slot& slot : slots) {
        const qsizetype at = slot.start - 1;
        // A slot that starts inside text already copied (one overlapping an earlier slot) or that
        // runs past the text's end is skipped, and its words stay plain.
        if (at < copied || at + slot.word.size() > text.size())
            continue;
        // The text between groups is escaped, so braces, bars and backslashes in the article
        // cannot open or split a group.
        SpintaxDocument::appendEscaped(out, QStringView(text).mid(copied, at - copied));
        out.append(u'{');
        SpintaxDocument::appendEscaped(out, slot.word);
        for (const QString& alternative : slot.options) {
            out.append(u'|');
            SpintaxDocument::appendEscaped(out, alternative);
        }
        out.append(u'}');
        // Only the original word's length advances the copy, since the text resumes right after
        // the base word whatever the alternatives' lengths.
        copied = at + slot.word.size();
    }
    SpintaxDocument::appendEscaped(out, QStringView(text).mid(copied));
    return out;
}

} // namespace

QString spintaxText(
    const QString& text, const WordTokens& tokens, bool useSynonymsForAllWords, const SentenceSites& sites)
{
    QList<QList<int>> allowed;
    allowed.reserve(tokens.size());
    for (const WordToken& token : tokens)
        allowed.append(allowedSynonyms(token, useSynonymsForAllWords));
    const QList<SpreadSpin::Slot> words = spintaxWordSlots(text, tokens, allowed);
    // Without enabled sites no group holds another, so the flat writer is enough.
    if (!anySiteEnabled(sites))
        return flatSpintax(text, words);
    return SlotText(text, withSentenceSlots(words, text, tokens, sites)).spintax();
}
