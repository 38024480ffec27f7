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
#include <benchmark/benchmark.h>
#include <memory>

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
    // The last line ends with the milliseconds and the resident KiB; the listener's trace may
    // come before them.
    const QList<QByteArray> words = process.readAllStandardOutput().simplified().split(' ');
    return words.size() >= 2 ? words.at(words.size() - 2).toDouble() : -1;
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

BENCHMARK(BM_ProcessFirstPaint)
    ->ArgName("program")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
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
