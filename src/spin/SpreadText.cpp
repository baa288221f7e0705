#include "SpreadText.h"

#include "BlockCopy.h"

#include "WordChars.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr qsizetype Block = CopyBlock;

void appendChars(std::vector<char16_t>& to, const QString& text)
{
    const char16_t* from = reinterpret_cast<const char16_t*>(text.constData());
    to.insert(to.end(), from, from + text.size());
}

} // namespace

SpreadText::SpreadText(const QString& baseText, const QList<SpreadSpin::Slot>& slots)
    : m_baseSize(baseText.size())
    , m_slotCount(slots.size())
{
    appendChars(m_base, baseText);
    m_base.resize(m_base.size() + Block, u' ');
    m_longest = m_baseSize;
    qsizetype end = 0; // of the last slot that stands in the base
    for (qsizetype s = 0; s < slots.size(); ++s) {
        const SpreadSpin::Slot& slot = slots.at(s);
        const qsizetype at = qsizetype(slot.start) - 1;
        const qsizetype length = slot.word.size();
        // The word must stand there whole and after the slot before it, so the
        // pass over the base only moves forward.
        const bool inside
            = at >= end && at + length <= m_baseSize && QStringView(baseText).mid(at, length) == slot.word;
        const bool stands = inside
            && (slot.exact
                || (length > 0 && (at == 0 || !isWordChar(baseText.at(at - 1)))
                    && (at + length == m_baseSize || !isWordChar(baseText.at(at + length)))));
        if (!stands)
            continue;
        end = at + length;
        m_places.push_back(
            { qint32(s), qint32(at), qint32(length), qint32(m_pieces.size()), quint32(slot.options.size()) });
        qsizetype widest = length;
        m_pieces.push_back({ qint32(m_characters.size()), qint32(length) });
        appendChars(m_characters, slot.word);
        for (const QString& option : slot.options) {
            m_pieces.push_back({ qint32(m_characters.size()), qint32(option.size()) });
            appendChars(m_characters, option);
            widest = std::max(widest, option.size());
        }
        m_longest += widest - length;
    }
    m_characters.resize(m_characters.size() + Block, u' ');
}

QString SpreadText::build(const std::vector<quint32>& choices) const
{
    QString text(m_longest + Block, Qt::Uninitialized);
    char16_t* const begin = reinterpret_cast<char16_t*>(text.data());
    char16_t* out = begin;
    const char16_t* const base = m_base.data();
    const char16_t* const characters = m_characters.data();
    qsizetype copied = 0; // the base up to here is in the text
    // Past the last slot that changes, the text is the base: in the order of spin a variant
    // changes only the first few slots, and the rest is copied whole.
    size_t changing = std::min(choices.size(), size_t(m_slotCount));
    while (changing > 0 && choices[changing - 1] == 0)
        --changing;
    // Every place before it is written, an unchanged word as its own piece: the same work
    // for every slot, with no branch on the choice.
    for (const Place& place : m_places) {
        if (size_t(place.slot) >= changing)
            break;
        const quint32 wanted = choices[size_t(place.slot)];
        const quint32 choice = wanted <= place.options ? wanted : 0;
        const Piece& piece = m_pieces[size_t(place.firstPiece) + choice];
        out = copyBlocks(out, base + copied, place.at - copied);
        out = copyBlocks(out, characters + piece.offset, piece.length);
        copied = place.at + place.length;
    }
    const qsizetype rest = m_baseSize - copied;
    std::memcpy(out, base + copied, size_t(rest) * sizeof(char16_t));
    out += rest;
    text.truncate(out - begin);
    return text;
}
