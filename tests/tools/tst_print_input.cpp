// overprint-print and the input it cannot use: what contradicts itself is refused before
// anything is printed, and what it leaves out is said on standard error.

#include "TestMain.h"
#include "ToolHome.h"

#include <QFile>

namespace {

// Runs the tool once per data row and judges it by exit code, output text and, for refused runs,
// the PDFs it must not leave behind. Each row builds its own ToolHome, installs the database and
// writes the tables it needs, then has placed() turn the placeholders in its arguments into paths
// of that home. One test holds command lines that must end with code 1; the other holds dry runs
// that go ahead with or without a message, or end with code 3 under --strict.
const QString kSample = QStringLiteral("Delivery note (sample)");

// QVERIFY returns from the function it stands in, so a failed open marks the test as failed but
// ends only this helper; the caller still goes on to run the tool. The QFile closes as it goes out
// of scope, so the bytes are on disk before the tool's process reads them.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The placeholders @CSV@, @CSV2@, @XML@, @PDF@ and @PDF2@ become files in the tool's home.
QStringList placed(QStringList arguments, const ToolHome &tool)
{
    // The data functions run before a row's ToolHome exists, hence placeholders instead of paths.
    // The order of the replacements does not matter: the closing @ keeps @CSV@ from matching
    // inside @CSV2@.
    arguments.replaceInStrings(QStringLiteral("@CSV@"), tool.path(QStringLiteral("orders.csv")));
    arguments.replaceInStrings(QStringLiteral("@CSV2@"), tool.path(QStringLiteral("more.csv")));
    arguments.replaceInStrings(QStringLiteral("@XML@"), tool.path(QStringLiteral("saved.xml")));
    arguments.replaceInStrings(QStringLiteral("@PDF@"), tool.path(QStringLiteral("out.pdf")));
    arguments.replaceInStrings(QStringLiteral("@PDF2@"), tool.path(QStringLiteral("other.pdf")));
    return arguments;
}

} // namespace

// Qt Test calls each private slot as a test and takes its rows from the slot of the same name
// ending in _data. The two names must stay in step.
class PrintInputTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void contradictionsAreRefused_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("says");
        // Already holds one --template and one --pdf, so a row contradicts it by adding just one
        // more of either.
        const QStringList sample{QStringLiteral("--template"), kSample, QStringLiteral("--pdf"),
                                 QStringLiteral("@PDF@")};
        QTest::newRow("two keys") << QStringList{"--template-id", "5",    "--template-id", "1",
                                                 "--pdf",         "@PDF@"}
                                  << QStringList{"--template-id", "“5”", "“1”"};
        QTest::newRow("two names") << (sample + QStringList{"--template", "Invoice"})
                                   << QStringList{"--template", "“Invoice”"};
        QTest::newRow("two tables") << (sample + QStringList{"--csv", "@CSV@", "--csv", "@CSV2@"})
                                    << QStringList{"--csv", "more.csv"};
        // Neither saved.xml nor other.xml is ever written, so the refusal has to come from the
        // command line alone, not from reading the files.
        QTest::newRow("two values files")
            << (sample + QStringList{"--values", "@XML@", "--values", "other.xml"})
            << QStringList{"--values", "other.xml"};
        QTest::newRow("two copy counts") << (sample + QStringList{"--copies", "2", "--copies", "3"})
                                         << QStringList{"--copies", "“3”"};
        QTest::newRow("two PDF files")
            << (sample + QStringList{"--pdf", "@PDF2@"}) << QStringList{"--pdf", "other.pdf"};
        QTest::newRow("two delimiters")
            << (sample + QStringList{"--csv", "@CSV@", "--delimiter", ";", "--delimiter", "tab"})
            << QStringList{"--delimiter", "“tab”"};
        const QStringList sheet{QStringLiteral("--calibration-sheet"), QStringLiteral("--pdf"),
                                QStringLiteral("@PDF@")};
        QTest::newRow("calibration sheet with a table")
            << (sheet + QStringList{"--csv", "@CSV@"}) << QStringList{"calibration sheet", "--csv"};
        QTest::newRow("calibration sheet with a values file")
            << (sheet + QStringList{"--values", "@XML@"})
            << QStringList{"calibration sheet", "--values"};
        // --template by itself goes with a calibration sheet, as it names the paper; the value
        // Customer=Alpha is what makes this row a contradiction.
        QTest::newRow("calibration sheet with a value")
            << (sheet + QStringList{"--template", kSample, "Customer=Alpha"})
            << QStringList{"calibration sheet", "NAME=VALUE"};
        QTest::newRow("calibration sheet and the list")
            << (sheet + QStringList{"--list-templates"})
            << QStringList{"calibration sheet", "not both"};
    }
    void contradictionsAreRefused()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, says);
        ToolHome tool;
        tool.installDatabase();
        writeFile(tool.path(QStringLiteral("orders.csv")), "Customer\nAlpha\n");
        writeFile(tool.path(QStringLiteral("more.csv")), "Customer\nBravo\n");
        const ToolHome::Result result = tool.run(placed(arguments, tool));
        QVERIFY2(result.code == 1, qPrintable(describe(result)));
        for (const QString &part : says)
            QVERIFY2(result.err.contains(part),
                     qPrintable(part + QLatin1Char('\n') + describe(result)));
        // Matters most for the row with --list-templates: the refusal must come before the list is
        // written.
        QVERIFY2(result.out.isEmpty(), qPrintable(describe(result))); // nothing listed
        // Both names are checked because the row with two PDF files could have written either one.
        for (const char *pdf : {"out.pdf", "other.pdf"})
            QVERIFY(!QFile::exists(tool.path(QLatin1String(pdf))));
    }

    // Runs that go ahead, with a word on standard error for each thing they leave unused, and
    // none where nothing is left out.
    void unusedInputIsReported_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("csv"); // orders.csv
        QTest::addColumn<int>("code");
        QTest::addColumn<QStringList>("says");  // on standard error; empty: nothing at all
        QTest::addColumn<QStringList>("shows"); // on standard output
        // To a PDF: a dry run to the default printer fails where none is set up, as the run
        // itself would.
        const QStringList dry{QStringLiteral("--template"), kSample,
                              QStringLiteral("--dry-run"),  QStringLiteral("--csv"),
                              QStringLiteral("@CSV@"),      QStringLiteral("--pdf"),
                              QStringLiteral("@PDF@")};
        QTest::newRow("a column without a name")
            << dry << QByteArray("Customer,,Quantity\nAlpha,lost,10\n") << 0
            << QStringList{"orders.csv:1", "column 2", "no name"}
            << QStringList{"Customer: Alpha", "Quantity: 10", "1 page"};
        QTest::newRow("a column without a name, strict")
            << (dry + QStringList{"--strict"}) << QByteArray("Customer,,Quantity\nAlpha,lost,10\n")
            << 3 << QStringList{"column 2", "--strict"} << QStringList{};
        // The last delimiter opens a third column with neither name nor value. Nothing is lost by
        // ignoring it, so even --strict ends with 0, unlike the nameless column above that holds
        // "lost".
        QTest::newRow("a trailing delimiter")
            << (dry + QStringList{"--strict"}) << QByteArray("Customer;Quantity;\nAlpha;10;\n") << 0
            << QStringList{} << QStringList{"Customer: Alpha", "Quantity: 10"};
        // The last column of a name wins: the first record prints Bravo from column 3, not Alpha
        // from column 1, and the second Delta, not Charlie. "column 3" is looked for separately,
        // since "columns 1, 3" does not contain it.
        QTest::newRow("a field named twice")
            << dry << QByteArray("Customer,Quantity,Customer\nAlpha,10,Bravo\nCharlie,20,Delta\n")
            << 0 << QStringList{"orders.csv:1", "“Customer”", "columns 1, 3", "column 3"}
            << QStringList{"Customer: Bravo", "Customer: Delta", "2 pages"};
        QTest::newRow("a delimiter without a table")
            << QStringList{"--template", kSample, "--dry-run", "--delimiter", ";", "--pdf", "@PDF@"}
            << QByteArray() << 0 << QStringList{"--delimiter", "--csv"} << QStringList{"1 page"};
        QTest::newRow("copies of a calibration sheet")
            << QStringList{"--calibration-sheet", "--dry-run", "--copies", "3", "--pdf", "@PDF@"}
            << QByteArray() << 0 << QStringList{"--copies"} << QStringList{"calibration sheet"};
        // Repeating an option with an equal value is no contradiction; keys 5 and 1 together are
        // refused in the test above.
        QTest::newRow("the same key twice")
            << QStringList{"--template-id", "1",     "--template-id", "1",
                           "--dry-run",     "--pdf", "@PDF@"}
            << QByteArray() << 0 << QStringList{} << QStringList{"1 page"};
        // dry already names this table. One page for its single record shows that it is not
        // printed twice.
        QTest::newRow("the same table twice")
            << (dry + QStringList{"--csv", "@CSV@"}) << QByteArray("Customer\nAlpha\n") << 0
            << QStringList{} << QStringList{"Customer: Alpha", "1 page"};
    }
    void unusedInputIsReported()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, csv);
        QFETCH(int, code);
        QFETCH(QStringList, says);
        QFETCH(QStringList, shows);
        ToolHome tool;
        tool.installDatabase();
        // Rows with an empty table get no orders.csv at all; their arguments do not name one.
        if (!csv.isEmpty())
            writeFile(tool.path(QStringLiteral("orders.csv")), csv);
        const ToolHome::Result result = tool.run(placed(arguments, tool));
        QVERIFY2(result.code == code, qPrintable(describe(result)));
        // Qt's own notes about the environment may appear; none of the tool's messages may.
        if (says.isEmpty())
            QVERIFY2(!result.err.contains(QLatin1String("overprint-print:")),
                     qPrintable(describe(result)));
        for (const QString &part : says)
            QVERIFY2(result.err.contains(part),
                     qPrintable(part + QLatin1Char('\n') + describe(result)));
        // Standard output is checked only for the parts listed, so the strict row with an empty
        // list says nothing about what is printed there.
        for (const QString &part : shows)
            QVERIFY2(result.out.contains(part),
                     qPrintable(part + QLatin1Char('\n') + describe(result)));
    }
};

OVERPRINT_TEST(PrintInputTest);

#include "tst_print_input.moc"
