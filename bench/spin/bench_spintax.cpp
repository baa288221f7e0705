// Reading a 1 MB spintax document with 20,000 groups, and spinning 99,999
// variants of it beside spinning an article of the same text whose words at
// the groups' places carry the same alternatives as synonyms.

#include "SpinEngine.h"
#include "SpintaxDocument.h"
#include "SpintaxSpin.h"
#include "Tokenizer.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int Groups = 20000;
constexpr qsizetype DocumentChars = 1024 * 1024;

// A deterministic document: runs of words of 2 to 9 letters, and every so
// often a group of the next word with two or three others; sentences with
// ", " and "\r\n" between some of them, as an article has.
QString makeDocument()
{
    QString text;
    quint32 seed = 12345;
    auto next = [&seed]() {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7fff;
    };
    auto word = [&next]() {
        const int w = next() % 400;
        QString letters;
        for (int c = 0; c < 2 + w % 8; ++c)
            letters += QChar(u'a' + (w * 7 + c * 3) % 26);
        return letters;
    };
    const int wordsBetween = 3;
    for (int g = 0; text.size() < DocumentChars - 64; ++g) {
        text += (g % 12 == 11) ? QStringLiteral(".\r\n") : (g % 5 == 0 ? QStringLiteral(", ") : QStringLiteral(" "));
        if (g < Groups) {
            const QString first = word();
            text += u'{' + first + u'|' + first + QStringLiteral("syn0|") + first + QStringLiteral("syn1");
            if (g % 3 == 0)
                text += u'|' + first + QStringLiteral("syn2");
            text += u'}';
        }
        for (int w = 0; (w < wordsBetween || g >= Groups) && text.size() < DocumentChars - 64; ++w)
            text += u' ' + word();
    }
    return text;
}

const QString& document()
{
    static const QString text = makeDocument();
    return text;
}

const SpintaxDocument& readDocument()
{
    static const SpintaxDocument read = [] {
        SpintaxDocument doc;
        SpintaxDocument::read(document(), &doc, nullptr);
        return doc;
    }();
    return read;
}

// The article with the document's text: every word at a group's place has
// the group's other alternatives as its synonyms, all chosen.
ArticleState articleState()
{
    const SpintaxDocument& doc = readDocument();
    QList<SpintaxDocument::Span> spans;
    const QString base = doc.baseText(&spans);
    ArticleState state;
    state.WordTokens = tokenize(base);
    qsizetype s = 0;
    for (WordToken& token : state.WordTokens) {
        while (s < spans.size() && spans.at(s).start < token.Start - 1)
            ++s;
        if (s == spans.size() || spans.at(s).start != token.Start - 1)
            continue;
        const QList<SpintaxRun>& alternatives = doc.groups.at(spans.at(s).group).alternatives;
        for (qsizetype a = 1; a < alternatives.size(); ++a)
            token.Synonyms.append(alternatives.at(a).value(0).text);
        token.Chosen = QList<quint8>(token.Synonyms.size(), 1);
    }
    return state;
}

void BM_ReadAndCount1MBSpintaxWith20000Groups(benchmark::State& bench)
{
    const QString& text = document();
    qint64 groups = 0;
    for (auto _ : bench) {
        SpintaxDocument doc;
        SpintaxError error;
        if (!SpintaxDocument::read(text, &doc, &error))
            bench.SkipWithError(qPrintable(error.toString()));
        benchmark::DoNotOptimize(doc.combinations());
        groups = doc.groups.size();
    }
    bench.counters["groups"] = double(groups);
    bench.counters["chars"] = double(text.size());
}
BENCHMARK(BM_ReadAndCount1MBSpintaxWith20000Groups)->Unit(benchmark::kMillisecond);

// Storing 99,999 variants and building the texts of 100 of them spread over the list.
void spinAndBuild(benchmark::State& bench, bool spintax, bool spread)
{
    const ArticleState prepared = spintax ? [] {
        ArticleState state;
        state.WordTokens = tokenize(readDocument().baseText());
        return state;
    }()
                                          : articleState();
    const QString base = readDocument().baseText();
    SpinSettings settings;
    settings.spreadChanges = spread;
    for (auto _ : bench) {
        bench.PauseTiming();
        ArticleState state = prepared;
        state.WordTokens.detach(); // the copy of the tokens is no part of the spin
        bench.ResumeTiming();
        SpinResult result;
        if (spintax)
            spinSpintax(state, readDocument(), 99999, false, settings, &result, nullptr);
        else
            result = spinWithCount(state, 99999, false, base, settings);
        if (result.variantCount != 99999)
            bench.SkipWithError("wrong number of variants");
        qsizetype chars = 0;
        for (int k = result.firstVariant; k < state.SpunArticles.size(); k += 1000)
            chars += state.SpunArticles.text(k).size();
        benchmark::DoNotOptimize(chars);
        bench.PauseTiming();
        state = ArticleState();
        bench.ResumeTiming();
    }
}

void BM_Spin99999VariantsOf1MBSpintax(benchmark::State& bench)
{
    spinAndBuild(bench, true, bench.range(0) != 0);
}
BENCHMARK(BM_Spin99999VariantsOf1MBSpintax)->ArgName("spread")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_Spin99999VariantsOf1MBArticle(benchmark::State& bench)
{
    spinAndBuild(bench, false, bench.range(0) != 0);
}
BENCHMARK(BM_Spin99999VariantsOf1MBArticle)->ArgName("spread")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
