#include "FieldGrab.h"
#include "FieldTableModel.h"
#include "PreviewDrag.h"
#include "TestMain.h"
#include "WindowFixture.h"
#include "ucField.h"

#include <QAction>
#include <QDoubleSpinBox>
#include <QGraphicsView>
#include <QTabWidget>
#include <QTableView>
#include <cmath>

namespace {

QPoint viewPoint(PreviewCanvas *canvas, QPointF mm)
{
    return canvas->view()->mapFromScene(mm / App::MMperPixel);
}

void focusRow(ucField *fields, int row)
{
    auto *grid = fields->findChild<QTableView *>(QStringLiteral("gridField"));
    grid->setCurrentIndex(grid->model()->index(row, FieldTableModel::colFieldName));
}

// Opens the sample delivery note for design on its field tab.
void designSample(WindowFixture &f)
{
    f.selectTemplate(0);
    f.trigger("bTemplateEdit");
    f.window->workspace()->setCurrentIndex(1);
}

QWidget *viewport(WindowFixture &f)
{
    return f.window->preview()->view()->viewport();
}

void clickAt(WindowFixture &f, QPointF mm)
{
    const QPoint at = viewPoint(f.window->preview(), mm);
    QTest::mousePress(viewport(f), Qt::LeftButton, {}, at);
    QTest::mouseRelease(viewport(f), Qt::LeftButton, {}, at);
}

// Presses at grabMM, moves by byMM in two steps and lets go.
void dragOnPreview(WindowFixture &f, QPointF grabMM, QPointF byMM)
{
    const QPoint from = viewPoint(f.window->preview(), grabMM);
    const QPoint to = viewPoint(f.window->preview(), grabMM + byMM);
    dragAcross(viewport(f), from, to);
}

// Where a viewport point lands on the page, in millimetres: a drag moves by whole screen
// pixels, so the expected values come from the points the mouse really visited.
QPointF pageMM(WindowFixture &f, QPoint viewportPoint)
{
    return f.window->preview()->view()->mapToScene(viewportPoint) * App::MMperPixel;
}

double editor(WindowFixture &f, const char *name)
{
    return f.window->fieldPanel()->findChild<QDoubleSpinBox *>(QString::fromLatin1(name))->value();
}

constexpr int Remarks = 9; // 12, 168 mm, 124 x 12 mm in the sample

} // namespace

class WindowPlacementTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { ucField::FieldList().clear(); }
    void doubleClickPlacesFieldOnPrintedBox_data();
    void doubleClickPlacesFieldOnPrintedBox();
    void doubleClickOnOpenPaperChangesNothing();
    void clickSelectsTopmostField_data();
    void clickSelectsTopmostField();
    void draggingMovesOrResizesField_data();
    void draggingMovesOrResizesField();
    void arrowKeysNudgeField_data();
    void arrowKeysNudgeField();
    void resizingNeverFlattensTheBox_data();
    void resizingNeverFlattensTheBox();
    void snappingPutsEdgesOnPrintedLines_data();
    void snappingPutsEdgesOnPrintedLines();
};

void WindowPlacementTest::clickSelectsTopmostField_data()
{
    QTest::addColumn<QPointF>("clickMM");
    QTest::addColumn<int>("row");
    QTest::newRow("customer") << QPointF(74, 61.5) << 2;
    QTest::newRow("address") << QPointF(50, 75) << 3;
    QTest::newRow("packages") << QPointF(100, 156) << 8;
    QTest::newRow("remarks") << QPointF(74, 174) << Remarks;
    QTest::newRow("open paper keeps the selection") << QPointF(143, 120) << 0;
}

void WindowPlacementTest::clickSelectsTopmostField()
{
    QFETCH(QPointF, clickMM);
    QFETCH(int, row);
    WindowFixture f;
    designSample(f);
    focusRow(f.window->fieldPanel(), 0);
    clickAt(f, clickMM);
    QCOMPARE(f.window->fieldPanel()->focusedRow(), row);
    // The preview shows the handles on that field.
    QCOMPARE(f.window->preview()->selectedField(), row);
    QCOMPARE(editor(f, "sptLeft"), ucField::FieldList().at(row).Left);
    QVERIFY(!f.window->dirty());
}

void WindowPlacementTest::draggingMovesOrResizesField_data()
{
    QTest::addColumn<QPointF>("grabMM");       // where the button goes down
    QTest::addColumn<QPointF>("byMM");         // how far the pointer moves
    QTest::addColumn<QPointF>("topLeftMoves"); // share of the move each edge follows
    QTest::addColumn<QPointF>("bottomRightMoves");
    QTest::addColumn<bool>("snap");
    QTest::newRow("move") << QPointF(40, 174) << QPointF(7.3, -4.6) << QPointF(1, 1)
                          << QPointF(1, 1) << false;
    // Clear of the printed lines, so the grid alone decides.
    QTest::newRow("move, snapped")
        << QPointF(40, 174) << QPointF(7.3, -2.6) << QPointF(1, 1) << QPointF(1, 1) << true;
    QTest::newRow("bottom-right handle")
        << QPointF(136, 180) << QPointF(5, 3) << QPointF(0, 0) << QPointF(1, 1) << false;
    QTest::newRow("left handle") << QPointF(12, 174) << QPointF(-4, 2) << QPointF(1, 0)
                                 << QPointF(0, 0) << false;
    QTest::newRow("top handle") << QPointF(74, 168) << QPointF(3, -6) << QPointF(0, 1)
                                << QPointF(0, 0) << false;
}

void WindowPlacementTest::draggingMovesOrResizesField()
{
    QFETCH(QPointF, grabMM);
    QFETCH(QPointF, byMM);
    QFETCH(QPointF, topLeftMoves);
    QFETCH(QPointF, bottomRightMoves);
    QFETCH(bool, snap);
    WindowFixture f;
    designSample(f);
    if (snap)
        f.window->findChild<QAction *>(QStringLiteral("bViewSnapToGrid"))->setChecked(true);
    clickAt(f, QPointF(74, 174)); // selects the remarks
    QCOMPARE(f.window->fieldPanel()->focusedRow(), Remarks);
    const FieldData before = ucField::FieldList().at(Remarks);

    const QPoint from = viewPoint(f.window->preview(), grabMM);
    const QPoint to = viewPoint(f.window->preview(), grabMM + byMM);
    QTest::mousePress(viewport(f), Qt::LeftButton, {}, from);
    QTest::mouseMove(viewport(f), (from + to) / 2);
    QTest::mouseMove(viewport(f), to);
    const QPointF moved = pageMM(f, to) - pageMM(f, from);
    double left = before.Left + moved.x() * topLeftMoves.x();
    double top = before.Top + moved.y() * topLeftMoves.y();
    double right = before.Left + before.Width + moved.x() * bottomRightMoves.x();
    double bottom = before.Top + before.Height + moved.y() * bottomRightMoves.y();
    if (snap) {
        right += std::round(left) - left;
        bottom += std::round(top) - top;
        left = std::round(left);
        top = std::round(top);
    }
    // The editors follow while the button is down; the field itself waits for the release.
    QVERIFY2(qAbs(editor(f, "sptLeft") - left) < 1e-9, qPrintable(QString::number(left)));
    QCOMPARE(ucField::FieldList().at(Remarks).Left, before.Left);
    QTest::mouseRelease(viewport(f), Qt::LeftButton, {}, to);

    const FieldData &after = ucField::FieldList().at(Remarks);
    QVERIFY2(qAbs(after.Left - left) < 1e-9, qPrintable(QString::number(after.Left)));
    QVERIFY2(qAbs(after.Top - top) < 1e-9, qPrintable(QString::number(after.Top)));
    QVERIFY2(qAbs(after.Width - (right - left)) < 1e-9, qPrintable(QString::number(after.Width)));
    QVERIFY2(qAbs(after.Height - (bottom - top)) < 1e-9, qPrintable(QString::number(after.Height)));
    QCOMPARE(after.FieldName, before.FieldName);
    QVERIFY(f.window->dirty());
    QVERIFY(!f.window->fieldPanel()->hasUnappliedChanges());
    // Nor does the list mark the row as holding edits that wait for Apply, as it did while the
    // editors followed the pointer.
    const auto *grid = f.window->fieldPanel()->findChild<QTableView *>(QStringLiteral("gridField"));
    QCOMPARE(grid->model()->index(Remarks, FieldTableModel::colFieldName).data().toString(),
             before.FieldName);
    QCOMPARE(f.window->fieldPanel()->findChild<QAction *>(QStringLiteral("ApplyCmd"))->text(),
             ucField::tr("A&pply"));
    QCOMPARE(f.window->preview()->selectedField(), Remarks);
}

void WindowPlacementTest::arrowKeysNudgeField_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<QPointF>("byMM");
    QTest::newRow("right") << int(Qt::Key_Right) << false << QPointF(0.1, 0);
    QTest::newRow("left") << int(Qt::Key_Left) << false << QPointF(-0.1, 0);
    QTest::newRow("up") << int(Qt::Key_Up) << false << QPointF(0, -0.1);
    QTest::newRow("shift+down") << int(Qt::Key_Down) << true << QPointF(0, 1);
    QTest::newRow("shift+left") << int(Qt::Key_Left) << true << QPointF(-1, 0);
}

void WindowPlacementTest::arrowKeysNudgeField()
{
    QFETCH(int, key);
    QFETCH(bool, shift);
    QFETCH(QPointF, byMM);
    WindowFixture f;
    designSample(f);
    clickAt(f, QPointF(74, 174));
    const FieldData before = ucField::FieldList().at(Remarks);
    QTest::keyClick(f.window->preview()->view(), Qt::Key(key),
                    shift ? Qt::ShiftModifier : Qt::NoModifier);
    QTest::keyClick(f.window->preview()->view(), Qt::Key(key),
                    shift ? Qt::ShiftModifier : Qt::NoModifier);
    const FieldData &after = ucField::FieldList().at(Remarks);
    QVERIFY2(qAbs(after.Left - (before.Left + 2 * byMM.x())) < 1e-9,
             qPrintable(QString::number(after.Left)));
    QVERIFY2(qAbs(after.Top - (before.Top + 2 * byMM.y())) < 1e-9,
             qPrintable(QString::number(after.Top)));
    QCOMPARE(after.Width, before.Width);
    QCOMPARE(after.Height, before.Height);
    QCOMPARE(editor(f, "sptLeft"), after.Left);
    QVERIFY(f.window->dirty());
}

void WindowPlacementTest::resizingNeverFlattensTheBox_data()
{
    QTest::addColumn<QPointF>("grabMM");
    QTest::addColumn<QPointF>("byMM");
    QTest::addColumn<bool>("snap");
    // The remarks run from 12 to 136 mm across and 168 to 180 mm down.
    QTest::newRow("right handle onto the left edge")
        << QPointF(136, 174) << QPointF(-124, 0) << false;
    QTest::newRow("right handle onto the left edge, snapped")
        << QPointF(136, 174) << QPointF(-123.8, 0) << true;
    QTest::newRow("bottom handle onto the top edge, snapped")
        << QPointF(74, 180) << QPointF(0, -11.7) << true;
    QTest::newRow("top-left handle onto the bottom-right corner")
        << QPointF(12, 168) << QPointF(124, 12) << false;
}

void WindowPlacementTest::resizingNeverFlattensTheBox()
{
    QFETCH(QPointF, grabMM);
    QFETCH(QPointF, byMM);
    QFETCH(bool, snap);
    WindowFixture f;
    designSample(f);
    if (snap)
        f.window->findChild<QAction *>(QStringLiteral("bViewSnapToGrid"))->setChecked(true);
    clickAt(f, QPointF(74, 174));
    QCOMPARE(f.window->fieldPanel()->focusedRow(), Remarks);
    dragOnPreview(f, grabMM, byMM);
    const FieldData &after = ucField::FieldList().at(Remarks);
    const double least = FieldGrab::SmallestBoxMM - 1e-9;
    QVERIFY2(after.Width >= least && after.Height >= least,
             qPrintable(QStringLiteral("%1 x %2 mm").arg(after.Width).arg(after.Height)));
    QCOMPARE(editor(f, "sptWidth"), after.Width);
    QCOMPARE(editor(f, "sptHeight"), after.Height);
    // What the preview made, the editors take back: Apply has nothing to refuse.
    QVERIFY(!f.window->fieldPanel()->hasUnappliedChanges());
}

void WindowPlacementTest::snappingPutsEdgesOnPrintedLines_data()
{
    QTest::addColumn<QPointF>("grabMM");
    QTest::addColumn<QPointF>("byMM");
    QTest::addColumn<QRectF>("expectedMM");
    // The remarks box of the sample is printed from 10 to 138 mm across and 166 to 182 mm
    // down; its lines are 0.35 mm wide, so their inner rims lie 0.175 mm inside.
    QTest::newRow("moved left: the left edge onto the line")
        << QPointF(40, 174) << QPointF(-1.4, 0.3) << QRectF(10.175, 168, 124, 12);
    QTest::newRow("bottom-right handle: both edges onto the lines")
        << QPointF(136, 180) << QPointF(1.4, 1.6) << QRectF(12, 168, 125.825, 13.825);
    QTest::newRow("top handle: too far from the line, on the grid")
        << QPointF(74, 168) << QPointF(0.3, -3) << QRectF(12, 165, 124, 15);
}

void WindowPlacementTest::snappingPutsEdgesOnPrintedLines()
{
    QFETCH(QPointF, grabMM);
    QFETCH(QPointF, byMM);
    QFETCH(QRectF, expectedMM);
    WindowFixture f;
    designSample(f);
    f.window->findChild<QAction *>(QStringLiteral("bViewSnapToGrid"))->setChecked(true);
    clickAt(f, QPointF(74, 174));
    dragOnPreview(f, grabMM, byMM);
    const FieldData &after = ucField::FieldList().at(Remarks);
    // Within a pixel of the sample's 150 dpi scan.
    const double pixel = 25.4 / 150;
    const QRectF placed(after.Left, after.Top, after.Width, after.Height);
    QVERIFY2(qAbs(placed.left() - expectedMM.left()) <= pixel &&
                 qAbs(placed.top() - expectedMM.top()) <= pixel &&
                 qAbs(placed.right() - expectedMM.right()) <= pixel &&
                 qAbs(placed.bottom() - expectedMM.bottom()) <= pixel,
             qPrintable(QStringLiteral("%1, %2, %3 x %4 mm")
                            .arg(placed.left())
                            .arg(placed.top())
                            .arg(placed.width())
                            .arg(placed.height())));
    QCOMPARE(editor(f, "sptLeft"), after.Left);
}

void WindowPlacementTest::doubleClickPlacesFieldOnPrintedBox_data()
{
    QTest::addColumn<QPointF>("clickMM");
    QTest::addColumn<QRectF>("roomMM"); // inside the printed lines
    // Free table cells of the sample scan, away from every field, so the click selects nothing.
    QTest::newRow("description, third row")
        << QPointF(71, 125) << QRectF(30.175, 120.675, 81.65, 9.15);
    QTest::newRow("quantity, last row")
        << QPointF(125, 134.75) << QRectF(112.175, 130.175, 25.65, 9.15);
}

void WindowPlacementTest::doubleClickPlacesFieldOnPrintedBox()
{
    QFETCH(QPointF, clickMM);
    QFETCH(QRectF, roomMM);
    WindowFixture f;
    designSample(f);
    ucField *fields = f.window->fieldPanel();
    const int packages = 8;
    QCOMPARE(ucField::FieldList().at(packages).FieldName, QStringLiteral("Packages"));
    focusRow(fields, packages);
    QTest::mouseDClick(f.window->preview()->view()->viewport(), Qt::LeftButton, {},
                       viewPoint(f.window->preview(), clickMM));

    // Applied at once, one millimetre inside the lines.
    const FieldData &placed = ucField::FieldList().at(packages);
    const QRectF expected = roomMM.adjusted(1, 1, -1, -1);
    QVERIFY2(qAbs(placed.Left - expected.left()) <= 0.3, qPrintable(QString::number(placed.Left)));
    QVERIFY2(qAbs(placed.Top - expected.top()) <= 0.3, qPrintable(QString::number(placed.Top)));
    QVERIFY2(qAbs(placed.Width - expected.width()) <= 0.3,
             qPrintable(QString::number(placed.Width)));
    QVERIFY2(qAbs(placed.Height - expected.height()) <= 0.3,
             qPrintable(QString::number(placed.Height)));
    QCOMPARE(fields->findChild<QDoubleSpinBox *>(QStringLiteral("sptLeft"))->value(), placed.Left);
    QVERIFY(!fields->hasUnappliedChanges());
    QVERIFY(f.window->dirty());
    QVERIFY(f.dialogs->calls.isEmpty());
}

void WindowPlacementTest::doubleClickOnOpenPaperChangesNothing()
{
    WindowFixture f;
    designSample(f);
    ucField *fields = f.window->fieldPanel();
    focusRow(fields, 8);
    const FieldData before = ucField::FieldList().at(8);
    QTest::mouseDClick(f.window->preview()->view()->viewport(), Qt::LeftButton, {},
                       viewPoint(f.window->preview(), QPointF(143, 120)));
    QVERIFY2(f.window->statusText().contains(QStringLiteral("No printed box")),
             qPrintable(f.window->statusText()));
    QCOMPARE(ucField::FieldList().at(8).Left, before.Left);
    QCOMPARE(ucField::FieldList().at(8).Top, before.Top);
    QVERIFY(!f.window->dirty());
}

OVERPRINT_TEST(WindowPlacementTest);
#include "tst_window_placement.moc"
