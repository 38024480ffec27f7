// What a print costs: the drawing of a full document (100 fields, typical values, a few of them
// wrapped) and the page it prints to a PDF, plus opening such a document's form.

#include "App.h"
#include "BenchForm.h"
#include "FieldStore.h"
#include "FieldTextRule.h"
#include "Printing.h"
#include "Schema.h"
#include "TemplateStore.h"
#include "ucDocument.h"

#include <QApplication>
#include <QPrinter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Builds one temporary database holding a single 210 by 297 template with a hundred fields, then
// times work on it. The form benchmarks load that template through ucDocument, turn it into a
// Drawing and paint the Drawing to a PDF, while the long-value benchmark calls FieldTextRule
// directly and needs no database. They share the fixture and the application-wide connection it
// opens, so the fixture has to exist before a form is loaded and the connection stays open until
// main has run the benchmarks.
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
        FieldStore::ReplaceTemplateFields(App::Connection(), templateID,
                                          BenchForm::hundredFields());
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

void BM_OpenDocumentForm100(benchmark::State &state)
{
    // The form is built and destroyed within each pass, so both costs are part of the measured
    // time.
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
    // Drawn once ahead of the loop, so the timing covers setting up the printer and painting, not
    // composing the page.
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

// One wrapped field holding a long value, as a data file may bring: the text laid out afresh
// (no cached layout), words of five letters on a 124 mm line.
void BM_RenderLongWrappedValue(benchmark::State &state)
{
    FieldData field;
    field.FieldName = QStringLiteral("Remarks");
    field.FontName = QStringLiteral("Liberation Sans");
    field.FontSize = 14;
    field.ForeColor = QStringLiteral("#FF000000");
    field.Width = 124;
    field.Height = 12;
    field.WordWrap = true;
    const QString text = QStringLiteral("word ").repeated(state.range(0));
    for (auto _ : state) {
        // Without this, passes after the first could reuse the layout of the same text.
        FieldTextRule::ClearLayoutCache();
        Drawing drawing;
        FieldTextRule::Render(drawing, field, text);
        benchmark::DoNotOptimize(drawing.texts().constData());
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
// Each argument is four times the one before, from 50,000 to 800,000 characters: linear layout
// takes about four times as long per step, quadratic about sixteen.
BENCHMARK(BM_RenderLongWrappedValue)
    ->Arg(10000)
    ->Arg(40000)
    ->Arg(160000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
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
    // Qt picks its platform plugin while QApplication is constructed, so this must come first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // BM_OpenDocumentForm100 first reaches fixture() inside its timed loop; calling it here keeps
    // the database setup out of that measurement.
    fixture();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The static fixture removes its directory only after main returns, so the database file is
    // closed before that.
    App::CloseConnection();
    return 0;
}
