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
