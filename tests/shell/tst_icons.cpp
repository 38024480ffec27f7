#include "ShellIcons.h"
#include "TestMain.h"
#include "ThemeService.h"

#include <QApplication>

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

    // A name the theme lacks shows the style's icon, made once for all the names that fall
    // back to it; other fallbacks stay apart.
    void fallbackIsSharedByItsNames()
    {
        const QIcon file = ShellIcons::Theme("overprint-no-such-icon", QStyle::SP_FileIcon);
        const QIcon folder = ShellIcons::Theme("overprint-no-such-icon", QStyle::SP_DirIcon);
        const QIcon other = ShellIcons::Theme("overprint-no-such-icon-2", QStyle::SP_FileIcon);
        QVERIFY(file.cacheKey() != folder.cacheKey());
        QCOMPARE(other.cacheKey(), file.cacheKey());
        QCOMPARE(file.pixmap(16, 16).toImage(),
                 qApp->style()->standardIcon(QStyle::SP_FileIcon).pixmap(16, 16).toImage());
        QCOMPARE(folder.pixmap(16, 16).toImage(),
                 qApp->style()->standardIcon(QStyle::SP_DirIcon).pixmap(16, 16).toImage());
    }

    // A new style (the user picked a theme) brings its own icons, and so does another icon
    // theme; both are then shared again.
    void newStyleOrIconThemeMakesNewIcons()
    {
        const QString theme = ThemeService::Current().isEmpty() ? ThemeService::OwnThemes().first()
                                                                : ThemeService::Current();
        const qint64 old = ShellIcons::Template().cacheKey();
        QVERIFY(ThemeService::Apply(theme)); // a style object of its own, even for the same theme
        const qint64 styled = ShellIcons::Template().cacheKey();
        QVERIFY(styled != old);
        QCOMPARE(ShellIcons::Template().cacheKey(), styled);

        const QString iconTheme = QIcon::themeName();
        QIcon::setThemeName(QStringLiteral("overprint-test-icons"));
        const qint64 themed = ShellIcons::Template().cacheKey();
        QCOMPARE(ShellIcons::Template().cacheKey(), themed);
        QIcon::setThemeName(iconTheme);
        QVERIFY(themed != styled);
    }
};

OVERPRINT_TEST(ShellIconsTest);

#include "tst_icons.moc"
