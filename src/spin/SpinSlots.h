#pragma once

#include "ReplacedSpan.h"
#include "SentenceSites.h"
#include "SpreadSpin.h"
#include "WordToken.h"

#include <QList>

// The slot of word `i` over `span`: one option per allowed synonym, placed as the word is written.
SpreadSpin::Slot wordSlot(
    qint32 i, const ReplacedSpan& span, const WordToken& token, const QList<int>& allowed, bool matchCase);

// The word slots of a spin in text order: every token with allowed synonyms, its options as they
// are inserted (the letter case of the word taken when `matchCase`), an unchanging "a"/"an" before
// it taken into the slot so it can follow the new word's sound.
QList<SpreadSpin::Slot> wordSlots(
    const QString& baseText, const WordTokens& tokens, const QList<QList<int>>& allowed, bool matchCase);

// `words` with a slot for every enabled site among them, in text order, each sentence slot before
// the slots inside it. A site that a word slot straddles (starts inside and ends outside) is left out.
QList<SpreadSpin::Slot> withSentenceSlots(const QList<SpreadSpin::Slot>& words, const QString& baseText,
    const WordTokens& tokens, const SentenceSites& sites);

// Whether any site is enabled.
bool anySiteEnabled(const SentenceSites& sites);
