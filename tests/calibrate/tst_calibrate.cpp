#include "App.h"
#include "CalibrationSheet.h"
#include "PdfProbe.h"
#include "PrintableArea.h"
#include "PrinterProfile.h"
#include "Printing.h"
#include "Settings.h"
#include "TestMain.h"
#include "frmCalibration.h"

#include <QDoubleSpinBox>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>

namespace {

constexpr double kToleranceMM = 0.05;
const QSizeF kA4(210 / App::MMperPixel, 297 / App::MMperPixel);

void printSheet(const QString &pdf, const PrinterProfile &profile)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    printer.setPageSize(QPageSize(QPageSize::A4));
    const bool ok = Printing::PaintPagesWith(
        printer, 1,
        [&](QPainter &painter, int) {
            CalibrationSheet::Paint(painter, kA4, profile.Printer, profile);
        },
        profile);
    QVERIFY(ok);
}

using PdfProbe::crosshairAt;

QPointF toMM(const QPointF &pixels)
{
    return pixels * App::MMperPixel;
}

bool near(const QPointF &a, const QPointF &b)
{
    return qAbs(a.x() - b.x()) <= kToleranceMM && qAbs(a.y() - b.y()) <= kToleranceMM;
}

QString shown(const QPointF &p)
{
    return QStringLiteral("(%1, %2) mm").arg(p.x(), 0, 'f', 3).arg(p.y(), 0, 'f', 3);
}

PrinterProfile profile(double ox, double oy, double sx = 1, double sy = 1,
                       const QString &printer = QString())
{
    PrinterProfile p;
    p.Printer = printer;
    p.OffsetX = ox;
    p.OffsetY = oy;
    p.ScaleX = sx;
    p.ScaleY = sy;
    return p;
}

void resetSettings()
{
    QFile::remove(Settings::FilePath());
    Settings::instance().Reload();
}

} // namespace

Q_DECLARE_METATYPE(PrinterProfile)

class CalibrationTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init() { resetSettings(); }
    void cleanupTestCase() { resetSettings(); }

    // Every crosshair of a printed sheet is where the sheet says, moved and stretched exactly
    // as the corrections it was printed with say.
    void crosshairsLandWhereTheCorrectionsPutThem_data()
    {
        QTest::addColumn<PrinterProfile>("corrections");
        QTest::newRow("none") << profile(0, 0);
        QTest::newRow("offsets") << profile(10, -6);
        QTest::newRow("offsets and stretch") << profile(8, 4, 1.006, 0.994);
        QTest::newRow("stretch only") << profile(0, 0, 0.99, 1.01);
    }
    void crosshairsLandWhereTheCorrectionsPutThem()
    {
        QFETCH(PrinterProfile, corrections);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("sheet.pdf"));
        printSheet(pdf, corrections);
        const QList<CalibrationSheet::Crosshair> crosshairs = CalibrationSheet::Crosshairs(kA4);
        QCOMPARE(crosshairs.size(), 5);
        // The stated places themselves: 30 mm in from the corners, and the middle of A4.
        QVERIFY(near(toMM(crosshairs.at(0).centre), QPointF(30, 30)));
        QVERIFY(near(toMM(crosshairs.at(3).centre), QPointF(180, 267)));
        QVERIFY(near(toMM(crosshairs.at(4).centre), QPointF(105, 148.5)));
        for (const CalibrationSheet::Crosshair &crosshair : crosshairs) {
            const QPointF expected = toMM(corrections.map(crosshair.centre));
            const QPointF found = crosshairAt(pdf, expected);
            QVERIFY2(near(found, expected),
                     qPrintable(QStringLiteral("%1: %2 instead of %3")
                                    .arg(crosshair.name, shown(found), shown(expected))));
        }
    }

    // A printer that shifts and stretches the page: the readings of one sheet give corrections
    // under which every crosshair of the next sheet lands on its stated place.
    void readingsPutTheNextSheetRight_data()
    {
        QTest::addColumn<PrinterProfile>("firstSheet");
        QTest::addColumn<QPointF>("topLeft");
        QTest::addColumn<QPointF>("bottomRight");
        QTest::newRow("uncorrected printer")
            << profile(0, 0) << QPointF(2.0, -1.5) << QPointF(2.6, -0.9);
        QTest::newRow("already corrected once")
            << profile(-5, 3, 1.002, 0.998) << QPointF(2.0, -1.5) << QPointF(2.6, -0.9);
        QTest::newRow("shrinking printer")
            << profile(0, 0) << QPointF(-0.4, 0.8) << QPointF(-1.9, -0.7);
    }
    void readingsPutTheNextSheetRight()
    {
        QFETCH(PrinterProfile, firstSheet);
        QFETCH(QPointF, topLeft);
        QFETCH(QPointF, bottomRight);
        QTemporaryDir dir;
        const QString first = dir.filePath(QStringLiteral("first.pdf"));
        printSheet(first, firstSheet);
        const QPointF nominalA = CalibrationSheet::TopLeft(kA4);
        const QPointF nominalB = CalibrationSheet::BottomRight(kA4);

        // The printer under test, per axis paper = a * sent + b: made to show exactly these
        // readings for what the first sheet really sent.
        const QPointF sentA = crosshairAt(first, toMM(firstSheet.map(nominalA)));
        const QPointF sentB = crosshairAt(first, toMM(firstSheet.map(nominalB)));
        const QPointF landedA = toMM(nominalA) + topLeft, landedB = toMM(nominalB) + bottomRight;
        const double ax = (landedB.x() - landedA.x()) / (sentB.x() - sentA.x());
        const double ay = (landedB.y() - landedA.y()) / (sentB.y() - sentA.y());
        const double bx = landedA.x() - ax * sentA.x(), by = landedA.y() - ay * sentA.y();
        const auto onPaper = [&](const QPointF &sent) {
            return QPointF(ax * sent.x() + bx, ay * sent.y() + by);
        };

        // The readings go in through the dialog, as the user enters them.
        frmCalibration dialog(firstSheet, kA4);
        dialog.sptTopLeftX->setValue(topLeft.x());
        dialog.sptTopLeftY->setValue(topLeft.y());
        dialog.sptBottomRightX->setValue(bottomRight.x());
        dialog.sptBottomRightY->setValue(bottomRight.y());
        const PrinterProfile corrected = dialog.Result();

        const QString second = dir.filePath(QStringLiteral("second.pdf"));
        printSheet(second, corrected);
        for (const CalibrationSheet::Crosshair &crosshair : CalibrationSheet::Crosshairs(kA4)) {
            const QPointF landed =
                onPaper(crosshairAt(second, toMM(corrected.map(crosshair.centre))));
            QVERIFY2(
                near(landed, toMM(crosshair.centre)),
                qPrintable(QStringLiteral("%1 lands at %2 instead of %3")
                               .arg(crosshair.name, shown(landed), shown(toMM(crosshair.centre)))));
        }
    }

    // OK keeps the result for the printer the sheet went to, and for no other; a printer
    // without a profile prints with the print offsets.
    void profilesBelongToTheirPrinter_data()
    {
        QTest::addColumn<QString>("printer");
        QTest::addColumn<QString>("source");
        QTest::addColumn<PrinterProfile>("expected");
        const PrinterProfile a = profile(12, -7, 1.004, 0.997);
        const PrinterProfile manual = profile(-3, 9, 0.999, 1.002);
        const PrinterProfile offsets = profile(5, 6);
        QTest::newRow("printer A") << "A"
                                   << "" << a;
        QTest::newRow("printer A, a source without its own") << "A"
                                                             << "Upper" << a;
        QTest::newRow("printer A, manual feed") << "A"
                                                << "Manual" << manual;
        QTest::newRow("printer B") << "B"
                                   << "" << offsets;
        QTest::newRow("printer B, manual feed") << "B"
                                                << "Manual" << offsets;
        QTest::newRow("a PDF") << ""
                               << "" << offsets;
    }
    void profilesBelongToTheirPrinter()
    {
        QFETCH(QString, printer);
        QFETCH(QString, source);
        QFETCH(PrinterProfile, expected);
        Settings::instance().setOffsetX(5);
        Settings::instance().setOffsetY(6);
        // Printer A's two profiles are made as the user makes them: readings on a sheet.
        const auto calibrate = [](const QString &source, const PrinterProfile &wanted) {
            PrinterProfile printedWith = PrinterProfile::For(QStringLiteral("A"), source);
            printedWith.PaperSource = source;
            frmCalibration dialog(printedWith, kA4);
            // The printer that wanted undoes puts what it is sent at wanted's inverse; the
            // sheet sent printedWith's places, and the user reads where they landed.
            const QTransform printerModel = wanted.transform().inverted();
            const auto reading = [&](const QPointF &n) {
                return toMM(printerModel.map(printedWith.map(n)) - n);
            };
            const QPointF tl = reading(CalibrationSheet::TopLeft(kA4));
            const QPointF br = reading(CalibrationSheet::BottomRight(kA4));
            dialog.sptTopLeftX->setValue(tl.x());
            dialog.sptTopLeftY->setValue(tl.y());
            dialog.sptBottomRightX->setValue(br.x());
            dialog.sptBottomRightY->setValue(br.y());
            dialog.cmdOK->click();
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
        };
        calibrate(QString(), profile(12, -7, 1.004, 0.997));
        calibrate(QStringLiteral("Manual"), profile(-3, 9, 0.999, 1.002));
        // What was kept is read back from the settings file.
        Settings::instance().Reload();

        const PrinterProfile chosen = PrinterProfile::For(printer, source);
        const double px = 0.02 / App::MMperPixel; // 0.02 mm, in page pixels
        QVERIFY2(
            qAbs(chosen.OffsetX - expected.OffsetX) < px &&
                qAbs(chosen.OffsetY - expected.OffsetY) < px,
            qPrintable(QStringLiteral("offsets %1, %2").arg(chosen.OffsetX).arg(chosen.OffsetY)));
        // Readings are entered to 0.01 mm, which over the 237 mm between the crosshairs is a
        // stretch of 0.00005.
        QVERIFY2(qAbs(chosen.ScaleX - expected.ScaleX) < 1e-4 &&
                     qAbs(chosen.ScaleY - expected.ScaleY) < 1e-4,
                 qPrintable(QStringLiteral("scale %1, %2").arg(chosen.ScaleX).arg(chosen.ScaleY)));
    }

    // A profile whose numbers cannot be used is left out whole, and named among the settings
    // that cannot be used; the others stay.
    void damagedProfilesAreLeftOut_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::newRow("offset is text") << "OffsetX"
                                        << "left";
        QTest::newRow("offset is infinite") << "OffsetY"
                                            << "inf";
        QTest::newRow("scale is not a number") << "ScaleX"
                                               << "nan";
        QTest::newRow("scale is a typing slip") << "ScaleY"
                                                << "10";
        QTest::newRow("scale is zero") << "ScaleX"
                                       << "0";
        QTest::newRow("no printer name") << "Printer"
                                         << "";
    }
    void damagedProfilesAreLeftOut()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        Settings::instance().setPrinterProfile({QStringLiteral("Good"), QString(), 1, 2, 1.01, 1});
        Settings::instance().setPrinterProfile({QStringLiteral("Bad"), QString(), 3, 4, 1, 0.99});
        Settings::instance().Save();
        {
            QSettings file(Settings::FilePath(), QSettings::IniFormat);
            file.setValue(QStringLiteral("PrinterProfiles/2/") + key, value);
        }
        Settings::instance().Reload();
        const QList<Settings::PrinterProfile> kept = Settings::instance().PrinterProfiles();
        QCOMPARE(kept.size(), 1);
        QCOMPARE(kept.at(0).Printer, QStringLiteral("Good"));
        QVERIFY(
            Settings::instance().IgnoredSettings().contains(QStringLiteral("PrinterProfiles/2")));
        QVERIFY(!PrinterProfile::For(QStringLiteral("Bad")).Stored);
    }

    // The fields whose box reaches where a printer with these margins cannot print, or off
    // the paper, are the ones named.
    void fieldsOutsideThePrintableArea_data()
    {
        QTest::addColumn<QMarginsF>("margins"); // mm the printer cannot print on
        QTest::addColumn<PrinterProfile>("corrections");
        QTest::addColumn<QStringList>("named");
        const QMarginsF laser(4.2, 4.2, 4.2, 4.2), inkjet(3, 3, 3, 12.7);
        QTest::newRow("only the one off the paper")
            << laser << profile(0, 0) << QStringList{"Too wide"};
        QTest::newRow("wider margins")
            << QMarginsF(6, 6, 6, 6) << profile(0, 0) << QStringList{"Left edge", "Too wide"};
        QTest::newRow("inkjet's deep bottom margin")
            << inkjet << profile(0, 0) << QStringList{"Footer", "Too wide"};
        QTest::newRow("no margins") << QMarginsF() << profile(0, 0) << QStringList{"Too wide"};
        QTest::newRow("pushed into the margin by the offsets")
            << laser << profile(-8 / App::MMperPixel, 0)
            << QStringList{"Left edge", "Too wide", "field 5"};
    }
    void fieldsOutsideThePrintableArea()
    {
        QFETCH(QMarginsF, margins);
        QFETCH(PrinterProfile, corrections);
        QFETCH(QStringList, named);
        const auto field = [](const QString &name, double left, double top, double width,
                              double height) {
            FieldData f;
            f.FieldName = name;
            f.Left = left;
            f.Top = top;
            f.Width = width;
            f.Height = height;
            return f;
        };
        // A5 paper, 148 x 210 mm.
        const FieldDataList fields{
            field("Left edge", 5, 50, 40, 6), field("Footer", 20, 190, 80, 8),
            field("Middle", 40, 100, 60, 10), field("Too wide", 100, 20, 60, 6),
            field(QString(), 10, 120, 30, 6)};
        const QPageLayout layout(QPageSize(QPageSize::A5), QPageLayout::Portrait, QMarginsF(),
                                 QPageLayout::Millimeter, margins);
        QCOMPARE(PrintableArea::FieldsOutside(fields, layout, corrections), named);
    }

    // A weakened picture keeps white white and brings black to about a sixth of its darkness.
    void faintPictureIsLight()
    {
        QImage picture(40, 20, QImage::Format_RGB32);
        picture.fill(Qt::white);
        QPainter(&picture).fillRect(0, 0, 20, 20, Qt::black);
        const QImage faint = Printing::FaintPicture(picture);
        QCOMPARE(faint.pixelColor(30, 10).value(), 255);
        QVERIFY(qAbs(qGray(faint.pixel(5, 10)) - qRound(255 * 0.85)) <= 1);
    }
};

OVERPRINT_TEST(CalibrationTest);

#include "tst_calibrate.moc"
