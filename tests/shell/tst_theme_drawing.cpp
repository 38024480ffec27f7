/*
 * Builds a small main window with bars, a dock, a tool box, tabs and inputs, shows it under a
 * theme, and compares its sizes and painted pixels with expected values. Most data rows name a
 * theme and one measure or part; the test makes a fresh window through shownUnder() and looks the
 * name up in measure() or paint(). Expected sizes come from the font and text widths, expected
 * colours from ThemeService. The theme belongs to the whole application, so it is applied before
 * the window is made. Two more tests open a combo box's list and change the theme under an open
 * window.
 */
#include "TestMain.h"
#include "ThemeService.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QDoubleSpinBox>
#include <QGraphicsView>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QToolBox>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

namespace {

// The bars, titles and tabs the themes give their own look, as the main window holds them.
struct Chrome
{
    // Held by value: destroying it deletes its child widgets, so the pointers below do not own
    // anything and must not be used after the window has gone.
    QMainWindow window;
    QMenu *documentMenu = nullptr;
    QToolBar *toolBar = nullptr;
    QDockWidget *dock = nullptr;
    QToolBox *toolBox = nullptr;
    QTabWidget *tabs = nullptr;
    QTableView *table = nullptr;
    QLabel *statusLabel = nullptr;
    QDoubleSpinBox *spinBox = nullptr;
    QLineEdit *lineEdit = nullptr;
    QGraphicsView *preview = nullptr;

    // The order in which actions, pages and tabs are added matters, because measure() and paint()
    // pick them by index. A new entry belongs at the end, or the indexes there have to move with
    // it.
    Chrome()
    {
        window.resize(900, 600);
        documentMenu = window.menuBar()->addMenu(QStringLiteral("&Document"));
        documentMenu->addAction(window.style()->standardIcon(QStyle::SP_FileIcon),
                                QStringLiteral("Open document"));
        // This row has no icon, so its height follows the font alone, while the row above must
        // also hold a 16 pixel icon. The size table has a separate entry for each.
        documentMenu->addAction(QStringLiteral("Export data"))->setEnabled(false);
        documentMenu->addSeparator();
        // The separator counts as an action too, so this entry has index 3 in the menu.
        QAction *wrap = documentMenu->addAction(QStringLiteral("Wrap"));
        wrap->setCheckable(true);
        wrap->setChecked(true);
        // A second menu is needed to measure the gap between two items of the bar.
        window.menuBar()->addMenu(QStringLiteral("&Tools"));
        toolBar = window.addToolBar(QStringLiteral("Commands"));
        toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        toolBar->setIconSize(QSize(20, 20));
        toolBar->addAction(window.style()->standardIcon(QStyle::SP_FileIcon),
                           QStringLiteral("Open document"));
        QAction *edit = toolBar->addAction(window.style()->standardIcon(QStyle::SP_FileIcon),
                                           QStringLiteral("Edit template"));
        edit->setCheckable(true);
        // The third button, index 2, is disabled so that paint() can look for the disabled text
        // colour on the bar.
        toolBar
            ->addAction(window.style()->standardIcon(QStyle::SP_FileIcon), QStringLiteral("Save"))
            ->setEnabled(false);

        dock = new QDockWidget(QStringLiteral("Navigation"), &window);
        // Leaving out the closable and floatable features keeps the close and float buttons off
        // the title, so the title area shows just its text.
        dock->setFeatures(QDockWidget::DockWidgetMovable);
        toolBox = new QToolBox;
        // The first item added to a tool box becomes its current one. That is why index 0 stands
        // for the open tab in paint() and index 1 for the closed one.
        toolBox->addItem(new QLabel(QStringLiteral("list")), QStringLiteral("Templates"));
        toolBox->addItem(new QLabel(QStringLiteral("list")), QStringLiteral("Word lists"));
        dock->setWidget(toolBox);
        window.addDockWidget(Qt::LeftDockWidgetArea, dock);

        tabs = new QTabWidget;
        table = new QTableView;
        // setModel() does not take ownership, so the model gets the table as its parent and goes
        // with it.
        auto *model = new QStandardItemModel(3, 2, table);
        model->setHorizontalHeaderLabels({QStringLiteral("Name"), QStringLiteral("Font")});
        table->setModel(model);
        // This tab has an icon and the next has none; the size table therefore adds a different
        // fixed width to each text, 60 here and 28 there.
        tabs->addTab(table, window.style()->standardIcon(QStyle::SP_FileIcon),
                     QStringLiteral("Fields"));
        // A page like the template's: its inputs, and a preview made without a frame.
        auto *page = new QWidget;
        auto *layout = new QVBoxLayout(page);
        spinBox = new QDoubleSpinBox;
        lineEdit = new QLineEdit(QStringLiteral("Delivery note (sample)"));
        preview = new QGraphicsView;
        // The size table still expects a frame width of 1 for this view, so the theme has to
        // supply the frame that the widget was made without.
        preview->setFrameShape(QFrame::NoFrame);
        layout->addWidget(lineEdit);
        layout->addWidget(spinBox);
        layout->addWidget(preview);
        tabs->addTab(page, QStringLiteral("Delivery note (sample)"));
        window.setCentralWidget(tabs);

        statusLabel = new QLabel(QStringLiteral("100%"));
        // A permanent widget sits at the right and is not covered by the message shown next, so
        // both can be seen at once.
        window.statusBar()->addPermanentWidget(statusLabel);
        window.statusBar()->showMessage(QStringLiteral("Ready"));
    }

    // The index counts the bar's actions in the order they were added. It must be in range, and
    // the action's widget must be a QToolButton, or the cast gives null.
    QToolButton *toolButton(int index) const
    {
        return qobject_cast<QToolButton *>(toolBar->widgetForAction(toolBar->actions().at(index)));
    }
    // QToolBoxButton is a class private to Qt, so the buttons are recognised by class name instead
    // of by type. The callers count on finding them in the order in which the items were added.
    QList<QAbstractButton *> toolBoxTabs() const
    {
        QList<QAbstractButton *> found;
        for (QAbstractButton *button : toolBox->findChildren<QAbstractButton *>())
            if (button->inherits("QToolBoxButton"))
                found << button;
        return found;
    }
};

// Reads all sizes in one go, under names that must match those in sizesStayAsTheyWere_data()
// letter for letter. The window has to be shown first, since most of the values are places that a
// layout has given.
QMap<QString, int> measure(Chrome &c)
{
    QMap<QString, int> sizes;
    sizes[QStringLiteral("menu bar height")] = c.window.menuBar()->height();
    const QRect item = c.window.menuBar()->actionGeometry(c.window.menuBar()->actions().first());
    sizes[QStringLiteral("menu bar item width")] = item.width();
    sizes[QStringLiteral("menu bar item height")] = item.height();
    sizes[QStringLiteral("menu bar item x")] = item.x();
    sizes[QStringLiteral("menu bar item y")] = item.y();
    sizes[QStringLiteral("second menu bar item x")] =
        c.window.menuBar()->actionGeometry(c.window.menuBar()->actions().at(1)).x();
    sizes[QStringLiteral("tool bar height")] = c.toolBar->height();
    sizes[QStringLiteral("tool button width")] = c.toolButton(0)->width();
    sizes[QStringLiteral("tool button height")] = c.toolButton(0)->height();
    sizes[QStringLiteral("tool button x")] = c.toolButton(0)->x();
    sizes[QStringLiteral("tool button y")] = c.toolButton(0)->y();
    sizes[QStringLiteral("second tool button x")] = c.toolButton(1)->x();
    sizes[QStringLiteral("status bar height")] = c.window.statusBar()->height();
    sizes[QStringLiteral("status label x")] = c.statusLabel->x();
    sizes[QStringLiteral("status label height")] = c.statusLabel->height();
    // The title is not a widget of its own here, so its height is read as the distance from the
    // dock's top to the content below it.
    sizes[QStringLiteral("dock title height")] = c.toolBox->mapTo(c.dock, QPoint(0, 0)).y();
    sizes[QStringLiteral("dock content x")] = c.toolBox->mapTo(c.dock, QPoint(0, 0)).x();
    sizes[QStringLiteral("tool box tab height")] = c.toolBoxTabs().first()->height();
    sizes[QStringLiteral("tool box tab width")] = c.toolBoxTabs().first()->width();
    const QTabBar *bar = c.tabs->tabBar();
    sizes[QStringLiteral("tab width")] = bar->tabRect(0).width();
    sizes[QStringLiteral("tab height")] = bar->tabRect(0).height();
    sizes[QStringLiteral("second tab x")] = bar->tabRect(1).x();
    sizes[QStringLiteral("second tab width")] = bar->tabRect(1).width();
    sizes[QStringLiteral("second tab height")] = bar->tabRect(1).height();
    // The table lies on the current page, so its offset within the tab widget tells where the
    // pane's content begins: below the tabs, and one pixel in from the left.
    sizes[QStringLiteral("tab pane y")] = c.table->mapTo(c.tabs, QPoint(0, 0)).y();
    sizes[QStringLiteral("tab pane x")] = c.table->mapTo(c.tabs, QPoint(0, 0)).x();
    sizes[QStringLiteral("header height")] = c.table->horizontalHeader()->height();
    sizes[QStringLiteral("header section width")] = c.table->horizontalHeader()->sectionSizeHint(0);
    sizes[QStringLiteral("table frame")] = c.table->frameWidth();
    sizes[QStringLiteral("preview frame")] = c.preview->frameWidth();
    // The inputs are on the second page, which is not the current one, so their size hints are
    // read instead of the heights a layout would have given them.
    sizes[QStringLiteral("spin box height")] = c.spinBox->sizeHint().height();
    sizes[QStringLiteral("line edit height")] = c.lineEdit->sizeHint().height();
    QMenu *menu = c.documentMenu;
    // The menu is not opened in this test. Polishing it by hand lets the style prepare it before
    // its size hint and item places are read.
    menu->ensurePolished();
    const QSize hint = menu->sizeHint();
    sizes[QStringLiteral("menu width")] = hint.width();
    sizes[QStringLiteral("menu height")] = hint.height();
    const QList<QAction *> actions = menu->actions();
    sizes[QStringLiteral("menu item x")] = menu->actionGeometry(actions.at(0)).x();
    sizes[QStringLiteral("menu item y")] = menu->actionGeometry(actions.at(0)).y();
    sizes[QStringLiteral("menu item height")] = menu->actionGeometry(actions.at(0)).height();
    sizes[QStringLiteral("menu plain item height")] = menu->actionGeometry(actions.at(1)).height();
    sizes[QStringLiteral("menu separator height")] = menu->actionGeometry(actions.at(2)).height();
    sizes[QStringLiteral("menu check item height")] = menu->actionGeometry(actions.at(3)).height();
    sizes[QStringLiteral("separator extent")] =
        c.window.style()->pixelMetric(QStyle::PM_DockWidgetSeparatorExtent, nullptr, &c.window);
    // The tip is a top-level widget of a class private to Qt, so it is shown, given a round of
    // events, and then searched for by class name. If no visible one turns up, the two tip sizes
    // stay out of the map and their rows fail on the missing name.
    QToolTip::showText(c.window.mapToGlobal(QPoint(100, 100)), QStringLiteral("Open a document"),
                       &c.window);
    QApplication::processEvents();
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top->inherits("QTipLabel") && top->isVisible()) {
            sizes[QStringLiteral("tool tip width")] = top->width();
            sizes[QStringLiteral("tool tip height")] = top->height();
        }
    QToolTip::hideText();
    return sizes;
}

// Measures a text as a menu would show it: with TextShowMnemonic the ampersand marks a shortcut
// and takes no width, so "&Document" is as wide as "Document".
int textWidth(const QWidget &widget, const char *text)
{
    return widget.fontMetrics().size(Qt::TextShowMnemonic, QString::fromLatin1(text)).width();
}

// Compares channel by channel and leaves alpha out. With a tolerance of 6, a red of 100 matches
// 106 but not 107, and one channel too far off is enough to fail.
bool near(const QColor &a, const QColor &b, int tolerance)
{
    return std::abs(a.red() - b.red()) <= tolerance &&
           std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

// Whether some pixel of area shows colour: the strokes of a text are drawn in full colour.
bool shows(const QImage &image, const QRect &area, const QColor &colour)
{
    // Clipping keeps pixelColor() inside the picture. If the area misses the picture altogether,
    // the loops do not run and the answer is false.
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (near(image.pixelColor(x, y), colour, 24))
                return true;
    return false;
}

// One part of the chrome as painted: its picture, a column of its background clear of any text
// with the rows where its gradient starts and ends, and where its text is.
struct Painted
{
    QImage image;
    int column = 0, topRow = 0, bottomRow = 0;
    QRect text;
};

// The default rectangle is invalid and stands for the whole widget. With a rectangle given, the
// picture's top left pixel is that rectangle's corner, so positions in it count from there.
QImage grabbed(QWidget *widget, const QRect &rect = QRect())
{
    return widget->grab(rect.isValid() ? rect : widget->rect()).toImage();
}

// Grabs the widget that draws the named part and fills in where to look, in the picture's own
// coordinates. An unknown name leaves the image null, which partsShowTheThemeColours() checks
// before it reads a pixel.
Painted paint(Chrome &c, const QString &part)
{
    Painted p;
    // A bar's gradient runs from its top row to the one above its edge at the bottom.
    const auto bar = [&p](QWidget *widget, const QRect &text) {
        p.image = grabbed(widget);
        // The items stand at the left of these bars, so a column near the right end shows plain
        // background.
        p.column = widget->width() - 5;
        p.topRow = 0;
        p.bottomRow = widget->height() - 2;
        p.text = text;
    };
    if (part == QLatin1String("menu bar")) {
        QMenuBar *menuBar = c.window.menuBar();
        bar(menuBar, menuBar->actionGeometry(menuBar->actions().first()));
    } else if (part == QLatin1String("tool bar")) {
        // A button's geometry is given relative to the bar it sits on, which is also the widget
        // grabbed, so it can be used in the picture unchanged.
        bar(c.toolBar, c.toolButton(0)->geometry());
    } else if (part == QLatin1String("switched off tool button")) {
        bar(c.toolBar, c.toolButton(2)->geometry());
    } else if (part == QLatin1String("status bar")) {
        QStatusBar *bar = c.window.statusBar();
        p.image = grabbed(bar);
        // The message is at the left and the permanent label at the right, which leaves the middle
        // free of text.
        p.column = bar->width() / 2;
        p.topRow = 1; // under its edge
        p.bottomRow = bar->height() - 1;
        p.text = c.statusLabel->geometry();
    } else if (part == QLatin1String("dock title")) {
        // As in measure(), the content's top edge gives the title's height. Only that strip is
        // grabbed, so the text may be searched for in the entire picture.
        const int title = c.toolBox->mapTo(c.dock, QPoint(0, 0)).y();
        p.image = grabbed(c.dock, QRect(0, 0, c.dock->width(), title));
        p.column = c.dock->width() - 4;
        p.topRow = 1;
        p.bottomRow = title - 2;
        p.text = QRect(0, 0, c.dock->width(), title);
    } else if (part == QLatin1String("header section")) {
        QHeaderView *header = c.table->horizontalHeader();
        // A header paints its sections on its viewport, and section positions count from there.
        p.image = grabbed(header->viewport());
        const int width = header->sectionSize(0);
        p.column = width - 4;
        p.topRow = 0;
        p.bottomRow = header->height() - 2;
        p.text = QRect(0, 0, width, header->height());
    } else if (part == QLatin1String("open tool box tab") ||
               part == QLatin1String("closed tool box tab")) {
        QAbstractButton *tab = c.toolBoxTabs().at(part.startsWith(QLatin1String("open")) ? 0 : 1);
        p.image = grabbed(tab);
        p.column = tab->width() - 4;
        p.topRow = 1;
        p.bottomRow = tab->height() - 2;
        p.text = tab->rect();
    } else if (part == QLatin1String("selected tab") || part == QLatin1String("other tab")) {
        QTabBar *bar = c.tabs->tabBar();
        // The bar is grabbed just within this tab's rectangle. Column, rows and text area
        // therefore count from the tab's own corner, for the second tab as well as for the first.
        const QRect tab = bar->tabRect(part.startsWith(QLatin1String("selected")) ? 0 : 1);
        p.image = grabbed(bar, tab);
        p.column = 4;
        p.topRow = 4;
        p.bottomRow = tab.height() - 2;
        p.text = QRect(QPoint(0, 0), tab.size());
    }
    return p;
}

// The chrome made and shown under theme; none when that failed.
std::unique_ptr<Chrome> shownUnder(const QString &theme)
{
    // The theme goes first, so the window is built and laid out under it from the start.
    if (!ThemeService::Apply(theme))
        return nullptr;
    auto chrome = std::make_unique<Chrome>();
    chrome->window.show();
    // Until the window is exposed its layout may not have run, and the sizes read from it would
    // mean nothing. On a timeout the window is destroyed and the caller gets null.
    if (!QTest::qWaitForWindowExposed(&chrome->window))
        return nullptr;
    return chrome;
}

} // namespace

// Each data row makes its own window, so what rows share is the application's theme, which each
// row sets for itself before it looks at anything.
class ThemeDrawingTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The theme outlives the single tests, so the application is put back to one fixed theme at
    // the end.
    void cleanupTestCase() { ThemeService::Apply(QStringLiteral("Office2007Black")); }

    // The layout stays where the earlier style sheet put it: these are the sizes and places it
    // gave, in terms of the font, the icons (16 pixels, 20 on the tool bar) and the texts.
    void sizesStayAsTheyWere_data()
    {
        QTest::addColumn<QString>("theme");
        QTest::addColumn<QString>("what");
        QTest::addColumn<int>("expected");
        // This window is not shown; it lends its font for the sums below. They are done once and
        // used for every theme, so a theme that changed the font's size would fail these rows.
        QMainWindow probe;
        const int font = probe.fontMetrics().height();
        // With a font 15 pixels high, line is 16: tabs are 27 high, the menu row with an icon 26
        // and a plain row 25. The whole menu is then 8 + 26 + 2 * 25 + 7 = 91.
        const int line = std::max(font, 16); // a text beside a small icon
        const int document = textWidth(probe, "&Document");
        // The text plus a fixed part that includes the 20 pixel icon. For a text of 90 pixels the
        // button is 137 wide, and the second one starts at 11 + 137 + 3 = 151.
        const int button = textWidth(probe, "Open document") + 47;
        const int tab = textWidth(probe, "Fields") + 60;
        const struct
        {
            const char *what;
            int expected;
        } sizes[] = {
            {"menu bar height", font + 10},
            {"menu bar item height", font + 8},
            {"menu bar item width", document + 20},
            {"menu bar item x", 8},
            {"menu bar item y", 1},
            {"second menu bar item x", 8 + document + 20 + 6},
            {"tool bar height", 35},
            {"tool button height", 31},
            {"tool button width", button},
            {"tool button x", 11},
            {"tool button y", 2},
            {"second tool button x", 11 + button + 3},
            {"status bar height", 22},
            {"dock title height", font + 10},
            {"dock content x", 0},
            {"tool box tab height", font + 8},
            {"tab height", line + 11},
            {"tab width", tab},
            {"second tab x", tab},
            {"second tab width", textWidth(probe, "Delivery note (sample)") + 28},
            {"tab pane y", line + 11},
            {"tab pane x", 1},
            {"header height", font + 11},
            {"header section width", textWidth(probe, "Name") + 20},
            {"table frame", 1},
            {"preview frame", 1},
            {"spin box height", font + 8},
            {"line edit height", font + 8},
            {"menu item x", 1},
            {"menu item y", 4},
            {"menu item height", line + 10},
            {"menu plain item height", font + 10},
            {"menu check item height", font + 10},
            {"menu separator height", 7},
            {"menu height", 8 + (line + 10) + 2 * (font + 10) + 7},
            {"menu width", textWidth(probe, "Open document") + 80},
            {"separator extent", 4},
            {"tool tip height", font + 18},
            {"tool tip width", textWidth(probe, "Open a document") + 20},
        };
        // Every theme is paired with every size, so a failure names both the theme and the one
        // measure that moved.
        for (const QString &theme : ThemeService::OwnThemes())
            for (const auto &size : sizes)
                QTest::addRow("%s, %s", qPrintable(theme), size.what)
                    << theme << QString::fromLatin1(size.what) << size.expected;
    }
    void sizesStayAsTheyWere()
    {
        QFETCH(QString, theme);
        QFETCH(QString, what);
        QFETCH(int, expected);
        const std::unique_ptr<Chrome> shown = shownUnder(theme);
        QVERIFY(shown);
        Chrome &c = *shown;
        const QMap<QString, int> sizes = measure(c);
        // value() gives 0 for an unknown name, and 0 is a real expectation for "dock content x".
        // Checking the name first keeps a missing measure from passing as zero.
        QVERIFY2(sizes.contains(what), qPrintable(what));
        QCOMPARE(sizes.value(what), expected);
    }

    // Each part shows its theme's gradient from top to bottom and its text colour.
    void partsShowTheThemeColours_data()
    {
        QTest::addColumn<QString>("theme");
        QTest::addColumn<QString>("part");
        QTest::addColumn<QColor>("top");
        QTest::addColumn<QColor>("bottom");
        QTest::addColumn<QColor>("text");
        for (const QString &theme : ThemeService::OwnThemes()) {
            // Relies on ColoursOf() having an entry for each name that OwnThemes() lists.
            const ThemeService::ThemeColours t = *ThemeService::ColoursOf(theme);
            // Fills the first two columns and hands back the row, so that each call below streams
            // just its three colours, in the order top, bottom, text.
            const auto row = [&theme](const char *part) -> QTestData & {
                return QTest::addRow("%s, %s", qPrintable(theme), part)
                       << theme << QString::fromLatin1(part);
            };
            row("menu bar") << t.barTop << t.barBottom << t.barText;
            row("tool bar") << t.barTop << t.barBottom << t.barText;
            // The background expected is the bar's own, the same as for "tool bar"; what differs
            // is the text colour of the disabled button.
            row("switched off tool button") << t.barTop << t.barBottom << t.disabledWindowText;
            row("status bar") << t.barTop << t.barBottom << t.barText;
            row("dock title") << t.titleTop << t.titleBottom << t.titleText;
            row("header section") << t.titleTop << t.titleBottom << t.titleText;
            // The open tab takes the hover colours although no pointer is over it.
            row("open tool box tab") << t.hoverTop << t.hoverBottom << t.hoverText;
            row("closed tool box tab") << t.titleTop << t.titleBottom << t.titleText;
            // Tabs are of one flat colour, so top and bottom expect the same value.
            row("selected tab") << t.tabSelected << t.tabSelected << t.tabSelectedText;
            row("other tab") << t.tabIdle << t.tabIdle << t.tabIdleText;
        }
    }
    void partsShowTheThemeColours()
    {
        QFETCH(QString, theme);
        QFETCH(QString, part);
        QFETCH(QColor, top);
        QFETCH(QColor, bottom);
        QFETCH(QColor, text);
        const std::unique_ptr<Chrome> shown = shownUnder(theme);
        QVERIFY(shown);
        Chrome &c = *shown;
        // The colours have to come from the style's drawing; a style sheet set on the application
        // fails the test here.
        QVERIFY(qApp->styleSheet().isEmpty());
        const Painted p = paint(c, part);
        QVERIFY(!p.image.isNull());
        // A gradient moves a step of a few units a row; the themes lie much further apart.
        const QColor atTop = p.image.pixelColor(p.column, p.topRow);
        const QColor atBottom = p.image.pixelColor(p.column, p.bottomRow);
        QVERIFY2(near(atTop, top, 6), qPrintable(atTop.name() + QStringLiteral(" at the top")));
        QVERIFY2(near(atBottom, bottom, 6),
                 qPrintable(atBottom.name() + QStringLiteral(" at the bottom")));
        // The text is searched for with the wider tolerance in shows(), and one matching pixel is
        // enough.
        QVERIFY2(shows(p.image, p.text, text), qPrintable(text.name()));
    }

    // A plain combo box (the barcode's kind, a word list) lists its choices as menu items do,
    // one line each, so that all of them show in the open list.
    void comboListShowsEveryChoiceOnALineOfItsOwn_data()
    {
        QTest::addColumn<QString>("theme");
        QTest::addColumn<bool>("withIcons");
        for (const QString &theme : ThemeService::OwnThemes()) {
            QTest::addRow("%s", qPrintable(theme)) << theme << false;
            QTest::addRow("%s, with icons", qPrintable(theme)) << theme << true;
        }
    }
    void comboListShowsEveryChoiceOnALineOfItsOwn()
    {
        QFETCH(QString, theme);
        QFETCH(bool, withIcons);
        QVERIFY(ThemeService::Apply(theme));
        // The combo box is a child of this local window and is deleted with it when the function
        // ends.
        QWidget window;
        auto *combo = new QComboBox(&window);
        const QStringList choices = {QStringLiteral("None: print the value as text"),
                                     QStringLiteral("Code 128"), QStringLiteral("EAN-13"),
                                     QStringLiteral("QR Code"), QStringLiteral("Data Matrix")};
        for (const QString &choice : choices) {
            if (withIcons)
                combo->addItem(window.style()->standardIcon(QStyle::SP_FileIcon), choice);
            else
                combo->addItem(choice);
        }
        window.resize(300, 400);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        combo->showPopup();
        QAbstractItemView *list = combo->view();
        // The list may take a moment to appear, so the check is repeated until it is visible or
        // time runs out.
        QTRY_VERIFY(list->isVisible());
        // The same sum as for a menu row: with a font 15 pixels high a line is 25 without icons
        // and 16 + 10 = 26 with them.
        const int line = std::max(combo->fontMetrics().height(), withIcons ? 16 : 0) + 10;
        for (int row = 0; row < choices.size(); ++row) {
            const QRect item = list->visualRect(list->model()->index(row, 0));
            QCOMPARE(item.height(), line);
            // A row must lie wholly inside the viewport. A list too short for its five choices
            // would have to scroll, and its last rows would fail here.
            QVERIFY2(item.top() >= 0 && item.bottom() <= list->viewport()->rect().bottom(),
                     qPrintable(choices.at(row)));
        }
        combo->hidePopup();
    }

    // A theme chosen while the window is open repaints its bars in the new colours.
    void switchingRepaintsTheOpenWindow_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        // Each ordered pair of different themes gets a row, since going from one to another and
        // back are separate cases; three themes would give six rows.
        const QStringList themes = ThemeService::OwnThemes();
        for (const QString &from : themes)
            for (const QString &to : themes)
                if (from != to)
                    QTest::addRow("%s to %s", qPrintable(from), qPrintable(to)) << from << to;
    }
    void switchingRepaintsTheOpenWindow()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        const std::unique_ptr<Chrome> shown = shownUnder(from);
        QVERIFY(shown);
        Chrome &c = *shown;
        QVERIFY(ThemeService::Apply(to));
        // Lets the events that the change of theme has posted to the open window run before
        // anything is grabbed from it.
        QApplication::processEvents();
        const ThemeService::ThemeColours t = *ThemeService::ColoursOf(to);
        for (const char *part : {"menu bar", "status bar", "dock title"}) {
            const Painted p = paint(c, QString::fromLatin1(part));
            const QColor atTop = p.image.pixelColor(p.column, p.topRow);
            // The dock title has a gradient of its own, while the two bars share one.
            const QColor expected = QByteArray(part) == "dock title" ? t.titleTop : t.barTop;
            QVERIFY2(near(atTop, expected, 6),
                     qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(part), atTop.name())));
        }
        const Painted status = paint(c, QStringLiteral("status bar"));
        QVERIFY2(shows(status.image, status.text, t.barText), "the status bar's label");
        // The bar must follow the application's style, not hold on to one from before the switch.
        QCOMPARE(c.window.menuBar()->style(), QApplication::style());
    }
};

OVERPRINT_TEST(ThemeDrawingTest);

#include "tst_theme_drawing.moc"
