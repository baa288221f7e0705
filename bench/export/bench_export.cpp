// Saving generated articles as the program does (exportArticles), against a plain QFile loop
// writing the same bytes to the same file names into an empty temporary folder.
//   build/bin/bench_export [--articles=N] [Google Benchmark flags]
// The RTF save is compared with a plain write of the very same RTF bytes, so
// the ratio includes building the RTF document as well as the safe save.
#include "ArticleExporter.h"
#include "ArticleWriter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <string>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {

int g_articles = 10000;
constexpr int kDistinctTexts = 16;
constexpr int kWordsPerArticle = 2000;

const QString& title()
{
    static const QString text = QStringLiteral("Sundials and the Division of the Day");
    return text;
}

// Article texts of 2,000 words in paragraphs of about 100 words, mostly
// English with an occasional accented or Cyrillic word, always the same.
const QList<QString>& texts()
{
    static const QList<QString> all = [] {
        const QStringList vocabulary = QStringLiteral(
            "the a of and to in is it that was for on with as by time people way day evidence historians credit "
            "civilization divide smaller parts sundial shadow noon hour obelisk ancient early documented calendar "
            "measure season summer winter light morning evening temple priest astronomer instrument rise sets "
            "stone carved markings length varied throughout year café naïve Привет résumé {braces} back\\slash")
                                           .split(u' ');
        std::mt19937 random(7);
        QList<QString> out;
        for (int t = 0; t < kDistinctTexts; ++t) {
            QString text;
            text.reserve(kWordsPerArticle * 8);
            for (int i = 0; i < kWordsPerArticle; ++i) {
                text += vocabulary.at(int(random() % vocabulary.size()));
                text += i % 100 == 99 ? QStringLiteral(".\r\n")
                                      : (i % 12 == 11 ? QStringLiteral(". ") : QStringLiteral(" "));
            }
            out.append(text);
        }
        return out;
    }();
    return all;
}

void quiesceDisk()
{
#ifdef Q_OS_UNIX
    // Each run starts without the previous run's dirty pages still being written out.
    ::sync();
#endif
}

// Runs `save` (which writes all g_articles files into the folder it is given and returns the
// characters it saved) in a new empty folder per iteration.
template <typename Save> void runInEmptyFolder(benchmark::State& state, Save save)
{
    qint64 bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        if (!dir.isValid()) {
            state.SkipWithError("no temporary folder");
            return;
        }
        const QString folder = QDir::toNativeSeparators(dir.path()) + QDir::separator();
        quiesceDisk();
        state.ResumeTiming();
        bytes += save(folder);
        state.PauseTiming();
        dir.remove();
        state.ResumeTiming();
    }
    state.counters["articles"] = g_articles;
    state.SetBytesProcessed(bytes);
}

// A save that nobody watches: it goes straight on.
class Unwatched : public ExportProgress
{
public:
    bool update(qint64, qint64) override { return true; }
};

// The save the program runs: exportArticles, every article asked for as its file is written.
void exportArticlesAs(benchmark::State& state, ArticleFormat format)
{
    ArticleSource source;
    source.count = g_articles;
    source.title = [](int) { return title(); };
    source.text = [](int index) { return texts().at((index + 1) % kDistinctTexts); };
    runInEmptyFolder(state, [&](const QString& folder) -> qint64 {
        Unwatched progress;
        const ExportOutcome outcome = exportArticles(source, folder, { format }, progress);
        if (!outcome.complete()) {
            std::fprintf(stderr, "%s\n",
                outcome.failures.isEmpty() ? "the save stopped" : qPrintable(outcome.failures.first().error));
            std::abort();
        }
        qint64 bytes = 0;
        for (int m = 1; m <= g_articles; ++m)
            bytes += title().size() + texts().at(m % kDistinctTexts).size();
        return bytes;
    });
}

void plainWrite(benchmark::State& state, ArticleFormat format)
{
    QList<QByteArray> bytes;
    for (const QString& text : texts())
        bytes.append(ArticleWriter::fileContent(format, title(), text));
    const QString extension = ArticleWriter::extension(format);
    runInEmptyFolder(state, [&](const QString& folder) -> qint64 {
        qint64 saved = 0;
        for (int m = 1; m <= g_articles; ++m) {
            const QByteArray& content = bytes.at(m % kDistinctTexts);
            QFile file(folder + ArticleWriter::itemText(m) + extension);
            if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content) != content.size())
                std::abort();
            file.close();
            saved += title().size() + texts().at(m % kDistinctTexts).size();
        }
        return saved;
    });
}

void BM_PlainWriteTxt(benchmark::State& state)
{
    plainWrite(state, ArticleFormat::Text);
}
void BM_ExportArticlesTxt(benchmark::State& state)
{
    exportArticlesAs(state, ArticleFormat::Text);
}
void BM_PlainWriteRtf(benchmark::State& state)
{
    plainWrite(state, ArticleFormat::Rtf);
}
void BM_ExportArticlesRtf(benchmark::State& state)
{
    exportArticlesAs(state, ArticleFormat::Rtf);
}

// The conversion alone, per article.
void BM_ToRtf(benchmark::State& state)
{
    int m = 0;
    qint64 bytes = 0;
    for (auto _ : state) {
        const QByteArray rtf
            = ArticleWriter::fileContent(ArticleFormat::Rtf, title(), texts().at(++m % kDistinctTexts));
        bytes += rtf.size();
        benchmark::DoNotOptimize(rtf.constData());
    }
    state.SetBytesProcessed(bytes);
}

// For scale: the UTF-8 encoding of the same content.
void BM_ToUtf8(benchmark::State& state)
{
    int m = 0;
    qint64 bytes = 0;
    for (auto _ : state) {
        const QByteArray utf8
            = ArticleWriter::fileContent(ArticleFormat::Text, title(), texts().at(++m % kDistinctTexts));
        bytes += utf8.size();
        benchmark::DoNotOptimize(utf8.constData());
    }
    state.SetBytesProcessed(bytes);
}

// Prints the ratio of each save to its plain-write baseline after the runs.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration)
                continue;
            // Several repetitions: keep the fastest, the least disturbed by the rest of the machine.
            const std::string name = run.run_name.function_name;
            keepFastest(m_bestReal, name, run.GetAdjustedRealTime());
            keepFastest(m_bestCpu, name, run.GetAdjustedCPUTime());
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        printRatio("BM_ExportArticlesTxt", "BM_PlainWriteTxt", 2.0);
        printRatio("BM_ExportArticlesRtf", "BM_PlainWriteRtf", 3.0);
    }

private:
    static void keepFastest(std::map<std::string, double>& best, const std::string& name, double time)
    {
        const auto found = best.find(name);
        if (found == best.end() || time < found->second)
            best[name] = time;
    }
    void printRatio(const char* save, const char* plain, double limit)
    {
        if (!m_bestReal.count(save) || !m_bestReal.count(plain))
            return;
        const double ratio = m_bestReal[save] / m_bestReal[plain];
        std::printf("%s / %s (%d articles, fastest run): wall time %.2f (limit %.1f) %s; cpu time %.2f\n", save, plain,
            g_articles, ratio, limit, ratio <= limit ? "ok" : "TOO SLOW", m_bestCpu[save] / m_bestCpu[plain]);
    }
    std::map<std::string, double> m_bestReal;
    std::map<std::string, double> m_bestCpu;
};

} // namespace

BENCHMARK(BM_PlainWriteTxt)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ExportArticlesTxt)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainWriteRtf)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ExportArticlesRtf)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK(BM_ToRtf)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ToUtf8)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    // Disk timings drift while the machine writes back what earlier runs left;
    // several runs, interleaved, keep one kind of run from getting the quiet moments.
    std::vector<char*> args = { argv[0] };
    static char repetitions[] = "--benchmark_repetitions=3";
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    args.push_back(repetitions);
    args.push_back(interleave);
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--articles=", 11) == 0)
            g_articles = std::max(1, std::atoi(argv[i] + 11));
        else
            args.push_back(argv[i]); // later flags win, so the caller's own choices still apply
    }
    int count = int(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data()))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
