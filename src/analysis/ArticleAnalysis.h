#pragma once

#include "SynonymOffer.h"
#include "VerdictStore.h"
#include "WordProtection.h"
#include "WordToken.h"

#include <QString>

class SynonymDatabase;
class WorkProgress;

// What decides the analysis's outcome besides the text and the database.
struct AnalysisRules
{
    OfferRules offer;
    ProtectionRules protection;
};

// The analysis of an article that "Next >" and the command-line tool run: its
// word tokens and groups, every group looked up once, the synonyms each
// occurrence offers in its place, and the words that never change.
struct ArticleAnalysis
{
    // Tokenises and groups `text`; quick, so it reports no progress.
    explicit ArticleAnalysis(const QString& text);

    // The steps run() reports: one per word group looked up, one per occurrence judged.
    qint64 steps() const { return groups.size() + tokens.size(); }

    // Looks the groups up, judges the occurrences and protects the words by `rules`,
    // asking `progress` (may be null) after every step. False when the progress
    // stopped it: the analysis is then incomplete and not to be used.
    bool run(SynonymDatabase* db, const AnalysisRules& rules, WorkProgress* progress);

    QString text;
    WordTokens tokens;
    WordGroups groups;
    // The first lookup that failed; the groups after it went on without synonyms.
    QString lookupError;
    // The user's remembered verdicts, laid over the offer when run() finishes; null for none.
    const VerdictMap* verdicts = nullptr;
};

// Judges the occurrences of an analysed text again by `rules`, as run() would, without looking
// anything up again: for a change of strength after the analysis. The user's ticks (Chosen) stay,
// since they index the synonyms, which do not change. `progress` (may be null) is asked after
// every occurrence; false when it stopped the judging, which leaves the offer incomplete.
bool reofferSynonyms(const QString& text, WordTokens& tokens, const WordGroups& groups, const AnalysisRules& rules,
    const VerdictMap* verdicts, WorkProgress* progress = nullptr);
