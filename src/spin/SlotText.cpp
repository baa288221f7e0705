#include "SlotText.h"
#include "SpintaxDocument.h"

#include "WordChars.h"

#include <algorithm>
#include <cstring>

namespace {

// Sets the first letter of what was written from `from` on; in spintax, of every alternative of a
// group written there, so each reads right on its own.
void setFirstLetters(QString& out, qsizetype from, qsizetype end, FirstLetter letter, bool spintax)
{
    if (letter == FirstLetter::Keep)
        return;
    qsizetype k = from;
    while (k < end && !out.at(k).isLetterOrNumber() && out.at(k) != u'{')
        k += out.at(k) == u'\\' ? 2 : 1;
    if (k >= end)
        return;
    if (out.at(k) != u'{' || !spintax) {
        setFirstLetter(out, k, letter);
        return;
    }
    int depth = 0;
    for (qsizetype j = k; j < end; ++j) {
        const QChar c = out.at(j);
        if (c == u'\\') {
            ++j;
        } else if (c == u'{') {
            if (++depth == 1)
                setFirstLetter(out, j + 1, letter);
        } else if (c == u'|' && depth == 1) {
            setFirstLetter(out, j + 1, letter);
        } else if (c == u'}' && --depth == 0) {
            return;
        }
    }
}

// How much longer than its own `length` characters a slot can make the text: its longest option,
// or its longest form (what a form keeps of the base counted as it stands).
qsizetype longestGrowth(const SpreadSpin::Slot& slot, qsizetype length)
{
    qsizetype longest = length;
    for (const QString& option : slot.options)
        longest = std::max(longest, option.size());
    for (const RewriteForm& form : slot.forms) {
        qsizetype size = 0;
        for (const RewritePiece& piece : form.pieces)
            size += piece.isLiteral() ? piece.literal.size() : qsizetype(piece.to - piece.from);
        longest = std::max(longest, size);
    }
    return longest - length;
}

} // namespace

struct SlotText::Writer
{
    QString out;
    const std::vector<quint32>* choices = nullptr; // null: write spintax
    // Building a text: `out` is sized once to the longest text the slots can make and written in
    // place up to `size`; an append per piece would cost more than the copying.
    qsizetype size = 0;

    bool spintax() const { return choices == nullptr; }
    quint32 choice(qint32 slot) const { return size_t(slot) < choices->size() ? (*choices)[size_t(slot)] : 0; }
    qsizetype written() const { return spintax() ? out.size() : size; }
    // The base's characters, escaped in spintax.
    void copy(QStringView text)
    {
        if (spintax()) {
            SpintaxDocument::appendEscaped(out, text);
            return;
        }
        if (text.isEmpty()) // a view of a null string has no characters to point at
            return;
        if (size + text.size() > out.size())
            out.resize(std::max(out.size() * 2, size + text.size()));
        std::memcpy(out.data() + size, text.data(), size_t(text.size()) * sizeof(QChar));
        size += text.size();
    }
};

SlotText::SlotText(const QString& baseText, const QList<SpreadSpin::Slot>& slots)
    : m_base(baseText)
    , m_slots(slots)
    , m_longest(baseText.size())
{
    for (qsizetype s = 0; s < slots.size(); ++s) {
        const SpreadSpin::Slot& slot = slots.at(s);
        const qint32 at = slot.start - 1;
        const qint32 end = slot.end();
        const bool stands = !slot.word.isEmpty() && at >= 0 && end <= baseText.size()
            && QStringView(baseText).mid(at, end - at) == slot.word
            && (at == 0 || !isWordChar(baseText.at(at - 1)) || slot.isSentence())
            && (end == baseText.size() || !isWordChar(baseText.at(end)) || slot.isSentence());
        if (!stands)
            continue;
        m_places.push_back({ qint32(s), at, end, 0 });
        m_longest += longestGrowth(slot, end - at);
    }
    for (size_t p = 0; p < m_places.size(); ++p) {
        size_t q = p + 1;
        while (q < m_places.size() && m_places[q].at < m_places[p].end)
            ++q;
        m_places[p].inside = qsizetype(q);
    }
}

QString SlotText::build(const std::vector<quint32>& choices) const
{
    Writer writer;
    writer.choices = &choices;
    writer.out.resize(m_longest);
    writeRange(writer, 0, qint32(m_base.size()), 0, qsizetype(m_places.size()));
    writer.out.truncate(writer.size);
    return writer.out;
}

QString SlotText::spintax() const
{
    Writer writer;
    writer.out.reserve(m_base.size() * 2);
    writeRange(writer, 0, qint32(m_base.size()), 0, qsizetype(m_places.size()));
    return writer.out;
}

// Writes the base [from, to) with the places first .. last - 1 that lie within it, each whole;
// a place that starts before the text written so far ends or runs past `to` is left out.
void SlotText::writeRange(Writer& writer, qint32 from, qint32 to, qsizetype first, qsizetype last) const
{
    qint32 copied = from;
    for (qsizetype p = first; p < last;) {
        const Place& place = m_places[size_t(p)];
        if (place.at < copied || place.end > to) {
            p = place.at >= to ? last : p + 1;
            continue;
        }
        // A slot that keeps its own text and holds no other is copied with the text around it in
        // one piece: most slots of a variant keep theirs.
        if (!writer.spintax() && writer.choice(place.slot) == 0 && place.inside == p + 1) {
            ++p;
            continue;
        }
        writer.copy(QStringView(m_base).mid(copied, place.at - copied));
        writePlace(writer, p);
        copied = place.end;
        p = place.inside;
    }
    writer.copy(QStringView(m_base).mid(copied, to - copied));
}

void SlotText::writePlace(Writer& writer, qsizetype p) const
{
    const Place& place = m_places[size_t(p)];
    const SpreadSpin::Slot& slot = m_slots.at(place.slot);
    if (!writer.spintax()) {
        const quint32 choice = writer.choice(place.slot);
        if (choice == 0 || choice > quint32(slot.options.size()))
            writeRange(writer, place.at, place.end, p + 1, place.inside);
        else if (slot.isSentence())
            writeForm(writer, p, slot.forms.at(choice - 1));
        else
            writer.copy(slot.options.at(choice - 1));
        return;
    }
    writer.out.append(u'{');
    writeRange(writer, place.at, place.end, p + 1, place.inside);
    for (qsizetype n = 0; n < slot.options.size(); ++n) {
        writer.out.append(u'|');
        if (slot.isSentence())
            writeForm(writer, p, slot.forms.at(n));
        else
            SpintaxDocument::appendEscaped(writer.out, slot.options.at(n));
    }
    writer.out.append(u'}');
}

void SlotText::writeForm(Writer& writer, qsizetype p, const RewriteForm& form) const
{
    const Place& place = m_places[size_t(p)];
    for (const RewritePiece& piece : form.pieces) {
        if (piece.isLiteral()) {
            writer.copy(piece.literal);
            continue;
        }
        const qsizetype at = writer.written();
        writeRange(writer, piece.from, piece.to, p + 1, place.inside);
        setFirstLetters(writer.out, at, writer.written(), piece.firstLetter, writer.spintax());
    }
}
