#include "FontFamilies.h"
#include "SafeFontFamilyConverter.h"
#include "TestMain.h"

#include <QFontDatabase>
#include <QMap>
#include <stdexcept>

namespace {

using Face = FontFamilies::Face;

class FakeCatalog : public FontFamilies::Catalog
{
public:
    QStringList order;
    QMap<QString, QList<Face>> faceMap;

    void add(const QString &family, QList<Face> faces)
    {
        order << family;
        faceMap.insert(family, faces);
    }
    QStringList families() const override { return order; }
    QList<Face> faces(const QString &family) const override { return faceMap.value(family); }
};

} // namespace

Q_DECLARE_METATYPE(QList<FontFamilies::Face>)

class TestFontFamilies : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void validFamily_data()
    {
        QTest::addColumn<QList<Face>>("faces");
        QTest::addColumn<bool>("valid");
        QTest::newRow("ordinary faces") << QList<Face>{Face::Ordinary, Face::Ordinary} << true;
        QTest::newRow("one symbol face among ordinary ones")
            << QList<Face>{Face::Ordinary, Face::Symbol, Face::Ordinary} << false;
        QTest::newRow("no faces at all") << QList<Face>{} << true;
        QTest::newRow("absent face passed over")
            << QList<Face>{Face::Absent, Face::Ordinary} << true;
        QTest::newRow("only absent faces") << QList<Face>{Face::Absent} << true;
        QTest::newRow("a face that fails") << QList<Face>{Face::Ordinary, Face::Failed} << false;
    }
    void validFamily()
    {
        QFETCH(QList<Face>, faces);
        QFETCH(bool, valid);
        FakeCatalog catalog;
        catalog.add(QStringLiteral("Family"), faces);
        QCOMPARE(FontFamilies::IsValidFamily(QStringLiteral("Family"), catalog), valid);
    }

    void buildKeepsThePlatformOrder()
    {
        FakeCatalog catalog;
        catalog.add(QStringLiteral("Zeta"), {Face::Ordinary});
        catalog.add(QStringLiteral("Symbolic"), {Face::Symbol});
        catalog.add(QStringLiteral("Alpha"), {});
        catalog.add(QStringLiteral("Mid"), {Face::Absent, Face::Ordinary});
        QCOMPARE(FontFamilies::Build(catalog), (QStringList{"Zeta", "Alpha", "Mid"}));
    }

    void installedFamilies()
    {
        const QStringList items = FontFamilies().Items();
        QVERIFY(items.contains(QStringLiteral("Liberation Sans")));
        QVERIFY(items.contains(QStringLiteral("DejaVu Serif")));
        // Both foundries of the URW fonts are listed by Qt; each family appears once, plain.
        QVERIFY(items.contains(QStringLiteral("Nimbus Sans")));
        QCOMPARE(items.count(QStringLiteral("Nimbus Sans")), 1);
        for (const QString &family : items)
            QVERIFY2(!family.contains(QLatin1String(" [")), qPrintable(family));
        // The symbol fonts of the test machines.
        QVERIFY(!items.contains(QStringLiteral("Standard Symbols PS")));
        QVERIFY(!items.contains(QStringLiteral("D050000L")));
    }

    void itemsAreFreshCopies()
    {
        FontFamilies fonts;
        QStringList first = fonts.Items();
        const QStringList second = fonts.Items();
        QCOMPARE(first, second);
        first.clear();
        first << QStringLiteral("Injected");
        QCOMPARE(fonts.Items(), second);
        QCOMPARE(FontFamilies::ItemsCore(), second);
        QVERIFY(&FontFamilies::ItemsCore() == &FontFamilies::ItemsCore()); // built once
    }

    void withoutFoundry_data()
    {
        QTest::addColumn<QString>("listed");
        QTest::addColumn<QString>("family");
        QTest::newRow("urw") << "Nimbus Sans [urw]"
                             << "Nimbus Sans";
        QTest::newRow("padded") << "D050000L [URW ]"
                                << "D050000L";
        QTest::newRow("plain") << "DejaVu Sans"
                               << "DejaVu Sans";
        QTest::newRow("brackets inside") << "Odd [x] Name"
                                         << "Odd [x] Name";
    }
    void withoutFoundry()
    {
        QFETCH(QString, listed);
        QFETCH(QString, family);
        QCOMPARE(FontFamilies::WithoutFoundry(listed), family);
    }

    void converter_data()
    {
        QFont serif;
        serif.setFamilies({QStringLiteral("DejaVu Serif")});
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("target");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("absent, for a font")
            << QVariant() << int(QMetaType::QFont) << QVariant(SafeFontFamilyConverter::Fallback());
        QTest::newRow("null name, for a font") << QVariant(QString()) << int(QMetaType::QFont)
                                               << QVariant(SafeFontFamilyConverter::Fallback());
        QTest::newRow("absent, for a name")
            << QVariant() << int(QMetaType::QString) << QVariant(QString(QLatin1String("")));
        QTest::newRow("font, for a font")
            << QVariant(serif) << int(QMetaType::QFont) << QVariant(serif);
        QTest::newRow("font, for a name") << QVariant(serif) << int(QMetaType::QString)
                                          << QVariant(QStringLiteral("DejaVu Serif"));
        QTest::newRow("name, for a name")
            << QVariant(QStringLiteral("Liberation Mono")) << int(QMetaType::QString)
            << QVariant(QStringLiteral("Liberation Mono"));
    }
    void converter()
    {
        QFETCH(QVariant, value);
        QFETCH(int, target);
        QFETCH(QVariant, expected);
        const QVariant result = SafeFontFamilyConverter::Convert(value, QMetaType(target));
        QVERIFY(result.isValid());
        QCOMPARE(result.metaType().id(), target);
        QCOMPARE(result, expected);
    }

    void nameBecomesAFontOfThatFamily()
    {
        const QFont font = SafeFontFamilyConverter::FontFor(QStringLiteral("Liberation Mono"));
        QCOMPARE(font.families(), QStringList{QStringLiteral("Liberation Mono")});
        QCOMPARE(SafeFontFamilyConverter::FontFor(QString()), SafeFontFamilyConverter::Fallback());
        // The fallback leaves the family to the platform: it names none of its own.
        QVERIFY(!(SafeFontFamilyConverter::Fallback().resolveMask() & QFont::FamiliesResolved));
    }

    void convertBackIsNotSupported()
    {
        QVERIFY_THROWS_EXCEPTION(
            std::logic_error, SafeFontFamilyConverter::ConvertBack(QVariant(QFont()),
                                                                   QMetaType::fromType<QString>()));
    }
};

OVERPRINT_TEST(TestFontFamilies);
#include "tst_fontfamilies.moc"
