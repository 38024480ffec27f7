/*
 * Feeds synthetic mouse, wheel and slider input to a shown preview canvas, its rulers and the zoom
 * control, then checks the state they report, the signals they send and the pixels they paint.
 * CanvasFixture sets up a canvas with a page and turns page points into viewport points, so tests
 * can state positions in page pixels whatever the zoom. A viewport position is the page position
 * times the zoom, less the scroll; millimetres come from page pixels through App::MMperPixel.
 * Signal spies are made before the input they count, and rows from a _data slot run the slot of
 * the same name with fresh objects.
 */
#include "App.h"
#include "PictureFormat.h"
#include "PreviewCanvas.h"
#include "Ruler.h"
#include "StatusBarZoomPercentConverter.h"
#include "TestMain.h"
#include "ZoomControl.h"

#include <QGraphicsView>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSlider>
#include <QWheelEvent>
#include <QWindow>
#include <cmath>
#include <memory>

// Lets addColumn and QFETCH carry this type in the convertBack table. The macro specialises a Qt
// template, so it has to stay at global scope, outside the unnamed namespace, and ahead of its
// first use.
Q_DECLARE_METATYPE(std::optional<double>)

namespace {

// About 377.95 page pixels. Some checks spell the same length out as 377.9527559055118, so a
// changed App::MMperPixel fails there instead of moving both sides of the comparison together.
constexpr double HundredMillimetres = 100.0 / App::MMperPixel;

// These three colours differ in at least one channel by far more than near() tolerates: red and
// blue by 190 in the red channel, red and green by 200 there, blue and green by 220 in the blue
// one. A smoothed pixel near one of them therefore can't pass for another.
const QColor Red(200, 30, 40);
const QColor Blue(10, 120, 220);
const QColor Green(0, 160, 0);

// Left half red, right half blue: shows where each end of the picture lands on the page.
QImage halvesPicture(const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Red);
    QPainter painter(&image);
    // The width is what remains after the left half, not another half, so an odd width leaves no
    // red column at the right: a width of 5 gives blue from 2 to 4.
    painter.fillRect(QRect(size.width() / 2, 0, size.width() - size.width() / 2, size.height()),
                     Blue);
    return image;
}

// Compares channel by channel, so one channel that is too far off is enough to fail. The tolerance
// absorbs the small shifts that scaling and smoothing cause, where an exact comparison would
// break.
bool near(const QColor &a, const QColor &b, int tolerance = 24)
{
    return std::abs(a.red() - b.red()) <= tolerance &&
           std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

// Lightness is the mean of the largest and smallest channel, so black gives 0 and white 255.
// Halfway as the limit lets a tick count as dark even when its line is not painted pure black.
bool isDark(const QColor &c)
{
    return c.lightness() < 128;
}

// How many significant digits the field editor keeps of a length.
QString millimetres(double pagePixels)
{
    // 100 page pixels come out as 26.4583333333333. Fifteen significant digits cut off the
    // rounding noise at the end of a double, so the drag test can compare whole strings.
    return QString::number(pagePixels * App::MMperPixel, 'g', 15);
}

// Owns the canvas for the length of one test. Spies and pointers taken from it must not be used
// after the fixture goes, so tests declare the fixture first.
struct CanvasFixture
{
    std::unique_ptr<PreviewCanvas> canvas;

    explicit CanvasFixture(double zoom = 1.0,
                           QSizeF page = {HundredMillimetres, HundredMillimetres})
    {
        // The window has to be on screen before rulers and page are set, because grabs, scroll
        // ranges and ruler positions depend on a finished layout. A window that is never exposed
        // only gives a warning here, and the test goes on to its own checks.
        canvas = std::make_unique<PreviewCanvas>();
        canvas->resize(600, 500);
        canvas->move(40, 40);
        canvas->show();
        if (!QTest::qWaitForWindowExposed(canvas.get()))
            qWarning("canvas window not exposed");
        canvas->DrawHorizontalRuler();
        canvas->DrawVerticalRuler();
        // The page starts without picture or texts; tests that need them call setPage again.
        canvas->setPage(page, QImage(), Drawing());
        canvas->setDragSelectionEnabled(true);
        canvas->setZoom(zoom);
    }

    // Mouse and wheel events go to the viewport, the child widget in which a QGraphicsView
    // receives them, not to the view or the canvas around it.
    QWidget *viewport() const { return canvas->view()->viewport(); }
    // Where page point p is on the viewport at the current zoom and scroll.
    QPoint at(QPointF p) const { return canvas->view()->viewportTransform().map(p).toPoint(); }
    // The event is delivered straight to the viewport, whatever the position. Tests of the pointer
    // grab need to send to the window instead, as dragLeavingTheViewKeepsGoing does.
    void press(QPointF p, Qt::MouseButton button = Qt::LeftButton) const
    {
        QTest::mousePress(viewport(), button, {}, at(p));
    }
    void move(QPointF p) const { QTest::mouseMove(viewport(), at(p)); }
    void release(QPointF p, Qt::MouseButton button = Qt::LeftButton) const
    {
        QTest::mouseRelease(viewport(), button, {}, at(p));
    }
};

} // namespace

// Checks what the canvas does for its surroundings: the drag selection and its one closing signal,
// the painted page, rulers that stay aligned with it, and the wheel as zoom or scroll.
class PreviewCanvasTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void dragReportsPagePixels_data()
    {
        // The points used are whole viewport pixels at all three zooms: (200, 150) lies at (100,
        // 75) at zoom 0.5. Rounding in at() therefore loses nothing, and the rectangles can be
        // compared exactly.
        QTest::addColumn<double>("zoom");
        QTest::newRow("zoom 1") << 1.0;
        QTest::newRow("zoom 2") << 2.0;
        QTest::newRow("zoom 0.5") << 0.5;
    }
    void dragReportsPagePixels()
    {
        QFETCH(double, zoom);
        CanvasFixture f(zoom);
        QSignalSpy finished(f.canvas.get(), &PreviewCanvas::dragFinished);

        f.press({200, 150});
        QVERIFY(f.canvas->isMouseDown());
        QCOMPARE(f.canvas->dragStartPoint(), QPointF(200, 150));
        // 40 pixels each way is about 56.6 from the press, well over the drag threshold, so this
        // first move already shows the selection.
        f.move({160, 110});
        QVERIFY(f.canvas->isDragging());
        QVERIFY(f.canvas->selectionVisible());
        f.move({100, 50});
        // The pointer went up and to the left, from (200, 150) to (100, 50). The rectangle must
        // still have its top-left at the smaller coordinates and a positive size.
        QCOMPARE(f.canvas->selectionRect(), QRectF(100, 50, 100, 100));
        f.release({100, 50});

        QVERIFY(!f.canvas->isDragging());
        QVERIFY(!f.canvas->isMouseDown());
        // The release resets everything the drag set, the rectangle included, so the result is to
        // be read from the signal and not from the canvas afterwards.
        QVERIFY(!f.canvas->selectionVisible());
        QVERIFY(f.canvas->selectionRect().isEmpty());
        QCOMPARE(finished.count(), 1);
        // First emission, first argument: the selected rectangle in page pixels, the same at every
        // zoom.
        const QRectF rect = finished.at(0).at(0).toRectF();
        QCOMPARE(rect, QRectF(100, 50, 100, 100));
        // 100 pixels at 25.4 / 96 mm each make 26.458... mm, and 50 pixels half of that.
        QCOMPARE(millimetres(rect.left()), QStringLiteral("26.4583333333333"));
        QCOMPARE(millimetres(rect.top()), QStringLiteral("13.2291666666667"));
        QCOMPARE(millimetres(rect.width()), QStringLiteral("26.4583333333333"));
        QCOMPARE(millimetres(rect.height()), QStringLiteral("26.4583333333333"));
    }

    // The threshold is in page pixels, so at zoom 2 the pointer must travel twice as far.
    void threshold_data()
    {
        QTest::addColumn<double>("zoom");
        QTest::addColumn<QPoint>("offset"); // viewport pixels from the press
        QTest::addColumn<bool>("drags");
        // A drag starts only beyond 5 page pixels, measured as straight-line distance. The offset
        // (-3, 4) is exactly 5 and stays a click, while (4, -4) is the root of 32, about 5.66, and
        // drags although neither axis reaches 5.
        QTest::newRow("exactly 5 across") << 1.0 << QPoint(5, 0) << false;
        QTest::newRow("exactly 5 on a slant") << 1.0 << QPoint(-3, 4) << false;
        QTest::newRow("6 across") << 1.0 << QPoint(6, 0) << true;
        QTest::newRow("4,4 is 5.66") << 1.0 << QPoint(4, -4) << true;
        // 10 viewport pixels at zoom 2 are exactly 5 page pixels, so no drag; 11 are 5.5 and start
        // one.
        QTest::newRow("zoom 2: 10 screen px is 5 page px") << 2.0 << QPoint(0, 10) << false;
        QTest::newRow("zoom 2: 11 screen px") << 2.0 << QPoint(0, 11) << true;
    }
    void threshold()
    {
        QFETCH(double, zoom);
        QFETCH(QPoint, offset);
        QFETCH(bool, drags);
        CanvasFixture f(zoom);
        QSignalSpy finished(f.canvas.get(), &PreviewCanvas::dragFinished);
        // The offset is added in viewport pixels after the start point is mapped. Going through
        // at() for the end point would scale the offset by the zoom and spoil the rows.
        const QPoint start = f.at({200, 150});
        QTest::mousePress(f.viewport(), Qt::LeftButton, {}, start);
        QTest::mouseMove(f.viewport(), start + offset);
        QCOMPARE(f.canvas->isDragging(), drags);
        QCOMPARE(f.canvas->selectionVisible(), drags);
        QTest::mouseRelease(f.viewport(), Qt::LeftButton, {}, start + offset);
        // A press and release without a drag is a click and must not report a rectangle, not even
        // an empty one.
        QCOMPARE(finished.count(), drags ? 1 : 0);
        QVERIFY(!f.canvas->isMouseDown());
    }

    void rightButtonNeitherStartsNorEnds()
    {
        CanvasFixture f;
        QSignalSpy finished(f.canvas.get(), &PreviewCanvas::dragFinished);
        // First half: a right press is not recorded at all, so the move after it has no start
        // point to drag from.
        f.press({200, 150}, Qt::RightButton);
        QVERIFY(!f.canvas->isMouseDown());
        f.move({100, 50});
        QVERIFY(!f.canvas->isDragging());
        f.release({100, 50}, Qt::RightButton);

        f.press({200, 150});
        f.move({100, 50});
        QVERIFY(f.canvas->isDragging());
        // Second half: a right click in the middle of a left drag must leave the drag running.
        // Only the left release ends it, and the signal count stays at 0 until then.
        f.press({100, 50}, Qt::RightButton);
        f.release({100, 50}, Qt::RightButton);
        QVERIFY(f.canvas->isDragging());
        QCOMPARE(finished.count(), 0);
        f.release({100, 50});
        QCOMPARE(finished.count(), 1);
    }

    // Document mode, or design mode on the template editor's tab.
    void disabledDragDrawsAndReportsNothing()
    {
        CanvasFixture f;
        f.canvas->setDragSelectionEnabled(false);
        QSignalSpy finished(f.canvas.get(), &PreviewCanvas::dragFinished);
        f.press({200, 150});
        // Switching selection off stops the rectangle, not the tracking: the press and its start
        // point are still recorded, and the release still clears them.
        QVERIFY(f.canvas->isMouseDown());
        QCOMPARE(f.canvas->dragStartPoint(), QPointF(200, 150));
        f.move({100, 50});
        QVERIFY(!f.canvas->isDragging());
        QVERIFY(!f.canvas->selectionVisible());
        f.release({100, 50});
        QVERIFY(!f.canvas->isMouseDown());
        QCOMPARE(finished.count(), 0);
    }

    void disablingDuringADragDropsIt()
    {
        CanvasFixture f;
        QSignalSpy finished(f.canvas.get(), &PreviewCanvas::dragFinished);
        f.press({200, 150});
        f.move({100, 50});
        QVERIFY(f.canvas->selectionVisible());
        // Switching off in mid-drag hides the selection at once and without a signal. The release
        // that follows must stay silent too, yet still clear the pressed state, or the next move
        // would count as part of an old press.
        f.canvas->setDragSelectionEnabled(false);
        QVERIFY(!f.canvas->isDragging());
        QVERIFY(!f.canvas->selectionVisible());
        f.release({100, 50});
        QCOMPARE(finished.count(), 0);
        QVERIFY(!f.canvas->isMouseDown());
    }

    // Sent to the window as the window system does, so the pointer grab is Qt's own: the drag
    // crosses the rulers and leaves the window, and the release out there still ends it.
    void dragLeavingTheViewKeepsGoing()
    {
        CanvasFixture f;
        QSignalSpy finished(f.canvas.get(), &PreviewCanvas::dragFinished);
        QWindow *window = f.canvas->windowHandle();
        QVERIFY(window);
        const auto inWindow = [&](QPointF page) {
            // The canvas is a top-level widget here, so positions in it are also positions in its
            // window. The viewport lies right of and below the rulers, and its offset has to be
            // added.
            return f.viewport()->mapTo(f.canvas.get(), f.at(page));
        };
        QTest::mousePress(window, Qt::LeftButton, {}, inWindow({200, 150}));
        QVERIFY(f.canvas->isMouseDown());
        QTest::mouseMove(window, inWindow({-10, 100})); // over the vertical ruler
        QVERIFY(f.canvas->isDragging());
        QTest::mouseMove(window, inWindow({-40, -30})); // outside the window
        // The selection is not clipped to the page or the view: from (-40, -30) to the press at
        // (200, 150) gives 240 by 180, with a negative corner. Receivers of dragFinished have to
        // expect such rectangles.
        QCOMPARE(f.canvas->selectionRect(), QRectF(-40, -30, 240, 180));
        QTest::mouseRelease(window, Qt::LeftButton, {}, inWindow({-40, -30}));
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.at(0).at(0).toRectF(), QRectF(-40, -30, 240, 180));
        QVERIFY(!f.canvas->isMouseDown());
    }

    // Whatever the picture's size and shape, it is stretched over the whole page.
    void pictureIsStretchedOverThePage_data()
    {
        QTest::addColumn<QSize>("pictureSize");
        // None of these shapes matches the square page, so a canvas that kept the picture's
        // proportions would leave a corner unpainted or put the wrong half there.
        QTest::newRow("small and wide") << QSize(64, 40);
        QTest::newRow("small and tall") << QSize(40, 64);
        QTest::newRow("larger than shown") << QSize(1600, 1000);
    }
    void pictureIsStretchedOverThePage()
    {
        QFETCH(QSize, pictureSize);
        CanvasFixture f;
        Drawing texts;
        // Lies in the left half, where the picture is red, so green at its centre (165, 165) shows
        // that the texts are painted after the picture.
        texts.setRectangle({QRectF(150, 150, 30, 30), QBrush(Green), Qt::NoPen});
        f.canvas->setPage({HundredMillimetres, HundredMillimetres}, halvesPicture(pictureSize),
                          texts);
        QCOMPARE(f.canvas->pageSize(), QSizeF(377.9527559055118, 377.9527559055118));

        const QImage shown = f.viewport()->grab().toImage();
        // The page covers viewport pixels 0 to about 378, so 3 and 374 sit just inside its edges,
        // clear of any blending at the border. The checks at 382 sit just outside.
        QVERIFY(near(shown.pixelColor(3, 3), Red));
        QVERIFY(near(shown.pixelColor(3, 374), Red));
        QVERIFY(near(shown.pixelColor(374, 3), Blue));
        QVERIFY(near(shown.pixelColor(374, 374), Blue));
        QVERIFY(near(shown.pixelColor(165, 165), Green)); // texts over the picture
        // Nothing of the picture beyond the page.
        QVERIFY(!near(shown.pixelColor(382, 100), Blue));
        QVERIFY(!near(shown.pixelColor(100, 382), Red));
    }

    // The copy of the picture made beside its decode, for the zoom and screen the view had
    // then, is painted when they still hold; after a change it makes its own at the new size.
    void aShownCopyIsTakenWhileItFits_data()
    {
        QTest::addColumn<double>("madeAtZoom");
        QTest::addColumn<double>("madeAtRatio");
        QTest::addColumn<double>("zoomNow");
        QTest::addColumn<bool>("taken");
        // The copy's size follows from zoom and screen ratio together: 377.95 * 0.5 * 1.0 rounds
        // to 189 pixels. The rows expect the test's own screen to have a ratio of 1.
        QTest::newRow("made for this zoom") << 0.5 << 1.0 << 0.5 << true;
        QTest::newRow("zoom changed since") << 1.0 << 1.0 << 0.5 << false;
        QTest::newRow("made for another screen") << 0.5 << 2.0 << 0.5 << false;
        // At zoom 4 the page is about 1512 pixels wide, more than the picture's 1000, so there is
        // nothing to shrink and no copy is kept.
        QTest::newRow("now shown larger than the picture") << 0.5 << 1.0 << 4.0 << false;
    }
    void aShownCopyIsTakenWhileItFits()
    {
        QFETCH(double, madeAtZoom);
        QFETCH(double, madeAtRatio);
        QFETCH(double, zoomNow);
        QFETCH(bool, taken);
        CanvasFixture f(zoomNow);
        // A grey pattern in which neighbouring pixels differ, so that two ways of shrinking it are
        // unlikely to agree. Grey has equal channels, so no pixel of it can be near Green, whose
        // red and green channels are 160 apart.
        QImage picture(1000, 1000, QImage::Format_Grayscale8);
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                picture.scanLine(y)[x] = uchar((x * 7 + y * 13) % 256);
        const QSizeF page(HundredMillimetres, HundredMillimetres);
        // Green, unlike anything of the picture, so the grab tells which copy was painted.
        const int made = int(std::lround(HundredMillimetres * madeAtZoom * madeAtRatio));
        QImage offered(made, made, QImage::Format_ARGB32_Premultiplied);
        offered.fill(Green);
        // Tells the canvas which screen the copy is for: 378 pixels at ratio 2 cover the same 189
        // logical pixels as a copy made at ratio 1.
        offered.setDevicePixelRatio(madeAtRatio);
        f.canvas->setPage(page, picture, Drawing(), offered);

        const QImage grabbed = f.viewport()->grab().toImage();
        const QImage shown = f.canvas->shownPicture();
        QCOMPARE(near(grabbed.pixelColor(40, 40), Green), taken);
        if (taken) {
            // Equal cache keys mean that the canvas holds the very image data it was offered, not
            // a rescaled or altered copy with the same look.
            QCOMPARE(shown.cacheKey(), offered.cacheKey());
            return;
        }
        const double ratio = f.viewport()->devicePixelRatioF();
        const int side = int(std::lround(HundredMillimetres * zoomNow * ratio));
        if (side >= picture.width()) {
            QVERIFY(shown.isNull()); // drawn from the picture itself
            return;
        }
        QCOMPARE(shown.size(), QSize(side, side));
        // Compared pixel for pixel, so the canvas's own copy has to come from the same shrinking
        // routine at exactly the size shown, not from a quicker approximate scaling.
        QCOMPARE(shown, PictureFormat::ShrunkGrey(picture, QSize(side, side)));
    }

    void withoutPictureThePageIsEmpty()
    {
        CanvasFixture f;
        Drawing texts;
        texts.setRectangle({QRectF(150, 150, 30, 30), QBrush(Green), Qt::NoPen});
        // The page is 50 mm high, about 189 pixels. Row 185 is therefore still white paper and row
        // 195 already background.
        f.canvas->setPage({HundredMillimetres, 50.0 / App::MMperPixel}, QImage(), texts);
        const QImage shown = f.viewport()->grab().toImage();
        QCOMPARE(shown.pixelColor(3, 3), QColor(Qt::white));
        QCOMPARE(shown.pixelColor(374, 185), QColor(Qt::white));
        QVERIFY(near(shown.pixelColor(165, 165), Green));
        QVERIFY(shown.pixelColor(100, 195) != QColor(Qt::white)); // below the page
    }

    // The rulers follow the page: the 0 mm mark on its top-left edge, the 100 mm mark on its
    // far edge, at any zoom and scroll position.
    void rulersFollowZoomAndScrolling_data()
    {
        QTest::addColumn<double>("zoom");
        QTest::addColumn<int>("scroll"); // -1: to the end
        QTest::newRow("zoom 1") << 1.0 << 0;
        QTest::newRow("zoom 2") << 2.0 << 0;
        QTest::newRow("zoom 2, scrolled to the end") << 2.0 << -1;
        QTest::newRow("zoom 3, scrolled part way") << 3.0 << 250;
        QTest::newRow("zoom 3, scrolled to the end") << 3.0 << -1;
    }
    void rulersFollowZoomAndScrolling()
    {
        QFETCH(double, zoom);
        QFETCH(int, scroll);
        CanvasFixture f(zoom);
        QScrollBar *hBar = f.canvas->view()->horizontalScrollBar();
        QScrollBar *vBar = f.canvas->view()->verticalScrollBar();
        // At zoom 1 the page of 378 pixels fits and there is nothing to scroll; at 2 and 3 it is
        // wider than the window. Without a range the scrolled rows would pass without testing
        // anything.
        QVERIFY(zoom == 1.0 || hBar->maximum() > 0);
        hBar->setValue(scroll < 0 ? hBar->maximum() : scroll);
        vBar->setValue(scroll < 0 ? vBar->maximum() : scroll);
        // A scroll bar clamps what it is given, so the real positions are read back and used from
        // here on, not the requested ones.
        const int sx = hBar->value();
        const int sy = vBar->value();
        Ruler *h = f.canvas->horizontalRuler();
        Ruler *v = f.canvas->verticalRuler();
        const QPoint viewportAt = f.viewport()->mapTo(f.canvas.get(), QPoint());
        // toWidget gives a position inside the ruler. The page's edge sits at the viewport's
        // corner less the scroll, and taking off the ruler's own position in the canvas turns that
        // into the ruler's coordinates.
        QCOMPARE(h->toWidget(0.0), viewportAt.x() - h->x() - sx);
        QCOMPARE(h->toWidget(HundredMillimetres),
                 viewportAt.x() - h->x() + 377.9527559055118 * zoom - sx);
        QCOMPARE(v->toWidget(HundredMillimetres),
                 viewportAt.y() - v->y() + 377.9527559055118 * zoom - sy);

        // As painted: a long tick over every visible multiple of 10 mm, and the page's edges
        // (where in sight) under the 0 and 100 mm ticks.
        const QImage shown = f.canvas->grab().toImage();
        int checked = 0;
        for (int mm = 0; mm <= 100; mm += 10) {
            // The grab is of the whole canvas, so the ruler's position is added back. Rounding
            // down gives the pixel column in which the tick is drawn.
            const int x = int(std::floor(h->x() + h->toWidget(mm / App::MMperPixel)));
            if (x < viewportAt.x() || x >= viewportAt.x() + f.viewport()->width())
                continue;
            // Row 5 of the ruler lies in the part that only long ticks reach, so a short tick in
            // the wrong place would not be taken for one.
            QVERIFY2(isDark(shown.pixelColor(x, h->y() + 5)), qPrintable(QString::number(mm)));
            ++checked;
        }
        // Guards against a loop that skipped its marks as out of sight and so checked next to
        // nothing.
        QVERIFY(checked >= 2);
        const int pageY = viewportAt.y() + 5;
        const int pageX = viewportAt.x() + 5;
        if (sx == 0) {
            QCOMPARE(int(std::floor(h->x() + h->toWidget(0))), viewportAt.x());
            QCOMPARE(shown.pixelColor(viewportAt.x(), pageY), QColor(Qt::white));
        }
        if (scroll < 0) {
            const int right = int(std::floor(h->x() + h->toWidget(HundredMillimetres)));
            QVERIFY(isDark(shown.pixelColor(right, h->y() + 5)));
            // Two pixels to each side of the far edge: still paper before it, no longer paper
            // after it. The edge column itself may be blended and is not tested.
            QCOMPARE(shown.pixelColor(right - 2, pageY), QColor(Qt::white));
            QVERIFY(shown.pixelColor(right + 2, pageY) != QColor(Qt::white));
            const int bottom = int(std::floor(v->y() + v->toWidget(HundredMillimetres)));
            QVERIFY(isDark(shown.pixelColor(v->x() + 5, bottom)));
            QCOMPARE(shown.pixelColor(pageX, bottom - 2), QColor(Qt::white));
            QVERIFY(shown.pixelColor(pageX, bottom + 2) != QColor(Qt::white));
        }
    }

    // With no page the rulers' 0 sits in the view's corner, where a page starts when one is
    // shown: before the first page, and after a page at another zoom and scroll is taken away.
    void rulersStartInTheCornerWithoutAPage_data()
    {
        QTest::addColumn<double>("zoom");
        QTest::addColumn<bool>("hadPage");
        QTest::newRow("never a page") << 1.0 << false;
        QTest::newRow("never a page, zoom 2") << 2.0 << false;
        QTest::newRow("page cleared") << 1.0 << true;
        QTest::newRow("page cleared at zoom 3, scrolled to the end") << 3.0 << true;
    }
    void rulersStartInTheCornerWithoutAPage()
    {
        QFETCH(double, zoom);
        QFETCH(bool, hadPage);
        // Made by hand because CanvasFixture sets a page, and these rows need a canvas that never
        // had one.
        PreviewCanvas canvas;
        canvas.resize(600, 500);
        canvas.show();
        QVERIFY(QTest::qWaitForWindowExposed(&canvas));
        canvas.DrawHorizontalRuler();
        canvas.DrawVerticalRuler();
        canvas.setZoom(zoom);
        if (hadPage) {
            canvas.setPage({HundredMillimetres, HundredMillimetres}, QImage(), Drawing());
            QScrollBar *hBar = canvas.view()->horizontalScrollBar();
            QScrollBar *vBar = canvas.view()->verticalScrollBar();
            // Scrolled to the end first, so that a leftover scroll offset would show as a shifted
            // 0 mark once clear() has taken the page away.
            hBar->setValue(hBar->maximum());
            vBar->setValue(vBar->maximum());
            canvas.clear();
        }
        // Lets pending layout and resize events run, so that the rulers and the viewport are where
        // they will stay before their positions are compared.
        QCoreApplication::processEvents();
        const QPoint corner = canvas.view()->viewport()->mapTo(&canvas, QPoint());
        Ruler *h = canvas.horizontalRuler();
        Ruler *v = canvas.verticalRuler();
        QCOMPARE(h->x() + h->toWidget(0.0), double(corner.x()));
        QCOMPARE(v->y() + v->toWidget(0.0), double(corner.y()));
        QCOMPARE(h->x() + h->toWidget(HundredMillimetres), corner.x() + 377.9527559055118 * zoom);
        // With no page there must be nothing to scroll; a range left over from the old one would
        // let the rulers move away from the corner.
        QCOMPARE(canvas.view()->horizontalScrollBar()->maximum(), 0);
        QCOMPARE(canvas.view()->verticalScrollBar()->maximum(), 0);
        // As painted: the 0 mm tick on the corner's column.
        const QImage shown = canvas.grab().toImage();
        QVERIFY(isDark(shown.pixelColor(corner.x(), h->y() + 5)));
    }

    void ctrlWheelAsksForZoomAboutThePointer()
    {
        // A page of 210 by 297 mm is about 794 by 1123 pixels, larger than the window both ways.
        // The view needs this room to scroll if the point under the pointer is to stay put.
        CanvasFixture f(1.0, {210.0 / App::MMperPixel, 297.0 / App::MMperPixel});
        QSignalSpy requested(f.canvas.get(), &PreviewCanvas::zoomChangeRequested);
        // Feeds the request back into setZoom, so the checks below cover the whole loop from wheel
        // to new zoom and scroll position.
        connect(f.canvas.get(), &PreviewCanvas::zoomChangeRequested, f.canvas.get(),
                &PreviewCanvas::setZoom);
        const QPointF pointer(300, 200);
        const QPointF pageUnder = f.canvas->view()->viewportTransform().inverted().map(pointer);
        // An angle delta of 120 is one notch of an ordinary wheel, and a positive value is turned
        // away from the user.
        QWheelEvent in(pointer, f.viewport()->mapToGlobal(pointer), QPoint(), QPoint(0, 120),
                       Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(f.viewport(), &in);
        QCOMPARE(requested.count(), 1);
        QVERIFY(requested.at(0).at(0).toDouble() > 1.1);
        QCOMPARE(f.canvas->zoom(), requested.at(0).at(0).toDouble());
        const QPointF nowAt = f.canvas->view()->viewportTransform().map(pageUnder);
        // Scroll bars hold whole pixels, so up to one pixel of drift is allowed. At a zoom of 1.2,
        // for example, page point (300, 200) would land at (360, 240) unless the view scrolled by
        // (60, 40).
        QVERIFY2(QLineF(nowAt, pointer).length() <= 1.0, "the point under the pointer moved");

        QWheelEvent out(pointer, f.viewport()->mapToGlobal(pointer), QPoint(), QPoint(0, -240),
                        Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(f.viewport(), &out);
        QCOMPARE(requested.count(), 2);
        // Two notches in one event must count as two: one notch gives a factor above 1.1, while
        // this one has to shrink the zoom by more than 1.3.
        QVERIFY(requested.at(1).at(0).toDouble() < requested.at(0).at(0).toDouble() / 1.3);
    }

    void plainWheelScrolls()
    {
        CanvasFixture f(1.0, {210.0 / App::MMperPixel, 297.0 / App::MMperPixel});
        QSignalSpy requested(f.canvas.get(), &PreviewCanvas::zoomChangeRequested);
        const QPointF pointer(300, 200);
        QWheelEvent wheel(pointer, f.viewport()->mapToGlobal(pointer), QPoint(), QPoint(0, -120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(f.viewport(), &wheel);
        QCOMPARE(requested.count(), 0);
        // A negative delta scrolls down the page; without Ctrl no zoom may be requested.
        QVERIFY(f.canvas->view()->verticalScrollBar()->value() > 0);
        QCOMPARE(f.canvas->zoom(), 1.0);
    }

    void recomposingKeepsZoomAndScroll()
    {
        CanvasFixture f(2.0);
        // At zoom 2 the page is about 756 pixels high in a view of less than 500, so 120 is well
        // inside the range and is not clamped.
        f.canvas->view()->verticalScrollBar()->setValue(120);
        f.canvas->setPage({HundredMillimetres, HundredMillimetres}, halvesPicture({64, 40}),
                          Drawing());
        QCOMPARE(f.canvas->zoom(), 2.0);
        QCOMPARE(f.canvas->view()->verticalScrollBar()->value(), 120);
    }
};

// Checks the rulers twice over, as the list of ticks they compute and as the marks they paint, and
// how that list grows with the widget.
class RulerTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void horizontalTicks_data()
    {
        QTest::addColumn<int>("millimetre");
        QTest::addColumn<QString>("kind"); // "long", "short" or "none"
        // There is a tick every 5 mm, long and labelled at the tens and short in between. 17
        // stands for the gaps further along the ruler.
        QTest::newRow("0") << 0 << "long";
        QTest::newRow("10") << 10 << "long";
        QTest::newRow("20") << 20 << "long";
        QTest::newRow("5") << 5 << "short";
        QTest::newRow("15") << 15 << "short";
        QTest::newRow("25") << 25 << "short";
        for (int mm = 1; mm <= 4; ++mm)
            QTest::addRow("%d", mm) << mm << "none";
        QTest::newRow("17") << 17 << "none";
    }
    void horizontalTicks()
    {
        QFETCH(int, millimetre);
        QFETCH(QString, kind);
        CanvasFixture f;
        Ruler *ruler = f.canvas->horizontalRuler();
        const double x = millimetre / App::MMperPixel;

        // Looks the tick up by its millimetre, not by index, so a missing tick shows as not found
        // and is never dereferenced.
        const auto found =
            std::find_if(ruler->ticks().cbegin(), ruler->ticks().cend(),
                         [&](const RulerTick &t) { return t.millimetre == millimetre; });
        QCOMPARE(found != ruler->ticks().cend(), kind != QLatin1String("none"));
        if (found != ruler->ticks().cend()) {
            QCOMPARE(found->position, x);
            QCOMPARE(found->isLong, kind == QLatin1String("long"));
            if (found->isLong) {
                QCOMPARE(found->label, QString::number(millimetre));
                // A label starts 1 mm after its tick, so the one for 10 mm begins at 11 mm, about
                // 41.6 page pixels.
                QCOMPARE(found->labelTopLeft,
                         QPointF((millimetre + 1) / App::MMperPixel, Ruler::LabelOffset));
            } else {
                QVERIFY(found->label.isEmpty());
            }
        }

        // And as painted at zoom 1: a long tick reaches up past the label line, a short one
        // only the lower part; no mark at all between them.
        const QImage shown = ruler->grab().toImage();
        // This grab is of the ruler alone, so toWidget gives the column directly, without the
        // ruler's position in the canvas.
        const int column = int(std::floor(ruler->toWidget(x)));
        QCOMPARE(isDark(shown.pixelColor(column, 17)), kind != QLatin1String("none"));
        QCOMPARE(isDark(shown.pixelColor(column, 8)), kind == QLatin1String("long"));
    }

    void verticalLabelsReadTopToBottom()
    {
        CanvasFixture f;
        const Ruler *ruler = f.canvas->verticalRuler();
        const auto found = std::find_if(ruler->ticks().cbegin(), ruler->ticks().cend(),
                                        [](const RulerTick &t) { return t.millimetre == 120; });
        QVERIFY(found != ruler->ticks().cend());
        QVERIFY(found->isLong);
        // On the vertical ruler the label is stacked one character per line, and its offsets swap
        // axes: the fixed distance is across and the 1 mm gap runs down.
        QCOMPARE(found->label, PreviewCanvas::StackCharacters(QStringLiteral("120")));
        QCOMPARE(found->labelTopLeft, QPointF(Ruler::LabelOffset, 121 / App::MMperPixel));
    }

    void stackCharacters_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("stacked");
        // A line break follows the last character as well, and an empty text stays empty.
        QTest::newRow("120") << "120"
                             << "1\n2\n0\n";
        QTest::newRow("0") << "0"
                           << "0\n";
        QTest::newRow("empty") << ""
                               << "";
    }
    void stackCharacters()
    {
        QFETCH(QString, text);
        QFETCH(QString, stacked);
        QCOMPARE(PreviewCanvas::StackCharacters(text), stacked);
    }

    // Ten times the ruler's length in millimetres, however wide the ruler was when first
    // drawn: a ruler drawn before the layout settled grows with it.
    void ticksReachTenTimesTheLength()
    {
        QGraphicsView view;
        Ruler ruler(Qt::Horizontal, &view);
        ruler.resize(100, int(Ruler::Thickness));
        ruler.show();
        ruler.draw();
        // Ticks stop below ten times the width taken as millimetres: 100 gives 1000, so the last
        // of the 5 mm steps is 995. After the resize 300 gives 3000 and so 2995, without another
        // call to draw().
        QCOMPARE(ruler.ticks().constLast().millimetre, 995);
        ruler.resize(300, int(Ruler::Thickness));
        QCOMPARE(ruler.ticks().constLast().millimetre, 2995);
    }
};

// Covers the status bar's zoom: factor to percent text and back under different locales, and the
// control that ties slider, label and factor together.
class ZoomTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs after every row. The default locale is global to the process, so a German row would
    // otherwise leak into later tests.
    void cleanup() { QLocale::setDefault(QLocale::system()); }

    void convert_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("1.0") << "en_US" << QVariant(1.0) << "100%";
        QTest::newRow("1.5") << "en_US" << QVariant(1.5) << "150%";
        QTest::newRow("0.1") << "en_US" << QVariant(0.1) << "10%";
        QTest::newRow("float") << "en_US" << QVariant(2.5f) << "250%";
        // The thousands separator comes from the default locale: 12.0 reads 1,200% in English and
        // 1.200% in German.
        QTest::newRow("thousands") << "en_US" << QVariant(12.0) << "1,200%";
        QTest::newRow("German") << "de_DE" << QVariant(12.0) << "1.200%";
        // Only floating-point values are converted. A text that looks like a number, an integer,
        // an empty variant and NaN all give a dash instead of a percentage.
        QTest::newRow("text") << "en_US" << QVariant(QStringLiteral("1.5")) << "\u2014";
        QTest::newRow("integer") << "en_US" << QVariant(2) << "\u2014";
        QTest::newRow("nothing") << "en_US" << QVariant() << "\u2014";
        QTest::newRow("NaN") << "en_US" << QVariant(std::nan("")) << "\u2014";
    }
    void convert()
    {
        QFETCH(QString, locale);
        QFETCH(QVariant, value);
        QFETCH(QString, text);
        QLocale::setDefault(QLocale(locale));
        QCOMPARE(StatusBarZoomPercentConverter::Convert(value), text);
    }

    void convertBack_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<double>>("factor");
        // The percent sign decides the meaning: 150% is divided by 100, while a bare 1.5 is
        // already the factor. Spaces around number and sign are ignored.
        QTest::newRow("percent") << "en_US"
                                 << "150%" << std::optional(1.5);
        QTest::newRow("spaced percent") << "en_US"
                                        << " 75 % " << std::optional(0.75);
        QTest::newRow("bare number") << "en_US"
                                     << "1.5" << std::optional(1.5);
        // This text is made while the table is built, before the row's locale is set. 200 is too
        // small to contain a thousands separator.
        QTest::newRow("round trip")
            << "en_US" << StatusBarZoomPercentConverter::Convert(2.0) << std::optional(2.0);
        QTest::newRow("German comma") << "de_DE"
                                      << "1,5" << std::optional(1.5);
        QTest::newRow("German percent") << "de_DE"
                                        << "12,5%" << std::optional(0.125);
        // In English the comma groups thousands, so 1,5 is malformed and refused, not read as 15
        // or 1.5.
        QTest::newRow("English comma") << "en_US"
                                       << "1,5" << std::optional<double>();
        QTest::newRow("words") << "en_US"
                               << "big" << std::optional<double>();
        QTest::newRow("empty") << "en_US"
                               << "" << std::optional<double>();
        // A zoom has to be finite and greater than zero. 1e400 is beyond the range of a double and
        // is refused like the words and the empty text.
        QTest::newRow("zero") << "en_US"
                              << "0%" << std::optional<double>();
        QTest::newRow("negative") << "en_US"
                                  << "-1" << std::optional<double>();
        QTest::newRow("infinite") << "en_US"
                                  << "1e400" << std::optional<double>();
    }
    void convertBack()
    {
        QFETCH(QString, locale);
        QFETCH(QString, text);
        QFETCH(std::optional<double>, factor);
        QLocale::setDefault(QLocale(locale));
        QCOMPARE(StatusBarZoomPercentConverter::ConvertBack(text), factor);
    }

    void controlHoldsTheFactor()
    {
        // Set before the control is made, because its label is already formatted when it is first
        // read.
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
        ZoomControl zoom;
        QCOMPARE(zoom.value(), ZoomControl::InitialValue);
        QCOMPARE(zoom.percentLabel()->text(), QStringLiteral("100%"));
        QCOMPARE(zoom.slider()->objectName(), QStringLiteral("bScaleSlider"));
        QCOMPARE(zoom.percentLabel()->objectName(), QStringLiteral("bZoomPercent"));
        QSignalSpy changed(&zoom, &ZoomControl::valueChanged);

        zoom.setValue(2.5);
        QCOMPARE(zoom.value(), 2.5);
        QCOMPARE(zoom.percentLabel()->text(), QStringLiteral("250%"));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).toDouble(), 2.5);

        // The slider counts hundredths of the factor: 100 steps down from 2.5 is 1.5. Moving it
        // has to update value, label and signal just as setValue does.
        zoom.slider()->setValue(zoom.slider()->value() - 100); // as the user drags it
        QCOMPARE(changed.constLast().at(0).toDouble(), 1.5);
        QCOMPARE(zoom.percentLabel()->text(), QStringLiteral("150%"));
    }

    void controlClampsAndRounds_data()
    {
        QTest::addColumn<double>("asked");
        QTest::addColumn<double>("held");
        QTest::newRow("too large") << 10.0 << ZoomControl::Maximum;
        QTest::newRow("too small") << 0.01 << ZoomControl::Minimum;
        QTest::newRow("negative") << -2.0 << ZoomControl::Minimum;
        // The factor is held in steps of 0.01, so 1.234 becomes 1.23.
        QTest::newRow("between steps") << 1.234 << 1.23;
        // NaN compares false with everything and can't be clamped to either end, so the control
        // has to hold the initial value instead.
        QTest::newRow("not a number") << std::nan("") << ZoomControl::InitialValue;
    }
    void controlClampsAndRounds()
    {
        QFETCH(double, asked);
        QFETCH(double, held);
        ZoomControl zoom;
        zoom.setValue(asked);
        QCOMPARE(zoom.value(), held);
    }

    void disabledControlDoesNotTakeInput()
    {
        ZoomControl zoom;
        zoom.setEnabled(false);
        // Disabling the control as a whole must reach the slider inside it, which is what takes
        // the input.
        QVERIFY(!zoom.slider()->isEnabled());
    }
};

OVERPRINT_TEST(PreviewCanvasTest);
OVERPRINT_TEST(RulerTest);
OVERPRINT_TEST(ZoomTest);

#include "tst_canvas.moc"
