#pragma once

#include <QString>

// The synonym written in the letter case of the word it replaces: in capitals
// when the word is all capitals with two or more letters ("NASA"), with a
// capital first letter when the word has one ("The", and the one-letter "I"),
// otherwise as stored ("the", "iPhone").
QString matchLetterCase(const QString& word, const QString& synonym);

// The synonym as the spin writes it in place of `word`. A capital first letter of the word (a
// sentence start, a name) is always kept: a replacement never puts a sentence start in lower case.
// With `matchCase` the rest of the word's case is followed too (matchLetterCase: capitals for "NASA").
QString placedSynonym(const QString& word, const QString& synonym, bool matchCase);
