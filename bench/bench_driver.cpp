// Asking a CUPS queue's driver about its paper, on a scheduler of the benchmark's own (the
// tests' cups-pdf queue): once per print and per update of the printable-area shading.

#include "CupsServer.h"
#include "PrintableArea.h"
#include "PrinterDriver.h"

#include <QGuiApplication>
#include <QPrinterInfo>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

const QString kQueue = QStringLiteral("overprint-bench");

// The driver's A5, as a print on an A5 form asks for it: asked of the scheduler every time
// (Arg 0), or as the program asks, the description kept from the last time (Arg 1).
void BM_DriverPaper(benchmark::State &state)
{
    const bool kept = state.range(0) != 0;
    for (auto _ : state) {
        if (!kept)
            PrinterDriver::Forget();
        auto layout =
            PrinterDriver::PaperLayout(kQueue, QStringLiteral("A5"), QPageLayout::Portrait);
        if (!layout)
            state.SkipWithError("the queue's driver does not describe A5");
        benchmark::DoNotOptimize(layout);
    }
}

// Qt's own description of the queue, which every print dialog and paper choice reads too: the
// reference the driver query is measured against.
void BM_QtPrinterInfo(benchmark::State &state)
{
    for (auto _ : state) {
        const QPrinterInfo info = QPrinterInfo::printerInfo(kQueue);
        benchmark::DoNotOptimize(info.defaultPageSize());
    }
}

// What one update of the printable-area shading costs as a whole.
void BM_ShadingLayout(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(PrintableArea::LayoutFor(kQueue, QSizeF(148, 210)));
}

BENCHMARK(BM_DriverPaper)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();
BENCHMARK(BM_QtPrinterInfo)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_ShadingLayout)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    CupsServer cups;
    QString problem = cups.start();
    if (problem.isEmpty())
        problem = cups.addPdfQueue(kQueue, true);
    if (!problem.isEmpty()) {
        std::fprintf(stderr, "no CUPS scheduler to ask: %s\n", qPrintable(problem));
        return 0;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
