// "Next >" on real prose (about 21,800 words, 5,100 distinct) against the bundled database, from the
// click to the locked, coloured editor (also with 1,000 protected words and
// phrases of the user's), a word click in that article, a "Start Spinning >"
// there that is refused because nothing would change, and opening "Review
// Changes" there and each of its keys.
// Runs headless unless QT_QPA_PLATFORM says otherwise:
//   build/bin/bench_windows
#include "AppContext.h"
#include "ArticleState.h"
#include "BenchProgram.h"
#include "DialogService.h"
#include "Form1.h"
#include "Form4.h"
#include "LongArticle.h"
#include "ReviewDialog.h"
#include "ReviewSession.h"
#include "RichTextBox.h"
#include "Settings.h"
#include "SynonymDatabase.h"
#include "SynonymOffer.h"
#include "VerdictStore.h"
#include "Windows.h"
#include "WordProtection.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>

#include <benchmark/benchmark.h>

namespace {

QString article(bool oneParagraph, QString* error)
{
    return realProse(oneParagraph, error);
}

void nextOnLongArticle(benchmark::State& state)
{
    BenchProgram program;
    if (!program.windows.start() || !program.db.isOpen()) {
        state.SkipWithError("Words.mdb beside the benchmark is missing or cannot be opened");
        return;
    }
    // The lexicon is read in the background while the user pastes the article: "Next >" alone is timed.
    program.db.waitForLexicon(600000);
    Form1* form1 = program.windows.form1();
    Form4* form4 = program.windows.form4();
    form1->show();
    QString error;
    const QString text = article(state.range(0) == 1, &error);
    if (text.isEmpty()) {
        state.SkipWithError(qPrintable(error));
        return;
    }
    const int protectedCount = int(state.range(1));
    if (protectedCount > 0) {
        const QStringList entries = protectedEntries(text, protectedCount);
        if (entries.size() != protectedCount) {
            state.SkipWithError("the article has too few distinct words for the protected list");
            return;
        }
        storeProtectedList(program.settings, entries);
    }
    auto* next = form1->findChild<QPushButton*>(QStringLiteral("PushButton3"));

    // How long the windows go without handling events: a timer due every
    // millisecond fires whenever the analysis lets events through.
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
        int* count;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Paint)
                ++*count;
            return false;
        }
    } painter;
    painter.count = &repaints;
    form4->editor().widget()->viewport()->installEventFilter(&painter);

    for (auto _ : state) {
        state.PauseTiming();
        program.enterText(text);
        handled = { clock.nsecsElapsed() };
        probe.start();
        state.ResumeTiming();

        next->click();

        state.PauseTiming();
        handled.append(clock.nsecsElapsed());
        probe.stop();
        for (int i = 1; i < handled.size(); ++i)
            longestGap = qMax(longestGap, handled.at(i) - handled.at(i - 1));
        if (!program.windows.textAnalysed() || !form4->editor().isLocked())
            state.SkipWithError("the analysis did not finish");
        state.ResumeTiming();
    }
    state.counters["words"] = double(program.state.WordTokens.size());
    state.counters["groups"] = double(program.state.WordGroups.size());
    state.counters["longest_ms_without_events"] = double(longestGap) / 1e6;
    state.counters["repaints_per_run"] = benchmark::Counter(double(repaints), benchmark::Counter::kAvgIterations);
    state.counters["reports"] = double(program.dialogs.shown.size());
    qint64 protectedWords = 0;
    for (const WordToken& token : std::as_const(program.state.WordTokens))
        protectedWords += token.Protected != Protection::None ? 1 : 0;
    state.counters["protected_words"] = double(protectedWords);
}
BENCHMARK(nextOnLongArticle)
    ->Args({ 0, 0 })
    ->Args({ 1, 0 })
    ->Args({ 0, 1000 })
    ->ArgNames({ "one_paragraph", "protected_list" })
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// "Next >" at each strength, on the real prose (about 21,800 words) and on the prose repeated to
// 100,000 words: from the click to the locked, coloured editor, the sentences' rewrite sites found.
// Args: the strength (0 careful, 1 balanced, 2 bold) and the least number of words.
void nextAtStrength(benchmark::State& state)
{
    BenchProgram program;
    if (!program.windows.start() || !program.db.isOpen()) {
        state.SkipWithError("Words.mdb beside the benchmark is missing or cannot be opened");
        return;
    }
    storeOfferStrength(program.settings, OfferStrength(state.range(0)));
    QString error;
    const QString text
        = state.range(1) > 25000 ? realProseOfWords(int(state.range(1)), &error) : article(false, &error);
    if (text.isEmpty()) {
        state.SkipWithError(qPrintable(error));
        return;
    }
    Form1* form1 = program.windows.form1();
    Form4* form4 = program.windows.form4();
    form1->show();
    auto* next = form1->findChild<QPushButton*>(QStringLiteral("PushButton3"));
    for (auto _ : state) {
        state.PauseTiming();
        program.enterText(text);
        state.ResumeTiming();
        next->click();
        state.PauseTiming();
        if (!program.windows.textAnalysed() || !form4->editor().isLocked())
            state.SkipWithError("the analysis did not finish");
        state.ResumeTiming();
    }
    state.counters["words"] = double(program.state.WordTokens.size());
    state.counters["sentence_sites"] = double(program.state.SentenceSites.size());
    qint64 offering = 0;
    for (const WordToken& token : std::as_const(program.state.WordTokens))
        offering += token.Offered.isEmpty() ? 0 : 1;
    state.counters["offering_words"] = double(offering);
}
BENCHMARK(nextAtStrength)
    ->ArgsProduct({ { 0, 1, 2 }, { 20000, 100000 } })
    ->ArgNames({ "strength", "words" })
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// Opens the program and runs "Next >" on the long article, outside the timing; false (the
// benchmark then fails with the reason) when the database or the article is missing or the
// analysis does not finish.
bool analyseLongArticle(BenchProgram& program, benchmark::State& state)
{
    if (!program.windows.start() || !program.db.isOpen()) {
        state.SkipWithError("Words.mdb beside the benchmark is missing or cannot be opened");
        return false;
    }
    program.windows.form1()->show();
    QString error;
    const QString text = article(false, &error);
    if (text.isEmpty()) {
        state.SkipWithError(qPrintable(error));
        return false;
    }
    program.windows.form1()->editor().setPlainText(text);
    program.windows.form1()->findChild<QPushButton*>(QStringLiteral("PushButton3"))->click();
    if (!program.windows.textAnalysed()) {
        state.SkipWithError("the analysis did not finish");
        return false;
    }
    return true;
}

void wordClickInLongArticle(benchmark::State& state)
{
    BenchProgram program;
    if (!analyseLongArticle(program, state))
        return;
    Form4* form4 = program.windows.form4();
    // The last word: the search runs through every token before it.
    const qint32 last = program.state.WordTokens.last().Start - 1;
    for (auto _ : state) {
        form4->editor().setSelectionStart(last);
        form4->SelectWordAtCaret();
    }
    if (program.windows.selection().token != program.state.WordTokens.size() - 1)
        state.SkipWithError("the click selected another word");
}
BENCHMARK(wordClickInLongArticle)->Unit(benchmark::kMicrosecond);

// "Start Spinning >" in the same article with "selected words only" and nothing ticked: every
// token is looked at before the spin is refused with its reason.
void refusedSpinInLongArticle(benchmark::State& state)
{
    BenchProgram program;
    if (!analyseLongArticle(program, state))
        return;
    program.windows.setUseSynonymsForAllWords(false);
    auto* start = program.windows.form4()->findChild<QPushButton*>(QStringLiteral("PushButton8"));
    const qsizetype shownBefore = program.dialogs.shown.size();
    for (auto _ : state)
        start->click();
    if (program.dialogs.shown.size() - shownBefore != qsizetype(state.iterations())
        || program.state.SpunArticles.size() != 1)
        state.SkipWithError("the spin was not refused");
    state.counters["words"] = double(program.state.WordTokens.size());
}
BENCHMARK(refusedSpinInLongArticle)->Unit(benchmark::kMicrosecond);

// The review's verdicts go to a file of the benchmark's own, never beside the bundled database.
bool useOwnVerdicts(BenchProgram& program, VerdictStore& store, benchmark::State& state)
{
    QString error;
    if (!store.open(QDir(program.temporary.path()).filePath(QStringLiteral("Verdicts.sqlite")), &error)) {
        state.SkipWithError(qPrintable(error));
        return false;
    }
    program.context.verdicts = &store;
    return true;
}

// "Review Changes" on the long article: from the click to the dialog showing its first change.
void openReviewOnLongArticle(benchmark::State& state)
{
    BenchProgram program;
    VerdictStore store;
    if (!analyseLongArticle(program, state) || !useOwnVerdicts(program, store, state))
        return;
    auto* review = program.windows.form4()->findChild<QPushButton*>(QStringLiteral("cmdReview"));
    for (auto _ : state) {
        review->click();
        state.PauseTiming();
        if (!program.windows.reviewDialog()) {
            state.SkipWithError("the review did not open");
            return;
        }
        state.counters["changes"] = double(program.windows.reviewDialog()->session().size());
        state.counters["sentence_sites"] = double(program.state.SentenceSites.size());
        program.windows.reviewDialog()->close();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.counters["words"] = double(program.state.WordTokens.size());
}
BENCHMARK(openReviewOnLongArticle)->Unit(benchmark::kMillisecond)->Iterations(5);

// One key in the review of the long article, from the key press to the next change shown: Enter
// accepts (and writes the verdict), N rejects (the word's every occurrence loses the pair, or every
// site of the rule its form), Space skips, Right moves. The walk meets sentence sites between the
// words. Arg: the key.
void reviewKeyOnLongArticle(benchmark::State& state)
{
    BenchProgram program;
    VerdictStore store;
    if (!analyseLongArticle(program, state) || !useOwnVerdicts(program, store, state))
        return;
    program.windows.openReview();
    ReviewDialog* dialog = program.windows.reviewDialog();
    if (!dialog) {
        state.SkipWithError("the review did not open");
        return;
    }
    const int key = int(state.range(0));
    qint64 longest = 0;
    QElapsedTimer clock;
    for (auto _ : state) {
        clock.start();
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(dialog, &press);
        longest = qMax(longest, clock.nsecsElapsed());
    }
    state.counters["longest_ms"] = double(longest) / 1e6;
    const ReviewSession& session = dialog->session();
    state.counters["changes"] = double(session.size());
    state.counters["reviewed"] = double(session.reviewed());
    qsizetype sites = 0;
    for (qsizetype i = 0; i < session.size(); ++i)
        sites += session.item(i).kind == ReviewItem::Kind::SentenceSite ? 1 : 0;
    state.counters["sites"] = double(sites);
}
BENCHMARK(reviewKeyOnLongArticle)
    ->Arg(Qt::Key_Return)
    ->Arg(Qt::Key_N)
    ->Arg(Qt::Key_Space)
    ->Arg(Qt::Key_Right)
    ->ArgName("key")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(200);

}

int main(int argc, char** argv)
{
    return runWindowBenchmarks(argc, argv);
}
