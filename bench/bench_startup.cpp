// Start-up to ready, as the user waits for it: the main window built, shown and loaded, up to
// its first paint after loading finished. The floor is a bare Qt main window's first frame in
// the same process; the list of templates is measured with the starter database and with 200
// more templates in it.

#include "App.h"
#include "DatabasePath.h"
#include "MainWindow.h"
#include "SampleData.h"
#include "Schema.h"
#include "Settings.h"
#include "TemplateStore.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMainWindow>
#include <QStandardPaths>
#include <QStatusBar>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// Notes the first paint of any widget of one window once armed.
class FirstPaint : public QObject
{
public:
    explicit FirstPaint(QWidget *window) : window_(window) { qApp->installEventFilter(this); }
    ~FirstPaint() override { qApp->removeEventFilter(this); }

    void arm() { armed_ = true; }
    // Runs the event loop until the window has painted, false if it never did.
    bool wait()
    {
        const QDeadlineTimer deadline(10000);
        while (!painted_ && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        return painted_;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (armed_ && event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget *>(watched)->window() == window_)
            painted_ = true;
        return false;
    }

private:
    QWidget *window_;
    bool armed_ = false;
    bool painted_ = false;
};

void makeDatabase(int extraTemplates)
{
    QFile::remove(Settings::FilePath());
    Settings::instance().Reload();
    Settings::instance().setListen(QStringLiteral("No"));
    const QString path = DatabasePath::FullPath();
    App::CloseConnection();
    QFile::remove(path);
    QDir().mkpath(QFileInfo(path).absolutePath());
    App::OpenConnection(path);
    Schema::Apply(App::Connection());
    SampleData::Add();
    for (int i = 1; i <= extraTemplates; ++i)
        TemplateStore::CreateBlank(QStringLiteral("Form %1").arg(i, 3, 10, QLatin1Char('0')), 0);
    App::CloseConnection();
}

void settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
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
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Keeps the settings and the database away from the user's own.
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    App::CloseConnection();
    QFile::remove(DatabasePath::FullPath());
    return 0;
}
