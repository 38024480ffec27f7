#include "Contrast.h"
#include "FieldTableModel.h"
#include "TestDatabase.h"
#include "TestMain.h"
#include "ThemeService.h"
#include "WindowFixture.h"
#include "ucField.h"

#include <QAction>
#include <QApplication>
#include <QGraphicsView>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QStyleFactory>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>

namespace {

// How far the most visible part of icon stands out from background.
double strongestContrast(const QIcon &icon, const QSize &size, const QColor &background)
{
    const QImage picture = icon.pixmap(size).toImage();
    double strongest = 1;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QColor pixel = picture.pixelColor(x, y);
            if (pixel.alpha() > 160)
                strongest = std::max(strongest, Contrast::ratio(pixel, background));
        }
    return strongest;
}

} // namespace

class WindowThemesTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The icons the program shows outside a full desktop (main() names the same theme).
    void initTestCase()
    {
        fallbackIcons_ = QIcon::fallbackThemeName();
        searchPaths_ = QIcon::themeSearchPaths();
        QIcon::setFallbackThemeName(QStringLiteral("Adwaita"));
        // Where a desktop's Qt looks for icon themes; the offscreen platform looks nowhere.
        QStringList paths = searchPaths_;
        const QString dataDirs = qEnvironmentVariable("XDG_DATA_DIRS");
        for (const QString &dir :
             (dataDirs.isEmpty() ? QStringLiteral("/usr/local/share:/usr/share") : dataDirs)
                 .split(QLatin1Char(':'), Qt::SkipEmptyParts))
            paths << dir + QStringLiteral("/icons");
        QIcon::setThemeSearchPaths(paths);
        themeName_ = QIcon::themeName();
        if (themeName_.isEmpty())
            QIcon::setThemeName(QStringLiteral("hicolor"));
        if (QIcon::fromTheme(QStringLiteral("document-open")).isNull())
            QSKIP("the Adwaita icons are not installed");
    }
    void cleanupTestCase()
    {
        QIcon::setFallbackThemeName(fallbackIcons_);
        QIcon::setThemeSearchPaths(searchPaths_);
        QIcon::setThemeName(themeName_);
        ThemeService::Apply(Settings::DefaultAppTheme());
    }

    // An enabled command whose icon is pale on the bar looks switched off (the desktop's
    // refresh arrow is light grey, made for dark bars).
    void enabledToolBarIconsStandOut_data()
    {
        QTest::addColumn<QString>("theme");
        for (const QString &theme : ThemeService::OwnThemes())
            QTest::newRow(qPrintable(theme)) << theme;
    }
    void enabledToolBarIconsStandOut()
    {
        QFETCH(QString, theme);
        WindowFixture f;
        QVERIFY(f.window->ApplyTheme(theme));
        f.selectTemplate(0); // a document: Apply and Print are on
        const ThemeService::ThemeColours colours = *ThemeService::ColoursOf(theme);
        // The bar is a gradient; the icons sit half-way down.
        const QColor middle =
            QColor::fromRgbF((colours.barTop.redF() + colours.barBottom.redF()) / 2,
                             (colours.barTop.greenF() + colours.barBottom.greenF()) / 2,
                             (colours.barTop.blueF() + colours.barBottom.blueF()) / 2);
        int looked = 0;
        for (QToolBar *bar : f.window->findChildren<QToolBar *>()) {
            for (QAction *action : bar->actions()) {
                if (action->isSeparator() || !action->isEnabled() || action->icon().isNull())
                    continue;
                ++looked;
                const double ratio = strongestContrast(action->icon(), bar->iconSize(), middle);
                QVERIFY2(ratio >= 3.0, qPrintable(QStringLiteral("%1 stands out %2:1")
                                                      .arg(action->objectName())
                                                      .arg(ratio, 0, 'f', 2)));
            }
        }
        QVERIFY(looked >= 3);
    }

    // The same in the menus, on the window's colour: the desktop's pictures for Import
    // template (a pale folder), Import values, Fit the width, Compact pictures, the web site
    // and About looked switched off in the light themes.
    void enabledMenuIconsStandOut_data() { enabledToolBarIconsStandOut_data(); }
    void enabledMenuIconsStandOut()
    {
        QFETCH(QString, theme);
        WindowFixture f;
        QVERIFY(f.window->ApplyTheme(theme));
        f.selectTemplate(0); // a document: Apply and the zoom commands are on
        const QColor window = ThemeService::ColoursOf(theme)->window;
        QStringList looked, pale;
        for (QAction *entry : f.window->menuBar()->actions()) {
            QMenu *menu = entry->menu();
            if (!menu)
                continue;
            const int side = menu->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, menu);
            for (QAction *action : menu->actions()) {
                if (action->isSeparator() || !action->isEnabled() || action->icon().isNull())
                    continue;
                looked << action->objectName();
                const double ratio = strongestContrast(action->icon(), QSize(side, side), window);
                if (ratio < 3.0)
                    pale << QStringLiteral("%1 %2:1")
                                .arg(action->objectName())
                                .arg(ratio, 0, 'f', 2);
            }
        }
        for (const char *command : {"bTemplateImport", "bDocumentImportData", "bViewFitWidth",
                                    "bToolsCompactPictures", "bHelpWeb", "bHelpAbout"})
            QVERIFY2(looked.contains(QLatin1String(command)), command);
        QVERIFY2(pale.isEmpty(), qPrintable(pale.join(QStringLiteral(", "))));
    }

    // The colour column's square must show also when the colour is the list's own background,
    // near-black in the dark theme and white in the light ones.
    void colourSquaresShowOnTheList_data()
    {
        QTest::addColumn<QString>("theme");
        QTest::addColumn<QString>("colour");
        for (const QString &theme : ThemeService::OwnThemes()) {
            QTest::addRow("%s, near-black", qPrintable(theme)) << theme << "#FF1A1A1A";
            QTest::addRow("%s, white", qPrintable(theme)) << theme << "#FFFFFFFF";
        }
    }
    void colourSquaresShowOnTheList()
    {
        QFETCH(QString, theme);
        QFETCH(QString, colour);
        WindowFixture f;
        QVERIFY(f.window->ApplyTheme(theme));
        TestDatabase::exec(QStringLiteral("UPDATE Field SET ForeColor = '%1'").arg(colour));
        f.selectTemplate(0);
        f.trigger("bTemplateEdit");
        auto *list = f.window->fieldPanel()->findChild<QTableView *>(QStringLiteral("gridField"));
        QVERIFY(list);
        f.window->workspace()->setCurrentIndex(1);
        list->clearSelection();
        list->setCurrentIndex(QModelIndex());
        // A narrow panel shows the colour column only once the list scrolls to it.
        const QModelIndex square = list->model()->index(0, FieldTableModel::colForeColor);
        list->scrollTo(square);
        QApplication::processEvents();
        const QRect cell = list->visualRect(square);
        const QImage picture = list->viewport()->grab().toImage();
        const QColor base = ThemeService::ColoursOf(theme)->base;
        // Only the square, at the cell's left end, before its text.
        double strongest = 1;
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            for (int x = cell.left(); x < cell.left() + 20; ++x)
                strongest = std::max(strongest, Contrast::ratio(picture.pixelColor(x, y), base));
        QVERIFY2(
            strongest >= 3.0,
            qPrintable(QStringLiteral("the square stands out %1:1").arg(strongest, 0, 'f', 2)));
    }

    // Switching the theme in the running window repaints the preview's surround in the new
    // theme's colour, also going to and from a plain Qt style, which has no style sheet.
    void previewSurroundFollowsTheTheme_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        const QStringList themes = ThemeService::OwnThemes() << QStringLiteral("Fusion");
        for (const QString &from : themes)
            for (const QString &to : themes)
                if (from != to)
                    QTest::addRow("%s to %s", qPrintable(from), qPrintable(to)) << from << to;
    }
    void previewSurroundFollowsTheTheme()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        WindowFixture f;
        auto *view = f.window->findChild<QGraphicsView *>(QStringLiteral("svwImage"));
        QVERIFY(view);
        const auto surroundNow = [view] {
            QApplication::processEvents();
            // No document is open: the whole view is surround; away from its edge.
            const QImage picture = view->viewport()->grab().toImage();
            return picture.pixelColor(picture.width() / 2, picture.height() / 2).rgb();
        };
        const auto surroundOf = [](const QString &theme) {
            if (const auto colours = ThemeService::ColoursOf(theme))
                return colours->viewSurround.rgb();
            std::unique_ptr<QStyle> style(QStyleFactory::create(theme));
            return style->standardPalette().color(QPalette::Dark).rgb();
        };
        QVERIFY(f.window->ApplyTheme(from));
        QCOMPARE(QColor(surroundNow()), QColor(surroundOf(from)));
        QVERIFY(f.window->ApplyTheme(to));
        QCOMPARE(QColor(surroundNow()), QColor(surroundOf(to)));
    }

private:
    QString fallbackIcons_;
    QStringList searchPaths_;
    QString themeName_;
};

OVERPRINT_TEST(WindowThemesTest);
#include "tst_window_themes.moc"
