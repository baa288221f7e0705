#pragma once

#include "WordChars.h" // countWords, the word count on the same rule
#include "WordToken.h"

// Cuts the analysed text into word occurrences: each a longest run of ASCII
// letters and digits, with its 1-based start. A text without any word
// character gives one empty token with Start 0.
WordTokens tokenize(const QString& text);

// Gathers the occurrences into distinct words (letter case ignored), in the
// order of first occurrence. Linear: a hash from the lower-cased word to its group.
WordGroups groupTokens(const WordTokens& tokens);
