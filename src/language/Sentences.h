#pragma once

#include "WordSpans.h"

#include <QString>
#include <QVector>

// What the characters between two words say about the second one, weakest first. The tagger,
// the automatic protection and the synonym offer read sentences through this one rule.
enum class Boundary : quint8 {
    None, // blanks, apostrophes and other marks inside a clause
    Clause, // a comma, a hyphen or a square bracket
    // ";", ":", a round bracket, a quotation mark or a dash: a new sentence may open here
    // (a quotation, a list after a colon), so a capital after it says nothing
    Opening,
    // a line break, "!", "?", or a full stop that does not close an abbreviation before a name
    Sentence,
};

// The boundary between `previous` and `next`, two words of `text` in that order.
Boundary boundaryBetween(const QString& text, TokenSpan previous, TokenSpan next);

// Whether word i of `words` starts a sentence or may open one (a capital there says nothing):
// the first word, or one after an Opening or Sentence boundary.
bool opensSentence(const QString& text, const QVector<TokenSpan>& words, qsizetype i);

// The word text[start, start + length) followed by its full stop is an abbreviation: a piece of one
// written with full stops ("U.S.", "e.g.", "Ph.D."), an initial ("J."), or a short form such as
// "Mr.", "Dr.", "St.", "etc.". Its full stop ends a sentence only before a word that can only open
// one: a capitalised function word ("in the U.S. The"); before a name ("Mr. Stone", "U.S. Army")
// or a lower-case word ("e.g. the") the sentence goes on.
bool closesAbbreviation(const QString& text, int start, int length);

// A capital that does not open a sentence marks a name ("the GNU project and Mr. Stone").
bool isNameCapital(QStringView word, bool opensSentence);
