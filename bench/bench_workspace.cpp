// What a user waits for in the real window: opening a 100-field document whose template has a
// 300-dpi scan (A5, A4 and A3), and applying it, against one decode of that scan's PNG, the
// least any open of such a template must pay; and the resident memory of the process with such
// a document open, against a bare Qt window holding one decoded copy of the same scan.

#include "BenchWindow.h"
#include "PngDecoder.h"
#include "PreviewCanvas.h"
#include "SlotInput.h"
#include "ZoomControl.h"
#include "ucDocument.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QImageReader>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <benchmark/benchmark.h>
#include <cstdlib>

namespace {

using namespace BenchWindow;

// Each paper size has two templates with different scans, so that opening them in turn decodes
// a picture each time, as when the user switches between documents. The A4 pair comes first.
struct Paper
{
    int name; // 5 for A5, 4 for A4, 3 for A3
    QSizeF millimetres;
    QSize pixels;
    int firstRow;
};

const Paper papers[] = {
    {4, {210, 297}, BenchForm::a4Pixels(), 0},
    {5, {148, 210}, BenchForm::a5Pixels(), 2},
    {3, {297, 420}, BenchForm::a3Pixels(), 4},
};

const Paper &paper(int name)
{
    for (const Paper &p : papers)
        if (p.name == name)
            return p;
    return papers[0];
}

void makeDatabase()
{
    newDatabase();
    int id = 0;
    for (const Paper &p : papers)
        for (int copy = 1; copy <= 2; ++copy) {
            ++id;
            addForm(id, p.millimetres, BenchForm::scan(quint32(id), p.pixels));
        }
    App::CloseConnection();
}

struct Fixture
{
    QByteArray png[6]; // the stored picture of each row's template
    std::unique_ptr<MainWindow> window;

    Fixture()
    {
        makeDatabase();
        for (int row = 0; row < 6; ++row)
            png[row] = storedPicture(row + 1);
        window = openWindow();
    }
    ~Fixture()
    {
        window.reset();
        App::CloseConnection();
        QFile::remove(DatabasePath::FullPath());
    }
};

// Made in main and gone before the application object, which the window needs to the end.
std::unique_ptr<Fixture> theFixture;

Fixture &fixture()
{
    return *theFixture;
}

QImage decode(const QByteArray &png)
{
    QBuffer buffer;
    buffer.setData(png);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    return reader.read();
}

void BM_DecodeScanPng(benchmark::State &state)
{
    const Paper &p = paper(int(state.range(0)));
    const QByteArray &png = fixture().png[p.firstRow];
    for (auto _ : state) {
        const QImage image = decode(png);
        if (image.size() != p.pixels)
            state.SkipWithError("the scan did not decode");
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["png_MB"] = double(png.size()) / 1e6;
}

// The same bytes through the program's own decoder (PngDecoder), as the template store now
// decodes them, into a fresh image as above.
void BM_DecodeScanPngOwn(benchmark::State &state)
{
    const Paper &p = paper(int(state.range(0)));
    const QByteArray &png = fixture().png[p.firstRow];
    for (auto _ : state) {
        QImage image;
        if (!PngDecoder::Decode(png, image) || image.size() != p.pixels)
            state.SkipWithError("the scan did not decode");
        benchmark::DoNotOptimize(image.constBits());
    }
}

// The same decode into an image of the right size whose memory is already the process's, as
// the window decodes a new scan into the one it stopped showing: the fairest floor for an open.
void BM_DecodeScanPngInPlace(benchmark::State &state)
{
    QImage image;
    for (auto _ : state) {
        QBuffer buffer;
        buffer.setData(fixture().png[0]);
        QImageReader reader(&buffer);
        reader.setDecideFormatFromContent(true);
        if (!reader.read(&image) || image.width() != 2480)
            state.SkipWithError("the scan did not decode");
        benchmark::DoNotOptimize(image.constBits());
    }
}

// Selecting the other template of the same paper size in the navigation: the old form is
// refilled with the new one's fields, its scan decoded and the preview composed and painted.
void BM_OpenDocument(benchmark::State &state)
{
    Fixture &f = fixture();
    const int first = paper(int(state.range(0))).firstRow;
    int n = 0;
    select(*f.window, first);
    for (auto _ : state)
        select(*f.window, first + (++n % 2));
    if (!f.window->documentPanel() || f.window->preview()->content().texts().size() != 100)
        state.SkipWithError("the document did not open");
}

// Resident memory right after switching between the two A4 documents, and what idling for 4 s
// after the switch gives back (nothing of a scan's size should be left to give).
void BM_SwitchDocumentMemory(benchmark::State &state)
{
    Fixture &f = fixture();
    long afterSwitch = 0, afterIdle = 0;
    for (auto _ : state) {
        select(*f.window, 1);
        select(*f.window, 0);
        select(*f.window, 1);
        afterSwitch = residentKiB();
        for (int i = 0; i < 40; ++i) {
            QThread::msleep(100);
            settle();
        }
        afterIdle = residentKiB();
    }
    state.counters["switch_MiB"] = afterSwitch / 1024.0;
    state.counters["idle_gives_MiB"] = (afterSwitch - afterIdle) / 1024.0;
    state.counters["scan_MiB"] = decode(f.png[0]).sizeInBytes() / 1048576.0;
}

// Waits, running the event loop, until the preview has (or, with sharp false, has let go of) the
// full-size scan; false after 5 s.
bool waitForFullPicture(MainWindow &window, bool sharp)
{
    QElapsedTimer waited;
    waited.start();
    while (window.preview()->picture().isNull() == sharp) {
        if (waited.elapsed() > 5000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    return true;
}

// Zooming the open A4 document from the zoom it opened at to 400 %: the time until the preview
// paints the scan's own pixels again (it stretches its shown-size copy meanwhile), the decode
// on a worker. Zooming back out, untimed, lets go of them again.
void BM_ZoomInUntilSharp(benchmark::State &state)
{
    Fixture &f = fixture();
    select(*f.window, 0);
    ZoomControl *zoom = f.window->zoomControl();
    const double opened = zoom->value();
    if (!waitForFullPicture(*f.window, false)) {
        state.SkipWithError("the full-size scan was not let go of at the opening zoom");
        return;
    }
    for (auto _ : state) {
        zoom->setValue(4.0);
        if (!waitForFullPicture(*f.window, true)) {
            state.SkipWithError("the preview did not get sharp");
            break;
        }
        state.PauseTiming();
        zoom->setValue(opened);
        if (!waitForFullPicture(*f.window, false))
            state.SkipWithError("the full-size scan stayed after zooming out");
        state.ResumeTiming();
    }
}

// Apply of the open document after the user changed one value, with the repaint it causes;
// state.range(0) == 0 applies without any change.
void BM_ApplyDocument(benchmark::State &state)
{
    Fixture &f = fixture();
    select(*f.window, 0);
    ucDocument *document = f.window->documentPanel();
    SlotInput *input = document->slotInput(2);
    int n = 0;
    for (auto _ : state) {
        if (state.range(0))
            input->setText(QStringLiteral("Changed value %1").arg(++n));
        f.window->ApplyDocument();
        settle();
    }
    if (f.window->preview()->content().texts().size() != 100)
        state.SkipWithError("the preview lost texts");
}

// Resident memory of a process of its own (this program, started again, so that nothing of the
// benchmarks before is in its heap): range(1) 0 is the program's window with the first
// document of paper range(0) open, 1 the same after switching to the second one and back, 2 a
// bare Qt window (bench_bare_window) holding one decoded copy of that scan, 3 the window after
// zooming the document in to 400 % and out again.
void BM_ResidentMemory(benchmark::State &state)
{
    const Paper &p = paper(int(state.range(0)));
    const int what = int(state.range(1));
    QTemporaryDir dir;
    const QString scanFile = dir.filePath(QStringLiteral("scan.png"));
    {
        QFile file(scanFile);
        if (!file.open(QIODevice::WriteOnly) || file.write(fixture().png[p.firstRow]) < 0) {
            state.SkipWithError("the scan could not be written");
            return;
        }
    }
    double kib = 0;
    for (auto _ : state) {
        QProcess child;
        if (what == 2)
            child.start(QCoreApplication::applicationDirPath() +
                            QStringLiteral("/bench_bare_window"),
                        {QStringLiteral("--hold"), scanFile});
        else if (const QString wrap = qEnvironmentVariable("OVERPRINT_BENCH_WRAP"); !wrap.isEmpty())
            // A heap profiler around the measuring process, which then ends at the measuring
            // point: what it still holds there is what the profiler reports as not freed.
            child.start(wrap, {QCoreApplication::applicationFilePath(),
                               QStringLiteral("--measure-memory=%1,%2").arg(p.firstRow).arg(what)});
        else
            child.start(QCoreApplication::applicationFilePath(),
                        {QStringLiteral("--measure-memory=%1,%2").arg(p.firstRow).arg(what)});
        if (!child.waitForFinished(120000) || child.exitCode() != 0) {
            state.SkipWithError("the measuring process failed");
            return;
        }
        // The resident KiB come last.
        kib = child.readAllStandardOutput().simplified().split(' ').last().toDouble();
    }
    state.counters["resident_MiB"] = kib / 1024.0;
}

// In the child: the database is the parent's. Prints the resident KiB last.
int measureMemory(int row, int what)
{
    if (!QFileInfo::exists(DatabasePath::FullPath()))
        return 1;
    std::unique_ptr<MainWindow> window = openWindow();
    select(*window, row);
    if (what == 1) {
        select(*window, row + 1);
        select(*window, row);
    } else if (what == 3) {
        // Zoomed in until the preview is sharp, then back to the zoom it opened at.
        ZoomControl *zoom = window->zoomControl();
        const double opened = zoom->value();
        zoom->setValue(4.0);
        waitForFullPicture(*window, true);
        zoom->setValue(opened);
        waitForFullPicture(*window, false);
    }
    std::printf(" %ld\n", residentKiB());
    std::fflush(stdout);
    // For taking the figure apart: the mappings as the kernel counts them at this moment.
    const QString smaps = qEnvironmentVariable("OVERPRINT_BENCH_SMAPS");
    if (!smaps.isEmpty()) {
        QFile in(QStringLiteral("/proc/self/smaps"));
        QFile out(QStringLiteral("%1-%2-%3.txt").arg(smaps).arg(row).arg(what));
        if (in.open(QIODevice::ReadOnly) && out.open(QIODevice::WriteOnly))
            out.write(in.readAll());
    }
    if (qEnvironmentVariableIsSet("OVERPRINT_BENCH_WRAP"))
        std::_Exit(0);
    window.reset();
    App::CloseConnection();
    return 0;
}

void paperArgs(benchmark::internal::Benchmark *b)
{
    b->ArgName("paper")->Arg(5)->Arg(4)->Arg(3);
}

BENCHMARK(BM_DecodeScanPng)
    ->Apply(paperArgs)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_DecodeScanPngOwn)
    ->Apply(paperArgs)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_DecodeScanPngInPlace)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_OpenDocument)
    ->Apply(paperArgs)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_SwitchDocumentMemory)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZoomInUntilSharp)
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_ApplyDocument)
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_ResidentMemory)
    ->ArgNames({"paper", "what"})
    ->ArgsProduct({{5, 4}, {0, 1, 2, 3}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char **argv)
{
    prepareProcess();
    QApplication app(argc, argv);
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg.startsWith("--measure-memory=")) {
            const QList<QByteArray> values = arg.mid(17).split(',');
            return measureMemory(values.value(0).toInt(), values.value(1).toInt());
        }
    }
    benchmark::Initialize(&argc, argv);
    theFixture = std::make_unique<Fixture>();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    theFixture.reset();
    return 0;
}
