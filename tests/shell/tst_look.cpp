/*
 * Checks what the user sees of the program: the themes, the about box, the tips panel and the HTML
 * manual, with one QObject test class for each. The theme tests change the style and palette of
 * the whole application, then look at colour values and at pixels grabbed from shown widgets. The
 * tips and manual tests run against a fresh ScriptedDialogs, whose openedUrls tells which address
 * a click or a help call asked for. State outlives a single test in three places: the application
 * style, the class-wide counter of ucAD and the pinned clock of DatePlaceholders. So the tests
 * read the counter instead of assuming a start value, and put style and clock back when done.
 */
#include "AboutWindow.h"
#include "App.h"
#include "Contrast.h"
#include "DatePlaceholders.h"
#include "Help.h"
#include "OwnThemeStyle.h"
#include "ScriptedDialogs.h"
#include "TestMain.h"
#include "ThemeService.h"
#include "TipCheck.h"
#include "Version.h"
#include "ucAD.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDockWidget>
#include <QEnterEvent>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QFrame>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QTabWidget>
#include <QTableView>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QToolBar>
#include <QToolBox>
#include <QVariantAnimation>

namespace {

// Returns an empty string when the manual cannot be opened; the searches for sections, links and
// pictures then fail, so a missing file does not go unnoticed.
QString manualText()
{
    QFile file(Help::ManualPath());
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// Lets Qt parse the fragment, so tags drop out and entities are decoded, then folds runs of white
// space into single blanks. A table cell broken over two source lines thus compares equal to the
// one-line text of a rule.
QString plainText(const QString &html)
{
    return QTextDocumentFragment::fromHtml(html).toPlainText().simplified();
}

// Delivers the event directly and returns after the widget has handled it, so hover tests need no
// real pointer. sendEvent does not take ownership, which is why the event may live on the stack.
void sendEnter(QWidget *widget)
{
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), widget->mapToGlobal(QPointF(5, 5)));
    QCoreApplication::sendEvent(widget, &enter);
}

// A plain QEvent is enough here, since leaving carries no position.
void sendLeave(QWidget *widget)
{
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(widget, &leave);
}

// A window with every kind of widget the program shows, to judge a theme by.
std::unique_ptr<QMainWindow> demoWindow()
{
    // The returned pointer owns the whole tree. Widgets made below without a parent get one when
    // they are put into a layout, tab, dock or status bar; the model and the scene need an
    // explicit parent, because the views that show them do not take them over.
    auto window = std::make_unique<QMainWindow>();
    window->resize(1100, 720);
    QMenu *document = window->menuBar()->addMenu(QStringLiteral("&Document"));
    document->addAction(QStringLiteral("Print"));
    // Disabled entries stand beside enabled ones here and in the tool bar, so that a picture shows
    // both text colours.
    document->addAction(QStringLiteral("Export data"))->setEnabled(false);
    document->addSeparator();
    document->addAction(QStringLiteral("Exit"));
    QMenu *tools = window->menuBar()->addMenu(QStringLiteral("&Tools"));
    for (const char *name : {"Black", "Blue", "Silver"}) {
        QAction *item = tools->addAction(QString::fromLatin1(name));
        item->setCheckable(true);
        // The tick is sample content and does not follow the theme that is applied. QByteArray
        // compares the characters; two plain char pointers would compare addresses.
        item->setChecked(QByteArray(name) == "Blue");
    }
    window->menuBar()->addMenu(QStringLiteral("&Help"));
    QToolBar *bar = window->addToolBar(QStringLiteral("Tools"));
    bar->addAction(window->style()->standardIcon(QStyle::SP_FileIcon), QStringLiteral("Open"));
    bar->addAction(window->style()->standardIcon(QStyle::SP_DialogSaveButton),
                   QStringLiteral("Save"))
        ->setEnabled(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);

    auto *navDock = new QDockWidget(QStringLiteral("Navigation"), window.get());
    auto *toolBox = new QToolBox;
    auto *templates = new QListWidget;
    templates->addItems({QStringLiteral("Delivery note (sample)"), QStringLiteral("Invoice"),
                         QStringLiteral("Customs declaration")});
    // Gives the list a selected row, so its highlight is painted too.
    templates->setCurrentRow(1);
    toolBox->addItem(templates, QStringLiteral("Templates"));
    toolBox->addItem(new QListWidget, QStringLiteral("Word lists"));
    navDock->setWidget(toolBox);
    window->addDockWidget(Qt::LeftDockWidgetArea, navDock);

    auto *tabs = new QTabWidget;
    auto *form = new QWidget;
    auto *layout = new QFormLayout(form);
    layout->addRow(QStringLiteral("Customer"), new QLineEdit(QStringLiteral("ACME Ltd")));
    auto *disabled = new QLineEdit(QStringLiteral("read only"));
    disabled->setEnabled(false);
    layout->addRow(QStringLiteral("Disabled"), disabled);
    auto *placeholder = new QLineEdit;
    placeholder->setPlaceholderText(QStringLiteral("Type a remark"));
    layout->addRow(QStringLiteral("Remarks"), placeholder);
    auto *spin = new QDoubleSpinBox;
    // Lies within the spin box's default range of 0 to 99.99; a value above that would be cut to
    // the maximum.
    spin->setValue(37.8);
    layout->addRow(QStringLiteral("Offset"), spin);
    auto *combo = new QComboBox;
    combo->addItems({QStringLiteral("DPD Classic"), QStringLiteral("UPS Standard")});
    combo->setEditable(true);
    layout->addRow(QStringLiteral("Carrier"), combo);
    layout->addRow(QString(), new QCheckBox(QStringLiteral("Wrap")));
    auto *table = new QTableView;
    // setModel leaves ownership with the caller, so the table is made the parent and the model
    // goes when the table goes.
    auto *model = new QStandardItemModel(4, 3, table);
    model->setHorizontalHeaderLabels(
        {QStringLiteral("ID"), QStringLiteral("Name"), QStringLiteral("Font")});
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 3; ++column)
            model->setItem(row, column,
                           new QStandardItem(QStringLiteral("cell %1.%2").arg(row).arg(column)));
    table->setModel(model);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    // selectedRowsShowTheHighlight samples a cell of this row, so the row number here and the
    // index used there must stay the same.
    table->selectRow(1);
    // The handle by which the test finds the table again with findChild; renaming it makes that
    // lookup return null.
    table->setObjectName(QStringLiteral("demoTable"));
    layout->addRow(table);
    tabs->addTab(form, QStringLiteral("Document"));
    tabs->addTab(new QWidget, QStringLiteral("Fields"));
    window->setCentralWidget(tabs);

    auto *previewDock = new QDockWidget(QStringLiteral("Preview"), window.get());
    // A QGraphicsView does not own its scene, so the dock is the parent that deletes it.
    auto *scene = new QGraphicsScene(previewDock);
    scene->addRect(0, 0, 300, 420, QPen(Qt::gray), QBrush(Qt::white));
    auto *view = new QGraphicsView(scene);
    view->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    previewDock->setWidget(view);
    window->addDockWidget(Qt::RightDockWidgetArea, previewDock);

    auto *tipsDock = new QDockWidget(QStringLiteral("Tips"), window.get());
    auto *tips = new ucAD;
    // Fills the panel, which shows nothing before its first tip. This also moves the class-wide
    // tip counter on by one, so building a demo window changes which tip the next panel starts
    // with.
    tips->ShowNextAd();
    tipsDock->setWidget(tips);
    window->addDockWidget(Qt::LeftDockWidgetArea, tipsDock);

    window->statusBar()->showMessage(QStringLiteral("Ready"));
    auto *slider = new QSlider(Qt::Horizontal);
    slider->setFixedWidth(160);
    window->statusBar()->addPermanentWidget(new QLabel(QStringLiteral("100%")));
    window->statusBar()->addPermanentWidget(slider);
    return window;
}

} // namespace

// Each test applies the themes it needs itself, so the order of the tests does not matter. What
// they change belongs to the application and not to a widget, hence the restoring at the end.
class ThemeTest : public QObject
{
    Q_OBJECT
private:
    // Kept as a name because ThemeService::Apply takes one, and because Qt deletes a style object
    // once another replaces it, so a pointer would not last.
    QString startStyle;

private Q_SLOTS:
    void initTestCase() { startStyle = QApplication::style()->name(); }
    void cleanupTestCase() { ThemeService::Apply(startStyle); }

    void ownThemesAreTheThree()
    {
        // The list is compared in order as well as in content; a theme added or moved has to be
        // entered here too.
        QCOMPARE(ThemeService::OwnThemes(),
                 QStringList({"Office2007Black", "Office2007Blue", "Office2007Silver"}));
    }

    void appliesOwnTheme_data()
    {
        QTest::addColumn<QString>("name");
        // The rows come from the service itself, so a new theme is tested without a change here.
        for (const QString &name : ThemeService::OwnThemes())
            QTest::newRow(qPrintable(name)) << name;
    }
    void appliesOwnTheme()
    {
        QFETCH(QString, name);
        QVERIFY(ThemeService::Apply(name));
        QCOMPARE(ThemeService::Current(), name);
        // The result is dereferenced unchecked, which needs a name that has colours. The names
        // come from OwnThemes, so this holds; a Qt style name would not do here.
        const ThemeService::ThemeColours colours = *ThemeService::ColoursOf(name);
        QCOMPARE(QApplication::palette().color(QPalette::Window), colours.window);
        QCOMPARE(QApplication::palette().color(QPalette::Highlight), colours.highlight);
        // The bars and titles are drawn by the theme's own style, with this theme's colours;
        // no application style sheet wraps the widgets' style.
        QVERIFY(qApp->styleSheet().isEmpty());
        // The cast gives null when the active style is of another class, also when some other
        // style object wraps the theme's own one.
        const auto *style = dynamic_cast<const OwnThemeStyle *>(QApplication::style());
        QVERIFY(style);
        QCOMPARE(style->colours().barText, colours.barText);
        QCOMPARE(style->colours().hoverBottom, colours.hoverBottom);
        // Every widget follows at once, also one that existed before.
        QWidget widget;
        QCOMPARE(widget.palette().color(QPalette::Base), colours.base);
        QCOMPARE(widget.style(), QApplication::style());
    }

    // A set keeps equal colours once: three different windows leave three entries, two themes
    // sharing a window colour only two. The number is fixed, so it has to grow with the list of
    // themes.
    void themesDiffer()
    {
        QSet<QRgb> windows;
        for (const QString &name : ThemeService::OwnThemes())
            windows.insert(ThemeService::ColoursOf(name)->window.rgb());
        QCOMPARE(windows.size(), 3);
    }

    // The lower-case row shows that Qt's style names are matched without regard to case, while
    // Current gives back the name just as it was passed in.
    void appliesQtStyleAsItIs_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("Fusion") << "Fusion";
        QTest::newRow("lower case") << "fusion";
        QTest::newRow("Windows") << "Windows";
    }
    void appliesQtStyleAsItIs()
    {
        QFETCH(QString, name);
        // Starts from an own theme on purpose: a palette or style left over from it would show up
        // in the comparisons below.
        QVERIFY(ThemeService::Apply(QStringLiteral("Office2007Blue")));
        QVERIFY(ThemeService::Apply(name));
        QCOMPARE(ThemeService::Current(), name);
        // Both sides are lowered because the style may report its name in another case than the
        // one asked for, as with "fusion".
        QCOMPARE(QApplication::style()->name().toLower(), name.toLower());
        QVERIFY(qApp->styleSheet().isEmpty());
        QCOMPARE(QApplication::palette().color(QPalette::Window),
                 QApplication::style()->standardPalette().color(QPalette::Window));
    }

    // Own theme names must match exactly, unlike those of Qt's styles: another case or a leading
    // blank is enough to be refused.
    void rejectsOtherNamesAndChangesNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("empty") << "";
        QTest::newRow("nonsense") << "Nonsense";
        QTest::newRow("no such theme") << "Office2007Green";
        QTest::newRow("own name in other case") << "office2007blue";
        QTest::newRow("padded") << " Office2007Blue";
    }
    void rejectsOtherNamesAndChangesNothing()
    {
        QFETCH(QString, name);
        QVERIFY(ThemeService::Apply(QStringLiteral("Office2007Silver")));
        // Taken after a theme that applied well, so a refused name is measured against a known
        // state and not against whatever the last test left.
        const QString sheet = qApp->styleSheet();
        const QPalette palette = QApplication::palette();
        const QStyle *style = QApplication::style();
        QVERIFY(!ThemeService::Apply(name));
        QCOMPARE(ThemeService::Current(), QStringLiteral("Office2007Silver"));
        QCOMPARE(qApp->styleSheet(), sheet);
        QCOMPARE(QApplication::palette(), palette);
        // Compares the addresses, so setting up an equal style a second time counts as a change
        // too.
        QCOMPARE(QApplication::style(), style);
    }

    void readableContrast_data()
    {
        QTest::addColumn<QString>("name");
        for (const QString &name : ThemeService::OwnThemes())
            QTest::newRow(qPrintable(name)) << name;
    }
    void readableContrast()
    {
        QFETCH(QString, name);
        const ThemeService::ThemeColours t = *ThemeService::ColoursOf(name);
        // One pair of colours that meet on the screen, with the lowest contrast ratio allowed
        // between them; the name goes into the failure message.
        struct Pair
        {
            const char *what;
            QColor fore, back;
            double least;
        };
        // Three levels are asked for: 7.0 where longer text is read, 4.5 for bars, titles, tabs
        // and links, 3.0 for placeholders, disabled text and box edges. Where an area has a top
        // and a bottom colour, the text is checked against both, since passing at one end says
        // nothing about the other.
        const Pair pairs[] = {
            {"window text", t.windowText, t.window, 7.0},
            {"input text", t.text, t.base, 7.0},
            {"alternate rows", t.text, t.alternateBase, 7.0},
            {"buttons", t.buttonText, t.button, 7.0},
            {"selected rows", t.highlightedText, t.highlight, 7.0},
            {"tool tips", t.toolTipText, t.toolTipBase, 7.0},
            {"menu bar, tool bar, status bar (top)", t.barText, t.barTop, 4.5},
            {"menu bar, tool bar, status bar (bottom)", t.barText, t.barBottom, 4.5},
            {"dock titles, tool box tabs (top)", t.titleText, t.titleTop, 4.5},
            {"dock titles, tool box tabs (bottom)", t.titleText, t.titleBottom, 4.5},
            {"hovered items (top)", t.hoverText, t.hoverTop, 4.5},
            {"hovered items (bottom)", t.hoverText, t.hoverBottom, 4.5},
            {"selected tab", t.tabSelectedText, t.tabSelected, 4.5},
            {"other tabs", t.tabIdleText, t.tabIdle, 4.5},
            {"links", t.link, t.base, 4.5},
            {"placeholder text", t.placeholder, t.base, 3.0},
            {"disabled menu items", t.disabledWindowText, t.window, 3.0},
            {"disabled inputs", t.disabledText, t.base, 3.0},
            {"check box edges", t.boxOutline, t.window, 3.0},
            {"check box edges around the inside", t.boxOutline, t.base, 3.0},
        };
        for (const Pair &pair : pairs) {
            const double ratio = Contrast::ratio(pair.fore, pair.back);
            // The numbers are put in by a second arg call: the first fills %1 to %3 with strings,
            // the second %4 with the ratio at two decimals.
            QVERIFY2(ratio >= pair.least, qPrintable(QStringLiteral("%1: %2 on %3 is %4:1")
                                                         .arg(QLatin1String(pair.what),
                                                              pair.fore.name(), pair.back.name())
                                                         .arg(ratio, 0, 'f', 2)));
        }
        // Disabled text must look different from enabled text, or nobody sees what is off.
        QVERIFY(Contrast::ratio(t.disabledWindowText, t.windowText) > 1.5);
        // The white page must stand out from what surrounds it in the preview.
        QVERIFY(Contrast::ratio(Qt::white, t.viewSurround) > 1.5);
    }

    // An unticked check box or radio button must show its edge on the window, or it reads as a
    // filled square (the dark theme) or not at all (the light ones).
    void unticked_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("radio");
        // Two rows for each theme, so three themes give six. The flag picks the kind of button in
        // the test below.
        for (const QString &name : ThemeService::OwnThemes()) {
            QTest::addRow("%s, check box", qPrintable(name)) << name << false;
            QTest::addRow("%s, radio button", qPrintable(name)) << name << true;
        }
    }
    void unticked()
    {
        QFETCH(QString, name);
        QFETCH(bool, radio);
        QVERIFY(ThemeService::Apply(name));
        const QColor window = ThemeService::ColoursOf(name)->window;
        QWidget host;
        // Declared after the host so that it is destroyed first and takes itself out of the host's
        // children. The other way round the host would delete the button and the pointer would
        // delete it again.
        std::unique_ptr<QAbstractButton> button;
        if (radio)
            button = std::make_unique<QRadioButton>(QStringLiteral("Wrap"), &host);
        else
            button = std::make_unique<QCheckBox>(QStringLiteral("Wrap"), &host);
        // The button was made before the host is shown, so it becomes visible together with it; a
        // child added afterwards would need its own show.
        host.resize(120, 40);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        QStyleOptionButton option;
        // Copies the button's rectangle, state and palette into the option, from which the style
        // works out where it draws the indicator. The test thus needs no fixed size or position of
        // its own.
        option.initFrom(button.get());
        const QRect indicator = button->style()->subElementRect(
            radio ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator, &option,
            button.get());
        const QImage picture = button->grab().toImage();
        // Starts at 1, the ratio of two equal colours, and keeps the highest found. A single pixel
        // of the indicator that reaches 3.0 is enough, as an edge may be only one pixel wide and
        // the inside may look like the window.
        double strongest = 1;
        // QRect counts bottom and right as part of the rectangle, hence the <=: a top of 2 and a
        // height of 13 give a bottom of 14, and stopping before it would miss the lower edge.
        for (int y = indicator.top(); y <= indicator.bottom(); ++y)
            for (int x = indicator.left(); x <= indicator.right(); ++x)
                strongest = std::max(strongest, Contrast::ratio(picture.pixelColor(x, y), window));
        QVERIFY2(strongest >= 3.0,
                 qPrintable(QStringLiteral("the edge stands out %1:1").arg(strongest, 0, 'f', 2)));
    }

    // Paints the demo window in every theme; the pictures are saved for a person to judge when
    // OVERPRINT_SHOT_DIR names a folder.
    void selectedRowsShowTheHighlight_data() { readableContrast_data(); }
    void selectedRowsShowTheHighlight()
    {
        QFETCH(QString, name);
        QVERIFY(ThemeService::Apply(name));
        std::unique_ptr<QMainWindow> window = demoWindow();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        auto *table = window->findChild<QTableView *>(QStringLiteral("demoTable"));
        // The events are processed afterwards so that the focus change has taken effect before the
        // table is grabbed.
        table->setFocus();
        QApplication::processEvents();
        // Cell 1.2 is the last one in the row demoWindow selects. visualRect answers in viewport
        // coordinates, which is why the viewport is grabbed below and not the table with its
        // headers.
        const QRect cell = table->visualRect(table->model()->index(1, 2));
        const QImage picture = table->viewport()->grab().toImage();
        // Three pixels inside the right edge at half height: clear of the left-aligned text and of
        // the grid line, so the plain background of the selection is read.
        const QColor painted = picture.pixelColor(cell.right() - 3, cell.center().y());
        // The same in an active and an inactive window: a selection must never fade away.
        QCOMPARE(painted.name(), ThemeService::ColoursOf(name)->highlight.name());

        // Unset and empty are the same here: the pictures are skipped and the test ends with the
        // colour check above.
        const QString folder = qEnvironmentVariable("OVERPRINT_SHOT_DIR");
        if (!folder.isEmpty()) {
            // Makes missing parent folders too and is content when the folder already exists.
            QDir().mkpath(folder);
            window->grab().save(folder + QStringLiteral("/theme-%1.png").arg(name));
            auto *menu = window->menuBar()->actions().first()->menu();
            // popup returns at once, where exec would wait for a choice and stop the test. The
            // events processed next let the menu appear before it is grabbed.
            menu->popup(window->mapToGlobal(QPoint(10, 30)));
            QApplication::processEvents();
            // Marks the first entry as hovered, so the saved picture shows the hover colours as
            // well.
            menu->setActiveAction(menu->actions().first());
            menu->grab().save(folder + QStringLiteral("/menu-%1.png").arg(name));
            menu->hide();
            // Index 1 is the Tools menu of demoWindow, the one with the checkable entries; its
            // place in the menu bar must not change without this number.
            auto *themes = window->menuBar()->actions().at(1)->menu();
            themes->popup(window->mapToGlobal(QPoint(80, 30)));
            QApplication::processEvents();
            themes->grab().save(folder + QStringLiteral("/themes-%1.png").arg(name));
            themes->hide();
            QMessageBox box(QMessageBox::Warning, App::Title(),
                            QStringLiteral("The database file is read-only."), QMessageBox::Ok,
                            window.get());
            // show instead of exec, so the box does not wait for an answer. It is closed when it
            // goes out of scope.
            box.show();
            QApplication::processEvents();
            box.grab().save(folder + QStringLiteral("/message-%1.png").arg(name));
        }
    }
};

// Finds the parts of the box by object name, so lblVersion and imgAbout must keep their names.
class AboutWindowTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void showsThreePartVersion()
    {
        AboutWindow box;
        QCOMPARE(AboutWindow::VersionText(), QStringLiteral("3.5.0"));
        QCOMPARE(QStringLiteral(OVERPRINT_VERSION), QStringLiteral("3.5.0.0"));
        auto *label = box.findChild<QLabel *>(QStringLiteral("lblVersion"));
        QVERIFY(label);
        QVERIFY2(label->text().endsWith(QStringLiteral(" 3.5.0")), qPrintable(label->text()));
        // " 3.5.0" with its blank has six characters, so a longer text proves that something
        // stands before the number.
        QVERIFY(label->text().size() > 6); // the prefix
        auto *picture = box.findChild<QLabel *>(QStringLiteral("imgAbout"));
        QVERIFY(picture);
        QVERIFY(!picture->pixmap().isNull());
    }

    // Pairs both labels with different buttons, as a press lands on a label and not on the box
    // itself.
    void closesOnAnyPress_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::newRow("picture, left") << "imgAbout" << Qt::LeftButton;
        QTest::newRow("picture, right") << "imgAbout" << Qt::RightButton;
        QTest::newRow("label, left") << "lblVersion" << Qt::LeftButton;
        QTest::newRow("label, middle") << "lblVersion" << Qt::MiddleButton;
    }
    void closesOnAnyPress()
    {
        QFETCH(QString, target);
        QFETCH(Qt::MouseButton, button);
        QWidget owner;
        AboutWindow box(&owner);
        QVERIFY(box.isModal());
        // Opened without exec so that the test goes on while the box is up; that it is modal is
        // checked separately above.
        box.show();
        QVERIFY(box.isVisible());
        // Sends a press with no release, so the box has to close on the press itself.
        QTest::mousePress(box.findChild<QWidget *>(target), button);
        QVERIFY(!box.isVisible());
        // The result is Accepted whichever button was pressed.
        QCOMPARE(box.result(), int(QDialog::Accepted));
    }

    void otherEventsKeepItOpen()
    {
        AboutWindow box;
        box.show();
        QTest::mouseMove(box.versionLabel());
        // A letter, because QDialog closes by itself on Escape. Both events go to the labels,
        // where a press would have closed the box.
        QTest::keyClick(box.picture(), Qt::Key_A);
        QVERIFY(box.isVisible());
    }
};

// The tip counter is shared by all panels and keeps its value from test to test, so no test here
// may count on starting with entry 0.
class TipsPanelTest : public QObject
{
    Q_OBJECT
private:
    // Set anew before each test function and each data row, so openedUrls holds only what the
    // current one caused.
    ScriptedDialogs *dialogs = nullptr;

private Q_SLOTS:
    void init() { dialogs = ScriptedDialogs::installNew(); }

    void showsNothingBeforeTheFirstTip()
    {
        ucAD panel;
        // -1 stands for no tip shown yet; entries count from 0.
        QCOMPARE(panel.currentEntry(), -1);
        // The panel is not shown here, so isVisible would be false in any case. isVisibleTo asks
        // whether the title would appear if the panel were shown, which also covers a title hidden
        // through a parent in between.
        QVERIFY(panel.findChild<QLabel *>(QStringLiteral("txtTitle"))->isHidden() ||
                !panel.findChild<QLabel *>(QStringLiteral("txtTitle"))->isVisibleTo(&panel));
        QTest::mousePress(&panel, Qt::LeftButton);
        // With no tip there is no section to go to, so the address is the bare manual without a
        // fragment.
        QCOMPARE(dialogs->openedUrls, QList<QUrl>{QUrl::fromLocalFile(Help::ManualPath())});
    }

    void rotatesInOrderOverAllPanels()
    {
        // Earlier tests and demo windows have moved the counter already, so the expected entries
        // are worked out from its present value.
        const int start = ucAD::adCounter();
        ucAD first;
        // Twelve steps are enough to pass the end of ten entries once. From a start of 0, step i =
        // 10 shows entry 0 again while the counter goes on to 11: the counter itself does not
        // wrap, only the entry taken from it does.
        for (int i = 0; i < 12; ++i) {
            first.ShowNextAd();
            QCOMPARE(first.currentEntry(), (start + i) % ucAD::EntryCount);
            QCOMPARE(ucAD::adCounter(), start + i + 1);
        }
        // The count belongs to the class: a new panel goes on where the last one stopped.
        ucAD second;
        second.ShowNextAd();
        QCOMPARE(second.currentEntry(), (start + 12) % ucAD::EntryCount);
    }

    void entriesLookAsListed_data()
    {
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("band");
        QTest::addColumn<bool>("ownTitleSize");
        QTest::addColumn<bool>("ownSubtitleFamily");
        // Indexed by entry, so it needs a colour for each one; raising ucAD::EntryCount means
        // adding to this list.
        const char *colours[] = {"#8b0000", "#006400", "#00008b", "#8b0000", "#006400",
                                 "#00008b", "#8b0000", "#006400", "#00008b", "#006400"};
        for (int entry = 0; entry < ucAD::EntryCount; ++entry)
            QTest::newRow(qPrintable(QString::number(entry)))
                << entry << QString::fromLatin1(colours[entry]) << (entry != 0)
                << (entry != 0 && entry != 7);
    }
    void entriesLookAsListed()
    {
        QFETCH(int, entry);
        QFETCH(QString, band);
        QFETCH(bool, ownTitleSize);
        QFETCH(bool, ownSubtitleFamily);
        ucAD panel;
        ucAD laidOut; // never shows a tip: the layout's own look
        // Uses up tips on the spare panel until the wanted one is due, so the panel under test
        // shows it as its very first. With ten entries, a counter of 13 and entry 5 wanted, 13 %
        // 10 is 3, so two calls bring the counter to 15.
        while (ucAD::adCounter() % ucAD::EntryCount != entry)
            laidOut.ShowNextAd();
        panel.ShowNextAd();
        QCOMPARE(panel.currentEntry(), entry);

        auto *title = panel.findChild<QLabel *>(QStringLiteral("txtTitle"));
        auto *subtitle = panel.findChild<QLabel *>(QStringLiteral("txtSubtitle"));
        auto *content = panel.findChild<QLabel *>(QStringLiteral("txtContent"));
        QVERIFY(title && subtitle && content);
        QVERIFY(!title->text().isEmpty());
        QVERIFY(!subtitle->text().isEmpty());
        QVERIFY(content->text().size() > 40);
        QVERIFY(panel.findChild<QFrame *>(QStringLiteral("lgTitle"))
                    ->styleSheet()
                    .contains(QStringLiteral("background-color: %1").arg(band)));
        // A new panel that has shown no tip gives the look of the layout. The temporary lives to
        // the end of the statement, and the font is copied before it goes.
        const QFont layoutTitle = ucAD().findChild<QLabel *>(QStringLiteral("txtTitle"))->font();
        const QFont layoutSubtitle =
            ucAD().findChild<QLabel *>(QStringLiteral("txtSubtitle"))->font();
        // pixelSize is -1 for a font set in points, so for entry 0 the check also holds when the
        // layout does not use pixels.
        QCOMPARE(title->font().pixelSize(), ownTitleSize ? 20 : layoutTitle.pixelSize());
        // Compares the difference itself with the flag, so an entry that should keep the layout's
        // family fails when it changes it, and the reverse.
        QCOMPARE(subtitle->font().family() != layoutSubtitle.family(), ownSubtitleFamily);
        QCOMPARE(panel.adLink(), Help::ManualSection(ucAD::anchorOf(entry)));
    }

    // Each tip whole at the panel's narrowest and at wider docks: the band tall enough for its
    // wrapped title and subtitle, the text and the link below it, nothing on top of another.
    void everyTipFitsWhole_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("narrowest") << 220;
        QTest::newRow("document mode") << 240;
        QTest::newRow("wide") << 320;
    }
    void everyTipFitsWhole()
    {
        QFETCH(int, width);
        // An empty answer means that no fault was found at this width; otherwise the text
        // describes the first one and becomes the failure message.
        const QString fault = firstTipLayoutFault(width);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }

    void everyTipHasItsOwnSection()
    {
        QSet<QString> anchors;
        for (int entry = 0; entry < ucAD::EntryCount; ++entry)
            anchors.insert(ucAD::anchorOf(entry));
        // Two tips sharing a section would make the set smaller than the count. A single empty
        // anchor would still count as one of its own, hence the second check.
        QCOMPARE(anchors.size(), ucAD::EntryCount);
        QVERIFY(!anchors.contains(QString()));
    }

    void leftClickOpensTheTipsSection_data()
    {
        // The object name of the child to press; a row without one aims at the panel itself.
        QTest::addColumn<QString>("where");
        QTest::newRow("panel") << "";
        QTest::newRow("title band") << "lgTitle";
        QTest::newRow("body text") << "txtContent";
        QTest::newRow("link text") << "txtWeb";
    }
    void leftClickOpensTheTipsSection()
    {
        QFETCH(QString, where);
        ucAD panel;
        panel.resize(260, 320);
        panel.show();
        panel.ShowNextAd();
        // A second tip, so that a link still pointing to the first one would be found out.
        panel.ShowNextAd();
        QWidget *target = where.isEmpty() ? &panel : panel.findChild<QWidget *>(where);
        QVERIFY(target);
        // The right button comes first, while the list is still empty, to show that it opens
        // nothing.
        QTest::mousePress(target, Qt::RightButton);
        QVERIFY(dialogs->openedUrls.isEmpty());
        QTest::mousePress(target, Qt::LeftButton);
        // Exactly one: a press on a child that was handled there and again by the panel would open
        // the manual twice.
        QCOMPARE(dialogs->openedUrls.size(), 1);
        const QUrl url = dialogs->openedUrls.first();
        // toLocalFile leaves out the fragment, so file and section are compared one by one.
        QCOMPARE(url.toLocalFile(), Help::ManualPath());
        QCOMPARE(url.fragment(), ucAD::anchorOf(panel.currentEntry()));
    }

    // No event loop runs in this test, so the timer cannot fire in between; a tip that changed
    // would come from the enter or leave handling itself.
    void pausesWhileThePointerRests()
    {
        ucAD panel;
        panel.resize(260, 320);
        panel.show();
        QTimer adTimer;
        adTimer.setInterval(ucAD::IntervalMs);
        connect(&adTimer, &QTimer::timeout, &panel, &ucAD::ShowNextAd);
        adTimer.start();
        panel.attachTimer(&adTimer);
        // Set up after the timer is attached, so it counts only the signals caused by the hover
        // below.
        QSignalSpy paused(&panel, &ucAD::pausedChanged);
        panel.ShowNextAd();
        const int entry = panel.currentEntry();

        sendEnter(&panel);
        QVERIFY(panel.isPaused());
        QVERIFY(!adTimer.isActive());
        QCOMPARE(panel.currentEntry(), entry);
        sendLeave(&panel);
        QVERIFY(!panel.isPaused());
        QVERIFY(adTimer.isActive());
        // Written as a number, so this also pins IntervalMs to eight seconds and shows that
        // pausing leaves the interval as it was.
        QCOMPARE(adTimer.interval(), 8000);
        // One signal for entering and one for leaving, with true and then false as their argument.
        QCOMPARE(paused.size(), 2);
        QCOMPARE(paused.at(0).at(0).toBool(), true);
        QCOMPARE(paused.at(1).at(0).toBool(), false);
    }

    // Pausing needs a timer to stop. Without one the panel must not claim to be paused, send a
    // signal or move to a tip.
    void withoutTimerHoverChangesNothing()
    {
        ucAD panel;
        panel.show();
        QSignalSpy paused(&panel, &ucAD::pausedChanged);
        sendEnter(&panel);
        QVERIFY(!panel.isPaused());
        sendLeave(&panel);
        QVERIFY(paused.isEmpty());
        QCOMPARE(panel.currentEntry(), -1);
    }

    // The old tip fades out to the bare panel before the new one fades in: at no moment do
    // both show. Entry 0 has a dark red title band, entry 1 a dark green one.
    void fadesOutThenIn_data()
    {
        // The share of the whole animation that has run. The old tip has the first half and the
        // new one the second; at 0.5 neither may be seen.
        QTest::addColumn<double>("progress");
        QTest::addColumn<bool>("oldShows");
        QTest::addColumn<bool>("newShows");
        QTest::newRow("start") << 0.0 << true << false;
        QTest::newRow("fading out") << 0.25 << true << false;
        QTest::newRow("between") << 0.5 << false << false;
        QTest::newRow("fading in") << 0.75 << false << true;
    }
    void fadesOutThenIn()
    {
        QFETCH(double, progress);
        QFETCH(bool, oldShows);
        QFETCH(bool, newShows);
        ucAD panel;
        panel.resize(260, 320);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        // Turns on until entry 0 is up, wherever the counter stood; the rotation comes past it
        // within one round. The call after the loop then fades from entry 0 to entry 1, whose band
        // colours can be told apart.
        while (panel.currentEntry() != 0)
            panel.ShowNextAd();
        panel.ShowNextAd();
        QCOMPARE(panel.currentEntry(), 1);
        auto *fade = panel.findChild<QWidget *>(QStringLiteral("tipFade"));
        auto *animation = panel.findChild<QVariantAnimation *>(QStringLiteral("tipFadeAnimation"));
        QVERIFY(fade && animation);
        QVERIFY(fade->isVisible());
        // The fading widget lies over the panel while it runs, so it must let presses through to
        // the tip below.
        QVERIFY(fade->testAttribute(Qt::WA_TransparentForMouseEvents));
        // Paused before the time is set, or the animation could run on between setting it and
        // taking the picture.
        animation->pause();
        // Turns the share into milliseconds: with a duration of 400, a progress of 0.25 would give
        // 100.
        animation->setCurrentTime(int(animation->duration() * progress));
        const QImage shown = fade->grab().toImage();
        auto *band = panel.findChild<QFrame *>(QStringLiteral("lgTitle"));
        // Goes from the band to the panel and from there to the fading widget, whose picture is
        // read. A band at (10, 8) and 200 wide gives (110, 11) in the panel; with the fading
        // widget at (10, 8) too, that is (100, 3) in the picture.
        const QPoint inBand = band->mapTo(&panel, QPoint(band->width() / 2, 3)) - fade->pos();
        const QColor pixel = shown.pixelColor(inBand);
        // The panel's own background is grey: a red cast comes from the old tip only, a green
        // one from the new tip only.
        const bool redShows = pixel.red() > pixel.green() + 20;
        // The margin of 20 keeps small rounding differences in a grey from counting as a colour.
        // Dark green #006400 blended half and half with a grey of 240 is about (120, 170, 120),
        // well above it.
        const bool greenShows = pixel.green() > pixel.red() + 20;
        QVERIFY2(redShows == oldShows, qPrintable(pixel.name()));
        QVERIFY2(greenShows == newShows, qPrintable(pixel.name()));
        animation->resume();
        // Waits with the event loop running, so the resumed animation can reach its end and the
        // fading widget can hide.
        QTRY_VERIFY(!fade->isVisible());
    }
};

// Reads the manual as text and searches it with patterns, so the tests depend on how the HTML is
// written, such as double quotes and the order of attributes.
class ManualTest : public QObject
{
    Q_OBJECT
private:
    // Read once before the first test and not changed afterwards; it stays empty if the manual
    // could not be read.
    QString html;
    ScriptedDialogs *dialogs = nullptr;

private Q_SLOTS:
    void initTestCase() { html = manualText(); }
    void init() { dialogs = ScriptedDialogs::installNew(); }

    void liesBesideTheProgram()
    {
        QVERIFY2(QFileInfo::exists(Help::ManualPath()), qPrintable(Help::ManualPath()));
        // The place is taken relative to the program's own folder, and cleanPath removes the step
        // upwards: a program in /opt/demo/bin expects its manual in
        // /opt/demo/share/overprint/help.
        QCOMPARE(Help::ManualPath(),
                 QDir::cleanPath(QCoreApplication::applicationDirPath() +
                                 QStringLiteral("/../share/overprint/help/index.html")));
        QVERIFY(QFileInfo::exists(QFileInfo(Help::ManualPath()).dir().filePath("style.css")));
        QVERIFY(html.contains(QStringLiteral("href=\"style.css\"")));
    }

    void hasTheSections_data()
    {
        QTest::addColumn<QString>("anchor");
        for (const char *anchor :
             {"first-start", "sample",      "design",           "scan",       "template-size",
              "fields",      "filling",     "printing",         "offsets",    "placeholders",
              "data-files",  "listener",    "packages",         "files",      "settings",
              "themes",      "zoom",        "hidden-fields",    "word-lists", "drag-placement",
              "line-up",     "calibration", "printer-profiles", "test-print", "printable-area"})
            QTest::newRow(anchor) << QString::fromLatin1(anchor);
        // The sections the tips lead to are added from ucAD itself. Their rows are named by
        // number, which keeps them apart from the names above even if a tip uses one of those
        // sections.
        for (int entry = 0; entry < ucAD::EntryCount; ++entry)
            QTest::newRow(qPrintable(QStringLiteral("tip %1").arg(entry))) << ucAD::anchorOf(entry);
    }
    void hasTheSections()
    {
        QFETCH(QString, anchor);
        QVERIFY2(html.contains(QStringLiteral("id=\"%1\"").arg(anchor)), qPrintable(anchor));
    }

    void internalLinksLeadToSections()
    {
        // Takes only links whose address begins with #, and captures what follows it; links to
        // other files are passed over.
        const QRegularExpression link(QStringLiteral("href=\"#([^\"]+)\""));
        int links = 0;
        for (const QRegularExpressionMatch &match : link.globalMatch(html)) {
            ++links;
            const QString anchor = match.captured(1);
            QVERIFY2(html.contains(QStringLiteral("id=\"%1\"").arg(anchor)), qPrintable(anchor));
        }
        // Without this the loop would also pass on a page where the pattern finds nothing.
        QVERIFY(links > 20);
    }

    void everyPictureHasItsText()
    {
        // Runs to the first >, so an alt text has to write that character as an entity, or the
        // match ends too early.
        const QRegularExpression image(QStringLiteral("<img\\b[^>]*>"));
        int images = 0;
        for (const QRegularExpressionMatch &match : image.globalMatch(html)) {
            ++images;
            // Asks for at least ten characters: "A picture" has nine and would fail.
            QVERIFY2(QRegularExpression(QStringLiteral("alt=\"[^\"]{10,}\""))
                         .match(match.captured(0))
                         .hasMatch(),
                     qPrintable(match.captured(0)));
        }
        QVERIFY(images >= 4);
    }

    // Each language's manual: every picture it names lies beside it and can be read, and every
    // link within the page leads to one of its sections.
    void eachManualHasItsPicturesAndSections_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("English") << "index.html";
        QTest::newRow("German") << "index.de.html";
    }
    void eachManualHasItsPicturesAndSections()
    {
        QFETCH(QString, file);
        // Both languages lie in one folder and name their pictures relative to it, so the
        // addresses are resolved from here.
        const QDir folder = QFileInfo(Help::ManualPath()).dir();
        QFile manual(folder.filePath(file));
        QVERIFY2(manual.open(QIODevice::ReadOnly), qPrintable(manual.fileName()));
        const QString text = QString::fromUtf8(manual.readAll());
        const QRegularExpression image(QStringLiteral("<img\\b[^>]*\\bsrc=\"([^\"]+)\""));
        int images = 0;
        for (const QRegularExpressionMatch &match : image.globalMatch(text)) {
            ++images;
            // The image is null when the file is missing and also when it cannot be decoded, so
            // one check covers both.
            const QImage picture(folder.filePath(match.captured(1)));
            QVERIFY2(!picture.isNull(), qPrintable(match.captured(1)));
        }
        QVERIFY(images > 0);
        const QRegularExpression link(QStringLiteral("href=\"#([^\"]+)\""));
        for (const QRegularExpressionMatch &match : link.globalMatch(text))
            QVERIFY2(text.contains(QStringLiteral("id=\"%1\"").arg(match.captured(1))),
                     qPrintable(match.captured(1)));
    }

    void namesEverySetting_data()
    {
        QTest::addColumn<QString>("setting");
        for (const char *name : {"AppTheme", "OffsetX", "OffsetY", "Listen", "ListenPort",
                                 "ListenCodePage", "PrinterProfiles", "Folders"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void namesEverySetting()
    {
        QFETCH(QString, setting);
        const int at = int(html.indexOf(QStringLiteral("id=\"settings\"")));
        // indexOf gives -1 when the section is missing; this stops the test before that value
        // serves as a starting point.
        QVERIFY(at > 0);
        // Looks for the whole table cell from the settings heading on. The closing tag matters:
        // without it, "Listen" would be satisfied by the row for "ListenPort". A name found only
        // before the heading does not count.
        QVERIFY(html.indexOf(QStringLiteral("<td><code>%1</code></td>").arg(setting), at) > at);
    }

    void placeholderTableIsTheCodes()
    {
        // The lazy .*? stops at the first closing tag, and the option lets the dot match line
        // breaks, as the table runs over many lines. The row and cell patterns work the same way.
        const QRegularExpression table(
            QStringLiteral("<table id=\"placeholder-table\">(.*?)</table>"),
            QRegularExpression::DotMatchesEverythingOption);
        const QRegularExpressionMatch found = table.match(html);
        QVERIFY(found.hasMatch());
        const QRegularExpression row(QStringLiteral("<tr>(.*?)</tr>"),
                                     QRegularExpression::DotMatchesEverythingOption);
        const QRegularExpression cell(QStringLiteral("<td>(.*?)</td>"),
                                      QRegularExpression::DotMatchesEverythingOption);
        QList<QStringList> rows;
        for (const QRegularExpressionMatch &r : row.globalMatch(found.captured(1))) {
            QStringList cells;
            for (const QRegularExpressionMatch &c : cell.globalMatch(r.captured(1)))
                cells << plainText(c.captured(1));
            if (!cells.isEmpty()) // the heading row has th cells only
                rows << cells;
        }
        // Checked before the loop: QCOMPARE leaves the test on a difference, so the index below
        // cannot run past the end of rows.
        QCOMPARE(rows.size(), int(DatePlaceholders::Rules.size()));
        for (size_t i = 0; i < DatePlaceholders::Rules.size(); ++i) {
            const DatePlaceholders::Rule &rule = DatePlaceholders::Rules[i];
            // Three cells in this order: code, meaning, example. The rows must also stand in the
            // order of the rules, since both are walked with the same index.
            QCOMPARE(rows[int(i)],
                     QStringList({QString::fromLatin1(rule.text), QString::fromLatin1(rule.what),
                                  QString::fromLatin1(rule.example)}));
        }
    }

    void placeholderExamplesAreWhatTheCodeGives()
    {
        // The manual's heading names the moment its examples were made at.
        QVERIFY(html.contains(QStringLiteral("On 3 March 2026 at 00:05:09")));
        // Day, month, minute and second have one digit and the hour is 0, so a code that loses its
        // leading zeros gives a different text. The lambda returns the same moment however often
        // it is asked.
        DatePlaceholders::PinClock([] { return QDateTime(QDate(2026, 3, 3), QTime(0, 5, 9)); });
        // placeholderTableIsTheCodes ties the manual to these example texts; here they are
        // compared with what the replacing gives, so the manual cannot promise another result than
        // the program.
        for (const DatePlaceholders::Rule &rule : DatePlaceholders::Rules)
            QCOMPARE(App::DoReplaceDate(QString::fromLatin1(rule.text)),
                     QString::fromLatin1(rule.example));
        QCOMPARE(App::DoReplaceDate(QStringLiteral("{dd}.{mm}.{yyyy}")),
                 QStringLiteral("03.03.2026"));
        QVERIFY(html.contains(QStringLiteral("gives 03.03.2026")));
        // Shows the two codes that are easily mixed up: {mm} is the month, 03, and {nn} the
        // minute, 05.
        QCOMPARE(App::DoReplaceDate(QStringLiteral("{yyyy}-{mm}-{dd} {hh}:{nn}")),
                 QStringLiteral("2026-03-03 00:05"));
        QVERIFY(html.contains(QStringLiteral("gives 2026-03-03 00:05")));
        // Takes the fixed moment away again, so that later calls do not go on seeing it.
        DatePlaceholders::PinClock({});
    }

    void helpContentsOpensTheManual()
    {
        // The call ends in the scripted dialogs, so the test can read the address back from there.
        Help::ShowHelpContents();
        QCOMPARE(dialogs->openedUrls, QList<QUrl>{QUrl::fromLocalFile(Help::ManualPath())});
        QVERIFY(dialogs->openedUrls.first().isLocalFile());
    }

    void webSiteOpensTheHomePage()
    {
        Help::OpenWebSite();
        // Compares the complete list, so a second address opened along with the first would fail
        // too.
        QCOMPARE(dialogs->openedUrls, QList<QUrl>{QUrl(QString::fromLatin1(Help::WebSiteAddress))});
        QCOMPARE(dialogs->openedUrls.first().scheme(), QStringLiteral("https"));
    }

    void sectionUrlsPointIntoTheManual()
    {
        // The section goes into the fragment of the address and not into the file name; otherwise
        // the path would no longer name an existing file.
        const QUrl url = Help::ManualSection(QStringLiteral("offsets"));
        QCOMPARE(url.toLocalFile(), Help::ManualPath());
        QCOMPARE(url.fragment(), QStringLiteral("offsets"));
    }
};

// A test class must be entered here as well as defined above. The moc file is included below
// because the classes with Q_OBJECT are defined in this source file and not in a header.
OVERPRINT_TEST(ThemeTest);
OVERPRINT_TEST(AboutWindowTest);
OVERPRINT_TEST(TipsPanelTest);
OVERPRINT_TEST(ManualTest);

#include "tst_look.moc"
