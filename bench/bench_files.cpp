// The two files a user writes and reads: the document data file of a 100-slot form, and the
// template package of a template whose picture is an A4 scan at 300 dpi.

#include "App.h"
#include "BenchForm.h"
#include "DocumentDataFile.h"
#include "FieldStore.h"
#include "Schema.h"
#include "TemplatePackage.h"
#include "TemplateStore.h"

#include <QGuiApplication>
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
        store.setTemplatePicture(BenchForm::a4Scan(7));
        store.Save();
        FieldStore::ReplaceTemplateFields(App::Connection(), templateID,
                                          BenchForm::hundredFields());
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
