#include "App.h"
#include "BoxFinder.h"
#include "SampleData.h"
#include "TestMain.h"

#include <QPainter>

namespace {

QSizeF samplePage()
{
    return QSizeF(SampleData::PageWidthMM / App::MMperPixel,
                  SampleData::PageHeightMM / App::MMperPixel);
}

QRectF pageRect(const QRectF &mm)
{
    return QRectF(mm.left() / App::MMperPixel, mm.top() / App::MMperPixel,
                  mm.width() / App::MMperPixel, mm.height() / App::MMperPixel);
}

} // namespace

class BoxFinderTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void findsPrintedBoxes_data();
    void findsPrintedBoxes();
    void openPaperGivesNothing_data();
    void openPaperGivesNothing();
    void slantedScanKeepsBoxClosed();
    void edgeGoesOntoNearLine_data();
    void edgeGoesOntoNearLine();
    void shortMarksAreNoLines();
};

void BoxFinderTest::findsPrintedBoxes_data()
{
    QTest::addColumn<int>("dpi");
    QTest::addColumn<QPointF>("clickMM");
    QTest::addColumn<QRectF>("boxMM"); // the outline of the printed box, in millimetres

    struct Case
    {
        const char *name;
        QPointF click;
        QRectF box;
    };
    const Case cases[] = {
        // The date's caption strip overlaps this box and closes it 1.2 mm early.
        {"delivery note no.", {113, 31.5}, {88, 26, 50, 9.8}},
        {"date, near its corner", {89.5, 49.5}, {88, 40, 50, 11}},
        {"deliver to", {74, 71}, {10, 56, 128, 30}},
        {"carrier", {41, 155.5}, {10, 150, 62, 11}},
        {"packages", {107, 155.5}, {76, 150, 62, 11}},
        {"remarks", {74, 174}, {10, 166, 128, 16}},
        {"table, first column", {20, 106}, {10, 101.5, 20, 9.5}},
        {"table, description", {71, 116}, {30, 111, 82, 9.5}},
        {"table, last quantity", {125, 134.75}, {112, 130, 26, 9.5}},
        // Open below the remarks: the signature line, up to the box above it. The line runs from
        // 76 to 138 mm, and its square ends reach half its width beyond.
        {"signature line", {100, 195}, {75.65, 182, 62.7, 16}},
    };
    for (int dpi : {150, 300})
        for (const Case &c : cases)
            QTest::addRow("%s at %d dpi", c.name, dpi) << dpi << c.click << c.box;
}

void BoxFinderTest::findsPrintedBoxes()
{
    QFETCH(int, dpi);
    QFETCH(QPointF, clickMM);
    QFETCH(QRectF, boxMM);
    const BoxFinder finder(SampleData::DrawBlankForm(dpi), samplePage());
    const double inset = 1.0;
    const auto found = finder.find(clickMM / App::MMperPixel, inset / App::MMperPixel);
    QVERIFY(found);
    // The form's lines are 0.35 mm wide and centred on the box's outline.
    const double halfLine = 0.175;
    const QRectF expected =
        boxMM.adjusted(inset + halfLine, inset + halfLine, -inset - halfLine, -inset - halfLine);
    const QRectF mm(found->left() * App::MMperPixel, found->top() * App::MMperPixel,
                    found->width() * App::MMperPixel, found->height() * App::MMperPixel);
    const double tolerance = 0.3;
    QVERIFY2(qAbs(mm.left() - expected.left()) <= tolerance &&
                 qAbs(mm.top() - expected.top()) <= tolerance &&
                 qAbs(mm.right() - expected.right()) <= tolerance &&
                 qAbs(mm.bottom() - expected.bottom()) <= tolerance,
             qPrintable(QStringLiteral("found %1, %2, %3 x %4 mm")
                            .arg(mm.left())
                            .arg(mm.top())
                            .arg(mm.width())
                            .arg(mm.height())));
}

void BoxFinderTest::edgeGoesOntoNearLine_data()
{
    QTest::addColumn<bool>("grey");
    QTest::addColumn<int>("dpi");
    QTest::addColumn<int>("side");
    QTest::addColumn<double>("edgeMM");
    QTest::addColumn<double>("lineMM"); // the line's inner rim; negative for none

    // A field in the third row of the table's description column: the printed cell runs from
    // 30 to 112 mm across and 120.5 to 130 mm down, its 0.35 mm lines centred on those.
    using Side = BoxFinder::Side;
    const struct
    {
        const char *name;
        Side side;
        double edge, line;
    } cases[] = {
        {"left, just inside", Side::Left, 30.6, 30.175},
        {"left, over the line", Side::Left, 29.6, 30.175},
        {"left, too far inside", Side::Left, 31.4, -1},
        {"right, inside", Side::Right, 111.2, 111.825},
        {"right, beyond", Side::Right, 112.7, 111.825},
        {"top", Side::Top, 121.3, 120.675},
        {"bottom, over the line", Side::Bottom, 130.5, 129.825},
        {"bottom, too far inside", Side::Bottom, 128.6, -1},
    };
    for (bool grey : {false, true})
        for (int dpi : {150, 300})
            for (const auto &c : cases)
                QTest::addRow("%s, %s at %d dpi", c.name, grey ? "grey" : "colour", dpi)
                    << grey << dpi << int(c.side) << c.edge << c.line;
}

void BoxFinderTest::edgeGoesOntoNearLine()
{
    QFETCH(bool, grey);
    QFETCH(int, dpi);
    QFETCH(int, side);
    QFETCH(double, edgeMM);
    QFETCH(double, lineMM);
    QImage scan = SampleData::DrawBlankForm(dpi);
    if (grey)
        scan = scan.convertToFormat(QImage::Format_Grayscale8);
    const BoxFinder finder(scan, samplePage());
    QRectF box(40, 122, 60, 6);
    switch (BoxFinder::Side(side)) {
    case BoxFinder::Side::Left:
        box.setLeft(edgeMM);
        break;
    case BoxFinder::Side::Right:
        box.setRight(edgeMM);
        break;
    case BoxFinder::Side::Top:
        box.setTop(edgeMM);
        break;
    case BoxFinder::Side::Bottom:
        box.setBottom(edgeMM);
        break;
    }
    const auto at = finder.lineNear(pageRect(box), BoxFinder::Side(side), 1.0 / App::MMperPixel);
    if (lineMM < 0) {
        QVERIFY2(!at, qPrintable(QString::number(at.value_or(0) * App::MMperPixel)));
        return;
    }
    QVERIFY(at);
    // Within one pixel of the scan.
    QVERIFY2(qAbs(*at * App::MMperPixel - lineMM) <= 25.4 / dpi,
             qPrintable(QString::number(*at * App::MMperPixel)));
}

// A letter or a tick beside an edge is no ruled line; a long line at the same place is.
void BoxFinderTest::shortMarksAreNoLines()
{
    const double px = 300 / 25.4;
    QImage scan(int(100 * px), int(100 * px), QImage::Format_Grayscale8);
    scan.fill(250);
    {
        QPainter p(&scan);
        p.scale(px, px);
        p.fillRect(QRectF(20, 30, 0.3, 3), Qt::black);  // a letter's stem, 3 mm tall
        p.fillRect(QRectF(60, 10, 0.3, 80), Qt::black); // a ruled line
    }
    const BoxFinder finder(scan, QSizeF(100 / App::MMperPixel, 100 / App::MMperPixel));
    const double reach = 1.0 / App::MMperPixel;
    QVERIFY(!finder.lineNear(pageRect(QRectF(20.8, 28, 30, 8)), BoxFinder::Side::Left, reach));
    const auto ruled =
        finder.lineNear(pageRect(QRectF(60.8, 28, 30, 8)), BoxFinder::Side::Left, reach);
    QVERIFY(ruled);
    QVERIFY2(qAbs(*ruled * App::MMperPixel - 60.3) <= 0.1,
             qPrintable(QString::number(*ruled * App::MMperPixel)));
}

void BoxFinderTest::openPaperGivesNothing_data()
{
    QTest::addColumn<QPointF>("clickMM");
    QTest::newRow("right margin") << QPointF(143, 120);
    QTest::newRow("left margin") << QPointF(5, 140);
    QTest::newRow("on a line") << QPointF(74, 86);
    QTest::newRow("off the page") << QPointF(-3, 40);
}

void BoxFinderTest::openPaperGivesNothing()
{
    QFETCH(QPointF, clickMM);
    const BoxFinder finder(SampleData::DrawBlankForm(300), samplePage());
    QVERIFY(!finder.find(clickMM / App::MMperPixel));
}

// A box drawn a little askew, with a gap-free but stepped outline, must still hold the fill.
void BoxFinderTest::slantedScanKeepsBoxClosed()
{
    const int dpi = 300;
    const double px = dpi / 25.4;
    QImage scan(int(100 * px), int(100 * px), QImage::Format_Grayscale8);
    scan.fill(250);
    {
        QPainter p(&scan);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(px, px);
        p.translate(50, 50);
        p.rotate(0.5);
        p.setPen(QPen(Qt::black, 0.2));
        p.drawRect(QRectF(-30, -10, 60, 20));
    }
    const BoxFinder finder(scan, QSizeF(100 / App::MMperPixel, 100 / App::MMperPixel));
    const auto found = finder.find(QPointF(50, 50) / App::MMperPixel);
    QVERIFY(found);
    const QRectF box = pageRect(QRectF(20, 40, 60, 20));
    // Half a degree over 60 mm moves a corner by about 0.26 mm: the found room lies within.
    QVERIFY(qAbs(found->left() - box.left()) < 0.6 / App::MMperPixel);
    QVERIFY(qAbs(found->right() - box.right()) < 0.6 / App::MMperPixel);
    QVERIFY(qAbs(found->top() - box.top()) < 0.6 / App::MMperPixel);
    QVERIFY(qAbs(found->bottom() - box.bottom()) < 0.6 / App::MMperPixel);
}

OVERPRINT_TEST(BoxFinderTest);
#include "tst_boxfinder.moc"
