// Scrolling and repainting the preview must stay smooth at any zoom for an A4 scan at 300 dpi
// (8.7 million pixels): a repaint of the view should cost a few milliseconds, not the tens it
// takes to scale the whole scan each time.

#include "App.h"
#include "BenchForm.h"
#include "PreviewCanvas.h"

#include <QApplication>
#include <QEventLoop>
#include <QGraphicsView>
#include <QPainter>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr double PageWidth = 210.0 / App::MMperPixel;
constexpr double PageHeight = 297.0 / App::MMperPixel;

const QImage &scan()
{
    static const QImage image = BenchForm::a4Scan(7);
    return image;
}

void settle()
{
    QEventLoop loop;
    QTimer::singleShot(300, &loop, &QEventLoop::quit);
    loop.exec();
}

struct Canvas
{
    std::unique_ptr<PreviewCanvas> canvas = std::make_unique<PreviewCanvas>();
    QImage target;

    explicit Canvas(double zoom)
    {
        canvas->resize(1000, 800);
        canvas->show();
        canvas->setPage({PageWidth, PageHeight}, scan(), Drawing());
        canvas->setZoom(zoom);
        target = QImage(canvas->view()->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
        paint();
        settle();
        paint();
    }
    void paint() { canvas->view()->viewport()->render(&target); }
};

// One full repaint of the view, as after a scroll by a whole screen or a window resize.
void BM_RepaintPreview(benchmark::State &state)
{
    Canvas view(state.range(0) / 100.0);
    for (auto _ : state)
        view.paint();
}

// The same area painted the plain way: the whole scan scaled to the page at every paint.
void BM_RepaintScanStretched(benchmark::State &state)
{
    const double zoom = state.range(0) / 100.0;
    QImage target(QSize(1000 - 20, 800 - 20), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&target);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.scale(zoom, zoom);
        painter.drawImage(QRectF(0, 0, PageWidth, PageHeight), scan());
    }
}

// Paid once when a zoom change has settled: the scan scaled to the size it is shown at.
void BM_RescaleScanForZoom(benchmark::State &state)
{
    const double zoom = state.range(0) / 100.0;
    const QSize size(qRound(PageWidth * zoom), qRound(PageHeight * zoom));
    for (auto _ : state)
        benchmark::DoNotOptimize(
            scan().scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

BENCHMARK(BM_RepaintPreview)
    ->Arg(25)
    ->Arg(100)
    ->Arg(200)
    ->Arg(400)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_RepaintScanStretched)
    ->Arg(25)
    ->Arg(100)
    ->Arg(200)
    ->Arg(400)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_RescaleScanForZoom)
    ->Arg(25)
    ->Arg(100)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    scan();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
