/*
 * Compares how well a replacement fits its place with how well the original fits, using the
 * language model. window() turns the tokeniser's neighbour words into at most two model ids per
 * side, and phrase() turns the original and replacement texts into ids. occurrence() scores the
 * original once, and delta() or deltas() subtract that score from each candidate's score. Every
 * score passes through windowLog10 or the batched model call. The scorer holds only a reference to
 * the model, so the model must outlive it.
 */
#include "ContextScorer.h"

#include "Contractions.h"
#include "LanguageModel.h"

namespace {

// Number of ids kept on each side. window() reads twice as many words so that two joined
// contraction pieces still leave two ids.
constexpr int ContextWords = 2;

// True only for a non-empty list with no NoWord in it. An empty original therefore counts as
// unknown, and occurrence() then also scores the right-hand words alone.
bool allKnown(const ContextScorer::Ids& ids)
{
    for (int id : ids) {
        if (id == LanguageModel::NoWord)
            return false;
    }
    return !ids.isEmpty();
}

} // namespace

ContextScorer::ContextScorer(const LanguageModel& model)
    : m_model(model)
{
}

QList<int> ContextScorer::neighbourIds(const QStringList& words) const
{
    // The tokeniser cuts "doesn't" into "doesn" and "t"; the model knows the
    // whole word and only the letter t, so a piece after an apostrophe is
    // joined back when the model knows the result.
    QList<int> ids;
    for (int i = 0; i < words.size(); ++i) {
        // A piece is joined only when the model knows the joined word. For "it", "doesn", "t" the
        // ids become it and doesn't; if "doesn't" were unknown, doesn and t would stay separate
        // ids.
        if (i + 1 < words.size() && isContractionEnding(words.at(i + 1))) {
            const int joined = m_model.wordId(QString(words.at(i) + QLatin1Char('\'') + words.at(i + 1)));
            if (joined != LanguageModel::NoWord) {
                ids.append(joined);
                ++i;
                continue;
            }
        }
        ids.append(m_model.wordId(words.at(i)));
    }
    return ids;
}

ContextScorer::Window ContextScorer::window(const QStringList& left, const QStringList& right) const
{
    Window w;
    const QList<int> leftIds = neighbourIds(left.mid(qMax(0, left.size() - ContextWords * 2)));
    // Walks back from the nearest id and keeps at most two. It stops before an unknown id and
    // after the sentence start, so the window never crosses either. Example: "<s>", "we", "doesn",
    // "t" gives <s>, we, doesn't, and the window keeps we, doesn't.
    for (int i = leftIds.size() - 1; i >= 0 && i >= leftIds.size() - ContextWords; --i) {
        const int id = leftIds.at(i);
        if (id == LanguageModel::NoWord)
            break;
        w.left.insert(w.left.cbegin(), id);
        if (id == m_model.sentenceStart())
            break;
    }
    const QList<int> rightIds = neighbourIds(right.mid(0, ContextWords * 2));
    // Mirrors the left side: at most two ids, ending before an unknown one or after the sentence
    // end.
    for (int i = 0; i < rightIds.size() && i < ContextWords; ++i) {
        const int id = rightIds.at(i);
        if (id == LanguageModel::NoWord)
            break;
        w.right.append(id);
        if (id == m_model.sentenceEnd())
            break;
    }
    return w;
}

ContextScorer::Ids ContextScorer::phrase(const QStringList& words) const
{
    Ids ids;
    // Only lower-cases and never splits at hyphens, so the four-argument delta() reads the
    // original word for word.
    for (const QString& word : words)
        ids.append(m_model.wordId(word.toLower()));
    return ids;
}

ContextScorer::Ids ContextScorer::phrase(const QString& text) const
{
    Ids ids;
    const QStringList words = text.toLower().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString& word : words) {
        const int whole = m_model.wordId(word);
        // A known word, or one without a hyphen, stays whole even when unknown and so adds a
        // NoWord id. Only an unknown hyphenated word is read as its parts.
        if (whole != LanguageModel::NoWord || !word.contains(QLatin1Char('-'))) {
            ids.append(whole);
            continue;
        }
        for (const QString& part : word.split(QLatin1Char('-'), Qt::SkipEmptyParts))
            ids.append(m_model.wordId(part));
    }
    return ids;
}

float ContextScorer::windowLog10(const Window& window, const Ids& middle, bool leftContext) const
{
    // The array holds up to sixteen middle ids and two ids on each side. It fits only while each
    // window side has at most ContextWords ids, as window() builds them.
    int ids[ContextWords * 2 + 16];
    int n = 0;
    if (leftContext) {
        for (int id : window.left)
            ids[n++] = id;
    }
    const int from = n;
    for (int i = 0; i < middle.size() && i < 16; ++i)
        ids[n++] = middle[i];
    for (int id : window.right)
        ids[n++] = id;
    return m_model.log10Probability(ids, n, from);
}

ContextScorer::Occurrence ContextScorer::occurrence(const Window& window, const Ids& original) const
{
    Occurrence o;
    o.window = window;
    o.originalLog10 = windowLog10(window, original, true);
    o.originalKnown = allKnown(original);
    if (!o.originalKnown)
        o.rightAloneLog10 = windowLog10(Window(), window.right, false);
    return o;
}

float ContextScorer::delta(const Occurrence& occurrence, const Ids& candidate) const
{
    const float withCandidate = windowLog10(occurrence.window, candidate, true);
    if (occurrence.originalKnown || !allKnown(candidate))
        return withCandidate - occurrence.originalLog10;
    // Unknown original: the candidate's fit to its context, against its words
    // and the right-hand words each scored without any.
    return withCandidate - windowLog10(Window(), candidate, false) - occurrence.rightAloneLog10;
}

void ContextScorer::deltas(const Occurrence& occurrence, const Ids* candidates, int count, float* out) const
{
    // Lays all candidate windows into one flat array. starts[k] is where window k begins, and the
    // extra last entry marks the end. The model scores them all in one call, with the left size as
    // each middle's offset.
    QVarLengthArray<int, 256> ids;
    QVarLengthArray<int, 33> starts;
    for (int k = 0; k < count; ++k) {
        starts.append(ids.size());
        ids.append(occurrence.window.left.constData(), occurrence.window.left.size());
        ids.append(candidates[k].constData(), candidates[k].size());
        ids.append(occurrence.window.right.constData(), occurrence.window.right.size());
    }
    starts.append(ids.size());
    m_model.log10Probabilities(ids.constData(), starts.constData(), count, occurrence.window.left.size(), out);
    for (int k = 0; k < count; ++k) {
        if (occurrence.originalKnown || !allKnown(candidates[k]))
            out[k] -= occurrence.originalLog10;
        else
            out[k] -= windowLog10(Window(), candidates[k], false) + occurrence.rightAloneLog10;
    }
}

float ContextScorer::delta(const Window& window, const Ids& original, const Ids& candidate) const
{
    // Rescores the original on every call. For several candidates, occurrence() once plus deltas()
    // avoids that.
    return delta(occurrence(window, original), candidate);
}

float ContextScorer::delta(
    const QStringList& left, const QStringList& original, const QStringList& candidate, const QStringList& right) const
{
    return delta(window(left, right), phrase(original), phrase(candidate.join(QLatin1Char(' '))));
}
