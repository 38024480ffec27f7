#include "FieldStore.h"
#include "PictureCache.h"
#include "TemplateStore.h"
#include "TestMain.h"
#include "WindowFixture.h"
#include "ZoomControl.h"
#include "ucField.h"

#include <QGraphicsView>
#include <QPainter>
#include <QSqlQuery>
#include <QTableView>
#include <QTimer>
#include <algorithm>
#include <functional>

namespace {

// A4 at 150 dpi: big enough that 400 % shows it larger than its own pixels.
const QSize ScanSize(1240, 1754);

// A scan told apart from the others by its shade and where its black box sits.
QImage formScan(int shade, bool grey = false)
{
    QImage image(ScanSize, grey ? QImage::Format_Grayscale8 : QImage::Format_RGB32);
    image.fill(QColor(shade, shade, grey ? shade : 250));
    QPainter p(&image);
    p.fillRect(QRect(60 + shade, 80, 400, 300), Qt::black);
    for (int y = 500; y < ScanSize.height(); y += 90)
        p.fillRect(QRect(40, y, ScanSize.width() - 80, 3), Qt::black);
    return image;
}

bool samePixels(const QImage &a, const QImage &b)
{
    return a.convertToFormat(QImage::Format_RGB32) == b.convertToFormat(QImage::Format_RGB32);
}

// The largest difference of any colour channel between two pictures, over the part both
// cover from their top-left corners (the workspace's panels coming and going may show or hide
// the preview's scroll bars).
int largestDifference(const QImage &a, const QImage &b)
{
    const QSize common = a.size().boundedTo(b.size());
    const QImage x = a.copy(QRect(QPoint(0, 0), common)).convertToFormat(QImage::Format_RGB32);
    const QImage y = b.copy(QRect(QPoint(0, 0), common)).convertToFormat(QImage::Format_RGB32);
    int largest = 0;
    for (int row = 0; row < x.height(); ++row) {
        const auto *p = reinterpret_cast<const QRgb *>(x.constScanLine(row));
        const auto *q = reinterpret_cast<const QRgb *>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col)
            largest = std::max({largest, std::abs(qRed(p[col]) - qRed(q[col])),
                                std::abs(qGreen(p[col]) - qGreen(q[col])),
                                std::abs(qBlue(p[col]) - qBlue(q[col]))});
    }
    return largest;
}

// Templates on A4 with these scans and one field each, in the navigation after the sample;
// their rows there.
QList<int> addForms(WindowFixture &f, const QList<QImage> &scans)
{
    QList<int> keys;
    for (const QImage &scan : scans) {
        const int key = TemplateStore::CreateBlank(QStringLiteral("Form %1").arg(keys.size()), 0);
        TemplateStore store;
        store.OpenByID(key);
        store.Read();
        store.Close();
        store.Width = 210;
        store.Height = 297;
        store.TemplatePictureFile = QStringLiteral("scan.png");
        store.setTemplatePicture(scan);
        store.Save();
        FieldData field;
        field.FieldID = 1;
        field.FieldName = QStringLiteral("Name");
        field.Left = 20;
        field.Top = 150;
        field.Width = 80;
        field.Height = 10;
        field.DefaultValue = QStringLiteral("Form %1").arg(keys.size());
        field.FontName = QStringLiteral("DejaVu Sans");
        field.FontSize = 14;
        field.ForeColor = QStringLiteral("#000000");
        FieldStore::ReplaceTemplateFields(App::Connection(), key, {field});
        keys << key;
    }
    f.window->RefreshNavigation();
    QList<int> rows;
    for (int key : keys)
        for (int row = 0; row < f.templates()->count(); ++row)
            if (NavGroup::tagOf(f.templates()->item(row)) == key)
                rows << row;
    return rows;
}

QImage paintedPreview(MainWindow &w)
{
    return w.preview()->view()->viewport()->grab().toImage();
}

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
    // While the next scan decodes into the memory of the one shown, the preview paints what
    // it painted before from its shown-size copy (or, zoomed in beyond the scan's pixels, the
    // part in view); then the new scan, in that same memory.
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
        WindowFixture f;
        MainWindow &w = *f.window;
        const QList<int> rows = addForms(f, {formScan(40), formScan(160)});
        w.zoomControl()->setValue(zoom);
        f.selectTemplate(rows[0]);
        const QImage before = paintedPreview(w);
        const uchar *memory = w.preview()->picture().constBits();
        const QImage shownCopy = w.preview()->shownPicture();
        QCOMPARE(shownCopy.isNull(), zoom > 3);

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
        QVERIFY2(largestDifference(painted, before) <= (shownCopy.isNull() ? 2 : 0),
                 qPrintable(QString::number(largestDifference(painted, before))));
        QVERIFY(held <= formScan(40).sizeInBytes());

        const QImage after = w.preview()->picture();
        QVERIFY(samePixels(after, formScan(160)));
        QCOMPARE(after.constBits(), memory);
        QVERIFY(w.preview()->standInPicture().isNull());
        QCOMPARE(w.pictureCache().PictureBytes(), after.sizeInBytes());
        QVERIFY(largestDifference(paintedPreview(w), before) > 100);
    }

    // Switching back and forth ends on the scan of the document shown, every one decoded into
    // the same memory, with one scan held.
    void switchingBackAndForthEndsOnTheRightScan_data()
    {
        QTest::addColumn<QList<int>>("order"); // indexes into the three forms
        QTest::newRow("there and back") << QList<int>{1, 0};
        QTest::newRow("back and forth") << QList<int>{1, 0, 1, 0, 1};
        QTest::newRow("through all") << QList<int>{2, 1, 0, 2};
    }
    void switchingBackAndForthEndsOnTheRightScan()
    {
        QFETCH(QList<int>, order);
        WindowFixture f;
        MainWindow &w = *f.window;
        const QList<QImage> scans{formScan(40), formScan(100), formScan(160)};
        const QList<int> rows = addForms(f, scans);
        f.selectTemplate(rows[0]);
        const uchar *memory = w.preview()->picture().constBits();
        for (int i : order)
            f.selectTemplate(rows[i]);
        const int last = order.last();
        QCOMPARE(w.currentTemplate(), NavGroup::tagOf(f.templates()->item(rows[last])));
        const QImage shown = w.preview()->picture();
        QVERIFY(samePixels(shown, scans[last]));
        QCOMPARE(shown.constBits(), memory);
        QCOMPARE(w.pictureCache().PictureBytes(), shown.sizeInBytes());
        QCOMPARE(w.preview()->content().texts().value(0).text, QStringLiteral("Form %1").arg(last));
    }

    // An Apply that comes during the switch (as a listener message does) shows the new scan
    // at once, and the open then keeps it.
    void anApplyDuringTheSwitchShowsTheNewScan()
    {
        WindowFixture f;
        MainWindow &w = *f.window;
        const QList<int> rows = addForms(f, {formScan(40), formScan(160)});
        f.selectTemplate(rows[0]);
        const uchar *memory = w.preview()->picture().constBits();
        QImage applied;
        duringTheSwitch(w, [&] {
            w.ApplyDocument();
            applied = w.preview()->picture();
        });
        f.selectTemplate(rows[1]);
        QVERIFY(samePixels(applied, formScan(160)));
        QCOMPARE(applied.constBits(), memory);
        QCOMPARE(w.preview()->picture().constBits(), memory);
        QCOMPARE(w.pictureCache().PictureBytes(), applied.sizeInBytes());
    }

    // A scan of another format is decoded into memory of its own, made once the old is gone;
    // one that does not decode leaves the page without a picture, and nothing held.
    void aScanThatCannotUseTheMemoryOrDoesNotDecode_data()
    {
        QTest::addColumn<bool>("damaged");
        QTest::newRow("grey after colour") << false;
        QTest::newRow("damaged") << true;
    }
    void aScanThatCannotUseTheMemoryOrDoesNotDecode()
    {
        QFETCH(bool, damaged);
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
        f.selectTemplate(rows[0]);
        f.selectTemplate(rows[1]);
        const QImage shown = w.preview()->picture();
        QVERIFY(w.preview()->standInPicture().isNull());
        QCOMPARE(w.pictureCache().PictureBytes(), shown.sizeInBytes());
        if (damaged) {
            QVERIFY(shown.isNull());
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

    // The designer's box finder holds the scan it looks at; it lets go of it as well, so the
    // next document's scan still goes into that memory.
    void leavingTheDesignLetsGoOfTheScan()
    {
        WindowFixture f;
        MainWindow &w = *f.window;
        const QList<int> rows = addForms(f, {formScan(40), formScan(160)});
        f.selectTemplate(rows[0]);
        f.trigger("bTemplateEdit");
        w.workspace()->setCurrentIndex(1);
        auto *grid = w.fieldPanel()->findChild<QTableView *>(QStringLiteral("gridField"));
        grid->setCurrentIndex(grid->model()->index(0, 0));
        const uchar *memory = w.preview()->picture().constBits();
        // The finder looks at the scan (whether or not it finds a box there); leaving the design
        // then asks to save, and the scripted answer is No.
        QTest::mouseDClick(w.preview()->view()->viewport(), Qt::LeftButton, {},
                           w.preview()->view()->mapFromScene(QPointF(400, 700)));
        QVERIFY(w.statusText().contains(QStringLiteral("box")));
        QVERIFY(!w.statusText().contains(QStringLiteral("no scan")));
        f.selectTemplate(rows[1]);
        QVERIFY(w.documentPanel());
        QVERIFY(samePixels(w.preview()->picture(), formScan(160)));
        QCOMPARE(w.preview()->picture().constBits(), memory);
    }
};

OVERPRINT_TEST(WindowSwitchTest);
#include "tst_window_switch.moc"
