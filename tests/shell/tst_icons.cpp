#include "ShellIcons.h"
#include "TestMain.h"

#include <QApplication>
#include <QStyleFactory>

using IconMaker = QIcon (*)();

Q_DECLARE_METATYPE(IconMaker)

class ShellIconsTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void iconIsMadeOnce_data()
    {
        QTest::addColumn<IconMaker>("make");
        QTest::newRow("template") << IconMaker(&ShellIcons::Template);
        QTest::newRow("word list") << IconMaker(&ShellIcons::WordList);
        QTest::newRow("information") << IconMaker([] {
            return ShellIcons::Theme("dialog-information", QStyle::SP_MessageBoxInformation);
        });
    }

    // Every list entry and tab shares one icon instead of decoding the fallback again.
    void iconIsMadeOnce()
    {
        QFETCH(IconMaker, make);
        const QIcon first = make();
        QVERIFY(!first.isNull());
        QVERIFY(!first.pixmap(16, 16).isNull());
        QCOMPARE(make().cacheKey(), first.cacheKey());
    }

    // Names that share a fallback, and fallbacks that share a name, stay apart.
    void differentIconsStayApart()
    {
        const QIcon file = ShellIcons::Theme("overprint-no-such-icon", QStyle::SP_FileIcon);
        const QIcon folder = ShellIcons::Theme("overprint-no-such-icon", QStyle::SP_DirIcon);
        const QIcon other = ShellIcons::Theme("overprint-no-such-icon-2", QStyle::SP_FileIcon);
        QVERIFY(file.cacheKey() != folder.cacheKey());
        QVERIFY(file.cacheKey() != other.cacheKey());
        QCOMPARE(file.pixmap(16, 16).toImage(),
                 qApp->style()->standardIcon(QStyle::SP_FileIcon).pixmap(16, 16).toImage());
    }

    // A new style (the user changed the theme) brings its own icons.
    void newStyleMakesNewIcons()
    {
        const QString before = qApp->style()->name();
        const qint64 old = ShellIcons::Template().cacheKey();
        QApplication::setStyle(QStyleFactory::create(before == QLatin1String("fusion")
                                                         ? QStringLiteral("Windows")
                                                         : QStringLiteral("Fusion")));
        const qint64 fresh = ShellIcons::Template().cacheKey();
        QApplication::setStyle(before);
        QVERIFY(fresh != old);
        QCOMPARE(ShellIcons::Template().cacheKey(), ShellIcons::Template().cacheKey());
        QVERIFY(ShellIcons::Template().cacheKey() != fresh);
    }
};

OVERPRINT_TEST(ShellIconsTest);

#include "tst_icons.moc"
