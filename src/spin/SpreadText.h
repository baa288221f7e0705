#pragma once

#include "SpreadSpin.h"

#include <QString>

#include <vector>

// Builds the texts of a spread spin's variants from its base text. Each slot
// replaces the exact span of the base that starts at its position and is as
// long as its word, when the base holds the word there as a whole word; a slot
// whose word is not there changes nothing. Everything that depends only on the
// spin (where each slot stands, its word and options side by side in one
// buffer, the longest text any variant can have) is worked out once, so a
// variant's text is one forward pass over the base: no searching, and each
// character written once.
class SpreadText
{
public:
    SpreadText() = default;
    SpreadText(const QString& baseText, const QList<SpreadSpin::Slot>& slots);

    // The text with option choices[s] (0: the slot's own word) in every slot s.
    QString build(const std::vector<quint32>& choices) const;

private:
    struct Piece
    {
        qint32 offset = 0; // in m_pieces' characters
        qint32 length = 0;
    };
    // A slot whose word stands in the base.
    struct Place
    {
        qint32 slot = 0;
        qint32 at = 0; // 0-based start in the base
        qint32 length = 0;
        qint32 firstPiece = 0; // its own word's piece; option n follows n pieces later
        quint32 options = 0;
    };

    // The base and the pieces each end in room for one block of overshoot (see copyBlocks).
    std::vector<char16_t> m_base;
    qsizetype m_baseSize = 0;
    std::vector<char16_t> m_characters;
    std::vector<Piece> m_pieces;
    std::vector<Place> m_places;
    qsizetype m_longest = 0;
    qsizetype m_slotCount = 0;
};
