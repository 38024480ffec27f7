#include "SafeFileName.h"
#include "TestMain.h"

class SafeFileNameTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void names_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QString>("expected");
        const QString pdf = QStringLiteral("pdf");
        QTest::newRow("plain") << "Delivery note" << pdf << "Delivery note.pdf";
        QTest::newRow("slash and colon") << "A/B: C" << pdf << "A-B- C.pdf";
        QTest::newRow("every refused character")
            << "a\\b:c*d?e\"f<g>h|i/j" << pdf << "a-b-c-d-e-f-g-h-i-j.pdf";
        QTest::newRow("control characters") << "one\ttwo\nthree\x7f" << pdf << "one-two-three-.pdf";
        QTest::newRow("directional override")
            << QStringLiteral("invoice\u202Efdp.exe") << pdf << "invoice-fdp.exe.pdf";
        QTest::newRow("dots and spaces at the ends")
            << " ..hidden form. . " << pdf << "hidden form.pdf";
        QTest::newRow("dots inside stay") << "v1.2 form" << pdf << "v1.2 form.pdf";
        QTest::newRow("only dots") << ".." << pdf << "Untitled.pdf";
        QTest::newRow("empty") << "" << pdf << "Untitled.pdf";
        QTest::newRow("only refused characters become dashes") << "///" << pdf << "---.pdf";
        QTest::newRow("only spaces") << "   " << pdf << "Untitled.pdf";
        QTest::newRow("a device name of another system") << "CON" << pdf << "CON.pdf";
        QTest::newRow("suffix already there") << "Invoice.PDF" << pdf << "Invoice.pdf";
        QTest::newRow("another suffix stays") << "scan.png" << pdf << "scan.png.pdf";
        QTest::newRow("no suffix") << "A/B"
                                   << ""
                                   << "A-B";
        QTest::newRow("letters of other scripts")
            << QStringLiteral("Lieferschein März 日本語 🧾") << QStringLiteral("xml")
            << QStringLiteral("Lieferschein März 日本語 🧾.xml");
    }

    void names()
    {
        QFETCH(QString, name);
        QFETCH(QString, suffix);
        QFETCH(QString, expected);
        QCOMPARE(SafeFileName(name, suffix, QStringLiteral("Untitled")), expected);
    }

    // Long names are cut to MaxFileNameBytes of UTF-8, suffix included, never inside a
    // character as the user sees it.
    void longNames_data()
    {
        QTest::addColumn<QString>("unit");  // repeated to make the name
        QTest::addColumn<int>("keptUnits"); // how many whole units fit beside ".pdf"
        QTest::newRow("ASCII") << QStringLiteral("a") << 196;
        QTest::newRow("two-byte letters") << QStringLiteral("é") << 98;
        QTest::newRow("three-byte letters") << QStringLiteral("日") << 65;
        QTest::newRow("four-byte emoji (two UTF-16 units)") << QStringLiteral("🧾") << 49;
        QTest::newRow("letter with a combining accent") << QStringLiteral("e\u0301") << 65;
        QTest::newRow("flag (two regional indicators)") << QStringLiteral("🇩🇪") << 24;
    }

    void longNames()
    {
        QFETCH(QString, unit);
        QFETCH(int, keptUnits);
        const QString made = SafeFileName(unit.repeated(300), QStringLiteral("pdf"), "Untitled");
        QCOMPARE(made, unit.repeated(keptUnits) + QStringLiteral(".pdf"));
        QVERIFY(made.toUtf8().size() <= MaxFileNameBytes);
        QVERIFY((unit.repeated(keptUnits + 1) + ".pdf").toUtf8().size() > MaxFileNameBytes);
    }

    void aNameThatFitsExactlyIsKept()
    {
        const QString name = QString(196, QLatin1Char('x'));
        QCOMPARE(SafeFileName(name, "pdf", "Untitled"), name + ".pdf");
        QCOMPARE(SafeFileName(name + "y", "pdf", "Untitled"), name + ".pdf");
    }

    // A cut that ends at a space or a dot is trimmed like any other end.
    void aCutEndingInASpaceIsTrimmed()
    {
        const QString name = QString(195, QLatin1Char('x')) + QStringLiteral(" and more");
        QCOMPARE(SafeFileName(name, "pdf", "Untitled"), QString(195, QLatin1Char('x')) + ".pdf");
    }
};

OVERPRINT_TEST(SafeFileNameTest);
#include "tst_safefilename.moc"
