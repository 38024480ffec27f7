// What a user waits for in the real window: opening a 100-field document whose template has an
// A4 scan at 300 dpi, and applying it, against one decode of that scan's PNG, the least any open
// of such a template must pay.

#include "App.h"
#include "BenchForm.h"
#include "DatabasePath.h"
#include "FieldStore.h"
#include "MainWindow.h"
#include "NavGroup.h"
#include "PreviewCanvas.h"
#include "Schema.h"
#include "Settings.h"
#include "TemplateStore.h"
#include "ucDocument.h"

#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QStandardPaths>
#include <QThread>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>
#include <unistd.h>

namespace {

// Two templates with different scans, so that opening them in turn decodes a picture each time,
// as when the user switches between documents.
constexpr int TemplateCount = 2;

struct Fixture
{
    QByteArray png; // the first template's picture as stored
    std::unique_ptr<MainWindow> window;

    Fixture()
    {
        QFile::remove(Settings::FilePath());
        Settings::instance().Reload();
        Settings::instance().setListen(QStringLiteral("No"));
        const QString path = DatabasePath::FullPath();
        QFile::remove(path);
        QDir().mkpath(QFileInfo(path).absolutePath());
        App::OpenConnection(path);
        Schema::Apply(App::Connection());
        for (int id = 1; id <= TemplateCount; ++id) {
            const QImage scan = BenchForm::a4Scan(quint32(id));
            if (id == 1)
                png = TemplateStore::EncodePng(scan);
            TemplateStore form;
            form.IsNew = true;
            form.DocumentID = id;
            form.DocumentName = QStringLiteral("A4 form %1").arg(id);
            form.DocumentOrder = id;
            form.Width = 210;
            form.Height = 297;
            form.TemplatePictureFile = QStringLiteral("scan%1.png").arg(id);
            form.setTemplatePicture(scan);
            form.Save();
            FieldStore::ReplaceTemplateFields(App::Connection(), id, BenchForm::hundredFields());
        }
        App::CloseConnection();
        window = std::make_unique<MainWindow>();
        window->resize(1500, 950);
        window->show();
        window->OnMainWindowLoaded();
        settle();
    }

    ~Fixture()
    {
        window.reset();
        App::CloseConnection();
        QFile::remove(DatabasePath::FullPath());
    }

    // Runs what is queued: the old panel's deletion, layout and the repaint the user waits for.
    static void settle()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

    void select(int row)
    {
        NavGroup *group = window->templateGroup();
        group->selectItem(group->item(row));
        settle();
    }
};

// Made in main and gone before the application object, which the window needs to the end.
std::unique_ptr<Fixture> theFixture;

Fixture &fixture()
{
    return *theFixture;
}

void BM_DecodeScanPng(benchmark::State &state)
{
    for (auto _ : state) {
        QBuffer buffer;
        buffer.setData(fixture().png);
        QImageReader reader(&buffer);
        reader.setDecideFormatFromContent(true);
        const QImage image = reader.read();
        if (image.width() != 2480)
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
        buffer.setData(fixture().png);
        QImageReader reader(&buffer);
        reader.setDecideFormatFromContent(true);
        if (!reader.read(&image) || image.width() != 2480)
            state.SkipWithError("the scan did not decode");
        benchmark::DoNotOptimize(image.constBits());
    }
}

// Selecting the other template in the navigation: the old form goes, the new one is built and
// filled, its scan decoded and the preview composed and painted.
void BM_OpenDocument(benchmark::State &state)
{
    Fixture &f = fixture();
    int row = 0;
    f.select(row);
    for (auto _ : state) {
        row = (row + 1) % TemplateCount;
        f.select(row);
    }
    if (!f.window->documentPanel() || f.window->preview()->content().texts().size() != 100)
        state.SkipWithError("the document did not open");
}

long residentKiB()
{
    long pages = 0, resident = 0;
    if (FILE *f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Resident memory right after switching between the two documents, and what idling for 4 s
// after the switch gives back (the memory kept for decoding the next scan).
void BM_SwitchDocumentMemory(benchmark::State &state)
{
    Fixture &f = fixture();
    long afterSwitch = 0, afterIdle = 0;
    for (auto _ : state) {
        f.select(1);
        f.select(0);
        f.select(1);
        afterSwitch = residentKiB();
        for (int i = 0; i < 40; ++i) {
            QThread::msleep(100);
            Fixture::settle();
        }
        afterIdle = residentKiB();
    }
    state.counters["switch_MiB"] = afterSwitch / 1024.0;
    state.counters["idle_gives_MiB"] = (afterSwitch - afterIdle) / 1024.0;
    // The templates store their scans grey, as they are decoded.
    state.counters["scan_MiB"] =
        BenchForm::a4Scan(1).convertToFormat(QImage::Format_Grayscale8).sizeInBytes() / 1048576.0;
}

// Apply of the open document after the user changed one value, with the repaint it causes;
// state.range(0) == 0 applies without any change.
void BM_ApplyDocument(benchmark::State &state)
{
    Fixture &f = fixture();
    f.select(0);
    ucDocument *document = f.window->documentPanel();
    QComboBox *input = document->slotInput(2);
    int n = 0;
    for (auto _ : state) {
        if (state.range(0))
            input->setEditText(QStringLiteral("Changed value %1").arg(++n));
        f.window->ApplyDocument();
        Fixture::settle();
    }
    if (f.window->preview()->content().texts().size() != 100)
        state.SkipWithError("the preview lost texts");
}

BENCHMARK(BM_DecodeScanPng)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_DecodeScanPngInPlace)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_OpenDocument)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_SwitchDocumentMemory)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ApplyDocument)
    ->Arg(1)
    ->Arg(0)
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
    theFixture = std::make_unique<Fixture>();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    theFixture.reset();
    return 0;
}
