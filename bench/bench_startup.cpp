// Start-up to ready, as the user waits for it: the main window built, shown and loaded, up to
// its first paint after loading finished. Once as fresh processes, from the moment the process
// is started: a bare Qt main window program against the program's start-up on the starter
// database (and with 200 more templates); and once inside this process, where style, fonts and
// plugins are loaded already, for the cost of the template list alone.

#include "BenchWindow.h"
#include "FirstPaint.h"
#include "SampleData.h"
#include "Schema.h"
#include "Settings.h"
#include "TemplateStore.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMainWindow>
#include <QProcess>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <benchmark/benchmark.h>
#include <memory>
#include <random>
#include <vector>

namespace {

using namespace BenchWindow;

// The starter database and `extraTemplates` more templates at path.
void makeDatabase(int extraTemplates, const QString &path = DatabasePath::FullPath())
{
    newDatabase(path);
    SampleData::Add();
    for (int i = 1; i <= extraTemplates; ++i)
        TemplateStore::CreateBlank(QStringLiteral("Form %1").arg(i, 3, 10, QLatin1Char('0')), 0);
    App::CloseConnection();
}

// The milliseconds of a first-paint program's report line, which ends with them and the
// resident KiB, or -1. The listener thread writes its trace to the same output, before that line
// or on it, and now and then after it, when it gets to the trace only once the window has
// painted; so the report is the last line that ends in two numbers, not simply the last line.
double reportedMilliseconds(const QByteArray &output)
{
    const QList<QByteArray> lines = output.split('\n');
    for (auto line = lines.crbegin(); line != lines.crend(); ++line) {
        const QList<QByteArray> words = line->simplified().split(' ');
        if (words.size() < 2)
            continue;
        bool msRead = false, kibRead = false;
        const double ms = words.at(words.size() - 2).toDouble(&msRead);
        words.last().toLong(&kibRead);
        if (msRead && kibRead)
            return ms > 0 ? ms : -1;
    }
    return -1;
}

// Starts one of the first-paint programs and returns the milliseconds from starting it to its
// first paint, or a negative number when it failed. Its home is `home`, so that it finds the
// database made there and none of the user's files.
double processFirstPaint(const QString &program, const QTemporaryDir &home)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
    env.insert(QStringLiteral("BENCH_STARTED_NS"), QString::number(FirstPaint::nowNs()));
    process.setProcessEnvironment(env);
    process.start(QCoreApplication::applicationDirPath() + u'/' + program, {});
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return -1;
    return reportedMilliseconds(process.readAllStandardOutput());
}

// The least any Qt main window pays to show: a central widget and a status bar, first frame.
void BM_BareWindowFirstFrame(benchmark::State &state)
{
    for (auto _ : state) {
        auto window = std::make_unique<QMainWindow>();
        window->setCentralWidget(new QLabel(QStringLiteral("Ready")));
        window->statusBar()->showMessage(QStringLiteral("Ready"));
        window->resize(1500, 950);
        FirstPaint paint(window.get());
        paint.arm();
        window->show();
        if (!paint.wait())
            state.SkipWithError("the bare window never painted");
        state.PauseTiming();
        window.reset();
        settle();
        state.ResumeTiming();
    }
}

// The program's window on the starter database plus range(0) more templates.
void BM_StartupToReady(benchmark::State &state)
{
    makeDatabase(int(state.range(0)));
    for (auto _ : state) {
        auto window = std::make_unique<MainWindow>();
        FirstPaint paint(window.get());
        window->resize(1500, 950);
        window->show();
        window->OnMainWindowLoaded();
        paint.arm();
        if (!paint.wait())
            state.SkipWithError("the window never painted after loading");
        state.PauseTiming();
        window.reset();
        App::CloseConnection();
        settle();
        state.ResumeTiming();
    }
}

// Fresh processes, timed from being started to their first paint: range(0) 0 is the bare Qt
// main window program (bench_bare_window), 1 the program on the starter database, 2 the same
// with 200 more templates (bench_overprint_window).
void BM_ProcessFirstPaint(benchmark::State &state)
{
    const int what = int(state.range(0));
    QTemporaryDir home;
    if (what > 0)
        makeDatabase(what == 2 ? 200 : 0,
                     home.filePath(QStringLiteral("data/") + DatabasePath::RelativePath()));
    const QString program =
        what == 0 ? QStringLiteral("bench_bare_window") : QStringLiteral("bench_overprint_window");
    for (auto _ : state) {
        const double ms = processFirstPaint(program, home);
        if (ms < 0) {
            state.SkipWithError("the program did not paint");
            break;
        }
        state.SetIterationTime(ms / 1000);
    }
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The three programs of BM_ProcessFirstPaint started in turn: every iteration is one round that
// starts each of them once, in an order drawn afresh, so a change of the machine's load falls on
// all three alike instead of on one program's block of starts. The counters are each program's
// median over the rounds and the medians of the rounds' own ratios; the iteration's time is the
// round's three starts together.
void BM_ProcessFirstPaintInterleaved(benchmark::State &state)
{
    const std::array<QString, 3> programs = {QStringLiteral("bench_bare_window"),
                                             QStringLiteral("bench_overprint_window"),
                                             QStringLiteral("bench_overprint_window")};
    std::array<QTemporaryDir, 3> homes;
    makeDatabase(0, homes[1].filePath(QStringLiteral("data/") + DatabasePath::RelativePath()));
    makeDatabase(200, homes[2].filePath(QStringLiteral("data/") + DatabasePath::RelativePath()));

    // One start of each first, untimed, so that no round pays for reading the programs and
    // their libraries from disk.
    for (int what = 0; what < 3; ++what) {
        if (processFirstPaint(programs[what], homes[what]) < 0) {
            state.SkipWithError("a program did not paint");
            return;
        }
    }

    std::array<std::vector<double>, 3> ms;
    std::vector<double> starterOverBare, templatesOverStarter;
    std::array<int, 3> order = {0, 1, 2};
    std::mt19937 random(20261220);
    for (auto _ : state) {
        std::shuffle(order.begin(), order.end(), random);
        std::array<double, 3> round{};
        for (const int what : order)
            round[what] = processFirstPaint(programs[what], homes[what]);
        if (*std::min_element(round.begin(), round.end()) < 0) {
            state.SkipWithError("a program did not paint");
            break;
        }
        for (int what = 0; what < 3; ++what)
            ms[what].push_back(round[what]);
        starterOverBare.push_back(round[1] / round[0]);
        templatesOverStarter.push_back(round[2] / round[1]);
        state.SetIterationTime((round[0] + round[1] + round[2]) / 1000);
    }
    state.counters["program0_ms"] = median(ms[0]);
    state.counters["program1_ms"] = median(ms[1]);
    state.counters["program2_ms"] = median(ms[2]);
    state.counters["program1_over_0_x"] = median(starterOverBare);
    state.counters["program2_over_1_x"] = median(templatesOverStarter);
}

BENCHMARK(BM_ProcessFirstPaint)
    ->ArgName("program")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
// 200 rounds: the ratios' medians then move by about 0.03 (bare window) and 0.02 (200 templates)
// between runs under a steady load; see "Start-up measured interleaved" in bench/README.md.
BENCHMARK(BM_ProcessFirstPaintInterleaved)
    ->Iterations(200)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(1);
BENCHMARK(BM_BareWindowFirstFrame)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_StartupToReady)
    ->Arg(0)
    ->Arg(200)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char **argv)
{
    prepareProcess();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    App::CloseConnection();
    QFile::remove(DatabasePath::FullPath());
    return 0;
}
