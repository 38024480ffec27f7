// overprint-print's texts that count, in English and German: one page, one copy and one row
// read in the singular, two in the plural. Run as a real process in the language its
// environment names, with the translations the build installs.

#include "TestMain.h"
#include "ToolHome.h"

#include <QFile>

namespace {

const QString kSample = QStringLiteral("Delivery note (sample)");

// The environment of a user who works in language, and nothing that would override it.
QMap<QString, QString> inLanguage(const QString &language)
{
    return {{QStringLiteral("LANG"), language},
            {QStringLiteral("LC_ALL"), QString()},
            {QStringLiteral("LC_MESSAGES"), QString()},
            {QStringLiteral("LANGUAGE"), QString()}};
}

// A dry run of the sample template over a CSV file of rows (the header row first), in
// language; more adds options.
ToolHome::Result dryRun(const ToolHome &tool, const QStringList &rows, const QString &language,
                        const QStringList &more = {})
{
    const QString path = tool.path(QStringLiteral("values.csv"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return {};
    file.write((rows.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    file.close();
    // To a PDF, which needs no printer set up on the machine.
    return tool.run(QStringList{QStringLiteral("--template"), kSample, QStringLiteral("--csv"),
                                path, QStringLiteral("--dry-run"), QStringLiteral("--pdf"),
                                QStringLiteral("never.pdf")} +
                        more,
                    QByteArray(), inLanguage(language));
}

void languageColumns()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("expected");
}

} // namespace

class PrintPluralsTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The summary of a dry run counts the pages and the copies, each in its own number.
    void dryRunCountsPagesAndCopies_data()
    {
        languageColumns();
        const QString en = QStringLiteral("en_US.UTF-8"), de = QStringLiteral("de_DE.UTF-8");
        QTest::newRow("English, one") << en << 1
                                      << QStringLiteral("Would print 1 page of “%1” to "
                                                        "never.pdf, 1 copy each,");
        QTest::newRow("English, two") << en << 2
                                      << QStringLiteral("Would print 2 pages of “%1” to "
                                                        "never.pdf, 2 copies each,");
        QTest::newRow("German, one")
            << de << 1
            << QStringLiteral("Würde 1 Seite von „%1“ auf never.pdf drucken, je 1 "
                              "Exemplar,");
        QTest::newRow("German, two")
            << de << 2
            << QStringLiteral("Würde 2 Seiten von „%1“ auf never.pdf drucken, je 2 "
                              "Exemplare,");
    }
    void dryRunCountsPagesAndCopies()
    {
        QFETCH(QString, language);
        QFETCH(int, count);
        QFETCH(QString, expected);
        ToolHome tool;
        tool.installDatabase();
        QStringList rows{QStringLiteral("Quantity")};
        for (int i = 1; i <= count; ++i)
            rows << QString::number(i * 10);
        const ToolHome::Result result =
            dryRun(tool, rows, language, {QStringLiteral("--copies"), QString::number(count)});
        QVERIFY2(result.code == 0, qPrintable(describe(result)));
        QVERIFY2(result.out.contains(expected.arg(kSample)), qPrintable(describe(result)));
    }

    // Rows that do not fit the header row stop the run, and the message counts them.
    void raggedRowsAreCounted_data()
    {
        languageColumns();
        const QString en = QStringLiteral("en_US.UTF-8"), de = QStringLiteral("de_DE.UTF-8");
        QTest::newRow("English, one")
            << en << 1
            << QStringLiteral("1 row does not match the header row; nothing was printed");
        QTest::newRow("English, two")
            << en << 2 << QStringLiteral("2 rows do not match the header row; nothing was printed");
        QTest::newRow("German, one")
            << de << 1
            << QStringLiteral("1 Zeile passt nicht zur Kopfzeile; nichts wurde gedruckt");
        QTest::newRow("German, two")
            << de << 2
            << QStringLiteral("2 Zeilen passen nicht zur Kopfzeile; nichts wurde gedruckt");
    }
    void raggedRowsAreCounted()
    {
        QFETCH(QString, language);
        QFETCH(int, count);
        QFETCH(QString, expected);
        ToolHome tool;
        tool.installDatabase();
        QStringList rows{QStringLiteral("Quantity,Item"), QStringLiteral("10,1")};
        for (int i = 1; i <= count; ++i)
            rows << QStringLiteral("%1,%2,extra").arg(i * 10).arg(i);
        const ToolHome::Result result = dryRun(tool, rows, language);
        QVERIFY2(result.code != 0, qPrintable(describe(result)));
        QVERIFY2(result.err.contains(expected), qPrintable(describe(result)));
    }

    // The warning for each such row counts its cells and the header row's fields.
    void raggedRowWarningCountsCellsAndFields_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("header");
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("expected");
        const QString en = QStringLiteral("en_US.UTF-8"), de = QStringLiteral("de_DE.UTF-8");
        QTest::newRow("English, two cells, one field")
            << en << "Quantity"
            << "10,1"
            << "the row has 2 cells, the header row names 1 field";
        QTest::newRow("English, one cell, two fields")
            << en << "Quantity,Item"
            << "10"
            << "the row has 1 cell, the header row names 2 fields";
        QTest::newRow("German, two cells, one field")
            << de << "Quantity"
            << "10,1"
            << "die Zeile hat 2 Zellen, die Kopfzeile nennt 1 Feld";
        QTest::newRow("German, one cell, two fields")
            << de << "Quantity,Item"
            << "10"
            << "die Zeile hat 1 Zelle, die Kopfzeile nennt 2 Felder";
    }
    void raggedRowWarningCountsCellsAndFields()
    {
        QFETCH(QString, language);
        QFETCH(QString, header);
        QFETCH(QString, row);
        QFETCH(QString, expected);
        ToolHome tool;
        tool.installDatabase();
        const ToolHome::Result result = dryRun(tool, {header, row}, language);
        QVERIFY2(result.code != 0, qPrintable(describe(result)));
        QVERIFY2(result.err.contains(expected), qPrintable(describe(result)));
    }
};

OVERPRINT_TEST(PrintPluralsTest);
#include "tst_print_plurals.moc"
