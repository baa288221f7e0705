#include "ArticleAnalysis.h"

#include "SynonymDiscovery.h"
#include "Tokenizer.h"
#include "Verdicts.h"
#include "WorkProgress.h"

ArticleAnalysis::ArticleAnalysis(const QString& text)
    : text(text)
    , tokens(tokenize(text))
    , groups(groupTokens(tokens))
{
}

namespace {

// Offers by the rules, lays the user's verdicts over the offer and protects the words; `step` runs
// after every occurrence judged and stops the judging once it says no.
bool judgeOccurrences(const QString& text, WordTokens& tokens, const WordGroups& groups, const AnalysisRules& rules,
    const VerdictMap* verdicts, const std::function<bool()>& step)
{
    bool stopped = false;
    OfferRules offer = rules.offer;
    offer.afterOccurrence = [&] {
        stopped = stopped || !step();
        return !stopped;
    };
    offerSynonyms(text, tokens, groups, offer);
    if (stopped)
        return false;
    // The verdicts pass over protected words; the protection is laid on afresh after them.
    for (WordToken& token : tokens)
        token.Protected = Protection::None;
    if (verdicts)
        applyVerdicts(tokens, groups, *verdicts);
    protectWords(text, tokens, rules.protection);
    return true;
}

} // namespace

bool ArticleAnalysis::run(SynonymDatabase* db, const AnalysisRules& rules, WorkProgress* progress)
{
    const qint64 total = steps();
    qint64 done = 0;
    bool stopped = false;
    const auto step = [&] {
        stopped = stopped || (progress && !progress->update(++done, total));
        return !stopped;
    };
    lookupError.clear();
    discoverSynonyms(
        db, tokens, groups, [&](const WordGroup&) { return step(); }, &lookupError);
    if (stopped)
        return false;
    return judgeOccurrences(text, tokens, groups, rules, verdicts, step);
}

bool reofferSynonyms(const QString& text, WordTokens& tokens, const WordGroups& groups, const AnalysisRules& rules,
    const VerdictMap* verdicts, WorkProgress* progress)
{
    const qint64 total = tokens.size();
    qint64 done = 0;
    return judgeOccurrences(
        text, tokens, groups, rules, verdicts, [&] { return !progress || progress->update(++done, total); });
}
