/*
 * Builds the slot lists that spread and order spins choose from. Each token with allowed synonyms
 * becomes a word slot whose options are its synonyms as inserted, and each enabled sentence site
 * with forms becomes a sentence slot whose options are the texts of its forms. withSentenceSlots
 * drops a sentence slot that some word slot straddles, then sorts all slots by start so that each
 * sentence slot precedes the word slots inside it. Slot starts are one-based, as start - 1 is read
 * as the offset.
 */
#include "SpinSlots.h"

#include "LetterCase.h"
#include "ReplacedSpan.h"

#include <algorithm>

namespace {

SpreadSpin::Slot sentenceSlot(const QString& baseText, const WordTokens& tokens, const SentenceSite& site)
{
    SpreadSpin::Slot slot;
    slot.start = site.start + 1;
    slot.word = baseText.mid(site.start, site.end - site.start);
    // The slot's token is the first token starting at or after the site's offset, or 0 when no
    // token does.
    const auto first = std::find_if(
        tokens.cbegin(), tokens.cend(), [&site](const WordToken& token) { return token.Start - 1 >= site.start; });
    slot.token = first == tokens.cend() ? 0 : qint32(first - tokens.cbegin());
    for (const RewriteForm& form : site.forms) {
        const QString text = siteFormText(baseText, form);
        slot.options.append(text);
        slot.forms.append(form);
        // formChanges runs parallel to options and forms, so index n of each of the three lists
        // describes the same form.
        slot.formChanges.append(changedWordsOfForm(slot.word, text));
    }
    return slot;
}

bool straddles(const SpreadSpin::Slot& word, const SpreadSpin::Slot& sentence)
{
    // Example: a word at offsets 10 to 14 and a sentence at 12 to 30 overlap without the word
    // lying inside, so the word straddles the sentence and the sentence slot is dropped.
    const qint32 at = word.start - 1;
    const qint32 end = word.end();
    const qint32 from = sentence.start - 1;
    const qint32 to = sentence.end();
    const bool overlaps = at < to && end > from;
    const bool inside = at >= from && end <= to;
    return overlaps && !inside;
}

} // namespace

SpreadSpin::Slot wordSlot(
    qint32 i, const ReplacedSpan& span, const WordToken& token, const QList<int>& allowed, bool matchCase)
{
    SpreadSpin::Slot slot;
    slot.token = i;
    slot.start = span.start;
    slot.word = span.text;
    for (const int n : allowed)
        slot.options.append(span.replacement(placedSynonym(token.Text, token.Synonyms.at(n), matchCase)));
    return slot;
}

QList<SpreadSpin::Slot> wordSlots(
    const QString& baseText, const WordTokens& tokens, const QList<QList<int>>& allowed, bool matchCase)
{
    QList<SpreadSpin::Slot> slots;
    for (qint32 i = 0; i < tokens.size(); ++i) {
        // Tokens without an allowed synonym get no slot, so a slot's position in the list can
        // differ from its token index; slot.token keeps that index.
        if (allowed.at(i).isEmpty())
            continue;
        slots.append(wordSlot(i, replacedSpan(baseText, tokens, allowed, i), tokens.at(i), allowed.at(i), matchCase));
    }
    return slots;
}

QList<SpreadSpin::Slot> withSentenceSlots(
    const QList<SpreadSpin::Slot>& words, const QString& baseText, const WordTokens& tokens, const SentenceSites& sites)
{
    QList<SpreadSpin::Slot> slots;
    for (const SentenceSite& site : sites) {
        // A disabled site, or one with no forms, offers nothing to choose.
        if (!site.enabled || site.forms.isEmpty())
            continue;
        SpreadSpin::Slot slot = sentenceSlot(baseText, tokens, site);
        const bool straddled = std::any_of(
            words.cbegin(), words.cend(), [&slot](const SpreadSpin::Slot& word) { return straddles(word, slot); });
        if (!straddled)
            slots.append(std::move(slot));
    }
    slots += words;
    // A sentence slot goes before the slots inside it: the earlier start first, then the longer.
    std::stable_sort(slots.begin(), slots.end(), [](const SpreadSpin::Slot& a, const SpreadSpin::Slot& b) {
        // Example: a sentence at 5 with 40 characters and a word at 5 with 4 characters: the
        // sentence sorts first. Because sentence slots are added before word slots, a stable tie
        // keeps a sentence first.
        return a.start != b.start ? a.start < b.start : a.word.size() > b.word.size();
    });
    return slots;
}

bool anySiteEnabled(const SentenceSites& sites)
{
    // Only the enabled flag is read; an enabled site with no forms counts here although
    // withSentenceSlots gives it no slot.
    return std::any_of(sites.cbegin(), sites.cend(), [](const SentenceSite& site) { return site.enabled; });
}
