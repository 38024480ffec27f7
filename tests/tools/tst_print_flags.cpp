// overprint-print's calibration sheet, test print and printer choice, run as real processes and
// read back from the PDFs they write.

#include "App.h"
#include "CalibrationSheet.h"
#include "CupsServer.h"
#include "DatabasePath.h"
#include "PdfProbe.h"
#include "TestMain.h"
#include "ToolHome.h"

#include <QFile>
#include <QLocale>
#include <QPageSize>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>

namespace {

const QString kSample = QStringLiteral("Delivery note (sample)");
constexpr double kToleranceMM = 0.05;

QString shown(const QPointF &p)
{
    return QStringLiteral("(%1, %2) mm").arg(p.x(), 0, 'f', 3).arg(p.y(), 0, 'f', 3);
}

// Where the calibration sheet's crosshairs belong on paper of paperMM, in millimetres from its
// top-left corner, before any correction: 30 mm in from each corner, and the middle.
QList<QPointF> sheetPlacesMM(const QSizeF &paperMM)
{
    const double in = CalibrationSheet::InsetMM;
    return {{in, in},
            {paperMM.width() - in, in},
            {in, paperMM.height() - in},
            {paperMM.width() - in, paperMM.height() - in},
            {paperMM.width() / 2, paperMM.height() / 2}};
}

// Where a place lands under offsets (1/96 inch) and then the stretch about the paper's corner.
QPointF correctedMM(const QPointF &placeMM, const QPointF &offsets, double scaleX, double scaleY)
{
    const QPointF sent = placeMM / App::MMperPixel + offsets;
    return QPointF(sent.x() * scaleX, sent.y() * scaleY) * App::MMperPixel;
}

bool near(const QPointF &a, const QPointF &b)
{
    return qAbs(a.x() - b.x()) <= kToleranceMM && qAbs(a.y() - b.y()) <= kToleranceMM;
}

} // namespace

class PrintFlagsTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        for (const char *tool : {"pdftotext", "pdfinfo", "pdfimages", "pdftoppm"})
            QVERIFY2(!QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty(),
                     qPrintable(QStringLiteral("%1 is missing: install poppler-utils")
                                    .arg(QLatin1String(tool))));
    }

    // Each crosshair lies where its label says, measured from the corner of the paper the PDF
    // states, moved by the corrections a PDF gets: the print offsets, never a printer's profile.
    // The paper is the named template's (the sample's A5), else the locale's A4 or Letter.
    void calibrationSheetPutsItsCrosshairsOnThePaper_data()
    {
        QTest::addColumn<QPointF>("offsets"); // the print offsets, 1/96 inch
        QTest::addColumn<bool>("withProfile");
        QTest::addColumn<bool>("forTheSample");
        QTest::newRow("no corrections") << QPointF(0, 0) << false << false;
        QTest::newRow("print offsets") << QPointF(7.5, -3.25) << false << false;
        QTest::newRow("a printer's profile does not apply to a PDF")
            << QPointF(-4, 6) << true << false;
        QTest::newRow("on the template's paper") << QPointF(2, 3) << false << true;
    }
    void calibrationSheetPutsItsCrosshairsOnThePaper()
    {
        QFETCH(QPointF, offsets);
        QFETCH(bool, withProfile);
        QFETCH(bool, forTheSample);
        ToolHome tool;
        tool.setOffsets(offsets.x(), offsets.y());
        if (withProfile)
            tool.addProfile(QStringLiteral("Office"), 40, -30, 1.01, 0.99);
        const QString pdf = tool.path(QStringLiteral("sheet.pdf"));
        // No database is needed for the sheet, unless a template names its paper.
        QStringList arguments{QStringLiteral("--calibration-sheet"), QStringLiteral("--pdf"), pdf};
        if (forTheSample) {
            tool.installDatabase();
            arguments << QStringLiteral("--template") << kSample;
        }
        const ToolHome::Result result = tool.run(arguments);
        QVERIFY2(result.code == 0, qPrintable(describe(result)));
        QCOMPARE(PdfProbe::pageCount(pdf), 1);
        const QSizeF paper = PdfProbe::pageSizeMM(pdf);
        const QSizeF expectedPaper =
            forTheSample ? QSizeF(148, 210)
                         : QPageSize(QLocale().measurementSystem() == QLocale::ImperialUSSystem
                                         ? QPageSize::Letter
                                         : QPageSize::A4)
                               .size(QPageSize::Millimeter);
        QVERIFY2(qAbs(paper.width() - expectedPaper.width()) < 0.5 &&
                     qAbs(paper.height() - expectedPaper.height()) < 0.5,
                 qPrintable(QStringLiteral("%1 x %2 mm").arg(paper.width()).arg(paper.height())));

        const QStringList words = PdfProbe::textsOf(PdfProbe::wordsOf(pdf));
        for (const QPointF &place : sheetPlacesMM(paper)) {
            // The label gives the place on the sheet as designed, before any correction.
            for (double mm : {place.x(), place.y()})
                QVERIFY2(words.contains(QLocale().toString(mm, 'f', 1)),
                         qPrintable(QStringLiteral("no label %1 in %2")
                                        .arg(QLocale().toString(mm, 'f', 1), words.join(' '))));
            const QPointF expected = correctedMM(place, offsets, 1, 1);
            const QPointF found = PdfProbe::crosshairAt(pdf, expected);
            QVERIFY2(near(found, expected),
                     qPrintable(QStringLiteral("crosshair at %1 instead of %2")
                                    .arg(shown(found), shown(expected))));
        }
    }

    // --test-print puts the scan under the texts at a small part of its strength; an ordinary
    // run prints the texts alone.
    void testPrintCarriesTheScanFaintly_data()
    {
        QTest::addColumn<QStringList>("flags");
        QTest::addColumn<int>("pictures");
        QTest::newRow("test print") << QStringList{"--test-print"} << 1;
        QTest::newRow("ordinary print") << QStringList{} << 0;
    }
    void testPrintCarriesTheScanFaintly()
    {
        QFETCH(QStringList, flags);
        QFETCH(int, pictures);
        ToolHome tool;
        tool.installDatabase();
        const QString pdf = tool.path(QStringLiteral("out.pdf"));
        const ToolHome::Result result = tool.run(
            QStringList{QStringLiteral("--template"), kSample, QStringLiteral("--pdf"), pdf} +
            flags);
        QVERIFY2(result.code == 0, qPrintable(describe(result)));
        QVERIFY(PdfProbe::textsOf(PdfProbe::wordsOf(pdf)).contains(QStringLiteral("Harbour")));
        QCOMPARE(PdfProbe::imagesOf(pdf).size(), pictures);
        if (pictures == 0)
            return;
        // The scan's black lines at about 15 %: a light grey, but not blank paper.
        const int darkest = PdfProbe::darkestPictureGrey(pdf);
        QVERIFY2(darkest > 200 && darkest < 250, qPrintable(QString::number(darkest)));
    }

    // A PDF's pages take the template's paper, turned for a template wider than high, and keep
    // the texts where they are from the paper's top-left corner.
    void pdfPagesTakeTheTemplatesPaper_data()
    {
        QTest::addColumn<QSizeF>("paperMM");
        QTest::newRow("A5") << QSizeF(148, 210);
        QTest::newRow("A4 landscape") << QSizeF(297, 210);
        QTest::newRow("a form of its own size") << QSizeF(200, 250);
    }
    void pdfPagesTakeTheTemplatesPaper()
    {
        QFETCH(QSizeF, paperMM);
        ToolHome tool;
        tool.installDatabase();
        const QString pdf = tool.path(QStringLiteral("paper.pdf"));
        QList<PdfProbe::PdfWord> before;
        {
            const ToolHome::Result result =
                tool.run({QStringLiteral("--template"), kSample, QStringLiteral("--pdf"), pdf});
            QVERIFY2(result.code == 0, qPrintable(describe(result)));
            before = PdfProbe::wordsOf(pdf);
        }
        {
            QSqlDatabase db =
                QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("paper"));
            db.setDatabaseName(tool.path(QStringLiteral("data/") + DatabasePath::RelativePath()));
            QVERIFY(db.open());
            QSqlQuery query(db);
            QVERIFY(query.prepare(QStringLiteral(
                "UPDATE Template SET Width = ?, Height = ? WHERE DocumentName = ?")));
            query.addBindValue(paperMM.width());
            query.addBindValue(paperMM.height());
            query.addBindValue(kSample);
            QVERIFY2(query.exec() && query.numRowsAffected() == 1,
                     qPrintable(query.lastError().text()));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("paper"));
        const ToolHome::Result result =
            tool.run({QStringLiteral("--template"), kSample, QStringLiteral("--pdf"), pdf});
        QVERIFY2(result.code == 0, qPrintable(describe(result)));
        const QSizeF page = PdfProbe::pageSizeMM(pdf);
        QVERIFY2(
            qAbs(page.width() - paperMM.width()) < 0.5 &&
                qAbs(page.height() - paperMM.height()) < 0.5,
            qPrintable(QStringLiteral("page %1 x %2 mm").arg(page.width()).arg(page.height())));
        const QList<PdfProbe::PdfWord> after = PdfProbe::wordsOf(pdf);
        QCOMPARE(after.size(), before.size());
        for (int i = 0; i < after.size(); ++i)
            QVERIFY2(qAbs(after[i].left - before[i].left) < 0.01 &&
                         qAbs(after[i].top - before[i].top) < 0.01,
                     qPrintable(after[i].text));
    }

    // The corrections follow the printer named: its own profile, or the print offsets for a
    // printer without one and for a PDF. --dry-run tells them without printing, on queues
    // that exist (a dry run to a printer that is not there fails as the run would).
    void theNamedPrintersProfileIsUsed_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("corrections");
        const QStringList document{QStringLiteral("--template"), kSample};
        const QStringList sheet{QStringLiteral("--calibration-sheet")};
        const QString profile = QStringLiteral("offsets 12, -7 px, scale 100.4 %, 99.7 %");
        const QString offsets = QStringLiteral("offsets 5, 6 px.");
        QTest::newRow("document, printer with a profile")
            << (document + QStringList{"--printer", "Office-A"}) << profile;
        QTest::newRow("document, another printer")
            << (document + QStringList{"--printer", "Office-B"}) << offsets;
        QTest::newRow("document, a PDF")
            << (document + QStringList{"--pdf", "never.pdf"}) << offsets;
        QTest::newRow("calibration sheet, printer with a profile")
            << (sheet + QStringList{"--printer", "Office-A"}) << profile;
        QTest::newRow("calibration sheet, another printer")
            << (sheet + QStringList{"--printer", "Office-B"}) << offsets;
        QTest::newRow("test print, printer with a profile")
            << (document + QStringList{"--test-print", "--printer", "Office-A"}) << profile;
    }
    void theNamedPrintersProfileIsUsed()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, corrections);
        CupsServer cups;
        const QString notRunning = cups.start();
        if (!notRunning.isEmpty())
            QSKIP(qPrintable(QStringLiteral("No CUPS scheduler to print through: ") + notRunning));
        QCOMPARE(cups.addPdfQueue(QStringLiteral("Office-A")), QString());
        QCOMPARE(cups.addPdfQueue(QStringLiteral("Office-B")), QString());
        ToolHome tool;
        tool.installDatabase();
        tool.setOffsets(5, 6);
        tool.addProfile(QStringLiteral("Office-A"), 12, -7, 1.004, 0.997);
        const ToolHome::Result result = tool.run(arguments << QStringLiteral("--dry-run"));
        QVERIFY2(result.code == 0, qPrintable(describe(result)));
        QVERIFY2(result.out.contains(corrections), qPrintable(describe(result)));
    }

    // A dry run stands for the run: where the run finds no printer to print on, the dry run
    // fails with the same message and code; where there is one, it says where it would print.
    void dryRunFailsWhereTheRunWould_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("defaultQueue"); // added and made the default; empty: none
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("says"); // the run's message, or the dry run's target
        const QStringList document{QStringLiteral("--template"), kSample};
        const QStringList sheet{QStringLiteral("--calibration-sheet")};
        QTest::newRow("document, no default printer")
            << document << "" << 4 << "no default printer";
        QTest::newRow("calibration sheet, no default printer")
            << sheet << "" << 4 << "no default printer";
        QTest::newRow("document, a printer that is not there")
            << (document + QStringList{"--printer", "Nowhere"}) << "Desk" << 4 << "“Nowhere”";
        QTest::newRow("calibration sheet, a printer that is not there")
            << (sheet + QStringList{"--printer", "Nowhere"}) << "Desk" << 4 << "“Nowhere”";
        QTest::newRow("document, the default printer")
            << document << "Desk" << 0 << "to the default printer";
        QTest::newRow("calibration sheet, the default printer")
            << sheet << "Desk" << 0 << "to the default printer";
        QTest::newRow("document, a printer that is there")
            << (document + QStringList{"--printer", "Desk"}) << "Desk" << 0
            << "to the printer Desk";
    }
    void dryRunFailsWhereTheRunWould()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, defaultQueue);
        QFETCH(int, code);
        QFETCH(QString, says);
        // A scheduler of the test's own, so that the machine's printers play no part.
        CupsServer cups;
        const QString notRunning = cups.start();
        if (!notRunning.isEmpty())
            QSKIP(qPrintable(QStringLiteral("No CUPS scheduler to print through: ") + notRunning));
        if (!defaultQueue.isEmpty())
            QCOMPARE(cups.addPdfQueue(defaultQueue, true), QString());
        ToolHome tool;
        tool.installDatabase();
        const ToolHome::Result dry =
            tool.run(QStringList(arguments) << QStringLiteral("--dry-run"));
        QVERIFY2(dry.code == code, qPrintable(describe(dry)));
        if (code == 0) {
            QVERIFY2(dry.out.contains(says), qPrintable(describe(dry)));
            return;
        }
        QVERIFY2(dry.err.contains(says), qPrintable(describe(dry)));
        QVERIFY2(!dry.out.contains(QStringLiteral("Would print")), qPrintable(describe(dry)));
        const ToolHome::Result run = tool.run(arguments);
        QCOMPARE(run.code, dry.code);
        QCOMPARE(run.err, dry.err);
    }

    // On a real queue: the sheet sent to the printer with a profile lands moved and stretched
    // by that profile; the one sent to another printer only by the print offsets.
    void theNamedPrintersProfileMovesThePrint_data()
    {
        QTest::addColumn<QString>("queue");
        QTest::addColumn<bool>("profiled");
        QTest::newRow("the printer with the profile") << "Profiled" << true;
        QTest::newRow("another printer") << "Plain" << false;
    }
    void theNamedPrintersProfileMovesThePrint()
    {
        QFETCH(QString, queue);
        QFETCH(bool, profiled);
        CupsServer cups;
        const QString notRunning = cups.start();
        if (!notRunning.isEmpty())
            QSKIP(qPrintable(QStringLiteral("No CUPS scheduler to print through: ") + notRunning));
        QCOMPARE(cups.addPdfQueue(QStringLiteral("Profiled")), QString());
        QCOMPARE(cups.addPdfQueue(QStringLiteral("Plain")), QString());
        ToolHome tool;
        tool.setOffsets(5, 6);
        tool.addProfile(QStringLiteral("Profiled"), 30, -20, 1.003, 0.998);
        const ToolHome::Result result =
            tool.run({QStringLiteral("--calibration-sheet"), QStringLiteral("--printer"), queue});
        QVERIFY2(result.code == 0, qPrintable(describe(result)));
        const QString pdf = cups.waitForPdf(queue);
        QVERIFY2(!pdf.isEmpty(), qPrintable(cups.logTail()));
        const QPointF offsets = profiled ? QPointF(30, -20) : QPointF(5, 6);
        const double scaleX = profiled ? 1.003 : 1, scaleY = profiled ? 0.998 : 1;
        for (const QPointF &place : sheetPlacesMM(PdfProbe::pageSizeMM(pdf))) {
            const QPointF expected = correctedMM(place, offsets, scaleX, scaleY);
            const QPointF found = PdfProbe::crosshairAt(pdf, expected);
            QVERIFY2(near(found, expected),
                     qPrintable(QStringLiteral("crosshair at %1 instead of %2")
                                    .arg(shown(found), shown(expected))));
        }
    }

    void failuresOfTheNewFlagsGiveTheirCode_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("says");
        const QString pdf = QStringLiteral("@PDF@");
        QTest::newRow("calibration sheet on a printer that is not there")
            << QStringList{"--calibration-sheet", "--printer", "No Such Printer 4711"} << 4
            << "No Such Printer 4711";
        QTest::newRow("test print on a printer that is not there")
            << QStringList{"--template", kSample, "--test-print", "--printer",
                           "No Such Printer 4711"}
            << 4 << "No Such Printer 4711";
        QTest::newRow("calibration sheet and test print")
            << QStringList{"--calibration-sheet", "--test-print", "--pdf", pdf} << 1 << "not both";
        QTest::newRow("a printer and a PDF")
            << QStringList{"--calibration-sheet", "--printer", "Office", "--pdf", pdf} << 1
            << "not both";
    }
    void failuresOfTheNewFlagsGiveTheirCode()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, code);
        QFETCH(QString, says);
        ToolHome tool;
        tool.installDatabase();
        const QString pdf = tool.path(QStringLiteral("out.pdf"));
        arguments.replaceInStrings(QStringLiteral("@PDF@"), pdf);
        const ToolHome::Result result = tool.run(arguments);
        QVERIFY2(result.code == code, qPrintable(describe(result)));
        QVERIFY2(result.err.contains(says), qPrintable(describe(result)));
        QVERIFY(!QFile::exists(pdf));
        QVERIFY(!QFile::exists(pdf + QStringLiteral(".partial")));
    }

    // The tool speaks the user's language, as the window does: its help, its messages and the
    // sheet it prints.
    void speaksTheUsersLanguage_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("where"); // "out", "err" or "pdf"
        QTest::addColumn<QString>("says");
        QTest::newRow("help") << QStringList{"--help"} << "out"
                              << "Statt eines Dokuments ein Kalibrierblatt drucken";
        QTest::newRow("usage error") << QStringList{"--calibration-sheet", "--test-print"} << "err"
                                     << "nicht beides";
        QTest::newRow("the tool's own message") << QStringList{"--template", "Invoice"} << "err"
                                                << "liegt keine Overprint-Datenbank";
        QTest::newRow("calibration sheet")
            << QStringList{"--calibration-sheet", "--pdf", "@PDF@"} << "pdf"
            << "Overprint-Kalibrierblatt";
    }
    void speaksTheUsersLanguage()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, where);
        QFETCH(QString, says);
        ToolHome tool;
        const QString pdf = tool.path(QStringLiteral("sheet.pdf"));
        arguments.replaceInStrings(QStringLiteral("@PDF@"), pdf);
        // As a minimal system sets the language: LANG alone.
        const ToolHome::Result result =
            tool.run(arguments, QByteArray(),
                     {{QStringLiteral("LANG"), QStringLiteral("de_DE.UTF-8")},
                      {QStringLiteral("LC_ALL"), QString()},
                      {QStringLiteral("LC_MESSAGES"), QString()},
                      {QStringLiteral("LANGUAGE"), QString()}});
        const QString text = where == u"out" ? result.out
                             : where == u"err"
                                 ? result.err
                                 : PdfProbe::textsOf(PdfProbe::wordsOf(pdf)).join(' ');
        QVERIFY2(text.contains(says), qPrintable(describe(result) + QStringLiteral("\n") + text));
    }
};

OVERPRINT_TEST(PrintFlagsTest);
#include "tst_print_flags.moc"
