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
    OfferRules offer = rules.offer;
    offer.afterOccurrence = step;
    offerSynonyms(text, tokens, groups, offer);
    if (stopped)
        return false;
    if (verdicts)
        applyVerdicts(tokens, groups, *verdicts);
    protectWords(text, tokens, rules.protection);
    return true;
}
