// overprint-print as a script meets it: the whole process, from start to the PDF on disk, for
// the bench form's hundred fields; against a minimal Qt program writing the same hundred texts
// to a PDF (the floor for any Qt program) and against glabels-3-batch, a label designer's batch
// printer, writing the same hundred texts. Then a 1000-row CSV table into one PDF, in pages per
// second.

#include "App.h"
#include "BenchForm.h"
#include "DatabasePath.h"
#include "FieldStore.h"
#include "Schema.h"
#include "TemplateStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <benchmark/benchmark.h>

namespace {

QTemporaryDir *home = nullptr;

QString binary(const char *name)
{
    return QCoreApplication::applicationDirPath() + u'/' + QLatin1String(name);
}

bool runProcess(const QString &program, const QStringList &arguments)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home->path());
    env.insert(QStringLiteral("XDG_DATA_HOME"), home->filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home->filePath(QStringLiteral("config")));
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, arguments);
    return process.waitForFinished(600000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

// How many of the bench form's "Value N / DN-..." texts the PDF holds (80 of its 100 fields),
// so that every contender is seen to have written the whole page.
int valueTexts(const QString &pdf)
{
    QProcess tool;
    tool.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    tool.waitForFinished(60000);
    return int(QString::fromUtf8(tool.readAllStandardOutput()).count(QLatin1String("DN-1")));
}

void checkOutput(benchmark::State &state, const QString &pdf)
{
    const int found = valueTexts(pdf);
    state.counters["texts"] = found;
    if (found != 80)
        state.SkipWithError("the PDF does not hold the 80 value texts");
}

QString xmlEscaped(const QString &text)
{
    return text.toHtmlEscaped();
}

// The same hundred texts as a glabels document: one A4 "label", one text object per field at
// its place, in its font, size and weight.
void writeGlabelsDocument(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    QTextStream out(&file);
    out << "<?xml version=\"1.0\"?>\n"
           "<Glabels-document xmlns=\"http://glabels.org/xmlns/3.0/\" version=\"3.0\">\n"
           "  <Template brand=\"Bench\" part=\"A4\" size=\"A4\" description=\"Bench form\">\n"
           "    <Meta category=\"label\"/>\n"
           "    <Label-rectangle id=\"0\" width=\"210mm\" height=\"297mm\" round=\"0mm\" "
           "x_waste=\"0mm\" y_waste=\"0mm\">\n"
           "      <Markup-margin size=\"0mm\"/>\n"
           "      <Layout nx=\"1\" ny=\"1\" x0=\"0mm\" y0=\"0mm\" dx=\"210mm\" dy=\"297mm\"/>\n"
           "    </Label-rectangle>\n"
           "  </Template>\n"
           "  <Objects id=\"0\" rotate=\"False\">\n";
    const QString date = QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm"));
    for (const FieldData &f : BenchForm::hundredFields()) {
        QString text = f.DefaultValue;
        text.replace(QLatin1String("{dd}.{mm}.{yyyy} {hh}:{nn}"), date);
        out << "    <Object-text x=\"" << f.Left << "mm\" y=\"" << f.Top << "mm\" w=\"" << f.Width
            << "mm\" h=\"" << (f.WordWrap ? 20 : f.Height) << "mm\" justify=\"Left\" "
            << "valign=\"Top\" auto_shrink=\"False\" a0=\"1\" a1=\"0\" a2=\"0\" a3=\"1\" "
               "a4=\"0\" a5=\"0\">\n"
            << "      <Span font_family=\"" << f.FontName << "\" font_size=\""
            << f.FontSize * 72 / 96 << "\" font_weight=\"" << (f.FontBold ? "bold" : "normal")
            << "\" font_italic=\"False\" color=\"0x1a1a1aff\" line_spacing=\"1\">"
            << xmlEscaped(text) << "</Span>\n"
            << "    </Object-text>\n";
    }
    out << "  </Objects>\n</Glabels-document>\n";
}

void setUp()
{
    // OVERPRINT_BENCH_HOME names a folder to set up and keep instead of a temporary one, so
    // that a profiler can run overprint-print on the same database afterwards.
    const QString kept = qEnvironmentVariable("OVERPRINT_BENCH_HOME");
    home = kept.isEmpty() ? new QTemporaryDir : new QTemporaryDir(kept + QStringLiteral("/XXXXXX"));
    if (!kept.isEmpty())
        home->setAutoRemove(false);
    QDir(home->path()).mkpath(QStringLiteral("data/Overprint"));
    QDir(home->path()).mkpath(QStringLiteral("config/Overprint"));
    App::OpenConnection(home->filePath(QStringLiteral("data/") + DatabasePath::RelativePath()));
    Schema::Apply(App::Connection());
    const int key = TemplateStore::CreateBlank(QStringLiteral("Bench form"), 0);
    TemplateStore store;
    store.OpenByID(key);
    store.Read();
    store.Close();
    store.Width = 210;
    store.Height = 297;
    store.Save();
    FieldStore::ReplaceTemplateFields(App::Connection(), key, BenchForm::hundredFields());
    App::CloseConnection();

    // A day's orders: ten columns that change from row to row, the other ninety fields keep
    // their defaults.
    QFile csv(home->filePath(QStringLiteral("orders.csv")));
    csv.open(QIODevice::WriteOnly);
    QTextStream out(&csv);
    const FieldDataList fields = BenchForm::hundredFields();
    for (int column = 1; column <= 10; ++column)
        out << (column > 1 ? "," : "") << fields.at(column * 9).FieldName;
    out << '\n';
    for (int row = 1; row <= 1000; ++row) {
        for (int column = 1; column <= 10; ++column)
            out << (column > 1 ? "," : "") << "\"Order " << row << ", item " << column << '"';
        out << '\n';
    }
    writeGlabelsDocument(home->filePath(QStringLiteral("bench.glabels")));
}

void BM_OverprintPrintHundredFields(benchmark::State &state)
{
    const QString pdf = home->filePath(QStringLiteral("overprint.pdf"));
    for (auto _ : state) {
        if (!runProcess(binary("overprint-print"),
                        {QStringLiteral("--template-id"), QStringLiteral("1"),
                         QStringLiteral("--pdf"), pdf}))
            state.SkipWithError("overprint-print failed");
    }
    checkOutput(state, pdf);
}
BENCHMARK(BM_OverprintPrintHundredFields)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_MinimalQtPdfHundredTexts(benchmark::State &state)
{
    const QString pdf = home->filePath(QStringLiteral("minimal.pdf"));
    for (auto _ : state) {
        if (!runProcess(binary("bench_minimal_pdf"), {pdf}))
            state.SkipWithError("bench_minimal_pdf failed");
    }
    checkOutput(state, pdf);
}
BENCHMARK(BM_MinimalQtPdfHundredTexts)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_GlabelsBatchHundredTexts(benchmark::State &state)
{
    const QString batch = QStandardPaths::findExecutable(QStringLiteral("glabels-3-batch"));
    if (batch.isEmpty()) {
        state.SkipWithError("glabels-3-batch is not installed (apt-get install glabels)");
        return;
    }
    const QString pdf = home->filePath(QStringLiteral("glabels.pdf"));
    for (auto _ : state) {
        if (!runProcess(batch, {QStringLiteral("--output=") + pdf,
                                home->filePath(QStringLiteral("bench.glabels"))}))
            state.SkipWithError("glabels-3-batch failed");
    }
    checkOutput(state, pdf);
}
BENCHMARK(BM_GlabelsBatchHundredTexts)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_OverprintPrintCsv1000Rows(benchmark::State &state)
{
    const QString pdf = home->filePath(QStringLiteral("orders.pdf"));
    for (auto _ : state) {
        if (!runProcess(binary("overprint-print"),
                        {QStringLiteral("--template-id"), QStringLiteral("1"),
                         QStringLiteral("--csv"), home->filePath(QStringLiteral("orders.csv")),
                         QStringLiteral("--pdf"), pdf}))
            state.SkipWithError("overprint-print failed");
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_OverprintPrintCsv1000Rows)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    setUp();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete home;
    return 0;
}
