// A double-click on the scan must find the printed box around it at once: at most 30 ms on an
// A4 scan at 300 dpi (2480 x 3508 pixels with scanner grain), the first time for a picture as
// well as every time after.

#include "App.h"
#include "BenchForm.h"
#include "BoxFinder.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

namespace {

const QSizeF Page(210.0 / App::MMperPixel, 297.0 / App::MMperPixel);

const QImage &scan()
{
    static const QImage image = BenchForm::a4Scan(7);
    return image;
}

// The middle of the thirteenth box, in page pixels (the scan has 2480 pixels across 210 mm).
QPointF insideBox()
{
    const double toPage = Page.width() / 2480.0;
    return QPointF(1240 * toPage, (200 + 12 * 125 + 50) * toPage);
}

// The first double-click on a picture: the reduced copy is made, then searched.
void BM_FindBoxFirstTime(benchmark::State &state)
{
    for (auto _ : state) {
        const BoxFinder finder(scan(), Page);
        benchmark::DoNotOptimize(finder.find(insideBox(), 1.0 / App::MMperPixel));
    }
}

// The same for a scan kept in grey, as the store keeps scans.
void BM_FindBoxFirstTimeGrey(benchmark::State &state)
{
    const QImage grey = scan().convertToFormat(QImage::Format_Grayscale8);
    for (auto _ : state) {
        const BoxFinder finder(grey, Page);
        benchmark::DoNotOptimize(finder.find(insideBox(), 1.0 / App::MMperPixel));
    }
}

// Every further double-click on the same picture.
void BM_FindBox(benchmark::State &state)
{
    const BoxFinder finder(scan(), Page);
    for (auto _ : state)
        benchmark::DoNotOptimize(finder.find(insideBox(), 1.0 / App::MMperPixel));
}

// Open paper is the slowest answer: the fill runs until it has half the page.
void BM_FindNoBoxOnOpenPaper(benchmark::State &state)
{
    const BoxFinder finder(scan(), Page);
    const QPointF margin(5.0 / App::MMperPixel, 150.0 / App::MMperPixel);
    for (auto _ : state)
        benchmark::DoNotOptimize(finder.find(margin));
}

} // namespace

BENCHMARK(BM_FindBoxFirstTime)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();
BENCHMARK(BM_FindBoxFirstTimeGrey)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();
BENCHMARK(BM_FindBox)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_FindNoBoxOnOpenPaper)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
