#pragma once

#include "WordClass.h"

#include <QList>
#include <QString>
#include <QStringView>

// The pieces the tokenizer cuts a contraction into at its apostrophe: "don" + "t", "we" + "ll".
// They are function words only beside their apostrophe: "won" alone is the past of "win", "don"
// a verb, "d" and "m" letters.

// The piece before the apostrophe of a negation ("don", "won", "isn"), lower case.
bool isContractionStart(QStringView lowerWord);

// The piece after an apostrophe ("t", "ll", "ve", "re", "d", "m", "s"), lower case.
bool isContractionEnding(QStringView lowerWord);

// The class of a lower-case piece of either kind; Unknown for any other word.
WordClass contractionPieceClass(QStringView lowerWord);

// The text of every piece, lower case, for tables built over the word lists.
QList<const char*> contractionPieceTexts();

// The contractions of English that stand for one sure full form, with the condition each needs.
// "'d" (had or would) is not among them, nor "'s" after a noun ("the warranty's"): neither can be
// told back into one full form.
struct Contraction
{
    enum class Needs : quint8 {
        Nothing,
        Participle, // "have": only the auxiliary, before a participle ("I've done", not "I've a car")
        NoParticiple, // "'s": "is" only where it cannot be "has" (not before "been" or a participle)
    };
    QString full; // lower case, its words split by one blank: "do not"
    QString contracted; // lower case, with a straight apostrophe: "don't"
    Needs needs = Needs::Nothing;
    // A subject pronoun with its verb ("it is"): it must have a word after it, for a contraction
    // cannot end a clause ("I know what it is", not "what it's").
    bool pronoun = false;
};

const QList<Contraction>& contractions();

// The contraction of a lower-case full form, or null.
const Contraction* contractionOfFull(QStringView lowerFull);
// The entry of a lower-case contraction, any apostrophe, or null.
const Contraction* contractionOfShort(QStringView lowerContracted);

// Whether a lower-case word reads as a past participle: a regular "-ed" form or a common
// irregular one. A guess, on the safe side for the contraction rules.
bool looksLikeParticiple(QStringView lowerWord);
