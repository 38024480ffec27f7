#include "CalibrationSheet.h"
#include "PdfProbe.h"
#include "PrintableArea.h"
#include "TestMain.h"
#include "WindowFixture.h"
#include "frmCalibration.h"
#include "ucDocument.h"

#include <QApplication>
#include <QDoubleSpinBox>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

namespace {

using PdfProbe::darkestPictureGrey;
using PdfProbe::imagesOf;

void printTo(WindowFixture &f, const QString &pdf)
{
    f.dialogs->printAnswers << true;
    f.dialogs->onPrint = [pdf](QPrinter &printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
    };
}

} // namespace

class CalibrationWindowTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The test print carries the scan, weakened; Print never does.
    void onlyTheTestPrintCarriesTheScan_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("scan");
        QTest::newRow("Print") << "bPrintDocument" << false;
        QTest::newRow("Test print on plain paper") << "bDocumentTestPrint" << true;
    }
    void onlyTheTestPrintCarriesTheScan()
    {
        QFETCH(QString, command);
        QFETCH(bool, scan);
        WindowFixture f;
        f.selectTemplate(0);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
        printTo(f, pdf);
        f.trigger(command.toLatin1().constData());
        QVERIFY(QFileInfo::exists(pdf));
        // The texts are there either way.
        QVERIFY(PdfProbe::runTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")})
                    .contains(QStringLiteral("Harbour View Hotel")));
        const QStringList images = imagesOf(pdf);
        QCOMPARE(images.size(), scan ? 1 : 0);
        if (scan) {
            // The sample's scan has solid black in its header bar; a sixth of that is light.
            const int darkest = darkestPictureGrey(pdf);
            QVERIFY2(darkest >= 210 && darkest <= 222, qPrintable(QString::number(darkest)));
        }
    }

    // A field whose box runs off the paper is named before printing: No prints nothing, Yes
    // prints.
    void fieldsOffThePaperAreNamedBeforePrinting_data()
    {
        QTest::addColumn<bool>("printAnyway");
        QTest::newRow("cancel") << false;
        QTest::newRow("print anyway") << true;
    }
    void fieldsOffThePaperAreNamedBeforePrinting()
    {
        QFETCH(bool, printAnyway);
        WindowFixture f;
        // One inch to the left pushes the fields at the left edge off the paper.
        Settings::instance().setOffsetX(-96);
        f.selectTemplate(0);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
        printTo(f, pdf);
        f.dialogs->questionAnswers << printAnyway;
        f.trigger("bPrintDocument");
        QCOMPARE(f.dialogs->count(QStringLiteral("question")), 1);
        const QString text = f.dialogs->last(QStringLiteral("question"))->text;
        QVERIFY2(text.contains(QStringLiteral("Customer")), qPrintable(text));
        // Enter does not use up a form on a print with texts cut off.
        QCOMPARE(f.dialogs->last(QStringLiteral("question"))->onEnter, Dialogs::Answer::No);
        QCOMPARE(QFileInfo::exists(pdf), printAnyway);
        Settings::instance().setOffsetX(0);
    }

    void fieldsOnThePaperPrintWithoutAQuestion()
    {
        WindowFixture f;
        f.selectTemplate(0);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
        printTo(f, pdf);
        f.trigger("bPrintDocument");
        QCOMPARE(f.dialogs->count(QStringLiteral("question")), 0);
        QVERIFY(QFileInfo::exists(pdf));
    }

    // View > Show printable area shades the page's edges, over whatever page is shown, and
    // turning it off takes the shade away.
    void printableAreaIsShaded()
    {
        WindowFixture f;
        f.selectTemplate(0);
        PreviewCanvas *preview = f.window->preview();
        QVERIFY(preview->unprintableShade().isEmpty());
        f.trigger("bViewPrintableArea");
        QVERIFY(f.window->action(QStringLiteral("bViewPrintableArea"))->isChecked());
        const QPainterPath shade = preview->unprintableShade();
        const QSizeF paper(SampleData::PageWidthMM, SampleData::PageHeightMM);
        const QSizeF page = paper / App::MMperPixel;
        // The default printer's margins for the template's paper; without a printer, the
        // typical 5 mm.
        const QMarginsF mm =
            QPrinterInfo::defaultPrinter().isNull()
                ? QMarginsF(5, 5, 5, 5)
                : PrintableArea::UnprintableMM(PrintableArea::LayoutFor(QString(), paper));
        const QMarginsF margins = mm / App::MMperPixel;
        if (margins.isNull()) {
            // A printer that prints to the edges (a PDF printer) leaves nothing to shade.
            QVERIFY(shade.isEmpty());
            return;
        }
        QVERIFY(!shade.isEmpty());
        const QRectF inside = QRectF(QPointF(0, 0), page).marginsRemoved(margins);
        QVERIFY(shade.contains(QPointF(margins.left() / 2, page.height() / 2)));
        QVERIFY(shade.contains(QPointF(page.width() / 2, page.height() - margins.bottom() / 2)));
        QVERIFY(!shade.contains(inside.center()));
        QVERIFY(!shade.contains(inside.topLeft() + QPointF(1, 1)));
        QVERIFY(shade.contains(inside.topLeft() - QPointF(1, 1)));
        // Recomposing keeps it.
        f.trigger("bDocumentApply");
        QVERIFY(!preview->unprintableShade().isEmpty());
        f.trigger("bViewPrintableArea");
        QVERIFY(preview->unprintableShade().isEmpty());
    }

    // Tools > Print calibration sheet prints the sheet and asks for the readings; OK keeps
    // the corrections, and the document's next print carries them.
    void calibrationFromTheToolsMenu()
    {
        WindowFixture f;
        QTemporaryDir dir;
        const QString sheet = dir.filePath(QStringLiteral("sheet.pdf"));
        printTo(f, sheet);
        bool dialogSeen = false;
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<frmCalibration *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            dialogSeen = true;
            dialog->sptTopLeftX->setValue(2.0);
            dialog->sptTopLeftY->setValue(-1.5);
            dialog->sptBottomRightX->setValue(2.0);
            dialog->sptBottomRightY->setValue(-1.5);
            dialog->cmdOK->click();
        });
        f.trigger("bToolsCalibrate");
        QVERIFY(dialogSeen);
        QVERIFY(PdfProbe::runTool(QStringLiteral("pdftotext"), {sheet, QStringLiteral("-")})
                    .contains(QStringLiteral("calibration sheet")));
        // The same deviation at both crosshairs is a plain shift: offsets, no stretch. A PDF
        // has no printer name, so they become the print offsets.
        QVERIFY(qAbs(Settings::instance().OffsetX() - -2.0 / App::MMperPixel) < 0.01);
        QVERIFY(qAbs(Settings::instance().OffsetY() - 1.5 / App::MMperPixel) < 0.01);
        QVERIFY(Settings::instance().PrinterProfiles().isEmpty());
        Settings::instance().setOffsetX(0);
        Settings::instance().setOffsetY(0);
    }
};

OVERPRINT_TEST(CalibrationWindowTest);

#include "tst_calibrate_window.moc"
