#pragma once

#include "WordClass.h"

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
