// Storing 99,999 variants of a 2,000-word article, and building their texts,
// in both orders, and measuring how unique they are; the words-changed summary of
// 99,999 spread variants of 20,000 words; and how much of a 300-word article the
// variants change.
// Memory is the heap growth that glibc's mallinfo2 reports across one spin,
// i.e. what the stored variants cost (the base text and tokens exist before).

#include "ChangeSummary.h"
#include "SpinEngine.h"
#include "Tokenizer.h"
#include "Uniqueness.h"

#include <QElapsedTimer>

#include <optional>

#include <benchmark/benchmark.h>

#include <cstring>
#include <malloc.h>

namespace {

constexpr int ArticleWords = 2000;

// A deterministic article: words of 2 to 9 letters from a vocabulary of 400,
// sentences of 12 words with ", " and "\r\n" between some of them.
QString makeArticle(int words = ArticleWords)
{
    QString text;
    quint32 seed = 12345;
    auto next = [&seed]() {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7fff;
    };
    for (int w = 0; w < words; ++w) {
        if (w > 0)
            text += (w % 12 == 0) ? QStringLiteral(".\r\n") : (w % 5 == 0 ? QStringLiteral(", ") : QStringLiteral(" "));
        const int word = next() % 400;
        const int length = 2 + word % 8;
        for (int c = 0; c < length; ++c)
            text += QChar(u'a' + (word * 7 + c * 3) % 26);
    }
    return text;
}

// Every occurrence has 2 to 4 synonyms, all chosen.
ArticleState makeState(const QString& text)
{
    ArticleState state;
    state.setTitle(QStringLiteral("Benchmark"));
    state.WordTokens = tokenize(text);
    state.WordGroups = groupTokens(state.WordTokens);
    for (WordToken& token : state.WordTokens) {
        const int count = 2 + token.Text.size() % 3;
        for (int n = 0; n < count; ++n)
            token.Synonyms.append(token.Text + QStringLiteral("syn") + QString::number(n));
        token.Chosen = QList<quint8>(count, 1);
    }
    return state;
}

size_t heapInUse()
{
    return mallinfo2().uordblks;
}

const QString& article()
{
    static const QString text = makeArticle();
    return text;
}

// Storing the variants of a spin (the records, not their texts): the spin's
// own work, without copying the prepared state in or tearing the last spin down.
void storeVariants(benchmark::State& bench, bool spread)
{
    const ArticleState prepared = makeState(article());
    std::optional<ArticleState> state;
    double variantBytes = 0;
    for (auto _ : bench) {
        bench.PauseTiming();
        state.reset();
        state.emplace(prepared);
        const size_t before = heapInUse();
        bench.ResumeTiming();
        const SpinResult result
            = spin(*state, SpinRequest { QStringLiteral("99999"), false, article(), spread, spread });
        bench.PauseTiming();
        variantBytes = double(heapInUse() - before);
        if (result.variantCount != 99999)
            bench.SkipWithError("wrong number of variants");
        bench.ResumeTiming();
    }
    // The last spin is torn down after the timed loop.
    state.reset();
    bench.counters["variants"] = 99999;
    bench.counters["variant_MB"] = variantBytes / (1024.0 * 1024.0);
    bench.counters["bytes_per_variant"] = variantBytes / 99999.0;
    bench.counters["text_chars"] = double(article().size());
}

void BM_Store99999TokenByTokenVariants(benchmark::State& bench)
{
    storeVariants(bench, false);
}
BENCHMARK(BM_Store99999TokenByTokenVariants)->Unit(benchmark::kMillisecond);

// The same article and choices, spread over the whole article (and the letter case matched).
void BM_Store99999SpreadVariants(benchmark::State& bench)
{
    storeVariants(bench, true);
}
BENCHMARK(BM_Store99999SpreadVariants)->Unit(benchmark::kMillisecond);

struct Spun
{
    explicit Spun(bool spread)
        : state(makeState(article()))
    {
        spin(state, SpinRequest { QStringLiteral("99999"), false, article(), spread });
    }
    ArticleState state;
};

const Spun& spun()
{
    static const Spun s(false);
    return s;
}

const Spun& spreadSpun()
{
    static const Spun s(true);
    return s;
}

// The last variant carries the longest line of replacements.
void BM_BuildTextOfOneVariant(benchmark::State& bench)
{
    const SpunArticleList& list = spun().state.SpunArticles;
    const int k = bench.range(0) == 0 ? list.upperBound() : list.size() / 2;
    for (auto _ : bench)
        benchmark::DoNotOptimize(list.text(k));
    int chain = 0;
    for (int at = k; list.source(at) >= 0; at = list.source(at))
        ++chain;
    bench.counters["replacements"] = chain;
    if (list.text(k).size() != article().size() + list.shift(k))
        bench.SkipWithError("text length does not match its Shift");
}
BENCHMARK(BM_BuildTextOfOneVariant)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A spread variant changes about two thirds of the 2,000 words.
void BM_BuildTextOfOneSpreadVariant(benchmark::State& bench)
{
    const SpunArticleList& list = spreadSpun().state.SpunArticles;
    const int k = bench.range(0) == 0 ? list.upperBound() : list.size() / 2;
    for (auto _ : bench)
        benchmark::DoNotOptimize(list.text(k));
    bench.counters["replacements"] = list.changedWords(k);
    if (list.text(k).size() != article().size() + list.shift(k))
        bench.SkipWithError("text length does not match its Shift");
}
BENCHMARK(BM_BuildTextOfOneSpreadVariant)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A line of 2,000 replacements, one per token (each variant made from the one
// before): replaying it with one mid-string replace per step would cost
// 2,000 times the text length; the forward pass stays linear.
void BM_BuildTextOfLongChain(benchmark::State& bench)
{
    const ArticleState state = makeState(article());
    SpunArticleList list;
    list.appendEmpty();
    list.setBase(0, QString(), article());
    int k = 0;
    for (qint32 i = 0; i < state.WordTokens.size(); ++i) {
        const WordToken& token = state.WordTokens.at(i);
        k = list.appendVariant(k, i, token.Start + list.shift(k), token.Text, token.Synonyms.at(0), QString());
    }
    for (auto _ : bench)
        benchmark::DoNotOptimize(list.text(k));
    bench.counters["replacements"] = double(state.WordTokens.size());
    if (list.text(k).size() != article().size() + list.shift(k))
        bench.SkipWithError("text length does not match its Shift");
}
BENCHMARK(BM_BuildTextOfLongChain)->Unit(benchmark::kMicrosecond);

// The words-changed summary the spin prints, over 99,999 spread variants of a 20,000-word article
// whose every word offers its synonyms: the spin is made before the timing.
void BM_ChangeSummaryOf99999SpreadVariantsOf20000Words(benchmark::State& bench)
{
    static const QString text = makeArticle(20000);
    ArticleState state = makeState(text);
    const SpinResult result = spin(state, SpinRequest { QStringLiteral("99999"), false, text, true });
    if (result.variantCount != 99999) {
        bench.SkipWithError("wrong number of variants");
        return;
    }
    ChangeSummary summary;
    for (auto _ : bench) {
        summary = summarizeChanges(state.SpunArticles, result.firstVariant, result.variantCount);
        benchmark::DoNotOptimize(summary);
    }
    bench.counters["mean_changed_pct"] = summary.mean * 100.0;
    bench.counters["min_changed_pct"] = summary.minimum * 100.0;
}
BENCHMARK(BM_ChangeSummaryOf99999SpreadVariantsOf20000Words)->Unit(benchmark::kMillisecond);

// Every text of a spin, one after the other, as a save of all of them asks
// for them; bytes_per_second counts the UTF-16 text built.
void buildAllTexts(benchmark::State& bench, const SpunArticleList& list)
{
    qint64 chars = 0;
    for (auto _ : bench) {
        chars = 0;
        for (int k = 0; k < list.size(); ++k)
            chars += list.text(k).size();
        benchmark::DoNotOptimize(chars);
    }
    bench.SetBytesProcessed(bench.iterations() * chars * qint64(sizeof(QChar)));
    bench.counters["texts"] = list.size();
    bench.counters["ns_per_text"] = benchmark::Counter(
        double(list.size()) * 1e-9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_BuildAll99999TokenByTokenTexts(benchmark::State& bench)
{
    buildAllTexts(bench, spun().state.SpunArticles);
}
BENCHMARK(BM_BuildAll99999TokenByTokenTexts)->Unit(benchmark::kMillisecond);

void BM_BuildAll99999SpreadTexts(benchmark::State& bench)
{
    buildAllTexts(bench, spreadSpun().state.SpunArticles);
}
BENCHMARK(BM_BuildAll99999SpreadTexts)->Unit(benchmark::kMillisecond);

// The bound the two above compare with: as many characters copied into new
// strings of the same sizes, with no replacement at all.
void BM_CopyAll99999TextSizes(benchmark::State& bench)
{
    const SpunArticleList& list = spreadSpun().state.SpunArticles;
    const QString& base = article();
    std::vector<qsizetype> sizes;
    for (int k = 0; k < list.size(); ++k)
        sizes.push_back(list.text(k).size());
    qint64 chars = 0;
    for (auto _ : bench) {
        chars = 0;
        for (const qsizetype size : sizes) {
            QString copy(size, Qt::Uninitialized);
            for (qsizetype done = 0; done < size; done += base.size())
                std::memcpy(
                    copy.data() + done, base.constData(), size_t(qMin(base.size(), size - done)) * sizeof(QChar));
            chars += copy.size();
            benchmark::DoNotOptimize(copy.constData());
        }
    }
    bench.SetBytesProcessed(bench.iterations() * chars * qint64(sizeof(QChar)));
}
BENCHMARK(BM_CopyAll99999TextSizes)->Unit(benchmark::kMillisecond);

// The uniqueness line of the results window and the tool over a whole spin: every variant's
// text built and its shingles looked up, plus the pairs of the evenly spread sample.
void measureUniqueness(benchmark::State& bench, const ArticleState& state)
{
    const SpunArticleList& list = state.SpunArticles;
    const int base = state.CurrentArticle;
    UniquenessSummary summary;
    for (auto _ : bench) {
        summary = summarizeUniqueness(list, base, base + 1, list.size() - base - 1);
        // The whole summary: kept as a lone double, GCC handed the counters a clobbered mean.
        benchmark::DoNotOptimize(summary);
    }
    if (summary.variants != 99999)
        bench.SkipWithError("wrong number of variants");
    bench.counters["mean_pct"] = summary.mean * 100;
    bench.counters["lowest_pct"] = summary.lowest * 100;
    bench.counters["between_pct"] = summary.between * 100;
    bench.counters["pairs"] = double(summary.pairs);
}

void BM_UniquenessOf99999TokenByTokenVariants(benchmark::State& bench)
{
    measureUniqueness(bench, spun().state);
}
BENCHMARK(BM_UniquenessOf99999TokenByTokenVariants)->Unit(benchmark::kMillisecond);

void BM_UniquenessOf99999SpreadVariants(benchmark::State& bench)
{
    measureUniqueness(bench, spreadSpun().state);
}
BENCHMARK(BM_UniquenessOf99999SpreadVariants)->Unit(benchmark::kMillisecond);

// 300 words, every fifth one spinnable with 2 to 4 alternatives (the word and
// 1 to 3 synonyms, all chosen): 60 spinnable words. 99,999 variants in either
// order; the counters say how much of the article they change: the mean share
// of the 60 spinnable words and of all 300, the least share of all 300, and
// how many of the 60 change in some variant.
constexpr int ShortWords = 300;
constexpr int Spinnable = 60;

ArticleState makeShortState(const QString& text)
{
    ArticleState state;
    state.WordTokens = tokenize(text);
    state.WordGroups = groupTokens(state.WordTokens);
    for (qint32 i = 0; i < state.WordTokens.size(); ++i) {
        WordToken& token = state.WordTokens[i];
        if (i % 5 != 0)
            continue;
        const int count = 1 + (i / 5) % 3;
        for (int n = 0; n < count; ++n)
            token.Synonyms.append(token.Text + QStringLiteral("syn") + QString::number(n));
        token.Chosen = QList<quint8>(count, 1);
    }
    return state;
}

void spinShortArticle(benchmark::State& bench, bool spread)
{
    static const QString text = makeArticle(ShortWords);
    const ArticleState prepared = makeShortState(text);
    ArticleState state;
    SpinResult result;
    double variantBytes = 0;
    for (auto _ : bench) {
        bench.PauseTiming();
        state = prepared;
        const size_t before = heapInUse();
        bench.ResumeTiming();
        result = spin(state, SpinRequest { QStringLiteral("99999"), false, text, spread });
        bench.PauseTiming();
        variantBytes = double(heapInUse() - before);
        bench.ResumeTiming();
    }
    if (result.variantCount != 99999 || state.WordTokens.size() != ShortWords) {
        bench.SkipWithError("wrong article or number of variants");
        return;
    }

    QElapsedTimer timer;
    timer.start();
    const SpunArticleList& list = state.SpunArticles;
    const ChangeSummary summary = summarizeChanges(list, result.firstVariant, result.variantCount);
    QList<bool> changed(ShortWords, false);
    for (int k = result.firstVariant; k < list.size(); ++k) {
        if (spread) {
            const std::vector<quint32> choices = list.spreadChoices(k);
            for (size_t s = 0; s < choices.size(); ++s)
                changed[s * 5] = changed[s * 5] || choices[s] != 0;
        } else {
            changed[list.lastToken(k)] = true; // every replacement ends some variant's line
        }
    }
    bench.counters["summary_ms"] = double(timer.nsecsElapsed()) / 1e6;
    bench.counters["variant_MB"] = variantBytes / (1024.0 * 1024.0);
    bench.counters["mean_changed_of_spinnable_pct"] = summary.mean * ShortWords / Spinnable * 100.0;
    bench.counters["mean_changed_of_words_pct"] = summary.mean * 100.0;
    bench.counters["min_changed_of_words_pct"] = summary.minimum * 100.0;
    bench.counters["spinnable_ever_changed"] = double(changed.count(true));
}

void BM_ShortArticleTokenByToken(benchmark::State& bench)
{
    spinShortArticle(bench, false);
}
BENCHMARK(BM_ShortArticleTokenByToken)->Unit(benchmark::kMillisecond);

void BM_ShortArticleSpread(benchmark::State& bench)
{
    spinShortArticle(bench, true);
}
BENCHMARK(BM_ShortArticleSpread)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
