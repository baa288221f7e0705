// Spinning 99,999 variants of a 2,000-word article, and building their texts.
// Memory is the heap growth that glibc's mallinfo2 reports across one spin,
// i.e. what the stored variants cost (the base text and tokens exist before).

#include "SpinEngine.h"
#include "Tokenizer.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

namespace {

constexpr int ArticleWords = 2000;

// A deterministic article: words of 2 to 9 letters from a vocabulary of 400,
// sentences of 12 words with ", " and "\r\n" between some of them.
QString makeArticle()
{
    QString text;
    quint32 seed = 12345;
    auto next = [&seed]() {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7fff;
    };
    for (int w = 0; w < ArticleWords; ++w) {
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

void BM_Spin99999(benchmark::State& bench)
{
    const ArticleState prepared = makeState(article());
    double variantBytes = 0;
    for (auto _ : bench) {
        bench.PauseTiming();
        ArticleState state = prepared;
        const size_t before = heapInUse();
        bench.ResumeTiming();
        const SpinResult result = spin(state, SpinRequest { QStringLiteral("99999"), false, article() });
        bench.PauseTiming();
        variantBytes = double(heapInUse() - before);
        if (result.variantCount != 99999)
            bench.SkipWithError("wrong number of variants");
        bench.ResumeTiming();
    }
    bench.counters["variants"] = 99999;
    bench.counters["variant_MB"] = variantBytes / (1024.0 * 1024.0);
    bench.counters["bytes_per_variant"] = variantBytes / 99999.0;
    bench.counters["text_chars"] = double(article().size());
}
BENCHMARK(BM_Spin99999)->Unit(benchmark::kMillisecond);

struct Spun
{
    Spun()
        : state(makeState(article()))
    {
        spin(state, SpinRequest { QStringLiteral("99999"), false, article() });
    }
    ArticleState state;
};

const Spun& spun()
{
    static const Spun s;
    return s;
}

// The last variant carries the longest line of replacements.
void BM_TextOfOneVariant(benchmark::State& bench)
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
BENCHMARK(BM_TextOfOneVariant)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A line of 2,000 replacements, one per token (each variant made from the one
// before): replaying it with one mid-string replace per step would cost
// 2,000 times the text length; the forward pass stays linear.
void BM_TextOfLongChain(benchmark::State& bench)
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
BENCHMARK(BM_TextOfLongChain)->Unit(benchmark::kMicrosecond);

void BM_TextOfAllVariants(benchmark::State& bench)
{
    const SpunArticleList& list = spun().state.SpunArticles;
    for (auto _ : bench) {
        qint64 chars = 0;
        for (int k = 0; k < list.size(); ++k)
            chars += list.text(k).size();
        benchmark::DoNotOptimize(chars);
    }
}
BENCHMARK(BM_TextOfAllVariants)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
