// Scoring replacement candidates in their context with the trigram model.
//   build/bin/bench_context
// The windows come from the GPL text every Debian system carries, cut into
// sentences and words as the tokeniser cuts them; each word is replaced by
// three other words of the same text, so the model sees ordinary English and
// ordinary misses.
#include "ContextScorer.h"
#include "LanguageModel.h"

#include <QFile>
#include <QRegularExpression>

#include <iterator>

#include <benchmark/benchmark.h>

#include <vector>

namespace {

const QString TextPath = QStringLiteral("/usr/share/common-licenses/GPL-3");
// Each occurrence gets one candidate per offset: the word that many positions further on in the
// whole text, wrapping at its end. In a 500-word text, the word at 10 gets the words at 17, 23 and
// 39, and the word at 495 gets those at 2, 8 and 24.
constexpr int CandidateOffsets[] = { 7, 13, 29 };

// Built before the timing, so the timed loops only score and never look up ids.
struct Case
{
    ContextScorer::Occurrence occurrence;
    ContextScorer::Ids candidates[std::size(CandidateOffsets)];
};

struct Input
{
    LanguageModel model;
    QString error;
    QList<QStringList> sentences; // lower-cased words
    // Total across all sentences; zero makes every scoring benchmark skip.
    int words = 0;
};

// The model is loaded first; if it fails, the error is set and the text is never read. The error
// string is the only failure signal that ready() checks.
void read(Input& in)
{
    if (!in.model.load(LanguageModel::defaultPath(), &in.error))
        return;
    QFile file(TextPath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        in.error = TextPath + QStringLiteral(": ") + file.errorString();
        return;
    }
    const QString text = QString::fromUtf8(file.readAll()).toLower();
    // Sentences end at a run of . ! or ? followed by whitespace. Words are runs of lower-case
    // letters and digits, so "don't" becomes "don" and "t".
    static const QRegularExpression sentenceEnd(QStringLiteral("[.!?]+\\s"));
    static const QRegularExpression word(QStringLiteral("[a-z0-9]+"));
    for (const QString& sentence : text.split(sentenceEnd, Qt::SkipEmptyParts)) {
        QStringList words;
        for (auto it = word.globalMatch(sentence); it.hasNext();)
            words.append(it.next().captured());
        if (!words.isEmpty()) {
            in.words += words.size();
            in.sentences.append(words);
        }
    }
}

Input& input()
{
    static Input in;
    static bool loaded = false;
    if (!loaded) {
        // Set before read() so a failed read is not retried, and every benchmark sees the same
        // error.
        loaded = true;
        read(in);
    }
    return in;
}

// Returns at most the two tokens before i, with <s> in front of the sentence: i=0 gives [<s>], i=1
// gives [<s>, w0], i=5 gives [w3, w4].
QStringList leftOf(const QStringList& sentence, int i)
{
    QStringList left { QStringLiteral("<s>") };
    left += sentence.mid(0, i);
    return left.mid(qMax(0, left.size() - 2));
}

// Returns up to two words after i, closed with </s> when fewer remain: the last word gives [</s>],
// the one before it gives [last word, </s>].
QStringList rightOf(const QStringList& sentence, int i)
{
    QStringList right = sentence.mid(i + 1, 2);
    if (right.size() < 2)
        right.append(QStringLiteral("</s>"));
    return right;
}

std::vector<Case> cases(const ContextScorer& scorer)
{
    const Input& in = input();
    QStringList all;
    // All sentences flattened in reading order, so candidates can come from other sentences;
    // position below counts through the same order.
    for (const QStringList& s : in.sentences)
        all += s;
    std::vector<Case> out;
    int position = 0;
    for (const QStringList& s : in.sentences) {
        for (int i = 0; i < s.size(); ++i, ++position) {
            const ContextScorer::Occurrence occurrence
                = scorer.occurrence(scorer.window(leftOf(s, i), rightOf(s, i)), scorer.phrase(s.at(i)));
            Case c { occurrence, {} };
            for (size_t k = 0; k < std::size(CandidateOffsets); ++k)
                c.candidates[k] = scorer.phrase(all.at((position + CandidateOffsets[k]) % all.size()));
            out.push_back(c);
        }
    }
    return out;
}

bool ready(benchmark::State& state)
{
    if (!input().error.isEmpty()) {
        state.SkipWithError(qPrintable(input().error));
        return false;
    }
    if (input().words == 0) {
        state.SkipWithError(qPrintable(TextPath + QStringLiteral(" has no words")));
        return false;
    }
    return true;
}

// The analysis path: ids looked up once per word, the original scored once per
// occurrence, its candidates together.
void scoreCandidateWindows(benchmark::State& state)
{
    if (!ready(state))
        return;
    const ContextScorer scorer(input().model);
    const std::vector<Case> all = cases(scorer);
    // Scored windows: three candidate windows per word of the text.
    const qint64 windows = qint64(all.size() * std::size(CandidateOffsets));
    float out[std::size(CandidateOffsets)];
    double sum = 0;
    for (auto _ : state) {
        for (const Case& c : all) {
            scorer.deltas(c.occurrence, c.candidates, int(std::size(CandidateOffsets)), out);
            // Only the first score is summed, so the results are used and the work cannot be
            // optimised away.
            sum += out[0];
        }
    }
    benchmark::DoNotOptimize(sum);
    // Counts candidate windows, not occurrences, so the rate matches the one-by-one benchmark.
    state.SetItemsProcessed(state.iterations() * windows);
    state.counters["windows"] = double(windows);
}
BENCHMARK(scoreCandidateWindows)->Unit(benchmark::kMillisecond);

// The same, one candidate per call.
void scoreCandidateWindowsOneByOne(benchmark::State& state)
{
    if (!ready(state))
        return;
    const ContextScorer scorer(input().model);
    const std::vector<Case> all = cases(scorer);
    const qint64 windows = qint64(all.size() * std::size(CandidateOffsets));
    double sum = 0;
    for (auto _ : state) {
        for (const Case& c : all) {
            for (const ContextScorer::Ids& candidate : c.candidates)
                sum += scorer.delta(c.occurrence, candidate);
        }
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * windows);
}
BENCHMARK(scoreCandidateWindowsOneByOne)->Unit(benchmark::kMillisecond);

// The convenience path from words: model ids looked up and the original scored
// on every call.
void scoreCandidateWindowsFromWords(benchmark::State& state)
{
    if (!ready(state))
        return;
    const Input& in = input();
    const ContextScorer scorer(in.model);
    struct WordCase
    {
        QStringList left, original, candidate, right;
    };
    std::vector<WordCase> all;
    for (const QStringList& s : in.sentences) {
        for (int i = 0; i < s.size(); ++i)
            all.push_back({ leftOf(s, i), { s.at(i) }, { s.at((i + 1) % s.size()) }, rightOf(s, i) });
    }
    double sum = 0;
    for (auto _ : state) {
        for (const WordCase& c : all)
            sum += scorer.delta(c.left, c.original, c.candidate, c.right);
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * qint64(all.size()));
}
BENCHMARK(scoreCandidateWindowsFromWords)->Unit(benchmark::kMillisecond);

void loadModel(benchmark::State& state)
{
    for (auto _ : state) {
        LanguageModel model;
        QString error;
        if (!model.load(LanguageModel::defaultPath(), &error)) {
            state.SkipWithError(qPrintable(error));
            return;
        }
        benchmark::DoNotOptimize(model.vocabularySize());
    }
}
// Five fixed iterations, since each one reads the whole model file again.
BENCHMARK(loadModel)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
