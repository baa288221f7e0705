#pragma once

#include "SpreadSpin.h"

#include <QString>

#include <vector>

// Builds the texts of a spin whose slots nest (sentence slots with word slots inside; see
// SpreadSpin::Slot) from its base text and one choice per slot. A slot whose text is not at its
// place in the base, or that crosses the edge of a stretch it should lie in, changes nothing.
//
// Everything that depends only on the slots (where each stands, which slots hold it, its options
// and its forms' literals as pieces of one padded buffer) is worked out once. A text then visits
// only the slots that change and the slots holding them, and copies everything between as whole
// blocks of the base.
class SlotText
{
public:
    SlotText() = default;
    SlotText(const QString& baseText, const QList<SpreadSpin::Slot>& slots);

    // The text with choice choices[s] (0: the slot's own text) in every slot s; a missing choice is 0.
    QString build(const std::vector<quint32>& choices) const;
    // The same when only the slots listed in `changed` may have a choice other than 0: the work
    // then follows the changes, not the number of slots.
    QString build(const std::vector<quint32>& choices, const std::vector<qint32>& changed) const;

    // The same with every slot's options written side by side as {original|option|...}, the
    // characters {, }, | and \ of the text escaped with a backslash.
    QString spintax() const;

private:
    struct Place
    {
        qint32 slot = 0;
        qint32 at = 0; // 0-based in the base
        qint32 end = 0;
        qint32 inside = 0; // past the last place that lies inside this one
        quint32 options = 0; // choices above this keep the slot's own text
        qint32 firstOption = 0; // in m_pieces, its own text; option n is n further on
        qint32 firstForm = 0; // in m_forms, for a sentence slot
        bool sentence = false;
        bool flat = false; // has pieces from firstOption (a word, or a sentence holding no other)
        bool simple = false; // flat, and holding no other
        // For a sentence holding only words: its choice c's steps are m_steps[m_programs[program + c]]
        // up to m_steps[m_programs[program + c + 1]]; -1 otherwise.
        qint32 program = -1;
    };
    // A stretch of m_characters (a literal), or a stretch [from, to) of the base with the places in it.
    struct Piece
    {
        qint32 from = 0;
        qint32 to = 0;
        bool literal = false;
        FirstLetter firstLetter = FirstLetter::Keep;
    };
    struct Form
    {
        qint32 first = 0; // in m_pieces
        qint32 end = 0;
    };
    // A place a text visits: one whose choice is not 0, or that holds one.
    struct Visit
    {
        qint32 place = 0;
        quint32 choice = 0;
    };
    // One step of a sentence's text for one of its choices, worked out once: a stretch of
    // m_characters, the piece a word inside it takes by its own choice, or the start or end of a
    // stretch whose first letter is set.
    struct Step
    {
        enum Kind : quint8 { Copy, Word, LetterFrom, LetterTo };
        Kind kind = Copy;
        FirstLetter letter = FirstLetter::Keep;
        qint32 slot = 0; // a word's
        qint32 from = 0; // a copy's start, or a word's own piece in m_pieces
        qint32 length = 0; // a copy's, or a word's options
    };
    struct Builder;
    struct Writer;

    qint32 addLiteral(const QString& text);
    void findHolders();
    void flattenSentences();
    void programSentences();
    void programRange(qint32 p, qint32 from, qint32 to);
    void addCopy(qint32 from, qint32 length);
    void runProgram(Builder& builder, const Place& place, quint32 choice) const;
    void addPlace(const SpreadSpin::Slot& slot, qint32 s, qint32 at, qint32 end);
    quint32 choiceAt(const std::vector<quint32>& choices, qint32 place) const
    {
        const Place& at = m_places[size_t(place)];
        const quint32 choice = size_t(at.slot) < choices.size() ? choices[size_t(at.slot)] : 0;
        return choice <= at.options ? choice : 0;
    }
    QString write(const std::vector<quint32>* choices, const std::vector<Visit>* visits) const;
    template <bool Listed> void buildRange(Builder& builder, qint32 from, qint32 to, size_t v, qint32 last) const;
    template <bool Listed> void buildPlace(Builder& builder, const Place& place, quint32 choice, size_t v) const;

    void writeRange(Writer& writer, qint32 from, qint32 to, qsizetype first, qsizetype last) const;
    void writePlace(Writer& writer, qsizetype p) const;
    void writeForm(Writer& writer, qsizetype p, const RewriteForm& form) const;

    QString m_base;
    QList<SpreadSpin::Slot> m_slots;
    std::vector<Place> m_places;
    std::vector<qint32> m_placeOfSlot; // -1 for a slot that does not stand in the base
    // The places holding each place (whose stretch of places takes it in), p's from
    // m_holders[m_firstHolder[p]] to m_holders[m_firstHolder[p + 1]].
    std::vector<qint32> m_firstHolder;
    std::vector<qint32> m_holders;
    // The base, room for one block of overshoot, then every option and literal.
    std::vector<char16_t> m_characters;
    std::vector<Piece> m_pieces;
    std::vector<Form> m_forms;
    std::vector<Step> m_steps;
    std::vector<qint32> m_programs;
    qsizetype m_longest = 0; // the longest text the slots can make, in characters
};
