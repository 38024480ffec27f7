// overprint-print and texts that would not print as written here: a field whose font this
// computer lacks, and letters no installed font has. Each is said once per field on standard
// error; the run goes ahead, unless --strict makes it an error.

#include "DatabasePath.h"
#include "TestMain.h"
#include "ToolHome.h"

#include <QFile>
#include <QFontDatabase>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace {

const QString kSample = QStringLiteral("Delivery note (sample)");

// Gives the field named field of the sample the font family, as a template made on another
// computer may have it.
void setFont(const ToolHome &tool, const QString &field, const QString &family)
{
    {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fonts"));
        db.setDatabaseName(tool.path(QStringLiteral("data/") + DatabasePath::RelativePath()));
        QVERIFY(db.open());
        QSqlQuery query(db);
        QVERIFY(query.prepare(QStringLiteral("UPDATE Field SET FontName = ? WHERE FieldName = ?")));
        query.addBindValue(family);
        query.addBindValue(field);
        QVERIFY2(query.exec() && query.numRowsAffected() == 1,
                 qPrintable(query.lastError().text()));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("fonts"));
}

} // namespace

class PrintFontsTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void textsThatWouldNotPrintAsWrittenAreSaid_data()
    {
        QTest::addColumn<QString>("font");     // of the Customer field; empty: as the sample has it
        QTest::addColumn<QStringList>("more"); // arguments after --template and --pdf
        QTest::addColumn<QByteArray>("csv");   // given with --csv when not empty
        QTest::addColumn<bool>("cjk");         // the values hold Japanese letters
        QTest::addColumn<int>("code");
        QTest::addColumn<QStringList>("says"); // each said once; empty: no word of the tool at all
        const QString missing = QStringLiteral("Frutiger Nonesuch");
        QTest::newRow("letters of an installed font")
            << "" << QStringList{"Customer=Ærø Straße Œuvre", "Remarks=line one\nline two  end"}
            << QByteArray() << false << 0 << QStringList{};
        QTest::newRow("letters no font has")
            << "" << QStringList{"Customer=Tokyo 東京 Ltd"} << QByteArray() << true << 0
            << QStringList{"field “Customer”", "“東” (U+6771)", "“Liberation Sans”"};
        QTest::newRow("letters no font has, strict")
            << "" << QStringList{"--strict", "Customer=東京"} << QByteArray() << true << 3
            << QStringList{"“東” (U+6771)", "--strict"};
        QTest::newRow("a font that is not installed")
            << missing << QStringList{"Customer=Alpha"} << QByteArray() << false << 0
            << QStringList{"field “Customer”", "“Frutiger Nonesuch” is not installed",
                           "prints instead"};
        QTest::newRow("a font that is not installed, strict")
            << missing << QStringList{"--strict", "Customer=Alpha"} << QByteArray() << false << 3
            << QStringList{"“Frutiger Nonesuch” is not installed", "--strict"};
        QTest::newRow("rows of a table: once per field, where first seen")
            << missing << QStringList{} << QByteArray("Customer\nAlpha\n大阪\n東京\n") << true << 0
            << QStringList{"“Frutiger Nonesuch” is not installed", "line 3: field “Customer”",
                           "“大” (U+5927)"};
    }
    void textsThatWouldNotPrintAsWrittenAreSaid()
    {
        QFETCH(QString, font);
        QFETCH(QStringList, more);
        QFETCH(QByteArray, csv);
        QFETCH(bool, cjk);
        QFETCH(int, code);
        QFETCH(QStringList, says);
        if (cjk && !QFontDatabase::families(QFontDatabase::Japanese).isEmpty())
            QSKIP("A font for Japanese is installed here, so every letter can be drawn.");
        ToolHome tool;
        tool.installDatabase();
        if (!font.isEmpty())
            setFont(tool, QStringLiteral("Customer"), font);
        const QString pdf = tool.path(QStringLiteral("out.pdf"));
        QStringList arguments{QStringLiteral("--template"), kSample, QStringLiteral("--pdf"), pdf};
        if (!csv.isEmpty()) {
            const QString path = tool.path(QStringLiteral("orders.csv"));
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(csv);
            file.close();
            arguments << QStringLiteral("--csv") << path;
        }
        const ToolHome::Result result = tool.run(arguments + more);
        QVERIFY2(result.code == code, qPrintable(describe(result)));
        QCOMPARE(QFile::exists(pdf), code == 0);
        // Qt's own notes about the environment may appear; none of the tool's messages may.
        if (says.isEmpty())
            QVERIFY2(!result.err.contains(QLatin1String("overprint-print:")),
                     qPrintable(describe(result)));
        for (const QString &part : says)
            QVERIFY2(result.err.count(part) == 1,
                     qPrintable(part + QLatin1Char('\n') + describe(result)));
    }
};

OVERPRINT_TEST(PrintFontsTest);

#include "tst_print_fonts.moc"
