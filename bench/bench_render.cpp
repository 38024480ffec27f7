// What a print costs: the drawing of a full document (100 fields, typical values, a few of them
// wrapped) and the page it prints to a PDF, plus opening such a document's form.

#include "App.h"
#include "FieldStore.h"
#include "Printing.h"
#include "Schema.h"
#include "TemplateStore.h"
#include "ucDocument.h"

#include <QApplication>
#include <QPrinter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

struct Fixture
{
    QTemporaryDir dir;
    int templateID = 1;

    Fixture()
    {
        App::OpenConnection(dir.filePath(QStringLiteral("bench.db")));
        Schema::Apply(App::Connection());
        TemplateStore form;
        form.IsNew = true;
        form.DocumentID = templateID;
        form.DocumentName = QStringLiteral("Hundred");
        form.Width = 210;
        form.Height = 297;
        form.Save();
        FieldDataList fields;
        for (int i = 0; i < 100; ++i) {
            FieldData f;
            f.FieldName = QStringLiteral("Field %1").arg(i + 1);
            f.Left = 10 + (i % 2) * 100;
            f.Top = 10 + (i / 2) * 5.5;
            f.Width = 90;
            f.Height = 5;
            f.FontName = i % 3 ? QStringLiteral("Liberation Sans") : QStringLiteral("DejaVu Serif");
            f.FontSize = 11 + i % 4;
            f.FontBold = i % 7 == 0;
            f.ForeColor = QStringLiteral("#FF1A1A1A");
            if (i % 10 == 0) {
                f.WordWrap = true;
                f.DefaultValue = QStringLiteral("Please deliver to the rear entrance between nine "
                                                "and five and ring twice for the porter");
            } else if (i % 10 == 5) {
                f.DefaultValue = QStringLiteral("{dd}.{mm}.{yyyy} {hh}:{nn}");
            } else {
                f.DefaultValue = QStringLiteral("Value %1 / DN-%2").arg(i + 1).arg(1000 + i);
            }
            fields << f;
        }
        FieldStore::ReplaceTemplateFields(App::Connection(), templateID, fields);
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

void BM_OpenDocumentForm100(benchmark::State &state)
{
    for (auto _ : state) {
        ucDocument doc;
        doc.DoGetDocumentField(fixture().templateID);
        benchmark::DoNotOptimize(doc.slotValue(100));
    }
}

void BM_RenderDocument100(benchmark::State &state)
{
    ucDocument doc;
    doc.DoGetDocumentField(fixture().templateID);
    for (auto _ : state) {
        const Drawing drawing = doc.DoDrawField(0, 0);
        if (drawing.texts().size() != 100)
            state.SkipWithError("wrong number of texts");
        benchmark::DoNotOptimize(drawing.texts().constData());
    }
}

void BM_PrintDocument100ToPdf(benchmark::State &state)
{
    ucDocument doc;
    doc.DoGetDocumentField(fixture().templateID);
    const Drawing drawing = doc.DoDrawField(10, -5);
    const QString pdf = fixture().dir.filePath(QStringLiteral("page.pdf"));
    for (auto _ : state) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setResolution(int(state.range(0)));
        Printing::PaintPage(printer, drawing);
    }
}

BENCHMARK(BM_OpenDocumentForm100)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_RenderDocument100)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_PrintDocument100ToPdf)
    ->Arg(300)
    ->Arg(1200)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    fixture();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    App::CloseConnection();
    return 0;
}
