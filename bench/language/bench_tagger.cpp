/*
 * Times part-of-speech tagging of an article of about 20,000 words built from the quoted usage
 * examples in WordNet's verb and noun data files. The fixture is built once, on first use: the
 * WordNet lexicon is loaded, the article assembled and cut into word spans, and the counts of each
 * distinct lower-cased word are fetched into a hash. The timed loop's tagger then reads only that
 * hash, never WordNet itself. If WordNet fails to load or the files give too few sentences, the
 * program exits with status 1 before any timing.
 */
#include "PosTagger.h"
#include "WordNetLexicon.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kArticleWords = 20000;

// Real sentences: the usage examples quoted in WordNet's noun and verb glosses,
// joined into paragraphs until the article has kArticleWords words.
QString exampleArticle()
{
    QString text;
    int words = 0;
    // Quoted passages of at least 20 characters without a quote, captured without the quotes.
    const QRegularExpression quoted(QStringLiteral("\"([^\"]{20,})\""));
    for (const char* name : { "/usr/share/wordnet/data.verb", "/usr/share/wordnet/data.noun" }) {
        QFile file(QString::fromLatin1(name));
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        int sentences = 0;
        while (!file.atEnd() && words < kArticleWords) {
            const QString line = QString::fromUtf8(file.readLine());
            auto it = quoted.globalMatch(line);
            while (it.hasNext() && words < kArticleWords) {
                QString sentence = it.next().captured(1).trimmed();
                sentence[0] = sentence[0].toUpper();
                text += sentence + QStringLiteral(". ");
                words += int(wordSpans(sentence).size());
                // A paragraph break after every eighth sentence, counted separately for each file.
                if (++sentences % 8 == 0)
                    text += QStringLiteral("\n");
            }
        }
    }
    // The last sentence is counted whole, so the article can pass kArticleWords slightly. An empty
    // result, from both files giving too few words, makes the fixture exit.
    return words >= kArticleWords ? text : QString();
}

struct Fixture
{
    QString text;
    QVector<TokenSpan> tokens;
    QHash<QString, LexicalCounts> lexicon; // what the analysis has fetched before tagging
};

Fixture& fixture()
{
    static Fixture f = [] {
        Fixture f;
        WordNetLexicon wordNet;
        QString error;
        if (!wordNet.load(QStringLiteral("/usr/share/wordnet"), &error)) {
            std::fprintf(stderr, "bench_tagger: %s\n", qPrintable(error));
            std::exit(1);
        }
        f.text = exampleArticle();
        if (f.text.isEmpty()) {
            std::fprintf(stderr, "bench_tagger: too few example sentences in /usr/share/wordnet/data.*\n");
            std::exit(1);
        }
        f.tokens = wordSpans(f.text);
        for (const TokenSpan& t : f.tokens) {
            const QString w = f.text.mid(t.start, t.length).toLower();
            if (!f.lexicon.contains(w))
                f.lexicon.insert(w, wordNet.counts(w));
        }
        return f;
    }();
    return f;
}

void BM_TagArticle(benchmark::State& state)
{
    Fixture& f = fixture();
    // Words missing from the hash get a default LexicalCounts.
    PosTagger tagger([&f](const QString& w) { return f.lexicon.value(w); });
    for (auto _ : state) {
        QVector<TaggedWord> tags = tagger.tag(f.text, f.tokens);
        benchmark::DoNotOptimize(tags.data());
    }
    // Tokens tagged over all iterations, divided by the elapsed time.
    state.counters["words/s"]
        = benchmark::Counter(double(f.tokens.size()) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TagArticle)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
