// Opening a 100-field document whose template has an A4 300-dpi grey scan, stored as 8-bit
// grey PNG against the same scan stored as RGB PNG (as grey scans were kept before), and the
// resident memory each open adds to the empty window.

#include "BenchWindow.h"
#include "PngDecoder.h"
#include "PngEncoder.h"
#include "PreviewCanvas.h"
#include "ZoomControl.h"
#include "ucDocument.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QProcess>
#include <QSqlQuery>
#include <QStandardPaths>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>
#include <unistd.h>

namespace {

using namespace BenchWindow;

// Kind 0: the scan stored as 8-bit grey PNG; kind 1: the same scan stored as RGB PNG by Qt's
// writer, as templates stored before keep it; kind 2: no picture; kind 3: the scan as RGB PNG
// by the store's own writer (PngEncoder), like for like with kind 0.
enum Kind { Grey = 0, Rgb = 1, OwnRgb = 3 };

QByteArray rgbPng(const QImage &scan)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "png").write(scan.convertToFormat(QImage::Format_RGB32));
    return bytes;
}

// Eight templates: 1 and 2 with grey PNG scans, 3 and 4 with the same scans as RGB PNG, 5 and
// 6 without a picture, 7 and 8 with the scans as RGB PNG by the store's writer. Each kind has
// two, so that opening them in turn decodes a picture each time.
void makeDatabase()
{
    newDatabase();
    for (int id = 1; id <= 8; ++id) {
        const QImage scan = BenchForm::a4Scan(quint32((id - 1) % 2 + 1));
        const bool rgb = id == 3 || id == 4 || id >= 7;
        addForm(id, {210, 297}, id <= 4 || id >= 7 ? scan : QImage()); // stored as grey PNG
        if (rgb) {
            const QImage colour = scan.convertToFormat(QImage::Format_RGB32);
            QSqlQuery q(App::Connection());
            q.prepare(
                QStringLiteral("UPDATE Template SET TemplatePicture = ? WHERE DocumentID = ?"));
            q.addBindValue(id <= 4 ? rgbPng(scan) : PngEncoder::Encode(colour));
            q.addBindValue(id);
            q.exec();
        }
    }
    App::CloseConnection();
}

struct Fixture
{
    QByteArray png[4]; // template 1's picture as grey, as RGB, none, as RGB by our writer
    std::unique_ptr<MainWindow> window;
    Fixture()
    {
        makeDatabase();
        png[Grey] = storedPicture(1);
        png[Rgb] = storedPicture(3);
        png[OwnRgb] = storedPicture(7);
        window = openWindow();
    }
    ~Fixture()
    {
        window.reset();
        App::CloseConnection();
        QFile::remove(DatabasePath::FullPath());
    }
};

std::unique_ptr<Fixture> theFixture;

void BM_DecodeScan(benchmark::State &state)
{
    const QByteArray &png = theFixture->png[state.range(0)];
    for (auto _ : state) {
        QBuffer buffer;
        buffer.setData(png);
        QImageReader reader(&buffer);
        const QImage image = reader.read();
        if (image.width() != 2480)
            state.SkipWithError("the scan did not decode");
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["png_MB"] = double(png.size()) / 1e6;
}

// The same bytes through the program's own decoder (PngDecoder), as the template store now
// decodes them.
void BM_DecodeScanOwn(benchmark::State &state)
{
    const QByteArray &png = theFixture->png[state.range(0)];
    for (auto _ : state) {
        QImage image;
        if (!PngDecoder::Decode(png, image) || image.width() != 2480)
            state.SkipWithError("the scan did not decode");
        benchmark::DoNotOptimize(image.constBits());
    }
}

// Selecting the other template of the same kind: the old form goes, the new one is built and
// filled, its scan decoded and the preview composed and painted. Kind 2, without a picture, is
// the floor: the form alone.
void BM_OpenDocument(benchmark::State &state)
{
    MainWindow &window = *theFixture->window;
    const int first = int(state.range(0)) * 2;
    int n = 0;
    select(window, first);
    for (auto _ : state)
        select(window, first + (++n % 2));
    if (!window.documentPanel() || window.preview()->content().texts().size() != 100)
        state.SkipWithError("the document did not open");
}

// Resident memory a first open adds to the empty window, each measured in a process of its
// own (this program, started again), so that neither kind inherits the other's heap. Kind 2 is
// a template without a picture: what the form alone adds.
// range(1) 1 zooms the open document in to 400 %, where the preview holds the full-size scan
// and not only its copy at the size shown: what the scan itself costs in each kind.
void BM_OpenDocumentMemory(benchmark::State &state)
{
    double added = 0;
    for (auto _ : state) {
        QProcess child;
        QStringList arguments{QStringLiteral("--measure-open=%1").arg(state.range(0))};
        if (state.range(1))
            arguments << QStringLiteral("--zoomed-in");
        child.start(QCoreApplication::applicationFilePath(), arguments);
        if (!child.waitForFinished(120000) || child.exitCode() != 0) {
            state.SkipWithError("the measuring process failed");
            return;
        }
        added = child.readAllStandardOutput().trimmed().toDouble();
    }
    state.counters["added_MiB"] = added / 1024.0;
}

// In the child: the database is the parent's, so nothing of making it is in this heap.
int measureOpen(int kind, bool zoomedIn)
{
    if (!QFileInfo::exists(DatabasePath::FullPath()))
        return 1;
    Settings::instance().setListen(QStringLiteral("No"));
    std::unique_ptr<MainWindow> window = openWindow();
    const long before = residentKiB();
    select(*window, kind * 2);
    if (zoomedIn && kind != 2) {
        window->zoomControl()->setValue(4.0);
        QElapsedTimer waited;
        waited.start();
        while (window->preview()->picture().isNull()) {
            if (waited.elapsed() > 10000)
                return 2;
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        }
        settle();
    }
    const long after = residentKiB();
    std::printf("%ld\n", after - before);
    window.reset();
    App::CloseConnection();
    return 0;
}

// Each decode of the grey and the RGB bytes, five times.
void decodeArgs(benchmark::internal::Benchmark *b)
{
    b->ArgName("kind")->Arg(Grey)->Arg(Rgb)->Arg(OwnRgb)->Unit(benchmark::kMillisecond);
    b->Repetitions(5)->ReportAggregatesOnly(true);
}

BENCHMARK(BM_DecodeScan)->Apply(decodeArgs);
BENCHMARK(BM_DecodeScanOwn)->Apply(decodeArgs);
BENCHMARK(BM_OpenDocument)
    ->ArgName("kind")
    ->Arg(Grey)
    ->Arg(Rgb)
    ->Arg(2)
    ->Arg(OwnRgb)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_OpenDocumentMemory)
    ->ArgNames({"kind", "zoomed"})
    ->Args({Grey, 0})
    ->Args({Rgb, 0})
    ->Args({2, 0})
    ->Args({Grey, 1})
    ->Args({Rgb, 1})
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
        if (arg.startsWith("--measure-open="))
            return measureOpen(arg.mid(15).toInt(),
                               app.arguments().contains(QStringLiteral("--zoomed-in")));
        if (arg == "--make-database") { // for measuring by hand
            makeDatabase();
            return 0;
        }
    }
    benchmark::Initialize(&argc, argv);
    theFixture = std::make_unique<Fixture>();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    theFixture.reset();
    return 0;
}
