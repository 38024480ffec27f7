// The two files a user writes and reads: the document data file of a 100-slot form, and the
// template package of a template whose picture is an A4 scan at 300 dpi.

#include "App.h"
#include "DocumentDataFile.h"
#include "FieldStore.h"
#include "Schema.h"
#include "TemplatePackage.h"
#include "TemplateStore.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

QList<DocumentDataEntry> hundredSlots()
{
    QList<DocumentDataEntry> entries;
    for (int i = 1; i <= 100; ++i)
        entries.append({QStringLiteral("Field %1").arg(i),
                        QStringLiteral("Value of slot %1 with <markup> & \"quotes\"").arg(i)});
    return entries;
}

// A blank form as a scanner delivers it: boxes and captions on white, with the grain of the
// scan, which is what makes such pictures large as PNG.
QImage a4Scan()
{
    QImage image(2480, 3508, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        p.setPen(QPen(Qt::black, 4));
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(40);
        p.setFont(font);
        for (int row = 0; row < 25; ++row) {
            p.drawRect(150, 200 + row * 125, 2180, 100);
            p.drawText(170, 240 + row * 125, QStringLiteral("Box %1").arg(row + 1));
        }
    }
    QRandomGenerator random(7);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<quint32 *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int grain = int(random.bounded(12));
            const quint32 c = line[x];
            const int r = qMax(0, qRed(c) - grain), g = qMax(0, qGreen(c) - grain),
                      b = qMax(0, qBlue(c) - grain);
            line[x] = qRgb(r, g, b);
        }
    }
    return image;
}

struct Fixture
{
    QTemporaryDir dir;
    QString dataFile = dir.filePath(QStringLiteral("document.xml"));
    QString database = dir.filePath(QStringLiteral("overprint.db"));
    QString package = dir.filePath(QStringLiteral("template.opkg"));
    int templateID = 1;

    Fixture()
    {
        DocumentDataFile::Write(dataFile, QStringLiteral("Delivery note"), hundredSlots());
        App::OpenConnection(database);
        Schema::Apply(App::Connection());
        TemplateStore store;
        store.IsNew = true;
        store.DocumentID = templateID;
        store.DocumentName = QStringLiteral("A4 form");
        store.Width = 210;
        store.Height = 297;
        store.TemplatePictureFile = QStringLiteral("scan.png");
        store.setTemplatePicture(a4Scan());
        store.Save();
        FieldDataList fields;
        for (int i = 1; i <= 100; ++i) {
            FieldData f;
            f.FieldName = QStringLiteral("Field %1").arg(i);
            f.Left = 10;
            f.Top = 2.5 * i;
            f.Width = 80;
            f.Height = 5;
            f.FontName = QStringLiteral("Liberation Sans");
            f.FontSize = 12;
            fields.append(f);
        }
        FieldStore::ReplaceTemplateFields(App::Connection(), templateID, fields);
        TemplatePackage::Export(templateID, package);
    }
    ~Fixture() { App::CloseConnection(); }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

void BM_WriteDocumentData(benchmark::State &state)
{
    const QList<DocumentDataEntry> entries = hundredSlots();
    for (auto _ : state)
        DocumentDataFile::Write(fixture().dataFile, QStringLiteral("Delivery note"), entries);
}

void BM_ReadDocumentData(benchmark::State &state)
{
    for (auto _ : state) {
        const DocumentDataFile::Contents contents = DocumentDataFile::Read(fixture().dataFile);
        if (contents.Entries.size() != 100)
            state.SkipWithError("wrong number of entries");
    }
}

void BM_ExportPackageA4Scan(benchmark::State &state)
{
    for (auto _ : state)
        TemplatePackage::Export(fixture().templateID, fixture().package);
}

void BM_ImportPackageA4Scan(benchmark::State &state)
{
    for (auto _ : state) {
        const int key = TemplatePackage::Import(fixture().package).DocumentID;
        state.PauseTiming();
        TemplateStore().Delete(key);
        state.ResumeTiming();
    }
}

BENCHMARK(BM_WriteDocumentData)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_ReadDocumentData)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_ExportPackageA4Scan)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_ImportPackageA4Scan)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    fixture();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
