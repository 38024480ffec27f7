// The two files a user writes and reads: the document data file of a 100-slot form, and the
// template package of a template whose picture is an A4 scan at 300 dpi.

#include "App.h"
#include "BenchForm.h"
#include "DataFilePrescan.h"
#include "DocumentDataFile.h"
#include "FieldStore.h"
#include "Schema.h"
#include "TemplatePackage.h"
#include "TemplateStore.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <libxml/parser.h>

namespace {

QList<DocumentDataEntry> hundredSlots()
{
    QList<DocumentDataEntry> entries;
    for (int i = 1; i <= 100; ++i)
        entries.append({QStringLiteral("Field %1").arg(i),
                        QStringLiteral("Value of slot %1 with <markup> & \"quotes\"").arg(i)});
    return entries;
}

// A root element carrying count attributes: 200 000 make a 2.2 MB file.
QByteArray attributeFlood(int count)
{
    QByteArray bytes = "<?xml version=\"1.0\"?>\n<OverprintDocument";
    for (int i = 0; i < count; ++i)
        bytes += " a" + QByteArray::number(i) + "=\"x\"";
    return bytes + "><Template>Delivery note</Template></OverprintDocument>\n";
}

// A sound file just under the size limit: entries for no field, then one for a field.
QByteArray largeValidFile()
{
    QByteArray fields;
    const QByteArray unknown = "<Field><Name>nobody</Name><Value>x</Value></Field>\n";
    while (fields.size() + unknown.size() < DocumentDataFile::MaxFileBytes - 4096)
        fields += unknown;
    fields += "<Field><Name>Field 1</Name><Value>from the large file</Value></Field>";
    return "<OverprintDocument><Template>Delivery note</Template><Fields>\n" + fields +
           "</Fields></OverprintDocument>\n";
}

// The most attribute work a file can still ask for: elements with as many attributes as are
// let through, up to the size limit.
QByteArray attributesAtTheLimit()
{
    QByteArray element = "<E";
    for (int i = 0; i < DataFilePrescan::MaxAttributesPerElement; ++i)
        element += " a" + QByteArray::number(i) + "=\"\"";
    element += "/>\n";
    QByteArray bytes = "<OverprintDocument><Template>Delivery note</Template>\n";
    while (bytes.size() + element.size() < DocumentDataFile::MaxFileBytes - 64)
        bytes += element;
    return bytes + "</OverprintDocument>\n";
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

struct Fixture
{
    QTemporaryDir dir;
    QString dataFile = dir.filePath(QStringLiteral("document.xml"));
    QString database = dir.filePath(QStringLiteral("overprint.db"));
    QString package = dir.filePath(QStringLiteral("template.opkg"));
    QString flood = dir.filePath(QStringLiteral("flood.xml"));
    QString large = dir.filePath(QStringLiteral("large.xml"));
    QString atTheLimit = dir.filePath(QStringLiteral("limit.xml"));
    int templateID = 1;

    Fixture()
    {
        writeFile(flood, attributeFlood(200000));
        writeFile(large, largeValidFile());
        writeFile(atTheLimit, attributesAtTheLimit());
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

// The file that kept the window busy for minutes is refused after one look at its bytes.
void BM_RefuseAttributeFlood(benchmark::State &state)
{
    for (auto _ : state) {
        try {
            DocumentDataFile::Read(fixture().flood);
            state.SkipWithError("the file was read");
        } catch (const DataFileError &error) {
            if (error.kind() != DataFileError::Kind::NotDataFile)
                state.SkipWithError("refused for another reason");
        }
    }
}

// What the parser alone spends on one element's attributes: the time grows with the square of
// their number.
void BM_LibxmlAttributesUnchecked(benchmark::State &state)
{
    const QByteArray bytes = attributeFlood(int(state.range(0)));
    for (auto _ : state) {
        xmlDocPtr doc = xmlReadMemory(bytes.constData(), int(bytes.size()), nullptr, nullptr,
                                      XML_PARSE_NONET | XML_PARSE_NOERROR);
        if (!doc)
            state.SkipWithError("not parsed");
        xmlFreeDoc(doc);
    }
}

// A sound file at the size limit, read whole; the look before parsing is a small part of it.
void BM_ReadLargeDocumentData(benchmark::State &state)
{
    for (auto _ : state) {
        const DocumentDataFile::Contents contents = DocumentDataFile::Read(fixture().large);
        if (contents.Entries.isEmpty())
            state.SkipWithError("no entries");
    }
}

void BM_ReadAttributesAtTheLimit(benchmark::State &state)
{
    for (auto _ : state) {
        if (DocumentDataFile::Read(fixture().atTheLimit).TemplateName.isEmpty())
            state.SkipWithError("not read");
    }
}

void BM_PrescanLargeDocumentData(benchmark::State &state)
{
    const QByteArray bytes = largeValidFile();
    for (auto _ : state)
        DataFilePrescan::check(bytes);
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
BENCHMARK(BM_RefuseAttributeFlood)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_LibxmlAttributesUnchecked)
    ->Arg(5000)
    ->Arg(10000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_ReadLargeDocumentData)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_ReadAttributesAtTheLimit)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_PrescanLargeDocumentData)
    ->Unit(benchmark::kMillisecond)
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
