#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// A spin whose variants are stored by number: variant j of the spin takes, for
// every token that may change, the choice that `choices` gives for j (0: the
// token's own word, n: options[n - 1]). Its texts are built from its own copy of
// the base text, so storing a new base in the base's place later leaves them as
// they are.
struct SpreadSpin
{
    struct Slot
    {
        qint32 token = 0; // index in WordTokens
        qint32 start = 0; // position (from 1) in the base text
        // What the slot replaces: the base's characters from `start` on, when
        // they are this word standing whole; otherwise the slot changes nothing.
        QString word;
        QStringList options; // what may stand in its place, as it is inserted
        // The slot replaces exactly its span, whatever stands around it and even
        // when its word is empty: a spintax group, whose text is what the document says.
        bool exact = false;
    };

    QString baseText;
    qint32 wordCount = 0; // the base's words that may change: what a changed share is a share of
    QList<Slot> tokens; // in text order
    std::function<void(qint64 j, std::vector<quint32>& choices)> choices;
};
