#pragma once

#include "WordClass.h"

#include <QString>
#include <QStringView>

#include <array>

// The closed classes of English: articles and determiners, pronouns, prepositions,
// conjunctions, the auxiliary and modal verbs with their forms, particles, and the
// pieces the tokeniser cuts contractions into ("don" + "t", "we" + "ll").

// The class of a lower-case function word; Unknown for an open-class word.
WordClass closedClass(QStringView lowerWord);

// Every class a lower-case function word can take, the usual one first, Unknown
// padding ("that": conjunction, determiner, pronoun); all Unknown for an open-class word.
std::array<WordClass, 3> closedClasses(QStringView lowerWord);

// Which verb an auxiliary form belongs to ("isn" and the "m" of "I'm" to be, "ve" to have);
// Modal for any other auxiliary ("can", "ll", "won"), None for a word that is no auxiliary.
enum class AuxiliaryVerb : quint8 { None, Be, Have, Do, Modal };
AuxiliaryVerb auxiliaryVerb(QStringView lowerWord);

// Any letter case.
bool isFunctionWord(QStringView word);

// The word token text[start, start + length) is a piece of an abbreviation written
// with full stops ("U.S.", "B.C.", "e.g.", "Ph.D."): it is directly followed by "."
// and either directly preceded by "." or followed by another "X." piece.
bool isAbbreviationPiece(const QString& text, int start, int length);

// A token that is never replaced by default: a function word, a single letter,
// anything with a digit, or a piece of an abbreviation.
bool neverSpins(const QString& text, int start, int length);
