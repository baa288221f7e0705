// The program's start as main() makes it, against the bundled database: from building the windows
// to the first paint of the input window, and the longest time the event loop goes without
// handling events from the start until 1.5 s after it (reading the lexicon must not stall it).
// Runs headless unless QT_QPA_PLATFORM says otherwise (xcb under Xvfb, for instance):
//   build/bin/bench_startup
#include "AppContext.h"
#include "ArticleState.h"
#include "BenchProgram.h"
#include "DialogService.h"
#include "Form1.h"
#include "Settings.h"
#include "SynonymDatabase.h"
#include "Windows.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <optional>

namespace {

// Notes the time of a widget's first paint.
struct FirstPaint : QObject
{
    explicit FirstPaint(const QElapsedTimer& clock)
        : clock(clock)
    {
    }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !at)
            at = clock.nsecsElapsed();
        return false;
    }
    const QElapsedTimer& clock;
    std::optional<qint64> at;
};

constexpr qint64 WatchedNs = 1'500'000'000;

void startToFirstPaint(benchmark::State& state)
{
    qint64 longestGap = 0;
    qint64 slowestPaint = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        // A timer due every millisecond fires whenever the start lets events through.
        qint64 last = 0;
        qint64 gap = 0;
        QTimer probe;
        probe.setInterval(1);
        QObject::connect(&probe, &QTimer::timeout, [&] {
            gap = qMax(gap, clock.nsecsElapsed() - last);
            last = clock.nsecsElapsed();
        });
        probe.start();
        std::optional<BenchProgram> program;
        program.emplace();
        FirstPaint painted(clock);
        if (!program->windows.start() || !program->db.isOpen()) {
            state.SkipWithError("Words.mdb beside the benchmark is missing or cannot be opened");
            return;
        }
        program->windows.form1()->installEventFilter(&painted);
        program->windows.form1()->show();
        while (clock.nsecsElapsed() < WatchedNs || !painted.at)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        gap = qMax(gap, clock.nsecsElapsed() - last);
        probe.stop();
        state.SetIterationTime(double(*painted.at) / 1e9);
        longestGap = qMax(longestGap, gap);
        slowestPaint = qMax(slowestPaint, *painted.at);
        program->windows.form1()->removeEventFilter(&painted);
    }
    state.counters["slowest_first_paint_ms"] = double(slowestPaint) / 1e6;
    state.counters["longest_ms_without_events"] = double(longestGap) / 1e6;
}
BENCHMARK(startToFirstPaint)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    return runWindowBenchmarks(argc, argv);
}
