// Sentence sites: finding them in a 20,000-word article, and building all 99,999 texts of a
// 2,000-word English article in both orders with its sentence sites and with its words alone, so
// the two can be compared on the same article.

#include "SentenceSites.h"
#include "SpinEngine.h"
#include "Tokenizer.h"
#include "WordProtection.h"

#include <optional>

#include <benchmark/benchmark.h>

namespace {

// Sentences of the kinds the rules rewrite, and some they leave, repeated to the length wanted.
QString englishArticle(int words)
{
    static const char* const sentences[] = { "If the weather turns cold, check the pipes in the basement.",
        "Most owners do not think about the valves until they burst.",
        "During the winter, keep the garage door closed.", "It is easy to forget the attic and crawlspace.",
        "A small leak can waste more than 3000 gallons each year, so make sure the fittings are tight.",
        "Drain the hoses before the first frost arrives.", "We have seen repairs cost $4500 or about 20 percent.",
        "Call a professional if the water pressure drops.", "Insulate the exposed pipes in order to save energy.",
        "The old heater and boiler need a check every autumn." };
    QString text;
    int count = 0;
    for (int s = 0; count < words; ++s) {
        const QString sentence = QString::fromLatin1(sentences[s % std::size(sentences)]);
        text += sentence + (s % 4 == 3 ? QStringLiteral("\r\n") : QStringLiteral(" "));
        count += int(sentence.count(u' ')) + 1;
    }
    return text.trimmed();
}

// Every word of four letters or more has 2 to 4 synonyms, all chosen; the sites found when asked.
ArticleState makeState(const QString& text, bool sites)
{
    ArticleState state;
    state.setTitle(QStringLiteral("Benchmark"));
    state.WordTokens = tokenize(text);
    state.WordGroups = groupTokens(state.WordTokens);
    for (WordToken& token : state.WordTokens) {
        if (token.Text.size() < 4)
            continue;
        const int count = 2 + token.Text.size() % 3;
        for (int n = 0; n < count; ++n)
            token.Synonyms.append(token.Text.toLower() + QStringLiteral("syn") + QString::number(n));
        token.Chosen = QList<quint8>(count, 1);
    }
    protectWords(text, state.WordTokens, ProtectionRules());
    if (sites)
        state.SentenceSites = findSentenceSites(text, state.WordTokens, RewriteFamilies::all());
    return state;
}

void BM_FindSentenceSitesIn20000Words(benchmark::State& bench)
{
    const QString text = englishArticle(20000);
    const ArticleState state = makeState(text, false);
    qsizetype found = 0;
    for (auto _ : bench) {
        const SentenceSites sites = findSentenceSites(text, state.WordTokens, RewriteFamilies::all());
        found = sites.size();
        benchmark::DoNotOptimize(found);
    }
    bench.counters["sites"] = double(found);
}
BENCHMARK(BM_FindSentenceSitesIn20000Words)->Unit(benchmark::kMillisecond);

// Spins 99,999 variants once (untimed), then builds every text, as saving all of them does.
void buildAll99999Texts(benchmark::State& bench, bool spread, bool sites)
{
    const QString text = englishArticle(2000);
    ArticleState state = makeState(text, sites);
    const SpinResult result = spinWithCount(state, 99999, false, text, SpinSettings { spread, false });
    if (result.variantCount != 99999) {
        bench.SkipWithError("wrong number of variants");
        return;
    }
    qint64 chars = 0;
    for (auto _ : bench) {
        chars = 0;
        for (int k = 0; k < state.SpunArticles.size(); ++k)
            chars += state.SpunArticles.text(k).size();
        benchmark::DoNotOptimize(chars);
    }
    bench.counters["sites"] = double(state.SentenceSites.size());
    bench.counters["ns_per_text"] = benchmark::Counter(double(state.SpunArticles.size()) * 1e-9,
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_BuildAll99999SpreadTextsWithSentenceSites(benchmark::State& bench)
{
    buildAll99999Texts(bench, true, true);
}
BENCHMARK(BM_BuildAll99999SpreadTextsWithSentenceSites)->Unit(benchmark::kMillisecond);

void BM_BuildAll99999SpreadTextsWordsOnly(benchmark::State& bench)
{
    buildAll99999Texts(bench, true, false);
}
BENCHMARK(BM_BuildAll99999SpreadTextsWordsOnly)->Unit(benchmark::kMillisecond);

void BM_BuildAll99999TokenByTokenTextsWithSentenceSites(benchmark::State& bench)
{
    buildAll99999Texts(bench, false, true);
}
BENCHMARK(BM_BuildAll99999TokenByTokenTextsWithSentenceSites)->Unit(benchmark::kMillisecond);

void BM_BuildAll99999TokenByTokenTextsWordsOnly(benchmark::State& bench)
{
    buildAll99999Texts(bench, false, false);
}
BENCHMARK(BM_BuildAll99999TokenByTokenTextsWordsOnly)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
