/*
 * Runs the overprint-print command-line tool against a sample database and checks what comes back:
 * exit code, messages and the finished pages. A typical test builds a ToolHome, installs the
 * database in it, runs the tool with a list of arguments and reads the resulting PDF through
 * PdfProbe or TestForms. One test also drives the main window in this process and compares its PDF
 * with the tool's. Others send pages through a CUPS queue and inspect the sheet that arrives. The
 * tests that need several cases pair a _data function with a body, and the paper test keeps its
 * scheduler in a member so that its rows can share it.
 */
#include "App.h"
#include "CupsServer.h"
#include "DatabasePath.h"
#include "DocumentDataFile.h"
#include "MainWindow.h"
#include "NavGroup.h"
#include "PdfProbe.h"
#include "SampleData.h"
#include "Schema.h"
#include "ScriptedDialogs.h"
#include "Settings.h"
#include "TestMain.h"
#include "ToolHome.h"
#include "ucDocument.h"

#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QSettings>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <memory>

namespace {

// Has to match the name of the template that the sample data creates, because the tests select it
// by this text with --template and listsTemplates compares the tool's output with it.
const QString kSample = QStringLiteral("Delivery note (sample)");

using PdfProbe::pageCount;
using PdfProbe::PdfWord;
using PdfProbe::textsOf;
using PdfProbe::wordsOf;

// QVERIFY returns from the enclosing function, so this helper must return void, and a failed open
// marks the test as failed without ending the caller.
void writeFile(const QString &path, const QByteArray &bytes)
{
    // The destructor closes and flushes the file on return, so a tool started afterwards reads all
    // the bytes.
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

// QtTest calls the private slots in declaration order and pairs each slot with its _data
// counterpart by name, so renaming one means renaming the other.
class PrintToolTest : public QObject
{
    Q_OBJECT
    // A scheduler for the tests that set a queue up, started by the first of them.
    std::unique_ptr<CupsServer> cups_;
    // The queue on cups_, named differently from the one printsThroughACupsQueue sets up on its
    // own scheduler.
    const QString kTray = QStringLiteral("overprint-tray");

private Q_SLOTS:
    // Ends the shared scheduler once the last test has run; resetting is harmless when no test
    // created one.
    void cleanupTestCase() { cups_.reset(); }
    // QtTest runs this first and runs no test function if it fails, so a missing poppler tool
    // gives one clear message instead of a failure in each test that reads a PDF.
    void initTestCase()
    {
        for (const char *tool : {"pdftotext", "pdfinfo"})
            QVERIFY2(!QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty(),
                     qPrintable(QStringLiteral("%1 is missing: install poppler-utils")
                                    .arg(QLatin1String(tool))));
    }

    // The window's Print and overprint-print put every word at the same place.
    void printsWhatTheWindowPrints()
    {
        // In pixels, as the multiplication by App::MMperPixel at the end shows. The two are
        // fractional, differ in size and have opposite signs, so rounding, swapped axes or a lost
        // sign would show in the positions.
        const double offsetX = 7.5, offsetY = -3.25;
        // The ampersand, the comma and the spaces have to come through both routes unchanged; on
        // the tool's side each pair becomes a single argument.
        const QList<std::pair<QString, QString>> values{
            {QStringLiteral("Customer"), QStringLiteral("Quayside Stores & Co")},
            {QStringLiteral("Date"), QStringLiteral("03.03.2026")},
            {QStringLiteral("Remarks"), QStringLiteral("Leave at the back door, ring twice")},
            {QStringLiteral("Quantity"), QStringLiteral("12")}};

        // The window, on a fresh sample database in the test's own folders.
        QFile::remove(Settings::FilePath());
        // The settings object outlives the file, so it is reloaded after the file is removed and
        // before this test sets its own values.
        Settings::instance().Reload();
        Settings::instance().setListen(QStringLiteral("No"));
        Settings::instance().setOffsetX(offsetX);
        Settings::instance().setOffsetY(offsetY);
        // Installed before the window exists, so that the print dialog is answered by the script
        // further down and does not wait for a person.
        ScriptedDialogs *dialogs = ScriptedDialogs::installNew();
        const QString database = DatabasePath::FullPath();
        QFile::remove(database);
        QDir().mkpath(QFileInfo(database).absolutePath());
        App::OpenConnection(database);
        Schema::Apply(App::Connection());
        SampleData::Add();
        // The database is complete and its connection closed before installDatabase takes the file
        // for the tool, so both sides print from the same template.
        App::CloseConnection();

        ToolHome tool;
        tool.installDatabase(database);
        // The tool gets the same offsets as the window's settings; with different ones every
        // position below would disagree.
        tool.setOffsets(offsetX, offsetY);

        QTemporaryDir dir;
        const QString windowPdf = dir.filePath(QStringLiteral("window.pdf"));
        {
            // The inner scope destroys the window before the connection is closed and the database
            // file is removed.
            MainWindow window;
            window.show();
            window.OnMainWindowLoaded();
            // Selects the first template in the list, which has to be the sample for the field
            // names in values to apply.
            window.templateGroup()->selectItem(window.templateGroup()->item(0));
            ucDocument *document = window.documentPanel();
            QVERIFY(document);
            for (const auto &[name, value] : values)
                document->DoSetData(name, value);
            // Queues one accepting answer for the one print dialog expected; the count checked
            // after the trigger proves that the dialog was really reached.
            dialogs->printAnswers << true;
            // Changes only the output format and file name. Page size and layout stay as the
            // window set them, which is what the comparison is about.
            dialogs->onPrint = [&](QPrinter &printer) {
                printer.setOutputFormat(QPrinter::PdfFormat);
                printer.setOutputFileName(windowPdf);
            };
            window.action(QStringLiteral("bPrintDocument"))->trigger();
            QCOMPARE(dialogs->count(QStringLiteral("print")), 1);
        }
        App::CloseConnection();
        QFile::remove(database);

        const QString toolPdf = dir.filePath(QStringLiteral("tool.pdf"));
        QStringList arguments{QStringLiteral("--template"), kSample, QStringLiteral("--pdf"),
                              toolPdf};
        // Each NAME=VALUE pair is an argument of its own and passes through no shell, so
        // "Remarks=Leave at the back door, ring twice" needs no quoting.
        for (const auto &[name, value] : values)
            arguments << name + u'=' + value;
        const ToolHome::Result result = tool.run(arguments);
        QVERIFY2(result.code == 0, qPrintable(describe(result)));

        // The same paper: the form's, whichever way the PDF was asked for.
        const QSizeF windowPage = PdfProbe::pageSizeMM(windowPdf),
                     toolPage = PdfProbe::pageSizeMM(toolPdf);
        // A loose limit of 1 mm against the sample's nominal size; the check that follows holds
        // the two PDFs to 0.01 mm of each other.
        QVERIFY(std::abs(toolPage.width() - SampleData::PageWidthMM) < 1 &&
                std::abs(toolPage.height() - SampleData::PageHeightMM) < 1);
        QVERIFY2(std::abs(windowPage.width() - toolPage.width()) < 0.01 &&
                     std::abs(windowPage.height() - toolPage.height()) < 0.01,
                 qPrintable(QStringLiteral("%1 x %2 mm from the window, %3 x %4 mm from "
                                           "overprint-print")
                                .arg(windowPage.width())
                                .arg(windowPage.height())
                                .arg(toolPage.width())
                                .arg(toolPage.height())));
        const QList<PdfWord> fromWindow = wordsOf(windowPdf), fromTool = wordsOf(toolPdf);
        QVERIFY(textsOf(fromWindow).contains(QStringLiteral("Quayside")));
        // Equal lists also mean equal lengths, which is what makes fromTool.at(i) valid in the
        // loop over fromWindow.
        QCOMPARE(textsOf(fromTool), textsOf(fromWindow));
        for (int i = 0; i < fromWindow.size(); ++i) {
            const PdfWord &a = fromWindow.at(i), &b = fromTool.at(i);
            QVERIFY2(std::abs(a.left - b.left) < 0.01 && std::abs(a.top - b.top) < 0.01,
                     qPrintable(QStringLiteral("%1 at %2, %3 mm from the window, %4, %5 mm from "
                                               "overprint-print")
                                    .arg(a.text)
                                    .arg(a.left)
                                    .arg(a.top)
                                    .arg(b.left)
                                    .arg(b.top)));
        }
        // The offsets are applied, not just equal on both sides: Customer sits at 12 mm, 58 mm.
        const qsizetype customer = textsOf(fromTool).indexOf(QStringLiteral("Quayside"));
        // The index cannot be -1 here: "Quayside" was found in the window's words and the two
        // lists are equal. The expected left edge is 12 mm plus 7.5 pixels converted to
        // millimetres.
        QVERIFY(std::abs(fromTool.at(customer).left - (12 + offsetX * App::MMperPixel)) < 0.05);
        // The negative offset moves the text up, to 58 mm less 3.25 pixels converted to
        // millimetres.
        QVERIFY(std::abs(fromTool.at(customer).top - (58 + offsetY * App::MMperPixel)) < 0.05);
    }

    void csvRowsBecomePages_data()
    {
        QTest::addColumn<QByteArray>("csv");
        QTest::addColumn<bool>("fromStandardInput");
        // Five lines of text but three records after the header: the quoted "Bravo, Ltd" contains
        // the separator, and the quoted "second\nline" contains a line break.
        const QByteArray comma("Customer,Quantity,Remarks\n"
                               "Alpha Hotel,10,first\n"
                               "\"Bravo, Ltd\",20,\"second\nline\"\n"
                               "Charlie Inn,30,third\n");
        QTest::newRow("comma, from a file") << comma << false;
        // Here "Bravo, Ltd" is unquoted, so a reader that still split at commas would break the
        // row, and a BOM left on the first header would hide the Customer column. The BOM is a
        // separate literal because the C of "Customer" is a hex digit and would otherwise be read
        // as part of the \xBF escape.
        QTest::newRow("semicolon with BOM, from standard input")
            << QByteArray("\xEF\xBB\xBF"
                          "Customer;Quantity;Remarks\r\n"
                          "Alpha Hotel;10;first\r\n"
                          "Bravo, Ltd;20;\"second\r\nline\"\r\n"
                          "Charlie Inn;30;third\r\n")
            << true;
    }
    void csvRowsBecomePages()
    {
        QFETCH(QByteArray, csv);
        QFETCH(bool, fromStandardInput);
        ToolHome tool;
        tool.installDatabase();
        const QString csvPath = tool.path(QStringLiteral("orders.csv"));
        writeFile(csvPath, csv);
        const QString pdf = tool.path(QStringLiteral("notes.pdf"));
        // A dash in place of the path makes the tool read the rows from standard input, which gets
        // the bytes only in that case. The template is chosen by key here, the 1 that
        // listsTemplates expects for the sample.
        const ToolHome::Result result = tool.run(
            {QStringLiteral("--template-id"), QStringLiteral("1"), QStringLiteral("--csv"),
             fromStandardInput ? QStringLiteral("-") : csvPath, QStringLiteral("--pdf"), pdf},
            fromStandardInput ? csv : QByteArray());
        QVERIFY2(result.code == 0, qPrintable(describe(result)));
        QCOMPARE(pageCount(pdf), 3);
        // Single words, because the PDF is read back word by word: "Bravo, Ltd" yields "Bravo,"
        // with its comma, and the two-line remark yields "second" and "line".
        const QList<QStringList> expected{{"Alpha", "10", "first"},
                                          {"Bravo,", "20", "second", "line"},
                                          {"Charlie", "30", "third"}};
        // Pages count from 1 and the expected rows from 0, hence page - 1.
        for (int page = 1; page <= 3; ++page) {
            const QStringList words = textsOf(wordsOf(pdf, page));
            for (const QString &word : expected.at(page - 1))
                QVERIFY2(words.contains(word),
                         qPrintable(QStringLiteral("page %1: %2 missing").arg(page).arg(word)));
            // Each page holds its own row, not another's.
            for (int other = 0; other < 3; ++other) {
                if (other != page - 1)
                    QVERIFY(!words.contains(expected.at(other).first()));
            }
            QVERIFY(words.contains(QStringLiteral("DN-1187"))); // defaults fill the rest
        }
    }

    // With %n in the PDF name each row goes to a file of its own, numbered from 1, and --copies
    // multiplies the pages inside each file, not the files.
    void onePdfPerRow()
    {
        ToolHome tool;
        tool.installDatabase();
        const QString csvPath = tool.path(QStringLiteral("orders.csv"));
        writeFile(csvPath, "Customer\nAlpha\nBravo\n");
        const ToolHome::Result result =
            tool.run({QStringLiteral("--template"), kSample, QStringLiteral("--csv"), csvPath,
                      QStringLiteral("--pdf"), tool.path(QStringLiteral("note-%n.pdf")),
                      QStringLiteral("--copies"), QStringLiteral("2")});
        QVERIFY2(result.code == 0, qPrintable(describe(result)));
        const QStringList names{QStringLiteral("Alpha"), QStringLiteral("Bravo")};
        for (int n = 1; n <= 2; ++n) {
            const QString pdf = tool.path(QStringLiteral("note-%1.pdf").arg(n));
            QCOMPARE(pageCount(pdf), 2); // two copies
            // Looks at the second page, so it is the repeated copy that must carry the row's name,
            // and exactly once.
            QCOMPARE(textsOf(wordsOf(pdf, 2)).count(names.at(n - 1)), 1);
        }
        // Two rows in two copies make four pages but still two files.
        QVERIFY(!QFile::exists(tool.path(QStringLiteral("note-3.pdf"))));
    }

    // The XML file carries the template's name as well as the values, so the run needs no
    // --template.
    void valuesFromTheWindowsOwnFile()
    {
        ToolHome tool;
        tool.installDatabase();
        const QString values = tool.path(QStringLiteral("saved.xml"));
        // A pair without name or value is written too, and the run must still end with code 0.
        DocumentDataFile::Write(values, kSample,
                                {{QStringLiteral("Customer"), QStringLiteral("Saved Customer")},
                                 {QStringLiteral("Quantity"), QStringLiteral("77")},
                                 {QString(), QString()}});
        const QString pdf = tool.path(QStringLiteral("saved.pdf"));
        // The file names its template; an argument given after it wins.
        const ToolHome::Result result =
            tool.run({QStringLiteral("--values"), values, QStringLiteral("--pdf"), pdf,
                      QStringLiteral("Quantity=78")});
        QVERIFY2(result.code == 0, qPrintable(describe(result)));
        const QStringList words = textsOf(wordsOf(pdf));
        QVERIFY(words.contains(QStringLiteral("Saved")));
        QVERIFY(words.contains(QStringLiteral("78")));
        // The 78 could also be printed in addition to the saved value, so the absence of 77 is
        // what proves that it was replaced.
        QVERIFY(!words.contains(QStringLiteral("77")));
    }

    // Standard output lists the values as "name: value". The note number is not given, so its line
    // shows that defaults are filled in before the listing, and the PDF named by --pdf must not
    // appear.
    void dryRunShowsAndPrintsNothing()
    {
        ToolHome tool;
        tool.installDatabase();
        const QString pdf = tool.path(QStringLiteral("never.pdf"));
        const ToolHome::Result result =
            tool.run({QStringLiteral("--template"), kSample, QStringLiteral("--dry-run"),
                      QStringLiteral("--pdf"), pdf, QStringLiteral("Customer=Dry Run Ltd")});
        QVERIFY2(result.code == 0, qPrintable(describe(result)));
        QVERIFY(result.out.contains(QStringLiteral("Customer: Dry Run Ltd")));
        QVERIFY(result.out.contains(QStringLiteral("Note number: DN-1187")));
        QVERIFY(!QFile::exists(pdf));
    }

    void listsTemplates()
    {
        ToolHome tool;
        tool.installDatabase();
        const ToolHome::Result result = tool.run({QStringLiteral("--list-templates")});
        QCOMPARE(result.code, 0);
        // Compares the whole output, key, tab, name and newline, so a heading or an extra template
        // would fail the test.
        QCOMPARE(result.out, QStringLiteral("1\t%1\n").arg(kSample));
    }

    // Each row gives the arguments, the CSV text, the exit code, the fragments that standard error
    // must contain and whether a PDF is left. The codes are those of the help text: 1 for the
    // command line, 2 for the template, 3 for the input, 4 for printing.
    void failuresGiveTheirCodeAndNameTheProblem_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("csv"); // written to orders.csv when not empty
        QTest::addColumn<int>("code");
        QTest::addColumn<QStringList>("says");
        QTest::addColumn<bool>("pdfWritten");

        // Placeholders, because the real paths exist only once the test body has made its
        // ToolHome; the body replaces them before the run.
        const QString csv = QStringLiteral("@CSV@"), pdf = QStringLiteral("@PDF@");
        const QStringList sample{QStringLiteral("--template"), kSample, QStringLiteral("--pdf"),
                                 pdf};
        QTest::newRow("ragged CSV row")
            << (sample + QStringList{"--csv", csv}) << QByteArray("Customer,Quantity\nA,1\nB\n")
            << 3 << QStringList{"orders.csv:3", "1 cell,", "2 fields"} << false;
        QTest::newRow("CSV quote left open")
            << (sample + QStringList{"--csv", csv}) << QByteArray("Customer\nA\n\"B\nC\n") << 3
            << QStringList{"orders.csv:3", "closing quote"} << false;
        QTest::newRow("CSV without rows")
            << (sample + QStringList{"--csv", csv}) << QByteArray("Customer\n") << 3
            << QStringList{"orders.csv", "no rows"} << false;
        QTest::newRow("missing CSV file")
            << (sample + QStringList{"--csv", "/nonexistent/orders.csv"}) << QByteArray() << 3
            << QStringList{"/nonexistent/orders.csv"} << false;
        // The typographic quotes around the name are part of the message, so a change to plain
        // quotes in the tool fails this row.
        QTest::newRow("unknown template") << QStringList{"--template", "Invoice", "--pdf", pdf}
                                          << QByteArray() << 2 << QStringList{"“Invoice”"} << false;
        QTest::newRow("unknown key") << QStringList{"--template-id", "42", "--pdf", pdf}
                                     << QByteArray() << 2 << QStringList{"42"} << false;
        QTest::newRow("unknown field, strict")
            << (sample + QStringList{"--strict", "Colour=red"}) << QByteArray() << 3
            << QStringList{"“Colour”", "--strict"} << false;
        QTest::newRow("unknown CSV column, strict")
            << (sample + QStringList{"--strict", "--csv", csv})
            << QByteArray("Customer,Colour\nA,red\n") << 3
            << QStringList{"orders.csv:1", "“Colour”"} << false;
        // The counterpart of the strict row: the same argument now gives code 0 and a PDF, but
        // standard error still names the field.
        QTest::newRow("unknown field, not strict: printed with a warning")
            << (sample + QStringList{"Colour=red"}) << QByteArray() << 0 << QStringList{"“Colour”"}
            << true;
        QTest::newRow("no template named")
            << QStringList{"--pdf", pdf} << QByteArray() << 1 << QStringList{"--template"} << false;
        QTest::newRow("not NAME=VALUE") << (sample + QStringList{"Customer"}) << QByteArray() << 1
                                        << QStringList{"NAME=VALUE"} << false;
        QTest::newRow("bad copies") << (sample + QStringList{"--copies", "0"}) << QByteArray() << 1
                                    << QStringList{"--copies"} << false;
        // Spells out its arguments because sample already contains a --pdf option.
        QTest::newRow("PDF in a folder that does not exist")
            << QStringList{"--template", kSample, "--pdf", "/nonexistent-folder/out.pdf"}
            << QByteArray() << 4
            << QStringList{"/nonexistent-folder/out.pdf", "cannot be written there"} << false;
        QTest::newRow("no such printer")
            << QStringList{"--template", kSample, "--printer", "No Such Printer 4711"}
            << QByteArray() << 4 << QStringList{"No Such Printer 4711"} << false;
    }
    void failuresGiveTheirCodeAndNameTheProblem()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, csv);
        QFETCH(int, code);
        QFETCH(QStringList, says);
        QFETCH(bool, pdfWritten);
        ToolHome tool;
        tool.installDatabase();
        const QString csvPath = tool.path(QStringLiteral("orders.csv"));
        const QString pdf = tool.path(QStringLiteral("out.pdf"));
        // Rows with empty CSV text leave orders.csv unwritten.
        if (!csv.isEmpty())
            writeFile(csvPath, csv);
        arguments.replaceInStrings(QStringLiteral("@CSV@"), csvPath);
        arguments.replaceInStrings(QStringLiteral("@PDF@"), pdf);
        const ToolHome::Result result = tool.run(arguments);
        QVERIFY2(result.code == code, qPrintable(describe(result)));
        // The fragments are looked for separately, so their order and the wording between them may
        // change without breaking a row.
        for (const QString &part : says)
            QVERIFY2(result.err.contains(part), qPrintable(describe(result)));
        QCOMPARE(QFile::exists(pdf), pdfWritten);
        // No .partial file may stay beside the target, whether the run failed or printed.
        QVERIFY(!QFile::exists(pdf + QStringLiteral(".partial")));
    }

    // --printer hands the pages to a real queue: every copy, and the texts where --pdf puts
    // them.
    void printsThroughACupsQueue()
    {
        // A scheduler local to this test, gone when the function returns; its jobs do not mix with
        // those on cups_.
        CupsServer cups;
        const QString notRunning = cups.start();
        if (!notRunning.isEmpty())
            QSKIP(qPrintable(QStringLiteral("No CUPS scheduler to print through: ") + notRunning));
        const QString queue = QStringLiteral("overprint-tool");
        // An empty string means success. Comparing with QString() instead of testing isEmpty()
        // puts the returned text into the failure message.
        QCOMPARE(cups.addPdfQueue(queue), QString());
        ToolHome tool;
        tool.installDatabase();
        const QStringList values{QStringLiteral("Customer=Quayside Stores"),
                                 QStringLiteral("Quantity=12")};
        const QString pdf = tool.path(QStringLiteral("direct.pdf"));
        // The PDF made directly is the reference for where the texts belong on the sheet from the
        // queue.
        const ToolHome::Result direct = tool.run(
            QStringList{QStringLiteral("--template"), kSample, QStringLiteral("--pdf"), pdf} +
            values);
        QVERIFY2(direct.code == 0, qPrintable(describe(direct)));
        const ToolHome::Result printed =
            tool.run(QStringList{QStringLiteral("--template"), kSample, QStringLiteral("--printer"),
                                 queue, QStringLiteral("--copies"), QStringLiteral("2")} +
                     values);
        QVERIFY2(printed.code == 0, qPrintable(describe(printed)));
        const QString sheet = cups.waitForPdf(queue);
        QVERIFY2(!sheet.isEmpty(), qPrintable(cups.logTail()));
        // The sample's own paper, which the queue offers.
        QCOMPARE(cups.lastJobMedia(queue), QStringLiteral("A5"));
        // One page for each of the two copies asked for.
        QCOMPARE(pageCount(sheet), 2);
        // Customer at 12, 58 mm and Quantity at 114, 103 mm on the sample.
        for (const QRectF &area : {QRectF(8, 54, 60, 10), QRectF(110, 99, 20, 10)}) {
            // Each area starts 4 mm left of and above its text, for instance at 8, 54 for the text
            // at 12, 58. Comparing the ink inside it does not depend on text being extractable
            // from the queue's PDF.
            const QRectF expected = TestForms::inkBox(pdf, area),
                         got = TestForms::inkBox(sheet, area);
            // Checked before the centres are compared, because two empty boxes would show no
            // movement and pass.
            QVERIFY2(!expected.isEmpty() && !got.isEmpty(), "a text is missing");
            const QPointF moved = got.center() - expected.center();
            QVERIFY2(
                std::abs(moved.x()) < 0.05 && std::abs(moved.y()) < 0.05,
                qPrintable(QStringLiteral("moved by %1, %2 mm").arg(moved.x()).arg(moved.y())));
        }
    }

    // --printer prints on the template's paper where the queue offers it, and on the paper the
    // queue is set up with where it does not, as the window's print does; never on the size
    // a new printer object happens to start with. The calibration sheet chooses alike (the
    // queue's own paper when no template is named), with its far crosshair an inset from the
    // corner of the paper it came out on.
    void printsOnTheTemplatesOrTheQueuesPaper_data()
    {
        // The rows follow one rule: a template size that the queue offers decides the paper,
        // whatever is in the tray, and otherwise the tray does. So 148 x 210 mm comes out on A5
        // with A4 in the tray, while 100 x 100 mm comes out on whatever the tray holds.
        QTest::addColumn<QSizeF>("templateMM"); // empty: no template named
        QTest::addColumn<QString>("queuePaper");
        QTest::addColumn<QString>("media");
        QTest::addColumn<bool>("calibrationSheet");
        QTest::newRow("A5 form, A4 in the tray") << QSizeF(148, 210) << "A4"
                                                 << "A5" << false;
        QTest::newRow("A4 form, A5 in the tray") << QSizeF(210, 297) << "A5"
                                                 << "A4" << false;
        QTest::newRow("A4 form, Letter in the tray") << QSizeF(210, 297) << "Letter"
                                                     << "A4" << false;
        QTest::newRow("a paper the queue lacks, A5 in the tray") << QSizeF(100, 100) << "A5"
                                                                 << "A5" << false;
        QTest::newRow("a paper the queue lacks, Letter in the tray") << QSizeF(100, 100) << "Letter"
                                                                     << "Letter" << false;
        // A default QSizeF counts as empty, so the body passes no --template and the tray alone
        // decides.
        QTest::newRow("calibration sheet, A5 in the tray") << QSizeF() << "A5"
                                                           << "A5" << true;
        QTest::newRow("calibration sheet, Letter in the tray") << QSizeF() << "Letter"
                                                               << "Letter" << true;
        QTest::newRow("calibration sheet for an A5 form, A4 in the tray")
            << QSizeF(148, 210) << "A4"
            << "A5" << true;
        QTest::newRow("calibration sheet for a paper the queue lacks, A5 in the tray")
            << QSizeF(100, 100) << "A5"
            << "A5" << true;
    }
    void printsOnTheTemplatesOrTheQueuesPaper()
    {
        QFETCH(QSizeF, templateMM);
        QFETCH(QString, queuePaper);
        QFETCH(QString, media);
        QFETCH(bool, calibrationSheet);
        if (!cups_) {
            cups_ = std::make_unique<CupsServer>();
            const QString notRunning = cups_->start();
            if (!notRunning.isEmpty())
                QSKIP(qPrintable(QStringLiteral("No CUPS scheduler to print through: ") +
                                 notRunning));
            QCOMPARE(cups_->addPdfQueue(kTray), QString());
        }
        // Set for every row, because the queue is shared and still has the paper of the row
        // before.
        QCOMPARE(cups_->setDefaultPaper(kTray, queuePaper), QString());
        // Confirms that Qt reports the new default before the tool runs; otherwise a wrong medium
        // could come from the setup and not from the tool's choice.
        QCOMPARE(QPrinterInfo::printerInfo(kTray).defaultPageSize().key(), queuePaper);
        // Removes earlier sheets so that waitForPdf cannot pick up the output of a previous row.
        cups_->clearOutput(kTray);
        ToolHome tool;
        tool.installDatabase();
        QStringList arguments{QStringLiteral("--printer"), kTray};
        if (calibrationSheet)
            arguments << QStringLiteral("--calibration-sheet");
        if (!templateMM.isEmpty()) {
            // Opens the tool's own database file inside its ToolHome, so the changed size is gone
            // with the next row's fresh installation.
            App::OpenConnection(tool.path(QStringLiteral("data/") + DatabasePath::RelativePath()));
            QSqlQuery resize(App::Connection());
            // No WHERE clause is needed: the size applies to every template in this throwaway
            // database, and the sample is the one printed.
            resize.prepare(QStringLiteral("UPDATE Template SET Width = ?, Height = ?"));
            resize.addBindValue(templateMM.width());
            resize.addBindValue(templateMM.height());
            const bool resized = resize.exec();
            // The statement is finished and the connection closed before resized is checked,
            // because a failing QVERIFY returns at once and would leave the connection open for
            // the next row.
            resize.finish();
            App::CloseConnection();
            QVERIFY(resized);
            arguments << QStringLiteral("--template") << kSample;
        }

        const ToolHome::Result printed = tool.run(arguments);
        QVERIFY2(printed.code == 0, qPrintable(describe(printed)));
        const QString sheet = cups_->waitForPdf(kTray);
        QVERIFY2(!sheet.isEmpty(), qPrintable(cups_->logTail()));
        QCOMPARE(cups_->lastJobMedia(kTray), media);
        // The medium alone would not reveal a page turned to fit, so the rotation has to be 0 as
        // well.
        QCOMPARE(PdfProbe::infoOf(sheet, QStringLiteral("Page rot")), QStringLiteral("0"));
        // The crosshair check applies only to the calibration sheet; a form has no such mark.
        if (!calibrationSheet)
            return;
        const QString misplaced = PdfProbe::farCrosshairMisplaced(sheet);
        QVERIFY2(misplaced.isEmpty(), qPrintable(misplaced));
    }

    // Runs without installing a database, so --help has to work before there is one. The fragments
    // include the two spaces after each digit and so fix the layout of the list too.
    void helpDocumentsTheExitCodes()
    {
        ToolHome tool;
        const ToolHome::Result result = tool.run({QStringLiteral("--help")});
        QCOMPARE(result.code, 0);
        for (const char *line : {"0  printed", "1  the command line", "2  no such template",
                                 "3  bad input", "4  printing failed"})
            QVERIFY2(result.out.contains(QLatin1String(line)), line);
    }

    // The sample's barcode takes the note number: one value on the command line, printed as
    // text and as a Code 128 that an independent reader (zbar) reads back.
    void sampleNotePrintsItsNumberAsTextAndBarcode()
    {
        // Checked here and not in initTestCase, so a missing zbarimg fails this test and leaves
        // the others running.
        QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty(),
                 "zbarimg is missing: install zbar-tools");
        ToolHome tool;
        tool.installDatabase();
        const QString pdf = tool.path(QStringLiteral("note.pdf"));
        const ToolHome::Result result =
            tool.run({QStringLiteral("--template"), kSample, QStringLiteral("--pdf"), pdf,
                      QStringLiteral("Note number=DN-1")});
        QVERIFY2(result.code == 0, qPrintable(describe(result)));
        // The list is searched for the whole word, so the default DN-1187 would not pass for DN-1.
        QVERIFY(textsOf(wordsOf(pdf)).contains(QStringLiteral("DN-1")));
        // Given without an extension because pdftoppm appends .png itself; -singlefile keeps it
        // from adding a page number, so the name is known for the next step.
        const QString png = tool.path(QStringLiteral("note"));
        TestForms::runTool(QStringLiteral("pdftoppm"),
                           {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-png"),
                            QStringLiteral("-singlefile"), pdf, png});
        // zbarimg puts the symbology before the data, so this checks the barcode type and the
        // value together. The -q option drops its statistics, and trimming removes the final
        // newline.
        QCOMPARE(TestForms::runTool(QStringLiteral("zbarimg"),
                                    {QStringLiteral("-q"), png + QStringLiteral(".png")})
                     .trimmed(),
                 QStringLiteral("CODE-128:DN-1"));
    }

    // The en dash in the value is outside what Code 128 can encode. This counts as bad input, code
    // 3, the message names the barcode and not the field that was set, and no PDF is left,
    // although the note's text alone could have been printed.
    void valueTheBarcodeCannotHoldPrintsNothing()
    {
        ToolHome tool;
        tool.installDatabase();
        const QString pdf = tool.path(QStringLiteral("never.pdf"));
        const ToolHome::Result result =
            tool.run({QStringLiteral("--template"), kSample, QStringLiteral("--pdf"), pdf,
                      QStringLiteral("Note number=DN–1 für Größe")});
        QCOMPARE(result.code, 3);
        QVERIFY2(result.err.contains(QStringLiteral("Note barcode: Code 128 holds only")),
                 qPrintable(describe(result)));
        QVERIFY(!QFile::exists(pdf));
    }
};

// The .moc include after this line is needed because the Q_OBJECT class is defined in a source
// file; it brings in the meta-object code through which QtTest finds the slots.
OVERPRINT_TEST(PrintToolTest);
#include "tst_print.moc"
