#pragma once

#include <QString>

// The synonym written in the letter case of the word it replaces: in capitals
// when the word is all capitals with two or more letters ("NASA"), with a
// capital first letter when the word has one ("The", and the one-letter "I"),
// otherwise as stored ("the", "iPhone").
QString matchLetterCase(const QString& word, const QString& synonym);
