/*
 * Runs small CSV texts through CsvTable::Parse and checks the table and delimiter read, the first
 * row whose cell count differs from the header's, and the CsvError thrown for text that is
 * refused. The texts are raw bytes, so encoding, byte-order mark and line ends are under test as
 * well. Lines are counted in the text from 1, not by rows, which matters once a quoted cell spans
 * several lines.
 */
#include "CsvTable.h"
#include "TestMain.h"

namespace {

// A table as text: the header's cells, then each row as "line:cell|cell|...".
QStringList describe(const CsvTable &table)
{
    QStringList lines{table.header.join(u'|')};
    // The cells are put in last, so a percent sign in them is not taken for a place marker. A bar
    // inside a cell would look like two cells; test texts must do without it.
    for (const CsvTable::Row &row : table.rows)
        lines << QStringLiteral("%1:%2").arg(row.line).arg(row.cells.join(u'|'));
    return lines;
}

} // namespace

class CsvTableTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void reads_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("delimiter"); // empty: found from the header
        QTest::addColumn<QString>("found");
        QTest::addColumn<QStringList>("table");

        QTest::newRow("plain, LF") << QByteArray("A,B\n1,2\n3,4\n") << ""
                                   << "," << QStringList{"A|B", "2:1|2", "3:3|4"};
        QTest::newRow("CR LF, no final line end") << QByteArray("A,B\r\n1,2\r\n3,4") << ""
                                                  << "," << QStringList{"A|B", "2:1|2", "3:3|4"};
        // The row's commas, in "Smith, J." and "1,50", have to stay text once the header has
        // settled on the semicolon.
        QTest::newRow("semicolon found") << QByteArray("Name;Total\nSmith, J.;1,50\n") << ""
                                         << ";" << QStringList{"Name|Total", "2:Smith, J.|1,50"};
        // The header has two commas but both are quoted; only the one semicolon outside quotes may
        // count.
        QTest::newRow("quoted commas do not make a semicolon file a comma file")
            << QByteArray("\"a,b,c\";D\nx;y\n") << ""
            << ";" << QStringList{"a,b,c|D", "2:x|y"};
        QTest::newRow("delimiter given") << QByteArray("A\tB;C\n1\t2;3\n") << "\t"
                                         << "\t" << QStringList{"A|B;C", "2:1|2;3"};
        QTest::newRow("quoted delimiter and doubled quotes")
            << QByteArray("A,B\n\"Smith, Jones & \"\"Sons\"\"\",\"\"\"\"\n") << ""
            << "," << QStringList{"A|B", "2:Smith, Jones & \"Sons\"|\""};
        QTest::newRow("embedded line breaks keep the line count")
            << QByteArray("A,B\n\"first\nsecond\r\nthird\",x\nnext,y\n") << ""
            << "," << QStringList{"A|B", "2:first\nsecond\r\nthird|x", "5:next|y"};
        QTest::newRow("UTF-8 with byte-order mark")
            << QByteArray("\xEF\xBB\xBFKunde,Ort\nM\xC3\xBCller,K\xC3\xB6ln\n") << ""
            << "," << QStringList{QStringLiteral("Kunde|Ort"), QStringLiteral("2:Müller|Köln")};
        QTest::newRow("blank lines skipped, empty cells kept")
            << QByteArray("\nA,B,C\n\n,,\n1,,\n") << ""
            << "," << QStringList{"A|B|C", "4:||", "5:1||"};
        QTest::newRow("ragged rows read as they are")
            << QByteArray("A,B\n1\n1,2,3\n") << ""
            << "," << QStringList{"A|B", "2:1", "3:1|2|3"};
        QTest::newRow("a quote inside an unquoted cell is text")
            << QByteArray("A\n5\" disk\n") << ""
            << "," << QStringList{"A", "2:5\" disk"};
        QTest::newRow("header only") << QByteArray("A,B\n") << ""
                                     << "," << QStringList{"A|B"};
    }
    void reads()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, delimiter);
        QFETCH(QString, found);
        QFETCH(QStringList, table);
        const CsvTable parsed =
            CsvTable::Parse(text, delimiter.isEmpty() ? QChar() : delimiter.at(0));
        // A null QChar asks Parse to find the delimiter; the result must name the one used in
        // either case.
        QCOMPARE(QString(parsed.delimiter), found);
        QCOMPARE(describe(parsed), table);
    }

    void raggedRowsAreFound_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("line"); // 0: none
        QTest::newRow("even") << QByteArray("A,B\n1,2\n\"x\ny\",2\n") << 0;
        QTest::newRow("fewer cells") << QByteArray("A,B\n1,2\n3\n") << 3;
        QTest::newRow("more cells, after a multi-line cell")
            << QByteArray("A,B\n\"1\n1\",2\n3,4,5\n") << 4;
    }
    void raggedRowsAreFound()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, line);
        const CsvTable table = CsvTable::Parse(text);
        const CsvTable::Row *ragged = table.firstRaggedRow();
        QCOMPARE(ragged ? ragged->line : 0, line);
    }

    void refuses_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("says");
        QTest::newRow("quote left open")
            << QByteArray("A,B\n1,2\n3,\"open\nstill open\n") << 3 << "closing quote";
        QTest::newRow("text after a closing quote")
            << QByteArray("A,B\n1,\"two\"x\n") << 2 << "closing quote";
        QTest::newRow("not UTF-8") << QByteArray("A,B\nM\xFCller,1\n") << 0 << "UTF-8";
        QTest::newRow("empty") << QByteArray("\n\r\n") << 0 << "header";
        // As a spreadsheet saves "Unicode text": plain letters, each with a zero byte.
        const QByteArray utf16("A,B\n1,2", 7);
        QByteArray littleEndian, bigEndian;
        for (const char c : utf16) {
            littleEndian += QByteArray(1, c) + QByteArray(1, '\0');
            bigEndian += QByteArray(1, '\0') + QByteArray(1, c);
        }
        QTest::newRow("UTF-16 without a byte-order mark") << littleEndian << 1 << "UTF-16";
        QTest::newRow("UTF-16, big-endian, without a byte-order mark")
            << bigEndian << 1 << "UTF-16";
        // The length is given because the literal holds a zero byte: eight bytes, with the NUL as
        // the seventh.
        QTest::newRow("NUL on the second line") << QByteArray("A,B\n1,\0\n", 8) << 2 << "NUL";
        QTest::newRow("UTF-16 with a byte-order mark")
            << QByteArray("\xFF\xFE") + littleEndian << 0 << "UTF-8";
    }
    void refuses()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, line);
        QFETCH(QString, says);
        try {
            CsvTable::Parse(text);
            QFAIL("the text should have been refused");
        } catch (const CsvError &error) {
            QCOMPARE(error.line(), line);
            QVERIFY2(error.message().contains(says), qPrintable(error.message()));
        }
    }
};

OVERPRINT_TEST(CsvTableTest);
#include "tst_csv.moc"
