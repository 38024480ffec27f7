#include "PictureCache.h"
#include "ScanForms.h"
#include "TestMain.h"
#include "ZoomControl.h"
#include "ucField.h"

#include <QSqlQuery>
#include <QTableView>
#include <QTimer>
#include <functional>

namespace {

// Runs during inside the next switch, once the new scan is decoding: the loading window lets
// queued calls through before the form is built.
void duringTheSwitch(MainWindow &w, const std::function<void()> &during)
{
    QTimer::singleShot(0, &w, during);
}

} // namespace

class WindowSwitchTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // While the next scan decodes, the preview paints what it painted before from its
    // shown-size copy (or, zoomed in beyond the scan's pixels, the part in view); then the new
    // scan. Zoomed in, the preview holds the full-size scan, and the next one is decoded into
    // its memory; at a zoom where the copy is all it paints, no full-size scan is held at all.
    void theSwitchPaintsTheShownCopyUntilTheNewScan_data()
    {
        QTest::addColumn<double>("zoom");
        QTest::newRow("50 %: the copy it paints") << 0.5;
        QTest::newRow("100 %: the copy it paints") << 1.0;
        QTest::newRow("400 %: the part in view") << 4.0;
    }
    void theSwitchPaintsTheShownCopyUntilTheNewScan()
    {
        QFETCH(double, zoom);
        const bool enlarged = zoom > 3;
        WindowFixture f;
        MainWindow &w = *f.window;
        const QList<int> rows = addForms(f, {formScan(40), formScan(160)});
        w.zoomControl()->setValue(zoom);
        f.selectTemplate(rows[0]);
        const QImage before = paintedPreview(w);
        QCOMPARE(w.preview()->picture().isNull(), !enlarged);
        const uchar *memory = w.preview()->picture().constBits();
        const QImage shownCopy = w.preview()->shownPicture();
        QCOMPARE(shownCopy.isNull(), enlarged);
        QVERIFY(showsScan(w, formScan(40)));

        bool ran = false;
        QImage picture, standIn, painted;
        qint64 held = -1;
        duringTheSwitch(w, [&] {
            ran = true;
            picture = w.preview()->picture();
            standIn = w.preview()->standInPicture();
            painted = paintedPreview(w);
            held = w.pictureCache().PictureBytes();
        });
        f.selectTemplate(rows[1]);
        QVERIFY(ran);
        QVERIFY(picture.isNull());
        QVERIFY(!standIn.isNull());
        if (!shownCopy.isNull())
            QCOMPARE(standIn.constBits(), shownCopy.constBits());
        else
            QVERIFY(standIn.width() * standIn.height() * 4 < ScanSize.width() * ScanSize.height());
        // Drawn as before, give or take the smooth scaling's rounding at 400 %.
        QVERIFY2(largestDifference(painted, before) <= (enlarged ? 2 : 0),
                 qPrintable(QString::number(largestDifference(painted, before))));
        QCOMPARE(held, enlarged ? formScan(40).sizeInBytes() : 0);

        const QImage after = w.preview()->picture();
        QVERIFY(showsScan(w, formScan(160)));
        QCOMPARE(after.constBits(), memory);
        QVERIFY(w.preview()->standInPicture().isNull());
        QCOMPARE(w.pictureCache().PictureBytes(), after.sizeInBytes());
        QVERIFY(largestDifference(paintedPreview(w), before) > 100);
    }

    // Switching back and forth ends on the scan of the document shown, every one decoded into
    // the same memory when the preview is zoomed in, with at most one scan held.
    void switchingBackAndForthEndsOnTheRightScan_data()
    {
        QTest::addColumn<QList<int>>("order"); // indexes into the three forms
        QTest::addColumn<double>("zoom");
        QTest::newRow("there and back") << QList<int>{1, 0} << 4.0;
        QTest::newRow("back and forth") << QList<int>{1, 0, 1, 0, 1} << 4.0;
        QTest::newRow("through all") << QList<int>{2, 1, 0, 2} << 4.0;
        QTest::newRow("there and back at 100 %") << QList<int>{1, 0} << 1.0;
        QTest::newRow("through all at 100 %") << QList<int>{2, 1, 0, 2} << 1.0;
    }
    void switchingBackAndForthEndsOnTheRightScan()
    {
        QFETCH(QList<int>, order);
        QFETCH(double, zoom);
        WindowFixture f;
        MainWindow &w = *f.window;
        const QList<QImage> scans{formScan(40), formScan(100), formScan(160)};
        const QList<int> rows = addForms(f, scans);
        w.zoomControl()->setValue(zoom);
        f.selectTemplate(rows[0]);
        const uchar *memory = w.preview()->picture().constBits();
        for (int i : order)
            f.selectTemplate(rows[i]);
        const int last = order.last();
        QCOMPARE(w.currentTemplate(), NavGroup::tagOf(f.templates()->item(rows[last])));
        QVERIFY(showsScan(w, scans[last]));
        const QImage shown = w.preview()->picture();
        QCOMPARE(shown.constBits(), memory);
        QCOMPARE(shown.isNull(), zoom < 3);
        QCOMPARE(w.pictureCache().PictureBytes(), shown.sizeInBytes());
        QCOMPARE(w.preview()->content().texts().value(0).text, QStringLiteral("Form %1").arg(last));
    }

    // An Apply that comes during the switch (as a listener message does) shows the new scan
    // at once, and the open then keeps it.
    void anApplyDuringTheSwitchShowsTheNewScan_data()
    {
        QTest::addColumn<double>("zoom");
        QTest::newRow("100 %") << 1.0;
        QTest::newRow("400 %") << 4.0;
    }
    void anApplyDuringTheSwitchShowsTheNewScan()
    {
        QFETCH(double, zoom);
        WindowFixture f;
        MainWindow &w = *f.window;
        const QList<int> rows = addForms(f, {formScan(40), formScan(160)});
        w.zoomControl()->setValue(zoom);
        f.selectTemplate(rows[0]);
        const uchar *memory = w.preview()->picture().constBits();
        bool appliedNew = false;
        const uchar *applied = nullptr;
        duringTheSwitch(w, [&] {
            w.ApplyDocument();
            appliedNew = showsScan(w, formScan(160));
            applied = w.preview()->picture().constBits();
        });
        f.selectTemplate(rows[1]);
        QVERIFY(appliedNew);
        QCOMPARE(applied, memory);
        QVERIFY(showsScan(w, formScan(160)));
        QCOMPARE(w.preview()->picture().constBits(), memory);
        QCOMPARE(w.pictureCache().PictureBytes(), w.preview()->picture().sizeInBytes());
    }

    // A scan of another format is decoded into memory of its own, made once the old is gone;
    // one that does not decode leaves the page without a picture, and nothing held.
    void aScanThatCannotUseTheMemoryOrDoesNotDecode_data()
    {
        QTest::addColumn<bool>("damaged");
        QTest::addColumn<double>("zoom");
        QTest::newRow("grey after colour") << false << 4.0;
        QTest::newRow("damaged") << true << 1.0;
    }
    void aScanThatCannotUseTheMemoryOrDoesNotDecode()
    {
        QFETCH(bool, damaged);
        QFETCH(double, zoom);
        WindowFixture f;
        MainWindow &w = *f.window;
        const QList<int> rows = addForms(f, {formScan(40), formScan(160, true)});
        if (damaged) {
            QSqlQuery q(App::Connection());
            q.prepare(QStringLiteral("UPDATE Template SET TemplatePicture = "
                                     "substr(TemplatePicture, 1, 2000) WHERE DocumentID = ?"));
            q.addBindValue(NavGroup::tagOf(f.templates()->item(rows[1])));
            QVERIFY(q.exec());
        }
        w.zoomControl()->setValue(zoom);
        f.selectTemplate(rows[0]);
        f.selectTemplate(rows[1]);
        const QImage shown = w.preview()->picture();
        QVERIFY(w.preview()->standInPicture().isNull());
        QCOMPARE(w.pictureCache().PictureBytes(), shown.sizeInBytes());
        if (damaged) {
            QVERIFY(shown.isNull());
            QVERIFY(!w.preview()->showsPictureCopyOnly());
            QVERIFY(w.statusText().contains(QStringLiteral("could not be read")));
            // The page without a picture: the old scan's black box is gone from it.
            const QImage painted = paintedPreview(w);
            const QPoint box = w.preview()->view()->mapFromScene(
                QPointF(260, 230) * w.preview()->pageSize().width() / ScanSize.width());
            QVERIFY(qGray(painted.pixel(box)) > 200);
        } else {
            // The colour scan's memory is the wrong size and format for the grey one: the grey
            // scan is a picture of its own format, and it is all the cache holds. Where its
            // memory lands is the allocator's business (a freed mapping's address may well come
            // back), so the address is not compared.
            QCOMPARE(shown.format(), QImage::Format_Grayscale8);
            QVERIFY(samePixels(shown, formScan(160, true)));
        }
    }

    // The designer keeps the scan's own pixels at any zoom, for its box finder, which holds
    // the scan it looks at; both let go of it when the next document comes, so its scan still
    // goes into that memory when the preview is zoomed in.
    void leavingTheDesignLetsGoOfTheScan()
    {
        WindowFixture f;
        MainWindow &w = *f.window;
        const QList<int> rows = addForms(f, {formScan(40), formScan(160)});
        f.selectTemplate(rows[0]);
        QVERIFY(w.preview()->picture().isNull());
        f.trigger("bTemplateEdit");
        w.workspace()->setCurrentIndex(1);
        auto *grid = w.fieldPanel()->findChild<QTableView *>(QStringLiteral("gridField"));
        grid->setCurrentIndex(grid->model()->index(0, 0));
        QVERIFY(samePixels(w.preview()->picture(), formScan(40)));
        const uchar *memory = w.preview()->picture().constBits();
        // The finder looks at the scan (whether or not it finds a box there); leaving the design
        // then asks to save, and the scripted answer is No.
        QTest::mouseDClick(w.preview()->view()->viewport(), Qt::LeftButton, {},
                           w.preview()->view()->mapFromScene(QPointF(400, 700)));
        QVERIFY(w.statusText().contains(QStringLiteral("box")));
        QVERIFY(!w.statusText().contains(QStringLiteral("no scan")));
        w.zoomControl()->setValue(4.0);
        QCoreApplication::processEvents();
        QCOMPARE(w.preview()->picture().constBits(), memory);
        f.selectTemplate(rows[1]);
        QVERIFY(w.documentPanel());
        QVERIFY(samePixels(w.preview()->picture(), formScan(160)));
        QCOMPARE(w.preview()->picture().constBits(), memory);
    }
};

OVERPRINT_TEST(WindowSwitchTest);
#include "tst_window_switch.moc"
