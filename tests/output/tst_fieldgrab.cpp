/*
 * Tests the geometry of dragging a field box: FieldGrab::dragged gets a start rectangle, a handle,
 * an offset and a snap flag and returns the new rectangle. Cases are written in millimetres,
 * converted to page pixels for the call and converted back for the comparison. Resizing must never
 * leave a box thinner than the smallest size, whichever edge crosses over, and moving must leave
 * the size alone.
 */
#include "App.h"
#include "FieldGrab.h"
#include "TestMain.h"

#include <QRectF>

namespace {

QRectF pixels(const QRectF &mm)
{
    return QRectF(mm.topLeft() / App::MMperPixel, mm.size() / App::MMperPixel);
}

} // namespace

// Resizing a box by its handles: the box may be turned over, but it always keeps an inside.
class FieldGrabTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void resizeKeepsAnInside_data()
    {
        QTest::addColumn<QRectF>("startMM");
        QTest::addColumn<int>("handle");
        QTest::addColumn<QPointF>("byMM");
        QTest::addColumn<bool>("snap");
        QTest::addColumn<QRectF>("expectedMM");
        // Spans 20 to 70 mm across and 40 to 50 mm down; the expected rectangles below follow from
        // these edges.
        const QRectF box(20, 40, 50, 10);
        const double least = FieldGrab::SmallestBoxMM;
        // The right edge lands on 20, which would give a width of 0. The left edge, which is not
        // being dragged, stays at 20 and the box takes the smallest width to its right.
        QTest::newRow("right edge onto the left one")
            << box << int(FieldGrab::Right) << QPointF(-50, 0) << false
            << QRectF(20, 40, least, 10);
        QTest::newRow("right edge onto the left one, snapped")
            << box << int(FieldGrab::Right) << QPointF(-49.8, 0) << true
            << QRectF(20, 40, least, 10);
        // The right edge ends at 19.7, past the left one. The box is turned over and grows to the
        // smallest width on that side, so its fixed edge at 20 is now the right one.
        QTest::newRow("right edge just past the left one")
            << box << int(FieldGrab::Right) << QPointF(-50.3, 0) << false
            << QRectF(20 - least, 40, least, 10);
        // At 10 mm wide the turned box is large enough and is left as dragged, from 10 to 20.
        QTest::newRow("right edge far past the left one")
            << box << int(FieldGrab::Right) << QPointF(-60, 0) << false << QRectF(10, 40, 10, 10);
        QTest::newRow("left edge onto the right one, snapped")
            << box << int(FieldGrab::Left) << QPointF(49.7, 0) << true
            << QRectF(70 - least, 40, least, 10);
        QTest::newRow("top edge onto the bottom one")
            << box << int(FieldGrab::Top) << QPointF(0, 10) << false
            << QRectF(20, 50 - least, 50, least);
        // The 3 mm across are ignored, as the bottom handle only moves the bottom edge.
        QTest::newRow("bottom edge onto the top one, snapped")
            << box << int(FieldGrab::Bottom) << QPointF(3, -9.6) << true
            << QRectF(20, 40, 50, least);
        // Both directions collapse at once, and the opposite corner at (70, 50) is the one that
        // stays.
        QTest::newRow("top-left corner onto the bottom-right one")
            << box << int(FieldGrab::TopLeft) << QPointF(50, 10) << false
            << QRectF(70 - least, 50 - least, least, least);
        QTest::newRow("bottom-right corner a little inwards")
            << box << int(FieldGrab::BottomRight) << QPointF(-49.5, -9.9) << false
            << QRectF(20, 40, least, least);
        // The width is 0 from the start and this handle doesn't touch it, yet the result gets the
        // smallest width. The minimum holds for both directions, not just the dragged one.
        QTest::newRow("a flat box resized the other way gets an inside")
            << QRectF(20, 40, 0, 10) << int(FieldGrab::Bottom) << QPointF(0, 5) << false
            << QRectF(20, 40, least, 15);
        QTest::newRow("an ordinary resize is left alone")
            << box << int(FieldGrab::BottomRight) << QPointF(-30, -5) << false
            << QRectF(20, 40, 20, 5);
    }
    void resizeKeepsAnInside()
    {
        QFETCH(QRectF, startMM);
        QFETCH(int, handle);
        QFETCH(QPointF, byMM);
        QFETCH(bool, snap);
        QFETCH(QRectF, expectedMM);
        const QRectF got =
            FieldGrab::dragged(pixels(startMM), handle, byMM / App::MMperPixel, snap);
        const QRectF mm(got.topLeft() * App::MMperPixel, got.size() * App::MMperPixel);
        // A billionth of a millimetre allows for the rounding of dividing by the pixel size and
        // multiplying back, and for nothing larger.
        const auto near = [](double a, double b) { return std::abs(a - b) < 1e-9; };
        QVERIFY2(near(mm.left(), expectedMM.left()) && near(mm.top(), expectedMM.top()) &&
                     near(mm.width(), expectedMM.width()) && near(mm.height(), expectedMM.height()),
                 qPrintable(QStringLiteral("%1, %2, %3 x %4 mm")
                                .arg(mm.left())
                                .arg(mm.top())
                                .arg(mm.width())
                                .arg(mm.height())));
    }

    void moveKeepsTheSize()
    {
        const QRectF start = pixels(QRectF(20, 40, 50, 10));
        // Snapping may shift where a moved box ends up, but must not round its edges separately,
        // which could change its width or height.
        for (bool snap : {false, true}) {
            const QRectF got =
                FieldGrab::dragged(start, FieldGrab::None, QPointF(-33.3, 7.7), snap);
            QCOMPARE(got.size(), start.size());
        }
    }
};

OVERPRINT_TEST(FieldGrabTest);
#include "tst_fieldgrab.moc"
