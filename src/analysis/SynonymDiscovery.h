#pragma once

#include "WordToken.h"

#include <functional>

class SynonymDatabase;

// Asks the database once per word group and gives every occurrence of the group
// its own copy of the synonym list and cleared choices. A database that knows
// meanings also gives the group its Entry (meanings, and per synonym its
// meaning), which offerSynonyms then judges in context. `afterGroup` runs after
// each group; false from it stops the lookups there, leaving the later groups'
// tokens as the tokeniser made them.
// When a lookup fails, the failure is kept in `firstError` and the remaining
// groups are treated as without synonyms, so a broken database is reported once
// per analysis, not once per word. Returns false when a lookup failed.
bool discoverSynonyms(SynonymDatabase* db, WordTokens& tokens, WordGroups& groups,
    const std::function<bool(const WordGroup& group)>& afterGroup, QString* firstError);
