// Tokenising, grouping and looking up a long article against the bundled database.
//   build/bin/bench_analysis
#include "LongArticle.h"
#include "SynonymDatabase.h"
#include "SynonymDiscovery.h"
#include "Tokenizer.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>


namespace {

QString articleError;

const QString& article()
{
    static const QString text = longArticle(42, false, &articleError);
    return text;
}

void tokenizeAndGroup(benchmark::State& state)
{
    const QString& text = article();
    if (text.isEmpty()) {
        state.SkipWithError(qPrintable(articleError));
        return;
    }
    for (auto _ : state) {
        WordTokens tokens = tokenize(text);
        WordGroups groups = groupTokens(tokens);
        benchmark::DoNotOptimize(groups.size());
    }
    const WordTokens tokens = tokenize(text);
    state.counters["words"] = double(tokens.size());
    state.counters["groups"] = double(groupTokens(tokens).size());
}
BENCHMARK(tokenizeAndGroup)->Unit(benchmark::kMillisecond);

void lookupEveryDistinctWord(benchmark::State& state)
{
    SynonymDatabase db;
    QString error;
    if (!db.open(bundledDatabasePath(), &error)) {
        state.SkipWithError(qPrintable(QStringLiteral("no database: ") + error));
        return;
    }
    if (article().isEmpty()) {
        state.SkipWithError(qPrintable(articleError));
        return;
    }
    const WordTokens base = tokenize(article());
    const WordGroups groups = groupTokens(base);
    int withSynonyms = 0;
    for (auto _ : state) {
        WordTokens tokens = base;
        const bool looked = discoverSynonyms(&db, tokens, groups, {}, &error);
        state.PauseTiming();
        if (!looked) {
            state.SkipWithError(qPrintable(QStringLiteral("lookup failed: ") + error));
            break;
        }
        withSynonyms = 0;
        for (const WordGroup& g : groups)
            withSynonyms += tokens.at(g.Tokens.first()).Synonyms.size() >= 2;
        state.ResumeTiming();
    }
    state.counters["lookups"] = double(groups.size());
    state.counters["blue_groups"] = double(withSynonyms);
}
BENCHMARK(lookupEveryDistinctWord)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
