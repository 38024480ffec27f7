#include "MainWindow.h"

#include "AboutWindow.h"
#include "App.h"
#include "Application.h"
#include "CommandTable.h"
#include "DatabasePath.h"
#include "Dialogs.h"
#include "FieldPlacement.h"
#include "FileCommands.h"
#include "Help.h"
#include "ListenerMessage.h"
#include "LoadingWindow.h"
#include "NavGroup.h"
#include "PictureCommands.h"
#include "PreviewCanvas.h"
#include "Printing.h"
#include "Settings.h"
#include "SocketListener.h"
#include "StoreError.h"
#include "TemplateStore.h"
#include "ThemeService.h"
#include "WaitCursor.h"
#include "WordListStore.h"
#include "ZoomControl.h"
#include "frmOptions.h"
#include "ucAD.h"
#include "ucDocument.h"
#include "ucFUW.h"
#include "ucField.h"
#include "ucTemplate.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDockWidget>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QPointer>
#include <QScopedValueRollback>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolBox>
#include <utility>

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

QIcon themeIcon(const char *name, QStyle::StandardPixmap fallback)
{
    return QIcon::fromTheme(QString::fromLatin1(name), qApp->style()->standardIcon(fallback));
}

QIcon templateIcon()
{
    return themeIcon("x-office-document", QStyle::SP_FileIcon);
}

QIcon wordListIcon()
{
    return themeIcon("view-list-details", QStyle::SP_FileDialogDetailedView);
}

// Locked panels: the user can neither close, float nor move them.
void lockDock(QDockWidget *dock)
{
    dock->setFeatures(QDockWidget::NoDockWidgetFeatures);
    dock->setContextMenuPolicy(Qt::PreventContextMenu);
}

// Drag results go to the editors as decimal numbers of at most 15 significant digits.
double fifteenDigits(double value)
{
    return QString::number(value, 'g', 15).toDouble();
}

} // namespace

MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("MainWindow"));
    buildLayout();
    commands_ = std::make_unique<CommandTable>(*this);
    commands_->Build();
    updateTitle();
    updateCommands();
    resize(1400, 900);
    if (!ApplyTheme(Settings::instance().AppTheme()))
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

void MainWindow::buildLayout()
{
    bsDocument = menuBar()->addMenu(tr("&Document"));
    bsDocument->setObjectName(QStringLiteral("bsDocument"));
    bsTemplate = menuBar()->addMenu(tr("&Template"));
    bsTemplate->setObjectName(QStringLiteral("bsTemplate"));
    bsFUW = menuBar()->addMenu(tr("&Word lists"));
    bsFUW->setObjectName(QStringLiteral("bsFUW"));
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
        themeIcon("dialog-information", QStyle::SP_MessageBoxInformation).pixmap(16, 16));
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
    navBar = new QToolBox(this);
    navBar->setObjectName(QStringLiteral("navBar"));
    navGroupTemplate = new NavGroup(QStringLiteral("navGroupTemplate"), navBar);
    navGroupFUW = new NavGroup(QStringLiteral("navGroupFUW"), navBar);
    navBar->addItem(navGroupTemplate, templateIcon(), tr("Templates"));
    navBar->addItem(navGroupFUW, wordListIcon(), tr("Word lists"));
    for (NavGroup *group : {navGroupTemplate, navGroupFUW}) {
        group->onSelecting = [this] { return OnNavItemSelecting(); };
        connect(group, &NavGroup::selectedItemChanged, this,
                [this, group](QListWidgetItem *item) { OnNavItemSelected(group, item); });
        connect(group, &NavGroup::selectedItemActivated, this,
                [this, group](QListWidgetItem *item) { OnNavItemReselected(group, item); });
    }
    connect(navBar, &QToolBox::currentChanged, this, &MainWindow::updateCommands);

    // Left, above the navigation: the tips.
    panAD = new QDockWidget(tr("Tips"), this);
    panAD->setObjectName(QStringLiteral("panAD"));
    lockDock(panAD);
    TransferControalAD = new ucAD(panAD);
    TransferControalAD->setObjectName(QStringLiteral("TransferControalAD"));
    panAD->setWidget(TransferControalAD);
    addDockWidget(Qt::LeftDockWidgetArea, panAD);

    panTemplate = new QDockWidget(tr("Navigation"), this);
    panTemplate->setObjectName(QStringLiteral("panTemplate"));
    panTemplate->setWidget(navBar);
    lockDock(panTemplate);
    addDockWidget(Qt::LeftDockWidgetArea, panTemplate);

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
    panPreview = new QDockWidget(tr("Preview"), this);
    panPreview->setObjectName(QStringLiteral("panPreview"));
    lockDock(panPreview);
    cvPreview = new PreviewCanvas(panPreview);
    cvPreview->setObjectName(QStringLiteral("cvPreview"));
    panPreview->setWidget(cvPreview);
    addDockWidget(Qt::RightDockWidgetArea, panPreview);
    resizeDocks({panTemplate, panPreview}, {240, 560}, Qt::Horizontal);
    resizeDocks({panAD, panTemplate}, {190, 600}, Qt::Vertical);
    connect(panPreview, &QDockWidget::visibilityChanged, this, &MainWindow::updateCommands);

    connect(zoom_, &ZoomControl::valueChanged, cvPreview, &PreviewCanvas::setZoom);
    connect(cvPreview, &PreviewCanvas::zoomChangeRequested, zoom_, &ZoomControl::setValue);
    connect(cvPreview, &PreviewCanvas::dragFinished, this, &MainWindow::onDragFinished);
    new FieldPlacement(
        cvPreview, [this] { return dgMain->currentIndex() == 1 ? fieldPanel() : nullptr; },
        [this](const QString &text) { setStatusText(text); }, this);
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

// ---- start-up and closing ------------------------------------------------------------------

void MainWindow::OnMainWindowLoaded()
{
    navGroupTemplate->setGroupTag(0);
    WaitCursor wait;

    const QString path = DatabasePath::FullPath();
    if (DatabasePath::IsReadOnly(path)) {
        wait.Release();
        Dialogs::instance().warning(
            this, tr("The database file\n\n%1\n\nis read-only. Overprint needs to write to it; "
                     "allow writing to the file and start Overprint again.")
                      .arg(QDir::toNativeSeparators(path)));
        close();
        return;
    }

    try {
        if (!QFileInfo::exists(path))
            throw StoreError(tr("There is no database file at %1. Run overprint-initdb to "
                                "install one (it adds a sample template to start with).")
                                 .arg(QDir::toNativeSeparators(path)));
        App::OpenConnection(path);
        zoom_->setValue(ZoomControl::InitialValue);
        LoadTemplateNav();
        LoadFUWNav();
        cvPreview->DrawHorizontalRuler();
        cvPreview->DrawVerticalRuler();
        if (Settings::instance().Listen() == QLatin1String("Yes")) {
            auto listener = std::make_unique<SocketListener>(
                this, [this](const QString &strData) { ApplyListenerMessage(strData); });
            const QString problem = listener->start(Settings::instance().ListenPort(),
                                                    Settings::instance().ListenCodePage(),
                                                    Settings::instance().ListenIdleSeconds());
            if (problem.isEmpty())
                listenerThread = std::move(listener);
            else
                listenerProblem = problem;
        }
    } catch (const StoreError &error) {
        wait.Release();
        updateCommands();
        Dialogs::instance().warning(
            this, tr("Overprint could not start properly:\n\n%1").arg(error.message()));
        setStatusText(tr("Not connected to a database."));
        return;
    }
    wait.Release();
    updateCommands();
    // A listener that could not start is not worth stopping the program for; the status bar
    // says why other programs cannot send values.
    setStatusText(listenerProblem.isEmpty()
                      ? tr("Ready. Pick a template on the left to fill it in.")
                      : listenerProblem);

    adTimer = new QTimer(this);
    adTimer->setObjectName(QStringLiteral("adTimer"));
    adTimer->setInterval(ucAD::IntervalMs);
    adTimer->setTimerType(Qt::CoarseTimer);
    connect(adTimer, &QTimer::timeout, this, &MainWindow::ShowNextAd);
    TransferControalAD->attachTimer(adTimer);
    adTimer->start();
    ShowNextAd();
}

void MainWindow::ShowNextAd()
{
    TransferControalAD->ShowNextAd();
}

bool MainWindow::ApplyTheme(const QString &name)
{
    WaitCursor wait;
    if (!ThemeService::Apply(name))
        return false;
    commands_->MarkTheme(name);
    Settings::instance().setAppTheme(name);
    Settings::instance().Save();
    return true;
}

void MainWindow::ShowHelpContents()
{
    Help::ShowHelpContents(this);
}

void MainWindow::OpenWebSite()
{
    Help::OpenWebSite(this);
}

void MainWindow::ShowAboutBox()
{
    AboutWindow box(this);
    box.exec();
}

void MainWindow::ExitApplication()
{
    // Closing the connection lets SQLite refresh its statistics on the way out.
    close();
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    if (!AskToSave()) {
        // The save failed: closing now would lose the edits the user asked to keep.
        event->ignore();
        return;
    }
    event->accept();
    OnMainWindowClosed();
}

void MainWindow::OnMainWindowClosed()
{
    if (closedHandled_)
        return;
    closedHandled_ = true;
    // Wakes and joins the listener thread; a message it still holds is dropped, so nothing is
    // left waiting on a window that is going away.
    listenerThread.reset();
    App::CloseConnection();
}

void MainWindow::ApplyListenerMessage(const QString &strData)
{
    guarded([&] {
        ucDocument *document = documentPanel();
        if (activeWindow != ActiveWindow::Document || !document)
            return;
        for (const auto &[name, value] : ParseListenerMessage(strData))
            document->DoSetData(name, value);
        ApplyDocument();
    });
}

// ---- navigation ------------------------------------------------------------------------------

void MainWindow::LoadTemplateNav()
{
    TemplateStore store;
    store.OpenAll();
    while (store.Read())
        navGroupTemplate->appendItem(store.DocumentName, store.DocumentID, templateIcon());
    store.Close();
    updateCommands();
}

void MainWindow::LoadFUWNav()
{
    WordListStore store;
    store.OpenAll();
    while (store.Read())
        navGroupFUW->appendItem(store.FUWName, store.FUWID, wordListIcon());
    store.Close();
    updateCommands();
}

bool MainWindow::OnNavItemSelecting()
{
    if (suppressNav_)
        return true;
    selecting_ = true;
    const bool go = AskToSave();
    selecting_ = false;
    return go;
}

void MainWindow::OnNavItemSelected(NavGroup *group, QListWidgetItem *item)
{
    if (suppressNav_)
        return;
    guarded([&] {
        if (group == navGroupTemplate) {
            currentTemplateID = NavGroup::tagOf(item);
            OpenDocument();
        } else {
            currentFUWID = NavGroup::tagOf(item);
            ShowFUWEditor(currentFUWID);
        }
    });
}

void MainWindow::OnNavItemReselected(NavGroup *group, QListWidgetItem *item)
{
    // The selection did not change, so nothing else brings the entry back once the workspace
    // holds something else. Where it shows that entry already, opening it again would only
    // throw away what was typed into it.
    const int tag = NavGroup::tagOf(item);
    if (group == navGroupTemplate && activeWindow == ActiveWindow::Document &&
        currentTemplateID == tag && documentPanel())
        return;
    if (group == navGroupFUW && activeWindow == ActiveWindow::FUW && currentFUWID == tag &&
        fuwPanel())
        return;
    if (!OnNavItemSelecting())
        return;
    OnNavItemSelected(group, item);
}

// ---- the workspace ---------------------------------------------------------------------------

void MainWindow::ClearWorkspace()
{
    const QScopedValueRollback clearing(clearing_, true);
    for (int i = dgMain->count() - 1; i >= 0; --i) {
        QWidget *panel = dgMain->widget(i);
        dgMain->removeTab(i);
        panel->hide();
        if (auto *document = qobject_cast<ucDocument *>(panel); document && !spareDocument_)
            spareDocument_ = document;
        else
            panel->deleteLater();
    }
    updateTitle();
    updateDragSelection();
}

int MainWindow::addPanel(QWidget *content, const QString &caption, const QIcon &icon)
{
    return dgMain->addTab(content, icon, caption);
}

ucDocument *MainWindow::documentPanel() const
{
    return qobject_cast<ucDocument *>(dgMain->widget(0));
}

ucTemplate *MainWindow::templatePanel() const
{
    return qobject_cast<ucTemplate *>(dgMain->widget(0));
}

ucField *MainWindow::fieldPanel() const
{
    return qobject_cast<ucField *>(dgMain->widget(1));
}

ucFUW *MainWindow::fuwPanel() const
{
    return qobject_cast<ucFUW *>(dgMain->widget(0));
}

void MainWindow::OpenDocument()
{
    if (!AskToSave())
        return;
    ClearWorkspace();
    LoadingWindow loading(this);
    guarded([&] { ShowDocumentPanel(currentTemplateID); });
}

void MainWindow::ShowDocumentPanel(int templateID)
{
    if (templateID == 0)
        return;
    WaitCursor wait;
    setStatusText(tr("Type or pick the values, then Apply (F5) to see them on the preview."));
    // A scan takes about as long to decode as the form takes to build, so the two run side by
    // side: the picture is decoded on another thread while the form is filled.
    pictures_.Prefetch(templateID, App::Connection().databaseName());
    // The panels of the previous workspace go now, while the scan decodes, rather than after.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ucDocument *document = spareDocument_ ? spareDocument_.data() : new ucDocument(dgMain);
    spareDocument_.clear();
    const QString name =
        navGroupTemplate->selectedItem() ? navGroupTemplate->selectedItem()->text() : QString();
    addPanel(document, tr("Fill in: %1").arg(name),
             themeIcon("accessories-text-editor", QStyle::SP_FileDialogContentsView));
    document->DoGetDocumentField(templateID);
    // Lay the new form out and paint it while the scan is still decoding, instead of after.
    // The scroll area sizes its content in answer to the form's layout, which asks for
    // another pass, and that one for the viewport's.
    for (int pass = 0; pass < 3; ++pass)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    if (pictures_.IsDecoding())
        dgMain->repaint();
    pictures_.TakePrefetched();
    DrawDocumentPreview(templateID);
    // The preview has let go of the old scan; when nothing else holds it, its memory is kept.
    pictures_.RecycleReleased();
    activeWindow = ActiveWindow::Document;
    panPreview->show();
    updateTitle();
    updateDragSelection();
}

void MainWindow::ApplyDocument()
{
    guarded([&] { DrawDocumentPreview(currentTemplateID); });
}

void MainWindow::PrintDocument()
{
    ucDocument *document = documentPanel();
    if (!document)
        return;
    const Settings &settings = Settings::instance();
    // Rendered before the dialog, so placeholders show the moment the user asked to print.
    const Drawing drawing = document->DoDrawField(settings.OffsetX(), settings.OffsetY());
    if (Printing::PrintDrawing(this, drawing))
        setStatusText(tr("Sent to the printer. If the texts miss their boxes, adjust Tools > "
                         "Print offsets."));
}

void MainWindow::EditTemplate()
{
    // Leaving unsaved word-list edits behind without asking would lose them.
    if (!AskToSave())
        return;
    ClearWorkspace();
    if (currentTemplateID <= 0)
        return;
    LoadingWindow loading(this);
    guarded([&] { ShowTemplateDesign(currentTemplateID); });
}

void MainWindow::ShowTemplateDesign(int templateID)
{
    WaitCursor wait;
    setStatusText(tr("On the Fields tab, drag a rectangle on the preview to place the field you "
                     "are editing; Add or Apply takes it."));
    auto *templateEditor = new ucTemplate(dgMain);
    auto *fieldEditor = new ucField(dgMain);
    addPanel(templateEditor, tr("Template"),
             themeIcon("document-properties", QStyle::SP_FileDialogInfoView));
    addPanel(fieldEditor, tr("Fields"), themeIcon("insert-text", QStyle::SP_FileDialogListView));
    templateEditor->DoGetTemplate(templateID);
    dgMain->setTabText(0, templateEditor->templateName());
    fieldEditor->DoGetTemplateField(templateID);
    DrawDesignPreview(templateID);

    const auto changed = [this] {
        setDirty(true);
        guarded([&] { DrawDesignPreview(currentTemplateID); });
    };
    connect(templateEditor, &ucTemplate::DataChanged, this, changed);
    connect(fieldEditor, &ucField::DataChanged, this, changed);
    connect(fieldEditor, &ucField::FocusedRowChanged, this,
            [this] { guarded([&] { DrawDesignPreview(currentTemplateID); }); });

    activeWindow = ActiveWindow::Template;
    panPreview->show();
    updateTitle();
    updateDragSelection();
}

void MainWindow::ShowFUWEditor(int fuwID)
{
    if (fuwID == 0)
        return;
    ClearWorkspace();
    LoadingWindow loading(this);
    WaitCursor wait;
    setStatusText(tr("Add the words this list offers; Save keeps them."));
    auto *editor = new ucFUW(dgMain);
    addPanel(editor, QString(), wordListIcon());
    editor->DoGetFUW(fuwID);
    dgMain->setTabText(0, editor->listName());
    connect(editor, &ucFUW::DataChanged, this, [this] { setDirty(true); });
    activeWindow = ActiveWindow::FUW;
    panPreview->hide();
    updateTitle();
    updateDragSelection();
}

bool MainWindow::AskToSave()
{
    // Leaving the design: changes still in the field editors are settled first, so that the
    // save question below covers them too.
    if (ucField *fields = fieldPanel(); fields && activeWindow == ActiveWindow::Template)
        fields->AskToApply();
    if (!isDirty)
        return true;
    if (Dialogs::instance().question(
            this, tr("You have changes that are not saved yet. Save them now?"))) {
        bool saved = false;
        return guarded([&] { saved = saveNow(); }) && saved;
    }
    setDirty(false);
    return true;
}

void MainWindow::SaveCurrent()
{
    saveNow();
}

bool MainWindow::saveNow()
{
    if (activeWindow == ActiveWindow::Template && !SaveTemplate())
        return false;
    if (activeWindow == ActiveWindow::FUW)
        SaveFUW();
    setDirty(false);
    return true;
}

bool MainWindow::SaveTemplate()
{
    const int key = currentTemplateID;
    ucTemplate *templateEditor = templatePanel();
    ucField *fieldEditor = fieldPanel();
    if (!templateEditor || !fieldEditor)
        return true;
    fieldEditor->AskToApply();
    // A page the printer cannot take is refused here rather than stored and lost on the
    // preview; the panel marks the editor and keeps the edits.
    if (const QString problem = templateEditor->saveProblem(); !problem.isEmpty()) {
        dgMain->setCurrentIndex(0);
        Dialogs::instance().warning(this, tr("The template is not saved: %1").arg(problem));
        setStatusText(tr("Not saved: %1").arg(problem));
        return false;
    }
    templateEditor->DoSaveTemplate(key);
    forgetPicture(key);
    dgMain->setTabText(0, templateEditor->templateName());
    fieldEditor->DoSaveTemplateField(key);
    const QString name = templateEditor->templateName();
    if (QListWidgetItem *item = navGroupTemplate->selectedItem()) {
        item->setText(name);
        item->setToolTip(name);
        DrawDesignPreview(key);
    } else if (selecting_) {
        // The list is in the middle of changing its selection; rebuilding it now would pull
        // the items from under it, so only the caption is brought up to date.
        if (QListWidgetItem *item = navGroupTemplate->itemWithTag(key))
            item->setText(name);
    } else {
        const QSignalBlocker block(navGroupTemplate);
        navGroupTemplate->clear();
        LoadTemplateNav();
    }
    updateTitle();
    return true;
}

void MainWindow::SaveFUW()
{
    ucFUW *editor = fuwPanel();
    if (!editor)
        return;
    editor->DoSaveFUW(currentFUWID);
    const QString name = editor->listName();
    dgMain->setTabText(0, name);
    if (QListWidgetItem *item = navGroupFUW->selectedItem()) {
        item->setText(name);
        item->setToolTip(name);
    } else if (selecting_) {
        if (QListWidgetItem *item = navGroupFUW->itemWithTag(currentFUWID))
            item->setText(name);
    } else {
        const QSignalBlocker block(navGroupFUW);
        navGroupFUW->clear();
        LoadFUWNav();
    }
    updateTitle();
}

void MainWindow::NewTemplate()
{
    guarded([&] {
        const QString name = tr("New template");
        const int key = TemplateStore::CreateBlank(name, navGroupTemplate->groupTag());
        navGroupTemplate->appendItem(name, key, templateIcon());
        setStatusText(tr("Added “%1” at the end of the list. Select it and choose Edit template "
                         "to design it.")
                          .arg(name));
    });
}

void MainWindow::DeleteTemplate()
{
    if (!AskToSave())
        return;
    QListWidgetItem *item = navGroupTemplate->selectedItem();
    if (!item)
        return;
    if (!Dialogs::instance().question(
            this, tr("Delete the template “%1” with all its fields?\n\nThis cannot be undone.")
                      .arg(item->text())))
        return;
    const int key = NavGroup::tagOf(item);
    if (!guarded([&] { TemplateStore().Delete(key); }))
        return;
    forgetPicture(key);
    {
        // The selection handling would open a document for an empty selection; the steps
        // below say what opens next.
        const QScopedValueRollback guard(suppressNav_, true);
        std::unique_ptr<QListWidgetItem>(navGroupTemplate->takeItem(navGroupTemplate->row(item)));
        navGroupTemplate->selectItem(nullptr);
    }
    if (key == currentTemplateID)
        ClearWorkspace();
    currentTemplateID = 0;
    if (navGroupTemplate->count() > 0) {
        navGroupTemplate->selectItem(navGroupTemplate->item(0));
    } else {
        activeWindow = ActiveWindow::None;
        panPreview->hide();
        cvPreview->clear();
        zoom_->setEnabled(false);
    }
    updateTitle();
    updateCommands();
}

void MainWindow::NewFUW()
{
    guarded([&] {
        WordListStore store;
        const int key = store.GetMaxID() + 1;
        store.Close();
        store.IsNew = true;
        store.FUWID = key;
        store.FUWName = tr("New word list");
        store.Save();
        navGroupFUW->appendItem(store.FUWName, key, wordListIcon());
    });
}

void MainWindow::DeleteFUW()
{
    if (!AskToSave())
        return;
    QListWidgetItem *item = navGroupFUW->selectedItem();
    if (!item)
        return;
    if (!Dialogs::instance().question(
            this, tr("Delete the word list “%1” with all its words?\n\nFields that use it will "
                     "offer no choices any more.")
                      .arg(item->text())))
        return;
    const int key = NavGroup::tagOf(item);
    if (!guarded([&] { WordListStore().Delete(key); }))
        return;
    {
        const QScopedValueRollback guard(suppressNav_, true);
        std::unique_ptr<QListWidgetItem>(navGroupFUW->takeItem(navGroupFUW->row(item)));
        navGroupFUW->selectItem(nullptr);
    }
    ClearWorkspace();
    currentFUWID = 0;
    if (navGroupFUW->count() > 0)
        navGroupFUW->selectItem(navGroupFUW->item(0));
    else
        activeWindow = ActiveWindow::None;
    updateTitle();
    updateCommands();
}

void MainWindow::ShowOptions()
{
    frmOptions options(this);
    options.exec();
}

void MainWindow::CompactPictures()
{
    PictureCommands::CompactPictures(this);
}

void MainWindow::ExportDocumentData()
{
    FileCommands(*this).ExportDocumentData();
}

void MainWindow::ImportDocumentData()
{
    FileCommands(*this).ImportDocumentData();
}

void MainWindow::ExportTemplate()
{
    FileCommands(*this).ExportTemplate();
}

void MainWindow::ImportTemplate()
{
    FileCommands(*this).ImportTemplate();
}

QIcon MainWindow::templateItemIcon()
{
    return templateIcon();
}

// ---- the preview -----------------------------------------------------------------------------

void MainWindow::forgetPicture(int templateID)
{
    pictures_.Forget(templateID);
}

QImage MainWindow::pictureFor(TemplateStore &store)
{
    const QImage picture = pictures_.PictureFor(store);
    if (pictures_.IsUnreadable())
        setStatusText(tr("The scan of this template could not be read; the preview shows the "
                         "texts on an empty page."));
    return picture;
}

void MainWindow::composePreview(int templateID, bool design)
{
    TemplateStore store;
    store.OpenByID(templateID);
    if (store.Read()) {
        const QSizeF page(store.Width / App::MMperPixel, store.Height / App::MMperPixel);
        const QImage picture = pictureFor(store);
        Drawing texts;
        if (design) {
            if (ucField *fields = fieldPanel())
                texts = fields->DoDrawField();
        } else if (ucDocument *document = documentPanel()) {
            texts = document->DoDrawField(0, 0);
        }
        cvPreview->setPage(page, picture, texts);
        panPreview->show();
        zoom_->setEnabled(true);
    }
    store.Close();
}

void MainWindow::DrawDocumentPreview(int templateID)
{
    composePreview(templateID, false);
}

void MainWindow::DrawDesignPreview(int templateID)
{
    composePreview(templateID, true);
}

void MainWindow::updateDragSelection()
{
    cvPreview->setDragSelectionEnabled(activeWindow == ActiveWindow::Template &&
                                       dgMain->currentIndex() == 1);
}

void MainWindow::onDragFinished(const QRectF &r)
{
    ucField *fields = fieldPanel();
    if (!fields || dgMain->currentIndex() != 1)
        return;
    fields->setPlacement(
        fifteenDigits(r.left() * App::MMperPixel), fifteenDigits(r.top() * App::MMperPixel),
        fifteenDigits(r.width() * App::MMperPixel), fifteenDigits(r.height() * App::MMperPixel));
}
