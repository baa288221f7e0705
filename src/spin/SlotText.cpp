#include "SlotText.h"

#include "BlockCopy.h"
#include "SpintaxDocument.h"

#include "WordChars.h"

#include <algorithm>
#include <cstring>

namespace {

// Sets the first letter of what was written from `from` on, of every alternative of a group
// written there, so each reads right on its own.
void setFirstLetters(QString& out, qsizetype from, qsizetype end, FirstLetter letter)
{
    if (letter == FirstLetter::Keep)
        return;
    qsizetype k = from;
    while (k < end && !out.at(k).isLetterOrNumber() && out.at(k) != u'{')
        k += out.at(k) == u'\\' ? 2 : 1;
    if (k >= end)
        return;
    if (out.at(k) != u'{') {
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

constexpr qsizetype Block = CopyBlock;

// What setFirstLetters does outside spintax, for a built text: the first letter of [from, end), unless a digit (or,
// after a
// "{", any number) comes first. What lies past `end` is written over later, so it is left alone.
void setBuiltFirstLetter(char16_t* out, qsizetype from, qsizetype end, FirstLetter letter)
{
    if (letter == FirstLetter::Keep)
        return;
    qsizetype k = from;
    while (k < end && !QChar(out[k]).isLetterOrNumber() && out[k] != u'{')
        k += out[k] == u'\\' ? 2 : 1;
    for (; k < end; ++k) {
        const QChar c(out[k]);
        if (c.isLetter()) {
            out[k] = (letter == FirstLetter::Upper ? c.toUpper() : c.toLower()).unicode();
            return;
        }
        if (c.isDigit())
            return;
    }
}

} // namespace

// The text being built, and the places it visits: with `visits`, those listed; without, every
// place, its choice read from `choices` (places that neither change nor hold one are passed by).
struct SlotText::Builder
{
    const SlotText& slots;
    const std::vector<quint32>* choices = nullptr;
    const std::vector<Visit>* visits = nullptr;
    const char16_t* characters = nullptr;
    QString text;
    char16_t* out = nullptr;
    qsizetype size = 0;

    // `Listed`: whether `visits` is given; known when compiled, as these run once per place.
    template <bool Listed> size_t count() const { return Listed ? visits->size() : slots.m_places.size(); }
    template <bool Listed> qint32 place(size_t v) const { return Listed ? (*visits)[v].place : qint32(v); }
    template <bool Listed> quint32 choice(size_t v) const
    {
        return Listed ? (*visits)[v].choice : slots.choiceAt(*choices, qint32(v));
    }
    // The first visit past place `inside` - 1, from visit v.
    template <bool Listed> size_t next(size_t v, qint32 inside) const
    {
        if (!Listed)
            return size_t(inside);
        while (++v < visits->size() && (*visits)[v].place < inside) { }
        return v;
    }

    // Copies [from, from + length) of the characters; the text grows when a form writes a stretch
    // of the base twice, which the longest text does not count on.
    void copy(qint32 from, qsizetype length)
    {
        if (size + length + Block > text.size()) {
            text.resize(std::max(text.size() * 2, size + length + Block));
            out = reinterpret_cast<char16_t*>(text.data());
        }
        copyBlocks(out + size, characters + from, length);
        size += length;
    }
};

struct SlotText::Writer
{
    QString out;

    // The base's characters, escaped.
    void copy(QStringView text) { SpintaxDocument::appendEscaped(out, text); }
};

SlotText::SlotText(const QString& baseText, const QList<SpreadSpin::Slot>& slots)
    : m_base(baseText)
    , m_slots(slots)
    , m_placeOfSlot(size_t(slots.size()), -1)
    , m_longest(baseText.size())
{
    const char16_t* base = reinterpret_cast<const char16_t*>(baseText.constData());
    m_characters.assign(base, base + baseText.size());
    m_characters.resize(m_characters.size() + Block, u' ');
    for (qsizetype s = 0; s < slots.size(); ++s) {
        const SpreadSpin::Slot& slot = slots.at(s);
        const qint32 at = slot.start - 1;
        const qint32 end = slot.end();
        const bool stands = !slot.word.isEmpty() && at >= 0 && end <= baseText.size()
            && QStringView(baseText).mid(at, end - at) == slot.word
            && (at == 0 || !isWordChar(baseText.at(at - 1)) || slot.isSentence())
            && (end == baseText.size() || !isWordChar(baseText.at(end)) || slot.isSentence());
        if (stands)
            addPlace(slot, qint32(s), at, end);
    }
    m_characters.resize(m_characters.size() + Block, u' ');
    findHolders();
    flattenSentences();
    programSentences();
    m_characters.resize(m_characters.size() + Block, u' ');
}

// A sentence slot whose words are all simple writes, for each of its choices, the same stretches
// and the same words in every variant; only the words' choices differ. Those steps are worked out
// here as buildPlace would take them, so a variant follows a list instead of searching each kept
// stretch of the base for the words in it.
void SlotText::programSentences()
{
    for (size_t p = 0; p < m_places.size(); ++p) {
        Place& place = m_places[p];
        if (!place.sentence || place.flat)
            continue;
        bool words = true;
        for (qint32 q = qint32(p) + 1; q < place.inside; ++q)
            words = words && m_places[size_t(q)].simple;
        if (!words)
            continue;
        place.program = qint32(m_programs.size());
        m_programs.push_back(qint32(m_steps.size()));
        programRange(qint32(p), place.at, place.end);
        for (quint32 choice = 1; choice <= place.options; ++choice) {
            m_programs.push_back(qint32(m_steps.size()));
            const Form& form = m_forms[size_t(place.firstForm) + choice - 1];
            for (qint32 n = form.first; n < form.end; ++n) {
                const Piece& piece = m_pieces[size_t(n)];
                if (piece.literal) {
                    addCopy(piece.from, piece.to - piece.from);
                    continue;
                }
                if (piece.firstLetter != FirstLetter::Keep)
                    m_steps.push_back({ Step::LetterFrom, piece.firstLetter, 0, 0, 0 });
                programRange(qint32(p), piece.from, piece.to);
                if (piece.firstLetter != FirstLetter::Keep)
                    m_steps.push_back({ Step::LetterTo, piece.firstLetter, 0, 0, 0 });
            }
        }
        m_programs.push_back(qint32(m_steps.size()));
    }
}

// The steps of buildRange over the base [from, to) with the words of sentence place p in it.
void SlotText::programRange(qint32 p, qint32 from, qint32 to)
{
    const qint32 last = m_places[size_t(p)].inside;
    qint32 copied = from;
    for (qint32 q = p + 1; q < last; ++q) {
        const Place& word = m_places[size_t(q)];
        if (word.at < copied || word.end > to) {
            if (word.at >= to)
                break;
            continue;
        }
        addCopy(copied, word.at - copied);
        m_steps.push_back({ Step::Word, FirstLetter::Keep, word.slot, word.firstOption, qint32(word.options) });
        copied = word.end;
    }
    addCopy(copied, to - copied);
}

void SlotText::addCopy(qint32 from, qint32 length)
{
    if (length > 0)
        m_steps.push_back({ Step::Copy, FirstLetter::Keep, 0, from, length });
}

void SlotText::runProgram(Builder& builder, const Place& place, quint32 choice) const
{
    const std::vector<quint32>& choices = *builder.choices;
    const qint32 end = m_programs[size_t(place.program) + choice + 1];
    qsizetype letterFrom = 0;
    for (qint32 n = m_programs[size_t(place.program) + choice]; n < end; ++n) {
        const Step& step = m_steps[size_t(n)];
        switch (step.kind) {
        case Step::Copy:
            builder.copy(step.from, step.length);
            break;
        case Step::Word: {
            const quint32 wanted = size_t(step.slot) < choices.size() ? choices[size_t(step.slot)] : 0;
            const Piece& piece = m_pieces[size_t(step.from) + (wanted <= quint32(step.length) ? wanted : 0)];
            builder.copy(piece.from, piece.to - piece.from);
            break;
        }
        case Step::LetterFrom:
            letterFrom = builder.size;
            break;
        case Step::LetterTo:
            setBuiltFirstLetter(builder.out, letterFrom, builder.size, step.letter);
            break;
        }
    }
}

void SlotText::findHolders()
{
    std::vector<std::vector<qint32>> holders(m_places.size());
    for (size_t p = 0; p < m_places.size(); ++p) {
        size_t q = p + 1;
        while (q < m_places.size() && m_places[q].at < m_places[p].end)
            holders[q++].push_back(qint32(p));
        m_places[p].inside = qint32(q);
        m_places[p].simple = m_places[p].flat && q == p + 1;
    }
    for (const std::vector<qint32>& held : holders) {
        m_firstHolder.push_back(qint32(m_holders.size()));
        m_holders.insert(m_holders.end(), held.cbegin(), held.cend());
    }
    m_firstHolder.push_back(qint32(m_holders.size()));
}

// A sentence slot that holds no other writes the same text for a choice in every variant: it is
// written once here, so a variant copies it as it copies a word's option.
void SlotText::flattenSentences()
{
    for (size_t p = 0; p < m_places.size(); ++p) {
        Place& place = m_places[p];
        if (!place.sentence || place.inside != qint32(p) + 1)
            continue;
        QStringList texts;
        for (quint32 choice = 1; choice <= place.options; ++choice) {
            const std::vector<Visit> visits { { qint32(p), choice } };
            Builder builder { *this, nullptr, &visits, m_characters.data(),
                QString(m_longest + Block, Qt::Uninitialized), nullptr, 0 };
            builder.out = reinterpret_cast<char16_t*>(builder.text.data());
            buildPlace<true>(builder, place, choice, 0);
            texts.append(builder.text.left(builder.size));
        }
        place.firstOption = qint32(m_pieces.size());
        place.flat = true;
        place.simple = true;
        m_pieces.push_back({ place.at, place.end, true, FirstLetter::Keep });
        for (const QString& text : std::as_const(texts)) {
            const qint32 from = addLiteral(text);
            m_pieces.push_back({ from, qint32(from + text.size()), true, FirstLetter::Keep });
        }
    }
}

qint32 SlotText::addLiteral(const QString& text)
{
    const qint32 at = qint32(m_characters.size());
    const char16_t* from = reinterpret_cast<const char16_t*>(text.constData());
    m_characters.insert(m_characters.end(), from, from + text.size());
    return at;
}

void SlotText::addPlace(const SpreadSpin::Slot& slot, qint32 s, qint32 at, qint32 end)
{
    m_placeOfSlot[size_t(s)] = qint32(m_places.size());
    Place place { s, at, end, 0, quint32(slot.options.size()), qint32(m_pieces.size()), qint32(m_forms.size()),
        slot.isSentence(), !slot.isSentence() };
    m_longest += longestGrowth(slot, end - at);
    if (!place.sentence) {
        m_pieces.push_back({ at, end, true, FirstLetter::Keep });
        for (const QString& option : slot.options) {
            const qint32 from = addLiteral(option);
            m_pieces.push_back({ from, qint32(from + option.size()), true, FirstLetter::Keep });
        }
        m_places.push_back(place);
        return;
    }
    place.options = quint32(std::min(slot.options.size(), slot.forms.size()));
    for (const RewriteForm& form : slot.forms) {
        Form flat { qint32(m_pieces.size()), 0 };
        for (const RewritePiece& piece : form.pieces) {
            if (!piece.isLiteral()) {
                m_pieces.push_back({ piece.from, piece.to, false, piece.firstLetter });
                continue;
            }
            const qint32 from = addLiteral(piece.literal);
            m_pieces.push_back({ from, qint32(from + piece.literal.size()), true, piece.firstLetter });
        }
        flat.end = qint32(m_pieces.size());
        m_forms.push_back(flat);
    }
    m_places.push_back(place);
}

QString SlotText::build(const std::vector<quint32>& choices) const
{
    return write(&choices, nullptr);
}

QString SlotText::build(const std::vector<quint32>& choices, const std::vector<qint32>& changed) const
{
    std::vector<Visit> visits;
    for (const qint32 slot : changed) {
        const qint32 p = size_t(slot) < m_placeOfSlot.size() ? m_placeOfSlot[size_t(slot)] : -1;
        if (p < 0 || choiceAt(choices, p) == 0)
            continue;
        visits.push_back({ p, choiceAt(choices, p) });
        for (qint32 h = m_firstHolder[size_t(p)]; h < m_firstHolder[size_t(p) + 1]; ++h)
            visits.push_back({ m_holders[size_t(h)], choiceAt(choices, m_holders[size_t(h)]) });
    }
    std::sort(visits.begin(), visits.end(), [](const Visit& a, const Visit& b) { return a.place < b.place; });
    visits.erase(
        std::unique(visits.begin(), visits.end(), [](const Visit& a, const Visit& b) { return a.place == b.place; }),
        visits.end());
    return write(&choices, &visits);
}

// A place that neither changes nor holds a change makes its own stretch of the base, so the text
// is the base copied up to each place that does, and that place written.
QString SlotText::write(const std::vector<quint32>* choices, const std::vector<Visit>* visits) const
{
    Builder builder { *this, choices, visits, m_characters.data(), QString(m_longest + Block, Qt::Uninitialized),
        nullptr, 0 };
    builder.out = reinterpret_cast<char16_t*>(builder.text.data());
    if (visits)
        buildRange<true>(builder, 0, qint32(m_base.size()), 0, qint32(m_places.size()));
    else
        buildRange<false>(builder, 0, qint32(m_base.size()), 0, qint32(m_places.size()));
    builder.text.truncate(builder.size);
    return builder.text;
}

// Writes the base [from, to) with the places visited from v on, below place `last`, that lie
// within it, each whole; a place that starts before the text written so far ends or runs past
// `to` is left out.
template <bool Listed> void SlotText::buildRange(Builder& builder, qint32 from, qint32 to, size_t v, qint32 last) const
{
    qint32 copied = from;
    const size_t count = builder.template count<Listed>();
    while (v < count && builder.template place<Listed>(v) < last) {
        const Place& place = m_places[size_t(builder.template place<Listed>(v))];
        if (place.at < copied || place.end > to) {
            if (place.at >= to)
                break;
            ++v;
            continue;
        }
        const quint32 choice = builder.template choice<Listed>(v);
        builder.copy(copied, place.at - copied);
        copied = place.end;
        // Most places are words: their text, kept or not, is one piece, with no branch on the choice.
        if (place.simple) {
            const Piece& piece = m_pieces[size_t(place.firstOption) + choice];
            builder.copy(piece.from, piece.to - piece.from);
            v = builder.template next<Listed>(v, place.inside);
            continue;
        }
        if (place.program >= 0)
            runProgram(builder, place, choice);
        else
            buildPlace<Listed>(builder, place, choice, v);
        v = builder.template next<Listed>(v, place.inside);
    }
    builder.copy(copied, to - copied);
}

template <bool Listed> void SlotText::buildPlace(Builder& builder, const Place& place, quint32 choice, size_t v) const
{
    if (choice == 0) {
        buildRange<Listed>(builder, place.at, place.end, v + 1, place.inside);
        return;
    }
    if (place.flat) {
        const Piece& option = m_pieces[size_t(place.firstOption) + choice];
        builder.copy(option.from, option.to - option.from);
        return;
    }
    const Form& form = m_forms[size_t(place.firstForm) + choice - 1];
    for (qint32 n = form.first; n < form.end; ++n) {
        const Piece& piece = m_pieces[size_t(n)];
        if (piece.literal) {
            builder.copy(piece.from, piece.to - piece.from);
            continue;
        }
        const qsizetype written = builder.size;
        buildRange<Listed>(builder, piece.from, piece.to, v + 1, place.inside);
        setBuiltFirstLetter(builder.out, written, builder.size, piece.firstLetter);
    }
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
        setFirstLetters(writer.out, at, writer.out.size(), piece.firstLetter);
    }
}
