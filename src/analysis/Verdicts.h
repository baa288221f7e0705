#pragma once

#include "VerdictStore.h"
#include "WordToken.h"

struct WordEntry;

// The pair that synonym `j` of `token` puts in place: the head word and the synonym in their base
// forms and the meaning's part of speech when the thesaurus knows them (so a verdict on "dealers" ->
// "traders" holds for "dealer" -> "trader"), else the texts as written and no part of speech.
VerdictKey verdictKeyOf(const WordToken& token, const WordEntry* entry, int j);

// The user's remembered verdicts laid over what the offer chose, for every occurrence that is not
// protected: a rejected pair leaves Offered (its verdict becomes UserRejected); an accepted pair comes
// first, even where the automatic rules left it out because it reads oddly here or only adds words,
// but not where its part of speech or meaning does not fit the place (OtherUse, OtherMeaningHere) or
// the word itself stays. Occurrences that nobody judged become judged, with every synonym offered but
// the rejected ones. Explicit choices (Chosen) are not touched: a tick always wins.
void applyVerdicts(WordTokens& tokens, const WordGroups& groups, const VerdictMap& verdicts);

// "Approved only": every occurrence offers only the synonyms the user accepted for it (run after
// applyVerdicts, which put the fitting ones into Offered). Explicit choices stay.
void keepApprovedOnly(WordTokens& tokens, const WordGroups& groups, const VerdictMap& verdicts);

// The group of each token (index into `groups`), -1 for none.
QList<qsizetype> groupOfTokens(const WordTokens& tokens, const WordGroups& groups);
