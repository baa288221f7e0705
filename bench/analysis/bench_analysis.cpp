// Tokenising, grouping, protecting and looking up real prose (about 21,800 words, 5,100 distinct)
// against the bundled database, and the whole analysis of "Next >" with tagging, context scoring
// and the sentences' rewrite sites.
//   build/bin/bench_analysis
#include "ArticleAnalysis.h"
#include "LanguageModel.h"
#include "LongArticle.h"
#include "SentenceSites.h"
#include "SharedLanguageModel.h"
#include "SynonymDatabase.h"
#include "SynonymDiscovery.h"
#include "Tokenizer.h"
#include "WordProtection.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

namespace {

QString articleError;

const QString& article()
{
    static const QString text = realProse(false, &articleError);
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

// Protecting the words of the long article: the automatic rules and a list of 1,000 of the
// user's words and phrases, the list compiled once as the analysis does.
void protectWordsWithAThousandListed(benchmark::State& state)
{
    const QString& text = article();
    if (text.isEmpty()) {
        state.SkipWithError(qPrintable(articleError));
        return;
    }
    const QStringList entries = protectedEntries(text, 1000);
    if (entries.size() != 1000) {
        state.SkipWithError("the article has too few distinct words for the protected list");
        return;
    }
    WordTokens tokens = tokenize(text);
    qint64 protectedWords = 0;
    for (auto _ : state) {
        ProtectionRules rules;
        rules.list = ProtectedList(entries);
        protectWords(text, tokens, rules);
        benchmark::DoNotOptimize(tokens.data());
    }
    for (const WordToken& token : std::as_const(tokens))
        protectedWords += token.Protected != Protection::None ? 1 : 0;
    state.counters["words"] = double(tokens.size());
    state.counters["protected_words"] = double(protectedWords);
}
BENCHMARK(protectWordsWithAThousandListed)->Unit(benchmark::kMillisecond);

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
    WordGroups groups = groupTokens(base);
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

// The meaning-aware lookup of every distinct word, as the analysis makes it once per group.
void lookupEntryOfEveryDistinctWord(benchmark::State& state)
{
    SynonymDatabase db;
    QString error;
    if (!db.open(bundledDatabasePath(), &error)) {
        state.SkipWithError(qPrintable(QStringLiteral("no database: ") + error));
        return;
    }
    if (!db.hasMeanings()) {
        state.SkipWithError("the database holds no meaning data (generate it from WordNet)");
        return;
    }
    const WordGroups groups = groupTokens(tokenize(article()));
    if (!db.loadLexicon(&error)) { // timed on its own by openDatabase
        state.SkipWithError(qPrintable(error));
        return;
    }
    int withSynonyms = 0;
    for (auto _ : state) {
        withSynonyms = 0;
        for (const WordGroup& g : groups) {
            WordEntry entry;
            if (!db.lookupEntry(g.Word, &entry, &error)) {
                state.SkipWithError(qPrintable(error));
                return;
            }
            withSynonyms += !entry.synonyms.isEmpty();
        }
    }
    state.counters["lookups"] = double(groups.size());
    state.counters["with_synonyms"] = double(withSynonyms);
}
BENCHMARK(lookupEntryOfEveryDistinctWord)->Unit(benchmark::kMillisecond);

// The whole analysis "Next >" runs on the long article: tokens and groups, every group looked up,
// every occurrence tagged in its sentence and its synonyms judged by the trigram model, the words
// protected and the sentences' rewrite sites found. The database, its lexicon and the model are
// read once, before the timing, as the program keeps them loaded.
void analyseArticleWithTaggingAndContext(benchmark::State& state)
{
    SynonymDatabase db;
    QString error;
    if (!db.open(bundledDatabasePath(), &error) || !db.loadLexicon(&error)) {
        state.SkipWithError(qPrintable(QStringLiteral("no database: ") + error));
        return;
    }
    if (article().isEmpty()) {
        state.SkipWithError(qPrintable(articleError));
        return;
    }
    AnalysisRules rules;
    rules.offer.model = sharedLanguageModel(LanguageModel::defaultPath(), &error);
    if (!rules.offer.model) {
        state.SkipWithError(qPrintable(QStringLiteral("no language model: ") + error));
        return;
    }
    qint64 offering = 0;
    for (auto _ : state) {
        ArticleAnalysis analysis(article());
        if (!analysis.run(&db, rules, nullptr) || !analysis.lookupError.isEmpty()) {
            state.SkipWithError(qPrintable(analysis.lookupError));
            return;
        }
        const SentenceSites sites = findSentenceSites(analysis.text, analysis.tokens, RewriteSettings().inUse());
        benchmark::DoNotOptimize(sites.size());
        state.PauseTiming();
        offering = 0;
        for (const WordToken& token : std::as_const(analysis.tokens))
            offering += offeredSynonyms(token).size() > 1 ? 1 : 0;
        state.ResumeTiming();
    }
    state.counters["words"] = double(tokenize(article()).size());
    state.counters["offering_words"] = double(offering);
}
BENCHMARK(analyseArticleWithTaggingAndContext)->Unit(benchmark::kMillisecond);

// Opening the bundled database and reading what lookupEntry keeps in memory.
void openDatabase(benchmark::State& state)
{
    for (auto _ : state) {
        SynonymDatabase db;
        QString error;
        if (!db.open(bundledDatabasePath(), &error) || !db.loadLexicon(&error)) {
            state.SkipWithError(qPrintable(QStringLiteral("no database: ") + error));
            return;
        }
        state.PauseTiming(); // the copy's release is not part of the open
        db.close();
        state.ResumeTiming();
    }
}
BENCHMARK(openDatabase)->Unit(benchmark::kMillisecond);

// Reading only what the long article's distinct words need, as the command-line tool does for each
// analysis: a few statements carrying all the words, instead of the whole lexicon (openDatabase).
void readLookupsOfTheArticle(benchmark::State& state)
{
    SynonymDatabase db;
    QString error;
    if (!db.open(bundledDatabasePath(), &error)) {
        state.SkipWithError(qPrintable(QStringLiteral("no database: ") + error));
        return;
    }
    QStringList words;
    for (const WordGroup& g : groupTokens(tokenize(article())))
        words.append(g.Word);
    for (auto _ : state)
        if (!db.prepareLookups(words, &error)) {
            state.SkipWithError(qPrintable(error));
            return;
        }
    state.counters["words"] = double(words.size());
}
BENCHMARK(readLookupsOfTheArticle)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
