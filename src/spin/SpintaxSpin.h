#pragma once

#include "ArticleState.h"
#include "SentenceSites.h"
#include "SpinEngine.h"
#include "SpintaxDocument.h"

#include <QString>
#include <QStringList>

// A spintax group's texts, one per reading: its alternatives with every group
// nested in them read every way, the first nested group varying first. Groups
// without nesting read as their alternatives. A group with more readings keeps
// its first MaxGroupReadings: the order of spin never reaches beyond them.
inline constexpr qsizetype MaxGroupReadings = SpintaxDocument::CountLimit + 1;

// The readings of every top-level group, in the order of `spans` (baseText's).
// False with `error` set when the nested groups would make more text than a spin can hold.
bool topLevelReadings(const SpintaxDocument& document, const QList<SpintaxDocument::Span>& spans,
    QList<QStringList>* readings, QString* error);

// Spins a spintax document as "Start Spinning >" spins an article. The base
// article is the document's baseText(); `state.WordTokens` must hold its tokens
// (analysed for synonyms, or only tokenized). Every top-level group is one
// slot whose options are its other readings, in the document's order; a token
// outside every group is spun with its synonyms as in spinWithCount, and a
// token touching a group is left as the document says. Slots enumerate as the
// engine enumerates tokens: the first slot in the text varies first (its
// options are variants 1 .. n), or, with spreadChanges, in SpreadOrder.
// With matchLetterCase an option takes the letter case of the group's first reading.
// False with `error` set (nothing stored) when the nested groups are too large to spin.
bool spinSpintax(ArticleState& state, const SpintaxDocument& document, qint32 count, bool useSynonymsForAllWords,
    const SpinSettings& settings, SpinResult* result, QString* error);

// The document written back as spintax, with every word outside its groups
// that a spin would change written as a group of its own, as spintaxText
// writes an article. Marks the tokens' choices (markChoices).
QString spintaxWithWordGroups(const SpintaxDocument& document, WordTokens& tokens, bool useSynonymsForAllWords);

// The words that touch a group of the document are left as the document says: after the analysis
// of its baseText() they offer no synonyms, keep no choices and belong to no word group.
void leaveGroupWordsAlone(const QList<SpintaxDocument::Span>& spans, WordTokens& tokens, WordGroups& groups);

// What a spin with these choices would make, written as spintax: the document (when there is one)
// with its words' synonyms as groups of their own (spintaxWithWordGroups), or else the analysed
// `text` as spintaxText writes it. Marks the tokens' choices.
QString choicesSpintax(const QString& text, WordTokens& tokens, bool useSynonymsForAllWords, const SentenceSites& sites,
    const SpintaxDocument* document);
