#pragma once

#include "SpreadSpin.h"

#include <QString>

#include <vector>

// Builds the texts of a spin whose slots nest (sentence slots with word slots inside; see
// SpreadSpin::Slot) from its base text and one choice per slot. A slot whose text is not at its
// place in the base, or that crosses the edge of a stretch it should lie in, changes nothing.
class SlotText
{
public:
    SlotText() = default;
    SlotText(const QString& baseText, const QList<SpreadSpin::Slot>& slots);

    // The text with choice choices[s] (0: the slot's own text) in every slot s; a missing choice is 0.
    QString build(const std::vector<quint32>& choices) const;

    // The same with every slot's options written side by side as {original|option|...}, the
    // characters {, }, | and \ of the text escaped with a backslash.
    QString spintax() const;

private:
    struct Place
    {
        qint32 slot = 0;
        qint32 at = 0; // 0-based in the base
        qint32 end = 0;
        qsizetype inside = 0; // past the last place that lies inside this one
    };
    struct Writer;

    void writeRange(Writer& writer, qint32 from, qint32 to, qsizetype first, qsizetype last) const;
    void writePlace(Writer& writer, qsizetype p) const;
    void writeForm(Writer& writer, qsizetype p, const RewriteForm& form) const;

    QString m_base;
    QList<SpreadSpin::Slot> m_slots;
    std::vector<Place> m_places;
    qsizetype m_longest = 0; // the longest text the slots can make, in characters
};
