#pragma once

#include <QMutex>
#include <QString>
#include <QStringView>

struct ngram_model_s;
struct logmath_s;

// The CMU Sphinx US English trigram model, read with sphinxbase. Words are the
// model's lower-case spellings; an id of NoWord means the model does not know
// the word.
//
// Threads: load() must finish before any other call (hand the object over with
// the usual synchronisation when it is loaded in the background). After that
// every const member may be called from any thread at once. sphinxbase keeps a
// one-entry history cache inside the model even for lookups, so the scoring
// calls take a lock around it; one lock per sequence, not per word.
class LanguageModel
{
public:
    static constexpr int NoWord = -1;

    LanguageModel();
    ~LanguageModel();
    LanguageModel(const LanguageModel&) = delete;
    LanguageModel& operator=(const LanguageModel&) = delete;

    // Where Debian's pocketsphinx-en-us puts the model.
    static QString defaultPath();

    // Reads the model; on failure the object stays empty and *error says why.
    bool load(const QString& path, QString* error = nullptr);
    bool isLoaded() const { return m_model != nullptr; }
    QString path() const { return m_path; }

    int vocabularySize() const { return m_vocabularySize; }
    // The word's id, or NoWord. The model's words are lower case; "<s>" and
    // "</s>" are the sentence start and end.
    int wordId(QStringView word) const;
    int sentenceStart() const { return m_sentenceStart; }
    int sentenceEnd() const { return m_sentenceEnd; }

    // log10 P(ids[from] ... ids[count-1] | the words before them), each word
    // given at most the two words before it inside ids. A NoWord in the
    // sequence counts as unknownWordLog10() and cuts the history: the word
    // after it is scored as if the sequence began there.
    float log10Probability(const int* ids, int count, int from) const;
    // The same for several sequences at once, sequence k being
    // ids[starts[k]] ... ids[starts[k + 1] - 1], each scored from its own
    // position `from`, into out[k]. Sequences sharing their first words (one
    // occurrence's candidates) are cheaper this way: the model caches the
    // backoff of the last history it saw.
    void log10Probabilities(const int* ids, const int* starts, int sequences, int from, float* out) const;
    // The log10 probability of the rarest word the model knows, the score an
    // unknown word gets.
    float unknownWordLog10() const { return m_unknownLog10; }

private:
    void release();
    int scoreLocked(const int* ids, int i) const;

    ngram_model_s* m_model = nullptr;
    logmath_s* m_logMath = nullptr;
    QString m_path;
    int m_vocabularySize = 0;
    int m_sentenceStart = NoWord;
    int m_sentenceEnd = NoWord;
    float m_unknownLog10 = 0.0f;
    double m_toLog10 = 0.0;
    mutable QMutex m_lock;
};
