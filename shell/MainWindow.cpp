// The window's frame: menus, panels and status bar, and the state the commands read.

#include "MainWindow.h"

#include "App.h"
#include "CommandTable.h"
#include "DesignHistory.h"
#include "FieldPlacement.h"
#include "Help.h"
#include "NavGroup.h"
#include "PreviewCanvas.h"
#include "Settings.h"
#include "ShellIcons.h"
#include "SocketListener.h"
#include "ThemeService.h"
#include "WindowPlacement.h"
#include "ZoomControl.h"
#include "ucAD.h"
#include "ucField.h"

#include <QAction>
#include <QDir>
#include <QDockWidget>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QToolBox>

#include <algorithm>

namespace {

// A label whose link takes the colour of the theme in force: a link's colour is fixed when its
// text is set, so the text is set again whenever the palette changes.
class LinkLabel : public QLabel
{
public:
    using QLabel::QLabel;

protected:
    void changeEvent(QEvent *event) override
    {
        QLabel::changeEvent(event);
        if (event->type() == QEvent::PaletteChange && !text().isEmpty()) {
            const QString html = text();
            setText(QString());
            setText(html);
        }
    }
};

} // namespace

MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("MainWindow"));
    // The theme comes before the widgets, which are then polished once, under it.
    const bool themed = ThemeService::Apply(Settings::instance().AppTheme());
    history_ = new DesignHistory(this);
    buildLayout();
    commands_ = std::make_unique<CommandTable>(*this);
    commands_->Build();
    connect(history_, &DesignHistory::modifiedChanged, this, &MainWindow::setDirty);
    connect(history_, &DesignHistory::changed, this, &MainWindow::updateCommands);
    updateTitle();
    updateCommands();
    // As the user left it, fitted to the screens of this start; the layout is made for
    // 1400 x 900 and opens at most at the screen's size.
    if (!WindowPlacement::Restore(*this, QSize(1400, 900))) {
        // At the first start the preview takes close to half of the window, so that a page of
        // the common sizes shows its whole width at 100 % on a wide screen.
        resizeDocks({panPreview}, {std::clamp(width() * 45 / 100, 560, 900)}, Qt::Horizontal);
    }
    // Which panels show follows what is open, not what was open at the last close.
    panPreview->show();
    if (themed)
        commands_->MarkTheme(Settings::instance().AppTheme());
    else
        ApplyTheme(Settings::DefaultAppTheme());
}

MainWindow::~MainWindow()
{
    OnMainWindowClosed();
    // The panels outlive the members and hide as they go; their last notices must not reach
    // a window whose command list is already gone.
    for (QObject *child : findChildren<QObject *>())
        QObject::disconnect(child, nullptr, this, nullptr);
}

// Locked panels: the user can neither close, float nor move them. The content is made inside
// its panel (see addLockedDock): moved into it later, the whole of it would be styled again.
QDockWidget *MainWindow::lockedDock(const QString &title, const char *name)
{
    auto *dock = new QDockWidget(title, this);
    dock->setObjectName(QString::fromLatin1(name));
    dock->setFeatures(QDockWidget::NoDockWidgetFeatures);
    dock->setContextMenuPolicy(Qt::PreventContextMenu);
    return dock;
}

void MainWindow::addLockedDock(QDockWidget *dock, QWidget *content, Qt::DockWidgetArea area)
{
    dock->setWidget(content);
    addDockWidget(area, dock);
}

void MainWindow::buildLayout()
{
    bsDocument = menuBar()->addMenu(tr("&Document"));
    bsDocument->setObjectName(QStringLiteral("bsDocument"));
    bsEdit = menuBar()->addMenu(tr("&Edit"));
    bsEdit->setObjectName(QStringLiteral("bsEdit"));
    bsTemplate = menuBar()->addMenu(tr("&Template"));
    bsTemplate->setObjectName(QStringLiteral("bsTemplate"));
    bsFUW = menuBar()->addMenu(tr("&Word lists"));
    bsFUW->setObjectName(QStringLiteral("bsFUW"));
    bsView = menuBar()->addMenu(tr("&View"));
    bsView->setObjectName(QStringLiteral("bsView"));
    bsTools = menuBar()->addMenu(tr("T&ools"));
    bsTools->setObjectName(QStringLiteral("bsTools"));
    bsHelp = menuBar()->addMenu(tr("&Help"));
    bsHelp->setObjectName(QStringLiteral("bsHelp"));

    toolBar = addToolBar(tr("Tools"));
    toolBar->setObjectName(QStringLiteral("toolBar"));
    toolBar->setMovable(false);
    toolBar->setFloatable(false);
    toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    toolBar->setContextMenuPolicy(Qt::PreventContextMenu);
    toolBar->setIconSize(QSize(20, 20));

    bStatusPromptIcon = new QLabel(this);
    bStatusPromptIcon->setObjectName(QStringLiteral("bStatusPromptIcon"));
    bStatusPromptIcon->setPixmap(
        ShellIcons::Theme("dialog-information", QStyle::SP_MessageBoxInformation).pixmap(16, 16));
    bStatusGeneral = new QLabel(this);
    bStatusGeneral->setObjectName(QStringLiteral("bStatusGeneral"));
    statusBar()->addWidget(bStatusPromptIcon);
    statusBar()->addWidget(bStatusGeneral, 1);
    // A setting that is not a number is read as its default; without a word the user would
    // only wonder why the print moved back or the listener took another port.
    auto *settingsNotice = new QLabel(this);
    settingsNotice->setObjectName(QStringLiteral("bStatusSettingsNotice"));
    const QStringList ignored = Settings::instance().IgnoredSettings();
    settingsNotice->setText(tr("Settings that cannot be used, so their defaults apply: %1")
                                .arg(ignored.join(QStringLiteral(", "))));
    settingsNotice->setToolTip(tr("Correct or remove these lines in %1")
                                   .arg(QDir::toNativeSeparators(Settings::FilePath())));
    settingsNotice->setVisible(!ignored.isEmpty());
    statusBar()->addWidget(settingsNotice);
    zoom_ = new ZoomControl(this);
    statusBar()->addPermanentWidget(zoom_);
    auto *siteLink = new LinkLabel(this);
    siteLink->setObjectName(QStringLiteral("bSiteLink"));
    siteLink->setText(
        QStringLiteral("<a href=\"%1\">%2</a>")
            .arg(QString::fromLatin1(Help::WebSiteAddress), tr("Overprint on the web")));
    siteLink->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    connect(siteLink, &QLabel::linkActivated, this, &MainWindow::OpenWebSite);
    statusBar()->addPermanentWidget(siteLink);

    // Left: the navigation bar, one page per group.
    panTemplate = lockedDock(tr("Navigation"), "panTemplate");
    navBar = new QToolBox(panTemplate);
    navBar->setObjectName(QStringLiteral("navBar"));
    navGroupTemplate = new NavGroup(QStringLiteral("navGroupTemplate"), navBar);
    navGroupFUW = new NavGroup(QStringLiteral("navGroupFUW"), navBar);
    navBar->addItem(navGroupTemplate, ShellIcons::Template(), tr("Templates"));
    navBar->addItem(navGroupFUW, ShellIcons::WordList(), tr("Word lists"));
    for (NavGroup *group : {navGroupTemplate, navGroupFUW}) {
        group->onSelecting = [this] { return OnNavItemSelecting(); };
        connect(group, &NavGroup::selectedItemChanged, this,
                [this, group](QListWidgetItem *item) { OnNavItemSelected(group, item); });
        connect(group, &NavGroup::selectedItemActivated, this,
                [this, group](QListWidgetItem *item) { OnNavItemReselected(group, item); });
    }
    connect(navBar, &QToolBox::currentChanged, this, &MainWindow::updateCommands);

    // Left, above the navigation: the tips.
    panAD = lockedDock(tr("Tips"), "panAD");
    TransferControalAD = new ucAD(panAD);
    TransferControalAD->setObjectName(QStringLiteral("TransferControalAD"));
    addLockedDock(panAD, TransferControalAD, Qt::LeftDockWidgetArea);
    addLockedDock(panTemplate, navBar, Qt::LeftDockWidgetArea);

    // Middle: the workspace tabs.
    dgMain = new QTabWidget(this);
    dgMain->setObjectName(QStringLiteral("dgMain"));
    dgMain->setDocumentMode(true);
    dgMain->setMovable(false);
    dgMain->setTabsClosable(false);
    dgMain->setContextMenuPolicy(Qt::PreventContextMenu);
    setCentralWidget(dgMain);
    connect(dgMain, &QTabWidget::currentChanged, this, &MainWindow::updateDragSelection);
    connect(dgMain, &QTabWidget::currentChanged, this, [this](int index) {
        // Leaving the field tab leaves the field the editors show.
        const int left = std::exchange(shownTab_, index);
        if (left == 1 && index != 1 && !clearing_ && activeWindow == ActiveWindow::Template) {
            if (ucField *fields = fieldPanel())
                fields->AskToApply();
        }
    });

    // Right: the preview.
    panPreview = lockedDock(tr("Preview"), "panPreview");
    cvPreview = new PreviewCanvas(panPreview);
    cvPreview->setObjectName(QStringLiteral("cvPreview"));
    addLockedDock(panPreview, cvPreview, Qt::RightDockWidgetArea);
    resizeDocks({panTemplate, panPreview}, {240, 560}, Qt::Horizontal);
    resizeDocks({panAD, panTemplate}, {190, 600}, Qt::Vertical);
    connect(panPreview, &QDockWidget::visibilityChanged, this, &MainWindow::updateCommands);

    connect(zoom_, &ZoomControl::valueChanged, cvPreview, &PreviewCanvas::setZoom);
    connect(cvPreview, &PreviewCanvas::zoomChangeRequested, zoom_, &ZoomControl::setValue);
    connect(cvPreview, &PreviewCanvas::dragFinished, this, &MainWindow::onDragFinished);
    connect(cvPreview, &PreviewCanvas::fullPictureWanted, this,
            &MainWindow::onPreviewPictureWanted);
    connect(cvPreview, &PreviewCanvas::fullPictureSpare, this, [this] {
        if (activeWindow == ActiveWindow::Document)
            dropFullPicture(currentTemplateID);
    });
    placement_ = new FieldPlacement(
        cvPreview, [this] { return fieldPanel(); },
        [this](const QString &text) { setStatusText(text); }, this);
    // Snapping belongs to the preview, so it has a menu of its own beside the commands.
    // The zoom commands join it from the command table, below a separator.
    QAction *snap = bsView->addAction(tr("&Snap to grid and printed lines"));
    snap->setObjectName(QStringLiteral("bViewSnapToGrid"));
    snap->setToolTip(tr("Moved and resized fields land on whole millimetres, and an edge that "
                        "comes within a millimetre of a long line of the scan goes onto it"));
    snap->setCheckable(true);
    snap->setChecked(FieldPlacement::SnapToGrid());
    connect(snap, &QAction::toggled, this, [this](bool on) {
        FieldPlacement::setSnapToGrid(on);
        cvPreview->setSnapToGrid(on);
    });
    zoom_->setEnabled(false);
}

QAction *MainWindow::action(const QString &objectName) const
{
    return findChild<QAction *>(objectName, Qt::FindDirectChildrenOnly);
}

void MainWindow::updateCommands()
{
    commands_->Update();
}

void MainWindow::updateTitle()
{
    QString title = App::Title() + QStringLiteral("[*]");
    if (activeWindow != ActiveWindow::None && dgMain->count() > 0)
        title = dgMain->tabText(0) + QStringLiteral("[*] — ") + App::Title();
    setWindowTitle(title);
    setWindowModified(isDirty);
}

void MainWindow::showPanelName(const QString &name)
{
    dgMain->setTabText(0, name);
    updateTitle();
}

void MainWindow::setDirty(bool dirty)
{
    isDirty = dirty;
    updateTitle();
    updateCommands();
}

bool MainWindow::templateGroupActive() const
{
    return navBar->currentWidget() == navGroupTemplate;
}

bool MainWindow::fuwGroupActive() const
{
    return navBar->currentWidget() == navGroupFUW;
}

bool MainWindow::previewVisible() const
{
    return !panPreview->isHidden();
}

QString MainWindow::statusText() const
{
    return bStatusGeneral->text();
}

void MainWindow::setStatusText(const QString &text)
{
    bStatusGeneral->setText(text);
}

bool MainWindow::guarded(const std::function<void()> &command)
{
    return commands_->Guarded(command);
}
