// The results window with many articles: filling its list after a spin of
// 100,000 articles (all ticked, the first previewed, the window repainted), and
// saving 10,000 ticked articles of 2,000 words as text and as RTF files,
// compared with writing the same texts straight to files.
// The save reports its time as a multiple of the plain write measured just
// before it (x_plain_write), and the longest stretch without handled events.
// Runs headless unless QT_QPA_PLATFORM says otherwise:
//   build/bin/bench_form3
#include "AppContext.h"
#include "ArticleListModel.h"
#include "ArticleState.h"
#include "ArticleWriter.h"
#include "BenchProgram.h"
#include "DialogService.h"
#include "Form3.h"
#include "RichTextBox.h"
#include "Settings.h"
#include "SpinEngine.h"
#include "SynonymDatabase.h"
#include "Tokenizer.h"
#include "Windows.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>

#include <benchmark/benchmark.h>

#include <random>

namespace {

// An article of `words` words in sentences and paragraphs; every word has two
// synonyms, so a spin can make as many variants as asked.
void prepareArticle(ArticleState& state, int words, qint32 variants)
{
    static const QStringList vocabulary = {
        QStringLiteral("river"),
        QStringLiteral("stone"),
        QStringLiteral("morning"),
        QStringLiteral("quiet"),
        QStringLiteral("market"),
        QStringLiteral("lantern"),
        QStringLiteral("harbour"),
        QStringLiteral("garden"),
        QStringLiteral("winter"),
        QStringLiteral("letter"),
        QStringLiteral("window"),
        QStringLiteral("bright"),
    };
    std::mt19937 random(11);
    QString text;
    for (int i = 0; i < words; ++i) {
        text += vocabulary.at(int(random() % vocabulary.size()));
        text += i % 100 == 99 ? QStringLiteral(".\r\n") : (i % 12 == 11 ? QStringLiteral(". ") : QStringLiteral(" "));
    }
    state.reset();
    state.setTitle(QStringLiteral("A benchmark article"));
    state.WordTokens = tokenize(text);
    for (WordToken& token : state.WordTokens) {
        token.Synonyms = { token.Text + QStringLiteral("ish"), QStringLiteral("other") + token.Text };
        token.Chosen = { 0, 0 };
    }
    state.WordGroups = groupTokens(state.WordTokens);
    spinWithCount(state, variants, true, text);
}

void fillResultsList(benchmark::State& state)
{
    BenchProgram program { BenchProgram::Database::None };
    prepareArticle(program.state, 2000, 99999);
    Form3* form = program.windows.form3();
    form->show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        form->fillArticleList();
        // The layout and the repaint of the window belong to showing the list.
        QCoreApplication::processEvents();
    }
    const ArticleListModel& list = form->articleList();
    if (list.rowCount() != 100000 || !list.isChecked(0) || !list.isChecked(99999) || form->selectedItem() != 1
        || !form->preview().plainText().startsWith(QStringLiteral("A benchmark article\r\n\r\n")))
        state.SkipWithError("the list was not filled as it should be");
    state.counters["items"] = double(list.rowCount());
}
BENCHMARK(fillResultsList)->Unit(benchmark::kMillisecond)->Iterations(10);

constexpr int SavedArticles = 10000;

struct SaveRun
{
    BenchProgram program { BenchProgram::Database::None };
    Form3* form = nullptr;
    QTemporaryDir target;

    SaveRun()
    {
        prepareArticle(program.state, 2000, SavedArticles - 1);
        form = program.windows.form3();
        form->fillArticleList();
        form->setSaveFolder(target.path());
        form->show();
        QCoreApplication::processEvents();
    }

    void emptyTarget()
    {
        QDir folder(target.path());
        for (const QString& name : folder.entryList(QDir::Files))
            folder.remove(name);
    }
};

// Every article's file content in `format`, written with a plain QFile: no
// temporary file, no events let through. Seconds taken; -1 on failure.
double writePlain(SaveRun& run, ArticleFormat format = ArticleFormat::Text)
{
    const SpunArticleList& articles = run.program.state.SpunArticles;
    const QDir folder(run.target.path());
    QElapsedTimer clock;
    clock.start();
    for (int k = 0; k < articles.size(); ++k) {
        QFile file(folder.filePath(ArticleListModel::itemText(k + 1) + ArticleWriter::extension(format)));
        if (!file.open(QIODevice::WriteOnly)
            || file.write(ArticleWriter::fileContent(format, articles.title(k), articles.text(k))) < 0)
            return -1;
    }
    return clock.nsecsElapsed() / 1e9;
}

void plainWriteBaseline(benchmark::State& state)
{
    SaveRun run;
    for (auto _ : state) {
        state.PauseTiming();
        run.emptyTarget();
        state.ResumeTiming();
        if (writePlain(run) < 0)
            state.SkipWithError("cannot write the baseline files");
    }
    state.counters["articles"] = double(SavedArticles);
}
BENCHMARK(plainWriteBaseline)->Unit(benchmark::kMillisecond)->Iterations(3);

// The parts of a save on their own: the article writer without the window,
// and the passes through the events with nothing written.
void articleWriterOnly(benchmark::State& state)
{
    const ArticleFormat format = state.range(0) == 1 ? ArticleFormat::Rtf : ArticleFormat::Text;
    SaveRun run;
    const SpunArticleList& articles = run.program.state.SpunArticles;
    for (auto _ : state) {
        state.PauseTiming();
        run.emptyTarget();
        state.ResumeTiming();
        for (int k = 0; k < articles.size(); ++k) {
            if (!ArticleWriter::writeArticle(run.target.path(), ArticleListModel::itemText(k + 1), format,
                    articles.title(k), articles.text(k))) {
                state.SkipWithError("cannot write the articles");
                return;
            }
        }
    }
}
BENCHMARK(articleWriterOnly)->Arg(0)->Arg(1)->ArgName("rtf")->Unit(benchmark::kMillisecond)->Iterations(3);

void eventsOnly(benchmark::State& state)
{
    SaveRun run;
    for (auto _ : state)
        for (int k = 0; k < SavedArticles; ++k)
            QCoreApplication::processEvents();
}
BENCHMARK(eventsOnly)->Unit(benchmark::kMillisecond)->Iterations(3);

void saveCheckedArticles(benchmark::State& state)
{
    const bool rtf = state.range(0) == 1;
    SaveRun run;
    run.form->findChild<QRadioButton*>(QString::fromLatin1(rtf ? "optRTF" : "optTXT"))->setChecked(true);
    auto* save = run.form->findChild<QPushButton*>(QStringLiteral("PushButton4"));

    // How long the window goes without handling events: a timer due every
    // millisecond fires whenever the save lets events through.
    QElapsedTimer clock;
    clock.start();
    QList<qint64> handled;
    QTimer probe;
    probe.setInterval(1);
    QObject::connect(&probe, &QTimer::timeout, [&] { handled.append(clock.nsecsElapsed()); });
    qint64 longestGap = 0;
    int repaints = 0;
    struct PaintCounter : QObject
    {
        int* count = nullptr;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Paint)
                ++*count;
            return false;
        }
    } painter;
    painter.count = &repaints;
    run.form->listView()->viewport()->installEventFilter(&painter);
    // Something to repaint at the display's pace while the save runs.
    QTimer frames;
    frames.setInterval(16);
    QObject::connect(&frames, &QTimer::timeout, run.form->listView()->viewport(), qOverload<>(&QWidget::update));

    // Other work on the machine shifts both alike: each save is timed right
    // after a plain write of the same articles in the same format, and the
    // ratio taken from the pairs.
    double seconds = 0;
    double baseline = 0;
    double bestSave = 0;
    double bestBaseline = 0;
    for (auto _ : state) {
        state.PauseTiming();
        run.emptyTarget();
        const double plain = writePlain(run, rtf ? ArticleFormat::Rtf : ArticleFormat::Text);
        if (plain < 0) {
            state.SkipWithError("cannot write the baseline files");
            break;
        }
        baseline += plain;
        bestBaseline = bestBaseline > 0 ? qMin(bestBaseline, plain) : plain;
        run.emptyTarget();
        run.program.dialogs.shown.clear();
        handled = { clock.nsecsElapsed() };
        probe.start();
        frames.start();
        state.ResumeTiming();

        QElapsedTimer timer;
        timer.start();
        save->click();
        const double saved = timer.nsecsElapsed() / 1e9;
        seconds += saved;
        bestSave = bestSave > 0 ? qMin(bestSave, saved) : saved;

        state.PauseTiming();
        probe.stop();
        frames.stop();
        handled.append(clock.nsecsElapsed());
        for (int i = 1; i < handled.size(); ++i)
            longestGap = qMax(longestGap, handled.at(i) - handled.at(i - 1));
        if (run.program.dialogs.shown.size() != 1 || !run.program.dialogs.shown.first().startsWith(u"Done.")
            || QDir(run.target.path()).entryList(QDir::Files).size() != SavedArticles)
            state.SkipWithError("the save did not write every article");
        state.ResumeTiming();
    }
    state.counters["articles"] = double(SavedArticles);
    state.counters["longest_ms_without_events"] = double(longestGap) / 1e6;
    state.counters["repaints_per_run"] = benchmark::Counter(double(repaints), benchmark::Counter::kAvgIterations);
    if (baseline > 0) {
        state.counters["plain_write_ms"] = baseline / double(state.iterations()) * 1e3;
        state.counters["x_plain_write"] = seconds / baseline;
        state.counters["x_plain_write_best"] = bestSave / bestBaseline;
    }
}
BENCHMARK(saveCheckedArticles)->Arg(0)->Arg(1)->ArgName("rtf")->Unit(benchmark::kMillisecond)->Iterations(5);

}

int main(int argc, char** argv)
{
    return runWindowBenchmarks(argc, argv);
}
