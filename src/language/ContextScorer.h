#pragma once

#include <QStringList>
#include <QVarLengthArray>

class LanguageModel;

// How far below the original's score (log10 of the probability ratio) a
// replacement may fall and still be offered by default. A first estimate from
// WordNet synonyms put into WordNet's own example sentences: the broken set
// phrases we know of score -3.5 and lower, while good plain swaps (buy ->
// purchase a car, -1.8) reach about -2; at -2 the hand-judged acceptable
// replacements were kept 9 times in 11 and the unacceptable ones about half
// dropped. The analysis's own filters come first, so this only has to catch
// what reads oddly in place.
inline constexpr float DefaultContextMargin = -2.0f;

// Judges a replacement by the words around it: the log10 probability of the
// window (up to two words each side, inside the sentence) with the replacement
// in place, minus the same with the original word. 0 means as likely as the
// original; -1 means ten times less likely.
//
// Unknown words (not in the model):
// - a neighbour ends the window on its side, as a sentence edge would; the
//   model has nothing to say about how the replacement reads next to it;
// - a replacement word scores as the rarest word the model knows and cuts the
//   history behind it, so an unknown replacement next to a common original
//   falls far below the margin (an explicit choice still uses it);
// - an unknown original cannot be compared with, so the replacement is judged
//   against itself without context instead: how much likelier its window is
//   than its words and the right-hand words each taken alone. A replacement
//   that forms a set phrase with its neighbours gains, one that breaks the
//   phrase loses, and an ordinary fit scores about 0. The model tells good
//   from bad replacements poorly this way, so for an unknown original only
//   gross misfits ("the of barked") fall below the margin and the analysis's
//   other filters decide the rest.
//
// Thread-safe like the model it reads; holds no state of its own.
class ContextScorer
{
public:
    using Ids = QVarLengthArray<int, 4>;

    // The neighbours of one occurrence as model ids, with the unknown-word rule
    // already applied.
    struct Window
    {
        Ids left; // nearest word last
        Ids right; // nearest word first
    };

    // One occurrence with its original's score, computed once for all its
    // candidates.
    struct Occurrence
    {
        Window window;
        float originalLog10 = 0.0f;
        bool originalKnown = false;
        float rightAloneLog10 = 0.0f; // the right-hand words without context, for an unknown original
    };

    explicit ContextScorer(const LanguageModel& model);

    // left and right are lower-cased words as the tokeniser cuts them, nearest
    // to the occurrence last (left) and first (right); "<s>" and "</s>" mark the
    // sentence's start and end. Only the two nearest on each side count, after
    // contraction pieces are joined ("doesn" "t" -> "doesn't"), so give up to
    // four on each side.
    Window window(const QStringList& left, const QStringList& right) const;
    // A replacement text ("spare parts", "well-known", "show up") as the model
    // reads it: words split at spaces; a hyphenated word stays whole when the
    // model knows it and is otherwise read as its parts, as the tokeniser
    // would cut it in the text.
    Ids phrase(const QString& text) const;
    Ids phrase(const QStringList& words) const;

    Occurrence occurrence(const Window& window, const Ids& original) const;

    // log10 P(candidate window) - log10 P(original window); larger is better.
    float delta(const Occurrence& occurrence, const Ids& candidate) const;
    // delta() for each of an occurrence's candidates, into out[0 .. count-1];
    // cheaper than one call per candidate.
    void deltas(const Occurrence& occurrence, const Ids* candidates, int count, float* out) const;
    float delta(const Window& window, const Ids& original, const Ids& candidate) const;
    float delta(const QStringList& left, const QStringList& original, const QStringList& candidate,
        const QStringList& right) const;

private:
    QList<int> neighbourIds(const QStringList& words) const;
    float windowLog10(const Window& window, const Ids& middle, bool leftContext) const;

    const LanguageModel& m_model;
};
