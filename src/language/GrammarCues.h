#pragma once

#include <QStringView>

// Small facts of English grammar that decide whether a word may be replaced in its place. Each
// reads a word, or a word with the text right around it, and knows nothing of synonyms.

// The verbs that take an object and a bare infinitive ("let children pick", "help families pay"):
// any other verb needs "to" there ("allow children to pick"). Any letter case.
bool takesBareInfinitive(QStringView verb);

// The adverbs that make a phrasal verb with the verb before them ("put up", "turn off"): the pair
// has a meaning of its own. Lower case.
bool isParticle(QStringView lowerWord);

// "next", "last", "following", "same": words that place their noun, or an event, in a series. As
// adjectives they work like determiners ("next year" needs no "the"; "following year" does). Lower case.
bool placesInSeries(QStringView lowerWord);

// Whether an "-ing" word ends its clause right after a form of "be" ("is rewarding,", "was exciting.",
// "are demanding and"): `previousWord` is the word before it when only blanks lie between (empty
// otherwise), `following` the text after it up to the end of the next word (or of the text).
bool endsClauseAfterBe(QStringView previousWord, QStringView following);

// "lb" for "pound", "hr" for "hour": a word without a vowel is an abbreviation. Any letter case.
bool isAbbreviation(QStringView word);

// "online" and "on-line", "email" and "e-mail", "colour" and "color": the same word in another
// spelling, which is no new wording. Any letter case.
bool isSpellingVariant(QStringView word, QStringView other);
