/*
 * Lays the user's remembered accept and reject verdicts over the synonyms the automatic offer
 * chose for each occurrence. Each synonym becomes a key through verdictKeyOf, which uses the
 * group's thesaurus entry only when that entry lists the same synonym at the same index, and the
 * key is looked up in the verdict map. layOver then rewrites the occurrence's Offered order and
 * its Verdicts. keepApprovedOnly narrows Offered further to the accepted pairs alone.
 */
#include "Verdicts.h"

#include "WordEntry.h"

#include <algorithm>

namespace {

// The synonym of the entry behind `text`, when the entry lists it at `j` as the offer does.
const WordSynonym* entrySynonym(const WordEntry* entry, const QString& text, int j)
{
    // Null when there is no entry, when the index falls outside the entry, or when the entry's
    // synonym at that index has other text (compared without case), so a synonym the token holds
    // that the entry does not list at the same place gets no entry data.
    if (!entry || j < 0 || j >= entry->synonyms.size())
        return nullptr;
    const WordSynonym& synonym = entry->synonyms.at(j);
    return synonym.text.compare(text, Qt::CaseInsensitive) == 0 ? &synonym : nullptr;
}

// Whether an accepted synonym the offer left out may still be offered first: only when it is left
// out for how it reads, never for a class or meaning that does not fit here.
bool acceptedMayOverride(OfferVerdict verdict)
{
    return verdict == OfferVerdict::ReadsOddly || verdict == OfferVerdict::NoNewWording;
}

// The verdict of each synonym of `token`, null where there is none.
QList<const VerdictRecord*> verdictsOf(const WordToken& token, const WordEntry* entry, const VerdictMap& verdicts)
{
    // One slot per synonym of the token; an empty verdict map returns all nulls without building a
    // single key.
    QList<const VerdictRecord*> found(token.Synonyms.size(), nullptr);
    if (verdicts.isEmpty())
        return found;
    for (int j = 0; j < token.Synonyms.size(); ++j)
        found[j] = findVerdict(verdicts, verdictKeyOf(token, entry, j));
    return found;
}

void layOver(WordToken& token, const QList<const VerdictRecord*>& found)
{
    const int size = int(token.Synonyms.size());
    // The offer as it stood before the verdicts, in its order; the ranking below depends on it.
    const QList<int> before = offeredSynonyms(token);
    if (!token.OfferJudged)
        token.Verdicts = QList<OfferVerdict>(size, OfferVerdict::Offered);
    // Verdicts shorter than Synonyms are padded with ReadsOddly, so a synonym without an automatic
    // verdict can still be brought in by an acceptance.
    token.Verdicts.resize(size, OfferVerdict::ReadsOddly);
    const auto is = [&](int j, PairVerdict verdict) { return found.at(j) && found.at(j)->verdict == verdict; };

    QList<qint16> offered;
    for (int j = 0; j < size; ++j) {
        const bool wasOffered = before.contains(j);
        // An accepted synonym enters Offered if it was offered already, or if it was left out only
        // for how it reads; one refused for its class or meaning stays out.
        if (is(j, PairVerdict::Accepted) && (wasOffered || acceptedMayOverride(token.Verdicts.at(j)))) {
            offered.append(qint16(j));
            token.Verdicts[j] = OfferVerdict::Offered;
        }
    }
    // Accepted ones first in the offer's order, then the rest of what it offered.
    std::stable_sort(offered.begin(), offered.end(), [&](qint16 a, qint16 b) {
        const auto rank = [&](qint16 n) {
            const qsizetype at = before.indexOf(n);
            // A synonym that was not offered before ranks after every one that was, and among such
            // synonyms the lower index comes first.
            return at < 0 ? before.size() + n : at;
        };
        return rank(a) < rank(b);
    });
    for (const int j : before)
        if (!is(j, PairVerdict::Rejected) && !offered.contains(qint16(j)))
            offered.append(qint16(j));
    // Rejection is marked last so it replaces whatever verdict the synonym had; none of these
    // reached Offered, since only accepted ones and unrejected earlier offers were added.
    for (int j = 0; j < size; ++j)
        if (is(j, PairVerdict::Rejected))
            token.Verdicts[j] = OfferVerdict::UserRejected;
    token.Offered = std::move(offered);
    token.OfferJudged = true;
}

}

QList<qsizetype> groupOfTokens(const WordTokens& tokens, const WordGroups& groups)
{
    // A token that no group lists keeps -1; indexes outside the token list are ignored, and a
    // token listed by two groups ends up with the later group.
    QList<qsizetype> groupOf(tokens.size(), -1);
    for (qsizetype g = 0; g < groups.size(); ++g)
        for (const qint32 u : groups.at(g).Tokens)
            if (u >= 0 && u < tokens.size())
                groupOf[u] = g;
    return groupOf;
}

VerdictKey verdictKeyOf(const WordToken& token, const WordEntry* entry, int j)
{
    // An index outside the token's synonyms gives an empty text, which finds no entry synonym and
    // so falls to the plain key.
    const QString text = j >= 0 && j < token.Synonyms.size() ? token.Synonyms.at(j) : QString();
    const WordSynonym* synonym = entrySynonym(entry, text, j);
    if (!synonym || synonym->meaning < 0 || synonym->meaning >= entry->meanings.size())
        return { token.Text.toLower(), text.toLower(), QString() };
    const WordMeaning& meaning = entry->meanings.at(synonym->meaning);
    const QString head = meaning.headWord.isEmpty() ? token.Text : meaning.headWord;
    const QString base = synonym->base.isEmpty() ? synonym->text : synonym->base;
    return { head.toLower(), base.toLower(), wordClassName(meaning.wordClass) };
}

void applyVerdicts(WordTokens& tokens, const WordGroups& groups, const VerdictMap& verdicts)
{
    // With no verdicts nothing changes, and occurrences that were unjudged stay unjudged.
    if (verdicts.isEmpty())
        return;
    for (const WordGroup& group : groups) {
        for (const qint32 u : group.Tokens) {
            if (u < 0 || u >= tokens.size())
                continue;
            WordToken& token = tokens[u];
            // Protected occurrences keep what they had, and one without synonyms has nothing to
            // lay over.
            if (token.Protected != Protection::None || token.Synonyms.isEmpty())
                continue;
            layOver(token, verdictsOf(token, group.Entry.get(), verdicts));
        }
    }
}

void keepApprovedOnly(WordTokens& tokens, const WordGroups& groups, const VerdictMap& verdicts)
{
    for (const WordGroup& group : groups) {
        for (const qint32 u : group.Tokens) {
            if (u < 0 || u >= tokens.size())
                continue;
            WordToken& token = tokens[u];
            // Unlike applyVerdicts, this neither returns early on an empty map nor skips protected
            // occurrences: with no verdicts, every occurrence ends up judged with an empty
            // Offered.
            const QList<const VerdictRecord*> found = verdictsOf(token, group.Entry.get(), verdicts);
            QList<qint16> approved;
            // Only synonyms already in the offer can stay, in the offer's order; an accepted
            // synonym outside it is not brought back.
            for (const int j : offeredSynonyms(token))
                if (found.at(j) && found.at(j)->verdict == PairVerdict::Accepted)
                    approved.append(qint16(j));
            if (!token.OfferJudged)
                token.Verdicts = QList<OfferVerdict>(token.Synonyms.size(), OfferVerdict::Offered);
            token.Offered = std::move(approved);
            token.OfferJudged = true;
        }
    }
}
