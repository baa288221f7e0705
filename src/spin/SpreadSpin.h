#pragma once

#include "SentenceRewrites.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// A spin whose variants are stored by number: variant j of the spin takes, for
// every slot, the choice that `choices` gives for j (0: the slot's own text,
// n: options[n - 1]). Its texts are built from its own copy of
// the base text, so storing a new base in the base's place later leaves them as
// they are.
struct SpreadSpin
{
    // A slot is a word (with the "a"/"an" before it when that follows the new
    // word's sound) or a sentence site: a stretch of the base whose forms
    // rearrange or replace it. A sentence slot's forms keep stretches of the
    // base, and the slots lying inside a kept stretch spin within it, so slots
    // nest: the slots after a sentence slot that start before its end lie
    // inside it. Slots never overlap otherwise.
    struct Slot
    {
        qint32 token = 0; // index in WordTokens (a sentence slot: its first word)
        qint32 start = 0; // position (from 1) in the base text
        // What the slot replaces: the base's characters from `start` on, when
        // they are this text standing whole; otherwise the slot changes nothing.
        QString word;
        QStringList options; // what may stand in its place, as it is inserted (a form with its own words)
        // The slot replaces exactly its span, whatever stands around it and even
        // when its word is empty: a spintax group, whose text is what the document says.
        bool exact = false;
        // A sentence slot: form n - 1 of options[n - 1], its kept stretches as
        // 0-based positions in the base text. Empty for a word.
        QList<RewriteForm> forms;
        // For a sentence slot, the words of the base each form changes (ChangeSummary's count).
        QList<qint32> formChanges;

        bool isSentence() const { return !forms.isEmpty(); }
        qint32 end() const { return start - 1 + qint32(word.size()); } // 0-based, past the last character
    };

    QString baseText;
    qint32 wordCount = 0; // the base's words that may change: what a changed share is a share of
    QList<Slot> tokens; // in text order, a sentence slot before the slots inside it
    std::function<void(qint64 j, std::vector<quint32>& choices)> choices;
    // Whether the choices of variant j + k are those of j plus those of k, added slot by slot
    // with carries (slot s counting to 1 + options.size(), the carry out of the last one
    // dropped): true of both orders the spins use, whose variant j is j times a fixed
    // combination. A summary over many variants then steps from one to the next.
    bool choicesAdd = false;
};
