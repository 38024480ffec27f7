#include "PdfProbe.h"
#include "PictureCache.h"
#include "ScanForms.h"
#include "SlotInput.h"
#include "TestMain.h"
#include "ZoomControl.h"
#include "ucDocument.h"
#include "ucField.h"

#include <QPrinter>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>

namespace {

// Pixels of a painted preview that are neither the scan's fill nor its black: the blur of a
// picture painted larger than its pixels. The sharp scan has fewer of them than its stretched
// copy.
int blurredPixels(const QImage &painted)
{
    const QImage rgb = painted.convertToFormat(QImage::Format_RGB32);
    int blurred = 0;
    for (int y = 0; y < rgb.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            const int blue = qBlue(line[x]);
            if (blue > 20 && blue < 230)
                ++blurred;
        }
    }
    return blurred;
}

// The middle of the preview's viewport shows the scan's bluish fill, not an empty white page.
bool paintsTheScan(MainWindow &w)
{
    const QImage painted = paintedPreview(w);
    const QRgb middle = painted.pixel(painted.rect().center());
    return qBlue(middle) > 200 && qRed(middle) < 120;
}

// One form of the scans' kind, opened at 100 %: the preview keeps only the scan's copy.
struct OpenForm
{
    WindowFixture f;
    MainWindow &w = *f.window;
    QImage scan = formScan(40);
    int key = 0;

    OpenForm()
    {
        const int row = addForms(f, {scan}).value(0);
        key = NavGroup::tagOf(f.templates()->item(row));
        w.zoomControl()->setValue(1.0);
        f.selectTemplate(row);
    }
    bool dropped() const
    {
        return w.preview()->picture().isNull() && w.preview()->showsPictureCopyOnly() &&
               w.pictureCache().PictureBytes() == 0;
    }
};

} // namespace

class WindowZoomScanTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // At a zoom where the page paints the scan's copy at the size shown, the full-size scan is
    // let go of. Zoomed in beyond it, the copy is stretched at once and the scan decoded again
    // off the window's thread, then painted sharp; another size of copy is made from it.
    // Zoomed back out, the full-size scan goes again.
    void zoomingDecodesTheScanAgainAndLetsGoOfItAfter_data()
    {
        QTest::addColumn<double>("zoom");
        QTest::newRow("200 %: sharp") << 2.0;
        QTest::newRow("400 %: sharp") << 4.0;
        QTest::newRow("75 %: a smaller copy") << 0.75;
        QTest::newRow("125 %: a larger copy") << 1.25;
        QTest::newRow("150 %: a larger copy") << 1.5;
    }
    void zoomingDecodesTheScanAgainAndLetsGoOfItAfter()
    {
        QFETCH(double, zoom);
        OpenForm form;
        MainWindow &w = form.w;
        QVERIFY(form.dropped());
        QVERIFY(showsScan(w, form.scan));

        w.zoomControl()->setValue(zoom);
        // Painted before anything was decoded: the copy, not an empty page.
        const QImage stretched = paintedPreview(w);
        QVERIFY(paintsTheScan(w));
        // Beyond 156 % the page shows more pixels than the scan has: the scan itself is painted.
        if (zoom >= 2) {
            QVERIFY(w.preview()->showsPictureCopyOnly());
            QTRY_VERIFY(!w.preview()->picture().isNull());
            QVERIFY(samePixels(w.preview()->picture(), form.scan));
            QCOMPARE(w.pictureCache().PictureBytes(), form.scan.sizeInBytes());
            const QImage sharp = paintedPreview(w);
            QVERIFY(blurredPixels(stretched) > 0);
            QVERIFY2(blurredPixels(sharp) * 3 < blurredPixels(stretched) * 2,
                     qPrintable(QStringLiteral("%1 against %2")
                                    .arg(blurredPixels(sharp))
                                    .arg(blurredPixels(stretched))));
            w.zoomControl()->setValue(1.0);
        }
        // A copy of the size shown now, and the full-size scan let go of once more.
        const auto copyFits = [&w] {
            const QImage copy = w.preview()->shownPicture();
            return copy.size() == PictureFormat::ShownSize(w.preview()->pageSize(),
                                                           w.preview()->zoom(), w.preview()->zoom(),
                                                           copy.devicePixelRatio());
        };
        QTRY_VERIFY(form.dropped() && copyFits());
        QVERIFY(showsScan(w, form.scan));
        QVERIFY(!w.pictureCache().IsDecoding());
        QVERIFY(!w.statusText().contains(QStringLiteral("could not be read")));
    }

    // With the full-size scan let go of, Apply, a print, a test print with the scan and the
    // designer work as before; only what reads the scan's pixels has it decoded, and only the
    // designer keeps it.
    void theWindowWorksWithTheScanLetGoOf_data()
    {
        QTest::addColumn<QByteArray>("command");
        QTest::newRow("Apply") << QByteArray("bDocumentApply");
        QTest::newRow("print to a PDF") << QByteArray("bPrintDocument");
        QTest::newRow("test print with the scan") << QByteArray("bDocumentTestPrint");
        QTest::newRow("design") << QByteArray("bTemplateEdit");
    }
    void theWindowWorksWithTheScanLetGoOf()
    {
        QFETCH(QByteArray, command);
        OpenForm form;
        MainWindow &w = form.w;
        QVERIFY(form.dropped());
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("printed.pdf"));
        form.f.dialogs->printAnswers << true;
        form.f.dialogs->onPrint = [&](QPrinter &printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
        };
        if (command == "bDocumentApply")
            w.documentPanel()->slotInput(1)->setText(QStringLiteral("Changed"));
        form.f.trigger(command.constData());

        if (command == "bTemplateEdit") {
            QVERIFY(samePixels(w.preview()->picture(), form.scan));
            QVERIFY(!w.preview()->showsPictureCopyOnly());
            w.workspace()->setCurrentIndex(1);
            auto *grid = w.fieldPanel()->findChild<QTableView *>(QStringLiteral("gridField"));
            grid->setCurrentIndex(grid->model()->index(0, 0));
            // The box finder has the scan to look at.
            QTest::mouseDClick(w.preview()->view()->viewport(), Qt::LeftButton, {},
                               w.preview()->view()->mapFromScene(QPointF(400, 700)));
            QVERIFY(w.statusText().contains(QStringLiteral("box")));
            QVERIFY(!w.statusText().contains(QStringLiteral("no scan")));
            return;
        }
        QVERIFY(form.dropped());
        QVERIFY(showsScan(w, form.scan));
        QVERIFY(paintsTheScan(w));
        if (command == "bDocumentApply") {
            QVERIFY(previewTexts(w).contains(QStringLiteral("Changed")));
        } else {
            QVERIFY(PdfProbe::textsOf(PdfProbe::wordsOf(pdf)).contains(QStringLiteral("Form")));
            // Only the test print carries the scan, lightened: its black box comes out grey.
            const int darkest = PdfProbe::darkestPictureGrey(pdf);
            if (command == "bDocumentTestPrint")
                QVERIFY2(darkest > 100 && darkest < 250, qPrintable(QString::number(darkest)));
            else
                QCOMPARE(darkest, 255);
        }
    }

    // What comes while the scan is being read again for a zoom (the window has not taken it
    // yet) wins: the page ends on the scan of what is open then, and at most one full-size
    // scan is held.
    void whatComesDuringTheReadAgainWins_data()
    {
        QTest::addColumn<QByteArray>("command");
        QTest::newRow("another document") << QByteArray("switch");
        QTest::newRow("Apply") << QByteArray("bDocumentApply");
        QTest::newRow("the same document opened again") << QByteArray("bDocumentWrite");
        QTest::newRow("test print with the scan") << QByteArray("bDocumentTestPrint");
        QTest::newRow("design") << QByteArray("bTemplateEdit");
        QTest::newRow("delete the template") << QByteArray("bTemplateDelete");
        QTest::newRow("zoomed out again") << QByteArray("zoom out");
    }
    void whatComesDuringTheReadAgainWins()
    {
        QFETCH(QByteArray, command);
        WindowFixture f;
        MainWindow &w = *f.window;
        const QList<QImage> scans{formScan(40), formScan(160)};
        const QList<int> rows = addForms(f, scans);
        w.zoomControl()->setValue(1.0);
        f.selectTemplate(rows[0]);
        const int first = NavGroup::tagOf(f.templates()->item(rows[0]));
        QVERIFY(w.preview()->showsPictureCopyOnly());
        w.zoomControl()->setValue(4.0);
        paintedPreview(w);
        // The paint asked for the scan; the read is started, not yet taken.
        QCoreApplication::processEvents();
        QVERIFY(w.pictureCache().IsRedecoding());

        QImage expected = scans[0];
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("printed.pdf"));
        f.dialogs->printAnswers << true;
        f.dialogs->onPrint = [&](QPrinter &printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
        };
        if (command == "switch") {
            f.selectTemplate(rows[1]);
            expected = scans[1];
        } else if (command == "bTemplateDelete") {
            f.dialogs->questionAnswers << true;
            f.trigger(command.constData());
            expected = QImage();
        } else if (command == "zoom out") {
            w.zoomControl()->setValue(1.0);
        } else {
            f.trigger(command.constData());
        }
        QTRY_VERIFY(!w.pictureCache().IsRedecoding());
        paintedPreview(w);
        QCoreApplication::processEvents();
        paintedPreview(w);
        QCoreApplication::processEvents();

        QVERIFY(w.pictureCache().PictureBytes() <= scans[0].sizeInBytes());
        const QImage full = w.preview()->picture();
        if (!full.isNull())
            QCOMPARE(w.pictureCache().PictureBytes(), full.sizeInBytes());
        if (expected.isNull()) {
            // Nothing of the deleted template's scan stays, in the cache or on the page.
            QVERIFY(!w.pictureCache().Holds(first));
            QVERIFY(!w.pictureCache().IsDropped(first));
            QVERIFY(!showsScan(w, scans[0]));
            return;
        }
        QVERIFY(showsScan(w, expected));
        if (command == "bDocumentTestPrint") {
            // Printed with the scan, lightened.
            const int darkest = PdfProbe::darkestPictureGrey(pdf);
            QVERIFY2(darkest > 100 && darkest < 250, qPrintable(QString::number(darkest)));
        }
        if (command == "bTemplateEdit")
            QVERIFY(samePixels(full, expected));
        if (command == "zoom out")
            QTRY_VERIFY(w.preview()->showsPictureCopyOnly() && w.preview()->picture().isNull());
        else if (command != "bTemplateEdit")
            QTRY_VERIFY(samePixels(w.preview()->picture(), expected));
        // The one full-size scan held is the one the page paints.
        QCOMPARE(w.pictureCache().PictureBytes(), w.preview()->picture().sizeInBytes());
    }

    // Another workstation puts a new scan on the template while this window keeps only the
    // copy of the old one. Zoomed in, the window reads the new scan and from then on shows it
    // whole, at every zoom: never the old copy beside it, nor the new scan held unused.
    void aScanChangedElsewhereIsShownWholeOnceReadAgain_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("grey");
        QTest::newRow("same size") << ScanSize << false;
        QTest::newRow("same size, grey") << ScanSize << true;
        QTest::newRow("another size") << QSize(1654, 2339) << false;
    }
    void aScanChangedElsewhereIsShownWholeOnceReadAgain()
    {
        QFETCH(QSize, size);
        QFETCH(bool, grey);
        OpenForm form;
        MainWindow &w = form.w;
        QVERIFY(form.dropped());
        const QImage changed = formScan(160, grey).scaled(size);
        QSqlQuery q(App::Connection());
        q.prepare(QStringLiteral("UPDATE Template SET TemplatePicture = ? WHERE DocumentID = ?"));
        q.addBindValue(TemplateStore::EncodePng(changed));
        q.addBindValue(form.key);
        QVERIFY(q.exec());

        w.zoomControl()->setValue(4.0);
        paintedPreview(w);
        QTRY_VERIFY(!w.preview()->picture().isNull());
        QVERIFY(samePixels(w.preview()->picture(), changed));
        QVERIFY(!w.preview()->showsPictureCopyOnly());
        QCOMPARE(w.pictureCache().PictureBytes(), w.preview()->picture().sizeInBytes());

        w.zoomControl()->setValue(1.0);
        paintedPreview(w);
        QTRY_VERIFY(form.dropped());
        QVERIFY(showsScan(w, changed));
        QVERIFY(!showsScan(w, form.scan));
    }

    // A scan that cannot be read again when a zoom needs it (damaged or removed in the
    // database since it was opened) leaves the copy on the page and says so; nothing is held,
    // and the window goes on as before.
    void aScanThatCannotBeReadAgainKeepsTheCopy_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("damaged") << QStringLiteral(
            "UPDATE Template SET TemplatePicture = substr(TemplatePicture, 1, "
            "2000) WHERE DocumentID = ?");
        QTest::newRow("removed") << QStringLiteral(
            "UPDATE Template SET TemplatePicture = NULL WHERE DocumentID = ?");
    }
    void aScanThatCannotBeReadAgainKeepsTheCopy()
    {
        QFETCH(QString, change);
        OpenForm form;
        MainWindow &w = form.w;
        QVERIFY(form.dropped());
        QSqlQuery q(App::Connection());
        q.prepare(change);
        q.addBindValue(form.key);
        QVERIFY(q.exec());

        w.zoomControl()->setValue(4.0);
        QVERIFY(paintsTheScan(w));
        QTRY_VERIFY(w.statusText().contains(QStringLiteral("could not be read again")));
        QVERIFY(!w.pictureCache().IsDecoding());
        QVERIFY(form.dropped());
        QVERIFY(paintsTheScan(w));
        // Asked once: the next paints do not start another decode.
        w.preview()->view()->viewport()->repaint();
        QCoreApplication::processEvents();
        QVERIFY(!w.pictureCache().IsDecoding());

        w.zoomControl()->setValue(1.0);
        w.documentPanel()->slotInput(1)->setText(QStringLiteral("Still here"));
        w.ApplyDocument();
        QVERIFY(previewTexts(w).contains(QStringLiteral("Still here")));
        QVERIFY(showsScan(w, form.scan));
        QVERIFY(paintsTheScan(w));
    }
};

OVERPRINT_TEST(WindowZoomScanTest);
#include "tst_window_zoom_scan.moc"
