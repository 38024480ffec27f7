#include "FieldTableModel.h"
#include "TestMain.h"
#include "WindowFixture.h"
#include "ucField.h"

#include <QDoubleSpinBox>
#include <QGraphicsView>
#include <QTabWidget>
#include <QTableView>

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

} // namespace

class WindowPlacementTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { ucField::FieldList().clear(); }
    void doubleClickPlacesFieldOnPrintedBox_data();
    void doubleClickPlacesFieldOnPrintedBox();
    void doubleClickOnOpenPaperChangesNothing();
};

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
