#include "SlotText.h"
#include "SpintaxDocument.h"

#include "WordChars.h"

namespace {

// Sets the first letter of what was written from `from` on; in spintax, of every alternative of a
// group written there, so each reads right on its own.
void setFirstLetters(QString& out, qsizetype from, FirstLetter letter, bool spintax)
{
    if (letter == FirstLetter::Keep)
        return;
    qsizetype k = from;
    while (k < out.size() && !out.at(k).isLetterOrNumber() && out.at(k) != u'{')
        k += out.at(k) == u'\\' ? 2 : 1;
    if (k >= out.size() || out.at(k) != u'{' || !spintax) {
        setFirstLetter(out, k, letter);
        return;
    }
    int depth = 0;
    for (qsizetype j = k; j < out.size(); ++j) {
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

} // namespace

struct SlotText::Writer
{
    QString out;
    const std::vector<quint32>* choices = nullptr; // null: write spintax

    bool spintax() const { return choices == nullptr; }
    quint32 choice(qint32 slot) const { return size_t(slot) < choices->size() ? (*choices)[size_t(slot)] : 0; }
    void copy(QStringView text)
    {
        if (spintax())
            SpintaxDocument::appendEscaped(out, text);
        else
            out.append(text);
    }
};

SlotText::SlotText(const QString& baseText, const QList<SpreadSpin::Slot>& slots)
    : m_base(baseText)
    , m_slots(slots)
{
    for (qsizetype s = 0; s < slots.size(); ++s) {
        const SpreadSpin::Slot& slot = slots.at(s);
        const qint32 at = slot.start - 1;
        const qint32 end = slot.end();
        const bool stands = !slot.word.isEmpty() && at >= 0 && end <= baseText.size()
            && QStringView(baseText).mid(at, end - at) == slot.word
            && (at == 0 || !isWordChar(baseText.at(at - 1)) || slot.isSentence())
            && (end == baseText.size() || !isWordChar(baseText.at(end)) || slot.isSentence());
        if (stands)
            m_places.push_back({ qint32(s), at, end, 0 });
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
    writer.out.reserve(m_base.size() + m_base.size() / 4 + 16);
    writeRange(writer, 0, qint32(m_base.size()), 0, qsizetype(m_places.size()));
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
            writer.out.append(slot.options.at(choice - 1));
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
        const qsizetype at = writer.out.size();
        writeRange(writer, piece.from, piece.to, p + 1, place.inside);
        setFirstLetters(writer.out, at, piece.firstLetter, writer.spintax());
    }
}
