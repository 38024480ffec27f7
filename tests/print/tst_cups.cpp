#include "App.h"
#include "CalibrationSheet.h"
#include "CupsServer.h"
#include "Dialogs.h"
#include "PdfProbe.h"
#include "PrintCommands.h"
#include "PrintableArea.h"
#include "PrinterDriver.h"
#include "Printing.h"
#include "ScriptedDialogs.h"
#include "TestDatabase.h"
#include "TestForms.h"
#include "TestMain.h"
#include "ucDocument.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

constexpr double kToleranceMM = 0.05;

using TestForms::field;
using TestForms::inkBox;
using TestForms::newTemplate;

// The paper named key as the driver description itself lists it, in points.
QSizeF driverPaper(const QString &key)
{
    QFile ppd(CupsServer::pdfDriver());
    if (!ppd.open(QIODevice::ReadOnly))
        return QSizeF();
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("^\\*PaperDimension %1(/[^:]*)?: \"([0-9.]+) ([0-9.]+)\"")
                               .arg(QRegularExpression::escape(key)),
                           QRegularExpression::MultilineOption)
            .match(QString::fromLatin1(ppd.readAll()));
    return m.hasMatch() ? QSizeF(m.captured(2).toDouble(), m.captured(3).toDouble()) : QSizeF();
}

// Where the texts belong: drawing written straight into a PDF of paperMM in dir.
QString referencePdf(const QTemporaryDir &dir, const Drawing &drawing, const QSizeF &paperMM)
{
    const QString path = dir.filePath(QStringLiteral("reference.pdf"));
    QPrinter pdf(QPrinter::HighResolution);
    pdf.setOutputFormat(QPrinter::PdfFormat);
    pdf.setOutputFileName(path);
    pdf.setPageSize(QPageSize(paperMM, QPageSize::Millimeter));
    Printing::PaintPage(pdf, drawing);
    return path;
}

// A scripted print dialog that the user confirms; offered receives the paper it opened on.
void confirmPrintDialog(QString *offered)
{
    ScriptedDialogs *dialogs = ScriptedDialogs::installNew();
    dialogs->printAnswers << true;
    dialogs->onPrint = [offered](QPrinter &printer) {
        *offered = printer.pageLayout().pageSize().key();
    };
}

// Prints doc's drawing for a page of templateMM through the real print dialog, playing on it
// with play when it comes up. A modal dialog that is not the print dialog (a warning, say) is
// closed and its class added to seen, so a fault fails the checks instead of hanging.
bool printThroughRealDialog(ucDocument &doc, const QSizeF &templateMM,
                            const std::function<void(QPrintDialog *)> &play, QStringList *seen)
{
    Dialogs::install(std::make_unique<DesktopDialogs>());
    QTimer player;
    player.setInterval(10);
    QObject::connect(&player, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<QPrintDialog *>(QApplication::activeModalWidget());
        if (!dialog) {
            if (QWidget *other = QApplication::activeModalWidget()) {
                *seen << QString::fromLatin1(other->metaObject()->className());
                other->close();
            }
            return;
        }
        player.stop();
        play(dialog);
    });
    player.start();
    Printing::Job job;
    job.paperMM = templateMM;
    const bool printed = Printing::PrintDrawing(&doc, doc.DoDrawField(0, 0), job);
    player.stop();
    ScriptedDialogs::installNew();
    return printed;
}

const QString kFirst = QStringLiteral("overprint-first");
const QString kSecond = QStringLiteral("overprint-second");

} // namespace

// Printing through real CUPS queues (cups-pdf on a scheduler of the test's own).
class CupsPrintingTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<CupsServer> cups;

    // Sets queue up for paper until the guard returned goes, then for A4 again.
    [[nodiscard]] auto trayFor(const QString &queue, const QString &paper)
    {
        const QString failed = cups->setDefaultPaper(queue, paper);
        [&] { QCOMPARE(failed, QString()); }();
        return qScopeGuard([this, queue] { cups->setDefaultPaper(queue, QStringLiteral("A4")); });
    }

private Q_SLOTS:
    void initTestCase()
    {
        for (const char *tool : {"pdfinfo", "pdftoppm", "pdftotext"})
            QVERIFY2(!QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty(),
                     qPrintable(QStringLiteral("%1 is missing: install poppler-utils")
                                    .arg(QLatin1String(tool))));
        cups = std::make_unique<CupsServer>();
        const QString notRunning = cups->start();
        if (!notRunning.isEmpty())
            QSKIP(qPrintable(QStringLiteral("No CUPS scheduler to print through: ") + notRunning));
        QCOMPARE(cups->addPdfQueue(kFirst, true), QString());
        QCOMPARE(cups->addPdfQueue(kSecond), QString());
        // The driver rounds its papers to whole points, unlike Qt's: the case this is about.
        QCOMPARE(driverPaper(QStringLiteral("A5")), QSizeF(421, 595));
        QCOMPARE(QPageSize(QPageSize::A5).sizePoints(), QSize(420, 595));
    }
    void cleanupTestCase() { cups.reset(); }

    // The paper picked in the dialog is the job's media, the page the queue gets is that
    // paper at the driver's own size, and the texts stay where they belong, measured from the
    // paper's top-left corner: CUPS centres a page that is smaller than its media.
    void printsOnTheDriversOwnPaper_data()
    {
        QTest::addColumn<QString>("paper");
        QTest::addColumn<QSizeF>("templateMM");
        QTest::addColumn<QString>("queue");
        QTest::addColumn<QPageLayout::Orientation>("orientation");
        QTest::addColumn<int>("copies");
        const auto portrait = QPageLayout::Portrait;
        QTest::newRow("A5") << QStringLiteral("A5") << QSizeF(148, 210) << kFirst << portrait << 1;
        QTest::newRow("A4") << QStringLiteral("A4") << QSizeF(210, 297) << kFirst << portrait << 1;
        QTest::newRow("A5 after switching printers in the dialog")
            << QStringLiteral("A5") << QSizeF(148, 210) << kSecond << portrait << 1;
        QTest::newRow("A5 picked for an A4 template")
            << QStringLiteral("A5") << QSizeF(210, 297) << kFirst << portrait << 1;
        QTest::newRow("A5 landscape")
            << QStringLiteral("A5") << QSizeF(210, 148) << kFirst << QPageLayout::Landscape << 1;
        QTest::newRow("A5, three copies")
            << QStringLiteral("A5") << QSizeF(148, 210) << kFirst << portrait << 3;
    }
    void printsOnTheDriversOwnPaper()
    {
        QFETCH(QString, paper);
        QFETCH(QSizeF, templateMM);
        QFETCH(QString, queue);
        QFETCH(QPageLayout::Orientation, orientation);
        QFETCH(int, copies);
        TestDatabase db;
        ucDocument doc;
        doc.DoGetDocumentField(
            newTemplate({field(QStringLiteral("Number"), 10, 20, 60, QStringLiteral("Lineup-1187")),
                         field(QStringLiteral("Total"), 90, 120, 40, QStringLiteral("4711.00"))},
                        templateMM));
        const Drawing drawing = doc.DoDrawField(0, 0);

        // Where the texts belong: the same drawing written straight into a PDF.
        QTemporaryDir dir;
        const QString reference = referencePdf(dir, drawing, templateMM);

        // pdftotext finds no words in what cups-pdf writes (its fonts carry no character map),
        // so the printed sheet is measured by its ink against this reference, whose text is
        // first shown to sit at its field's place.
        const QList<PdfProbe::PdfWord> words = PdfProbe::wordsOf(reference);
        QCOMPARE(words.size(), 2);
        const QPointF referenceCorner(words.first().left, words.first().top);
        QVERIFY2((referenceCorner - QPointF(10, 20)).manhattanLength() < kToleranceMM,
                 qPrintable(QStringLiteral("the reference's text is at %1, %2 mm")
                                .arg(referenceCorner.x())
                                .arg(referenceCorner.y())));

        cups->clearOutput(kFirst);
        cups->clearOutput(kSecond);
        ScriptedDialogs *dialogs = ScriptedDialogs::installNew();
        dialogs->printAnswers << true;
        QString printedOn, picked;
        dialogs->onPrint = [&](QPrinter &printer) {
            printedOn = printer.printerName();
            printer.setPrinterName(queue);
            for (const QPageSize &size : QPrinterInfo(printer).supportedPageSizes()) {
                if (size.key() == paper)
                    printer.setPageSize(size);
            }
            printer.setPageOrientation(orientation);
            printer.setCopyCount(copies);
            picked = printer.pageLayout().pageSize().key();
        };
        Printing::Job job;
        job.paperMM = templateMM;
        QVERIFY(Printing::PrintDrawing(&doc, drawing, job));
        QCOMPARE(printedOn, kFirst); // the dialog opened on the default queue
        QCOMPARE(picked, paper);

        const QString printed = cups->waitForPdf(queue);
        QVERIFY2(!printed.isEmpty(), qPrintable(cups->logTail()));
        QCOMPARE(cups->lastJobMedia(queue), paper);
        QCOMPARE(PdfProbe::pageSizeMM(printed), driverPaper(paper) * PdfProbe::PointInMM);
        QCOMPARE(PdfProbe::pageCount(printed), copies);

        // The sheet shows the page the way it was laid out, a landscape page on its side.
        QCOMPARE(PdfProbe::infoOf(printed, QStringLiteral("Page rot")),
                 orientation == QPageLayout::Landscape ? QStringLiteral("90")
                                                       : QStringLiteral("0"));
        for (const QRectF &area : {QRectF(5, 15, 60, 12), QRectF(85, 115, 50, 12)}) {
            const QRectF expected = inkBox(reference, area), got = inkBox(printed, area);
            QVERIFY2(!expected.isEmpty() && !got.isEmpty(), "a text is missing");
            // The centre of the ink, not its edges: the queue's PDF carries the glyphs as
            // ghostscript redraws them, a hair bolder or thinner than Qt's outlines.
            const QPointF moved = got.center() - expected.center();
            QVERIFY2(std::abs(moved.x()) < kToleranceMM && std::abs(moved.y()) < kToleranceMM,
                     qPrintable(QStringLiteral("the text near %1, %2 mm moved by %3, %4 mm")
                                    .arg(area.left())
                                    .arg(area.top())
                                    .arg(moved.x(), 0, 'f', 3)
                                    .arg(moved.y(), 0, 'f', 3)));
        }
    }

    // Qt's own print dialog, not a scripted one: it opens on the template's paper, which is
    // what prints when the user just confirms, and a paper the user picks in its page settings
    // is what prints instead. A printer switched to gets the template's paper when it has it,
    // else the paper in its own tray, not the first printer's.
    void theRealDialogOpensOnTheTemplatesPaper_data()
    {
        QTest::addColumn<QSizeF>("templateMM");
        QTest::addColumn<QString>("queue");
        QTest::addColumn<QString>("opensOn");
        QTest::addColumn<QString>("pageSettings"); // what the user does there, if anything
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("rotation");
        QTest::addColumn<QString>("secondTray"); // the paper the second queue is set up with
        const QSizeF a5(148, 210), a4(210, 297);
        QTest::newRow("A5") << a5 << kFirst << "A5" << QString() << "A5"
                            << "0"
                            << "A4";
        QTest::newRow("A4") << a4 << kFirst << "A4" << QString() << "A4"
                            << "0"
                            << "A4";
        QTest::newRow("Letter") << QSizeF(215.9, 279.4) << kFirst << "Letter" << QString()
                                << "Letter"
                                << "0"
                                << "A4";
        QTest::newRow("A5 landscape") << QSizeF(210, 148) << kFirst << "A5" << QString() << "A5"
                                      << "90"
                                      << "A4";
        QTest::newRow("A5 on the printer switched to") << a5 << kSecond << "A5" << QString() << "A5"
                                                       << "0"
                                                       << "A4";
        QTest::newRow("A5, page settings confirmed") << a5 << kFirst << "A5"
                                                     << "ok"
                                                     << "A5"
                                                     << "0"
                                                     << "A4";
        QTest::newRow("A5, page settings cancelled") << a5 << kFirst << "A5"
                                                     << "cancel"
                                                     << "A5"
                                                     << "0"
                                                     << "A4";
        QTest::newRow("A5, the user picks A4") << a5 << kFirst << "A5"
                                               << "A4"
                                               << "A4"
                                               << "0"
                                               << "A4";
        QTest::newRow("A4, the user picks A5") << a4 << kFirst << "A4"
                                               << "A5"
                                               << "A5"
                                               << "0"
                                               << "A4";
        QTest::newRow("A5 on the printer switched to, the user picks A4") << a5 << kSecond << "A5"
                                                                          << "A4"
                                                                          << "A4"
                                                                          << "0"
                                                                          << "A4";
        const QSizeF square(100, 100); // a paper neither queue has
        QTest::newRow("a paper neither has, on the printer switched to")
            << square << kSecond << "A5" << QString() << "A5"
            << "0"
            << "A5";
        QTest::newRow("a paper neither has, on the printer switched to, page settings confirmed")
            << square << kSecond << "A5"
            << "ok"
            << "A5"
            << "0"
            << "A5";
        QTest::newRow("Letter in the tray of the printer switched to, an A5 form")
            << a5 << kSecond << "A5" << QString() << "A5"
            << "0"
            << "Letter";
    }

    void theRealDialogOpensOnTheTemplatesPaper()
    {
        QFETCH(QSizeF, templateMM);
        QFETCH(QString, queue);
        QFETCH(QString, opensOn);
        QFETCH(QString, pageSettings);
        QFETCH(QString, expected);
        QFETCH(QString, rotation);
        QFETCH(QString, secondTray);
        const auto restore = trayFor(kSecond, secondTray);
        TestDatabase db;
        ucDocument doc;
        doc.DoGetDocumentField(newTemplate(
            {field(QStringLiteral("Number"), 10, 20, 60, QStringLiteral("X"))}, templateMM));
        cups->clearOutput(kFirst);
        cups->clearOutput(kSecond);
        QStringList seen;
        QString shownPaper;
        bool done = false;
        const bool printed = printThroughRealDialog(
            doc, templateMM,
            [&](QPrintDialog *dialog) {
                auto *printers = dialog->findChild<QComboBox *>(QStringLiteral("printers"));
                if (printers && printers->currentText() != queue)
                    printers->setCurrentIndex(printers->findText(queue));
                if (!pageSettings.isEmpty()) {
                    // The page settings are modal on top of the print dialog.
                    QTimer::singleShot(0, [&] {
                        auto *settings = qobject_cast<QDialog *>(QApplication::activeModalWidget());
                        if (!settings || settings == dialog)
                            return;
                        auto *papers =
                            settings->findChild<QComboBox *>(QStringLiteral("pageSizeCombo"));
                        shownPaper =
                            papers ? papers->currentData().value<QPageSize>().key() : QString();
                        if (pageSettings == QLatin1String("cancel"))
                            return settings->reject();
                        for (int i = 0;
                             papers && pageSettings != QLatin1String("ok") && i < papers->count();
                             ++i) {
                            if (papers->itemData(i).value<QPageSize>().key() == pageSettings)
                                papers->setCurrentIndex(i);
                        }
                        settings->accept();
                    });
                    if (auto *properties =
                            dialog->findChild<QPushButton *>(QStringLiteral("properties")))
                        properties->click();
                }
                done = true;
                dialog->accept();
            },
            &seen);
        QVERIFY2(done, qPrintable(QStringLiteral("no print dialog came up")));
        QVERIFY2(printed, qPrintable(seen.join(QLatin1Char(' '))));
        QVERIFY2(seen.isEmpty(), qPrintable(seen.join(QLatin1Char(' '))));
        if (!pageSettings.isEmpty())
            // What the user saw on opening the page settings: the template's paper.
            QCOMPARE(shownPaper, opensOn);

        const QString pdf = cups->waitForPdf(queue);
        QVERIFY2(!pdf.isEmpty(), qPrintable(cups->logTail()));
        QCOMPARE(cups->lastJobMedia(queue), expected);
        QCOMPARE(PdfProbe::pageSizeMM(pdf), driverPaper(expected) * PdfProbe::PointInMM);
        QCOMPARE(PdfProbe::infoOf(pdf, QStringLiteral("Page rot")), rotation);
    }

    // A PDF file picked in the real dialog instead of the queue it opened on has no tray: its
    // page is the form's own paper, whatever paper the queue had for it.
    void aPdfFilePickedInTheRealDialogIsOnTheTemplatesPaper_data()
    {
        QTest::addColumn<QSizeF>("templateMM");
        QTest::newRow("A5, which the queue has") << QSizeF(148, 210);
        QTest::newRow("A5 landscape") << QSizeF(210, 148);
        QTest::newRow("a paper the queue lacks") << QSizeF(100, 100);
        QTest::newRow("a long paper on its side") << QSizeF(229, 114);
    }
    void aPdfFilePickedInTheRealDialogIsOnTheTemplatesPaper()
    {
        QFETCH(QSizeF, templateMM);
        TestDatabase db;
        ucDocument doc;
        doc.DoGetDocumentField(newTemplate(
            {field(QStringLiteral("Number"), 10, 20, 60, QStringLiteral("X"))}, templateMM));
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("form.pdf"));
        QStringList seen;
        bool done = false;
        const bool printed = printThroughRealDialog(
            doc, templateMM,
            [&](QPrintDialog *dialog) {
                auto *printers = dialog->findChild<QComboBox *>(QStringLiteral("printers"));
                auto *file = dialog->findChild<QLineEdit *>(QStringLiteral("filename"));
                if (!printers || !file)
                    return dialog->reject();
                // Qt lists its PDF writer after the queues.
                printers->setCurrentIndex(printers->count() - 1);
                file->setText(pdf);
                done = true;
                dialog->accept();
            },
            &seen);
        QVERIFY2(done, qPrintable(QStringLiteral("no print dialog with a PDF file came up")));
        QVERIFY2(printed && seen.isEmpty(), qPrintable(seen.join(QLatin1Char(' '))));
        QVERIFY(QFile::exists(pdf));
        const QSizeF page = PdfProbe::pageSizeMM(pdf);
        QVERIFY2(std::abs(page.width() - templateMM.width()) < 1 &&
                     std::abs(page.height() - templateMM.height()) < 1,
                 qPrintable(QStringLiteral("%1 x %2 mm").arg(page.width()).arg(page.height())));
    }

    // The calibration sheet from the window goes on the paper a document would: the open
    // template's where the queue has it, else the paper in the queue's tray, not the locale's
    // A4 or Letter a new printer starts with; and the sheet is laid out for that paper.
    void theCalibrationSheetGoesOnTheDocumentsPaper_data()
    {
        QTest::addColumn<QSizeF>("templateMM"); // empty: no document open
        QTest::addColumn<QString>("tray");
        QTest::addColumn<QString>("media");
        QTest::newRow("no document, A5 in the tray") << QSizeF() << "A5"
                                                     << "A5";
        QTest::newRow("no document, Letter in the tray") << QSizeF() << "Letter"
                                                         << "Letter";
        QTest::newRow("an A5 document, A4 in the tray") << QSizeF(148, 210) << "A4"
                                                        << "A5";
        QTest::newRow("a paper the queue lacks, A5 in the tray") << QSizeF(100, 100) << "A5"
                                                                 << "A5";
    }
    void theCalibrationSheetGoesOnTheDocumentsPaper()
    {
        QFETCH(QSizeF, templateMM);
        QFETCH(QString, tray);
        QFETCH(QString, media);
        const auto restore = trayFor(kFirst, tray);
        cups->clearOutput(kFirst);
        QString offered;
        confirmPrintDialog(&offered);
        // The readings are not the point here: the dialog that asks for them is closed.
        bool readingsAsked = false;
        QTimer closer;
        closer.setInterval(10);
        connect(&closer, &QTimer::timeout, [&] {
            if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                readingsAsked = true;
                dialog->reject();
            }
        });
        closer.start();
        const QString status = PrintCommands::PrintCalibrationSheet(nullptr, templateMM);
        closer.stop();
        QVERIFY2(readingsAsked, qPrintable(status));
        QCOMPARE(offered, media); // what the dialog opened on
        const QString pdf = cups->waitForPdf(kFirst);
        QVERIFY2(!pdf.isEmpty(), qPrintable(cups->logTail()));
        QCOMPARE(cups->lastJobMedia(kFirst), media);
        QCOMPARE(PdfProbe::pageSizeMM(pdf), driverPaper(media) * PdfProbe::PointInMM);
        const QString misplaced = PdfProbe::farCrosshairMisplaced(pdf);
        QVERIFY2(misplaced.isEmpty(), qPrintable(misplaced));
    }

    // A queue that refuses the job is reported with the scheduler's reason, not taken for
    // printed.
    void aRefusedJobIsReported()
    {
        const QString refusing = QStringLiteral("overprint-refusing");
        QCOMPARE(cups->addPdfQueue(refusing), QString());
        QCOMPARE(cups->setAccepting(refusing, false), QString());
        TestDatabase db;
        ucDocument doc;
        doc.DoGetDocumentField(newTemplate(
            {field(QStringLiteral("Number"), 10, 20, 60, QStringLiteral("X"))}, QSizeF(148, 210)));
        ScriptedDialogs *dialogs = ScriptedDialogs::installNew();
        dialogs->printAnswers << true;
        dialogs->onPrint = [&](QPrinter &printer) { printer.setPrinterName(refusing); };
        QVERIFY(!Printing::PrintDrawing(&doc, doc.DoDrawField(0, 0)));
        QCOMPARE(dialogs->count(QStringLiteral("warning")), 1);
        // The scheduler's own words: "Destination … is not accepting jobs."
        QVERIFY2(dialogs->last(QStringLiteral("warning"))->text.contains(refusing),
                 qPrintable(dialogs->last(QStringLiteral("warning"))->text));
    }

    // A template on a paper the queue lacks prints on the paper the queue is set up with, and
    // the preview's shading shows that paper's edges; not on the size a new printer object
    // starts with.
    void aPaperTheQueueLacksGoesOnTheQueuesOwn_data()
    {
        QTest::addColumn<QString>("tray");
        QTest::newRow("A5 in the tray") << QStringLiteral("A5");
        QTest::newRow("Letter in the tray") << QStringLiteral("Letter");
    }
    void aPaperTheQueueLacksGoesOnTheQueuesOwn()
    {
        QFETCH(QString, tray);
        const QSizeF square(100, 100);
        const auto restore = trayFor(kFirst, tray);
        TestDatabase db;
        ucDocument doc;
        doc.DoGetDocumentField(newTemplate(
            {field(QStringLiteral("Number"), 10, 20, 60, QStringLiteral("X"))}, square));
        cups->clearOutput(kFirst);
        QString offered;
        confirmPrintDialog(&offered);
        Printing::Job job;
        job.paperMM = square;
        QVERIFY(Printing::PrintDrawing(&doc, doc.DoDrawField(0, 0), job));
        QCOMPARE(offered, tray); // what the dialog opens on
        const QString pdf = cups->waitForPdf(kFirst);
        QVERIFY2(!pdf.isEmpty(), qPrintable(cups->logTail()));
        QCOMPARE(cups->lastJobMedia(kFirst), tray);
        QCOMPARE(PdfProbe::pageSizeMM(pdf), driverPaper(tray) * PdfProbe::PointInMM);
        QCOMPARE(PrintableArea::LayoutFor(kFirst, square).fullRectPoints().size(),
                 driverPaper(tray).toSize());
    }

    // Driver descriptions are kept for a few seconds, but a printer picked in the dialog is
    // asked afresh: one set up only just now prints on the paper its new driver gives.
    void aPrinterPickedInTheDialogIsAskedAfresh()
    {
        QCOMPARE(PrinterDriver::PaperLayout(kSecond, QStringLiteral("A5"), QPageLayout::Portrait)
                     ->fullRectPoints()
                     .size(),
                 QSize(421, 595));
        // The same driver with an A5 a point narrower: its size, page and printable area.
        QFile original(CupsServer::pdfDriver());
        QVERIFY(original.open(QIODevice::ReadOnly));
        QString text = QString::fromLatin1(original.readAll());
        QCOMPARE(text.count(QStringLiteral("421 595")), 4);
        text.replace(QStringLiteral("421 595"), QStringLiteral("420 595"));
        QTemporaryDir dir;
        QFile changed(dir.filePath(QStringLiteral("narrow-a5.ppd")));
        QVERIFY(changed.open(QIODevice::WriteOnly));
        changed.write(text.toLatin1());
        changed.close();
        QCOMPARE(cups->setDriver(kSecond, changed.fileName()), QString());
        const auto restore = qScopeGuard([&] {
            cups->setDriver(kSecond, CupsServer::pdfDriver());
            PrinterDriver::Forget(kSecond);
        });

        TestDatabase db;
        ucDocument doc;
        const QSizeF a5mm(148, 210);
        doc.DoGetDocumentField(newTemplate(
            {field(QStringLiteral("Number"), 10, 20, 60, QStringLiteral("Lineup-1187"))}, a5mm));
        const Drawing drawing = doc.DoDrawField(0, 0);
        const QString reference = referencePdf(dir, drawing, a5mm);
        cups->clearOutput(kSecond);
        ScriptedDialogs *dialogs = ScriptedDialogs::installNew();
        dialogs->printAnswers << true;
        dialogs->onPrint = [&](QPrinter &printer) { printer.setPrinterName(kSecond); };
        Printing::Job job;
        job.paperMM = a5mm;
        QVERIFY(Printing::PrintDrawing(&doc, drawing, job));
        const QString pdf = cups->waitForPdf(kSecond);
        QVERIFY2(!pdf.isEmpty(), qPrintable(cups->logTail()));
        QCOMPARE(cups->lastJobMedia(kSecond), QStringLiteral("A5"));
        QCOMPARE(PdfProbe::pageSizeMM(pdf), QSizeF(420, 595) * PdfProbe::PointInMM);
        // A page sent at the old size would be centred on the new one, half a point off.
        const QRectF area(5, 15, 60, 12);
        const QPointF moved = inkBox(pdf, area).center() - inkBox(reference, area).center();
        QVERIFY2(std::abs(moved.x()) < kToleranceMM && std::abs(moved.y()) < kToleranceMM,
                 qPrintable(QStringLiteral("the text moved by %1, %2 mm")
                                .arg(moved.x(), 0, 'f', 3)
                                .arg(moved.y(), 0, 'f', 3)));
    }

    // The question about fields at the paper's edge, the preview's shading and the calibration
    // sheet go by the paper the queue prints on: the driver's, not Qt's rounded one.
    void theEdgeOfThePaperIsTheDrivers()
    {
        const QPageLayout layout = PrintableArea::LayoutFor(kFirst, QSizeF(148, 210));
        QCOMPARE(layout.fullRectPoints().size(), driverPaper(QStringLiteral("A5")).toSize());
        // Qt's A5 ends at 148.17 mm, the driver's at 148.52 mm.
        const FieldDataList fields{field(QStringLiteral("Inside"), 100, 20, 48.4, QString()),
                                   field(QStringLiteral("Beyond"), 100, 30, 48.7, QString())};
        QCOMPARE(PrintableArea::FieldsOutside(fields, layout), QStringList{"Beyond"});
        // The calibration sheet puts its far crosshairs an inset from the driver's edges.
        QPrinter printer(QPrinterInfo::printerInfo(kFirst), QPrinter::HighResolution);
        QVERIFY(PrintableArea::SelectMatchingPaper(printer, QSizeF(148, 210)));
        QCOMPARE(CalibrationSheet::PaperOf(printer),
                 driverPaper(QStringLiteral("A5")) * (96.0 / 72.0));
    }
};

OVERPRINT_TEST(CupsPrintingTest);

// The printable area of a printer's paper shown on a template's paper of a slightly different
// size: both share the top-left corner, where printing starts.
class PrintableAreaOnPaperTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void farEdgesFollowThePrintersPaper_data()
    {
        QTest::addColumn<QSizeF>("printerPaperPt");
        QTest::addColumn<QMarginsF>("marginsPt");
        QTest::addColumn<QSizeF>("templateMM");
        QTest::addColumn<QMarginsF>("expectedMM");
        const double pt = 25.4 / 72;
        QTest::newRow("the printer's paper is wider and taller")
            << QSizeF(421, 597) << QMarginsF(12, 18, 12, 24) << QSizeF(148, 210)
            << QMarginsF(12 * pt, 18 * pt, 148 - (421 - 12) * pt, 210 - (597 - 24) * pt);
        QTest::newRow("the printer's paper is narrower")
            << QSizeF(600, 830) << QMarginsF(10, 10, 10, 10) << QSizeF(215, 297)
            << QMarginsF(10 * pt, 10 * pt, 215 - 590 * pt, 297 - 820 * pt);
        QTest::newRow("printable beyond the template's edge shades nothing there")
            << QSizeF(421, 595) << QMarginsF(0, 0, 0, 0) << QSizeF(148, 209.9)
            << QMarginsF(0, 0, 0, 0);
    }
    void farEdgesFollowThePrintersPaper()
    {
        QFETCH(QSizeF, printerPaperPt);
        QFETCH(QMarginsF, marginsPt);
        QFETCH(QSizeF, templateMM);
        QFETCH(QMarginsF, expectedMM);
        QPageLayout layout(
            QPageSize(printerPaperPt, QPageSize::Point, QString(), QPageSize::ExactMatch),
            QPageLayout::Portrait, QMarginsF(), QPageLayout::Point, marginsPt);
        const QMarginsF got = PrintableArea::UnprintableOnPaperMM(layout, templateMM);
        for (const auto &[a, b] : {std::pair{got.left(), expectedMM.left()},
                                   {got.top(), expectedMM.top()},
                                   {got.right(), expectedMM.right()},
                                   {got.bottom(), expectedMM.bottom()}})
            // Qt keeps page layouts in millimetres to two decimals.
            QVERIFY2(std::abs(a - b) < 0.006,
                     qPrintable(QStringLiteral("%1 mm, expected %2 mm").arg(a).arg(b)));
    }
};

OVERPRINT_TEST(PrintableAreaOnPaperTest);
#include "tst_cups.moc"
