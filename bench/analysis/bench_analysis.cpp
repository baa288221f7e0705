// Tokenising, grouping and looking up a long article against the bundled database.
//   build/bin/bench_analysis
#include "SynonymDatabase.h"
#include "SynonymDiscovery.h"
#include "Tokenizer.h"

#include <QCoreApplication>
#include <QDir>

#include <benchmark/benchmark.h>

#include <random>

namespace {

QString databasePath()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Words.mdb"));
}

// About 3,000 distinct words from the thesaurus, 20,000 words in all, with
// punctuation, capitals and paragraph breaks, always the same.
const QString& article()
{
    static const QString text = [] {
        SynonymDatabase db;
        QString error;
        QStringList vocabulary;
        if (db.open(databasePath(), &error)) {
            Recordset rows;
            db.openRecordset(&rows, QStringLiteral("SELECT word FROM pat_Words WHERE word_id % 20 = 0 LIMIT 2700"), {},
                             &error);
            for (const QVariantList& row : rows.rows())
                vocabulary.append(row.at(0).toString());
        }
        for (const char* common : {"the", "a", "of", "and", "to", "in", "is", "it", "that", "was", "for", "on", "with",
                                   "as", "by", "good", "time", "people", "way", "day"})
            vocabulary.append(QString::fromLatin1(common));
        std::mt19937 random(42);
        QString out;
        for (int i = 0; i < 20000; ++i) {
            // Common words most of the time, like real prose.
            const bool common = random() % 3 == 0;
            QString word = common ? vocabulary.at(vocabulary.size() - 1 - int(random() % 20))
                                  : vocabulary.at(int(random() % vocabulary.size()));
            if (i % 12 == 0 && !word.isEmpty())
                word[0] = word[0].toUpper();
            out += word;
            out += i % 12 == 11 ? (i % 96 == 95 ? QStringLiteral(".\r\n") : QStringLiteral(". ")) : QStringLiteral(" ");
        }
        return out;
    }();
    return text;
}

void tokenizeAndGroup(benchmark::State& state)
{
    const QString& text = article();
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
    if (!db.open(databasePath(), &error)) {
        state.SkipWithError(qPrintable(QStringLiteral("no database: ") + error));
        return;
    }
    const WordTokens base = tokenize(article());
    const WordGroups groups = groupTokens(base);
    int withSynonyms = 0;
    for (auto _ : state) {
        WordTokens tokens = base;
        discoverSynonyms(&db, tokens, groups, {}, &error);
        state.PauseTiming();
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
