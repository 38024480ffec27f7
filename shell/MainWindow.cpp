#include "MainWindow.h"

#include "App.h"
#include "DatabasePath.h"
#include "Dialogs.h"
#include "NavGroup.h"
#include "StoreError.h"
#include "TemplateStore.h"
#include "WordListStore.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDockWidget>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QSqlQuery>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QToolBox>

namespace {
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
} // namespace

MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("MainWindow"));
    buildLayout();
    setWindowTitle(App::Title());
    resize(1280, 820);
}

MainWindow::~MainWindow()
{
    OnMainWindowClosed();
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

    bDocumentExit = new QAction(themeIcon("application-exit", QStyle::SP_DialogCloseButton),
                                tr("E&xit"), this);
    bDocumentExit->setObjectName(QStringLiteral("bDocumentExit"));
    bDocumentExit->setShortcut(QKeySequence::Quit);
    connect(bDocumentExit, &QAction::triggered, this, &MainWindow::ExitApplication);
    bsDocument->addAction(bDocumentExit);

    bStatusPromptIcon = new QLabel(this);
    bStatusPromptIcon->setObjectName(QStringLiteral("bStatusPromptIcon"));
    bStatusPromptIcon->setPixmap(
        themeIcon("dialog-information", QStyle::SP_MessageBoxInformation).pixmap(16, 16));
    bStatusGeneral = new QLabel(this);
    bStatusGeneral->setObjectName(QStringLiteral("bStatusGeneral"));
    statusBar()->addWidget(bStatusPromptIcon);
    statusBar()->addWidget(bStatusGeneral, 1);

    // Left: the navigation bar, one page per group.
    navBar = new QToolBox(this);
    navBar->setObjectName(QStringLiteral("navBar"));
    navGroupTemplate = new NavGroup(QStringLiteral("navGroupTemplate"), navBar);
    navGroupFUW = new NavGroup(QStringLiteral("navGroupFUW"), navBar);
    navBar->addItem(navGroupTemplate, templateIcon(), tr("Templates"));
    navBar->addItem(navGroupFUW, wordListIcon(), tr("Word lists"));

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
    setCentralWidget(dgMain);

    // Right: the preview.
    panPreview = new QDockWidget(tr("Preview"), this);
    panPreview->setObjectName(QStringLiteral("panPreview"));
    lockDock(panPreview);
    addDockWidget(Qt::RightDockWidgetArea, panPreview);
    panPreview->hide();
}

QString MainWindow::statusText() const
{
    return bStatusGeneral->text();
}

void MainWindow::setStatusText(const QString &text)
{
    bStatusGeneral->setText(text);
}

void MainWindow::OnMainWindowLoaded()
{
    navGroupTemplate->setGroupTag(0);
    QApplication::setOverrideCursor(Qt::WaitCursor);

    const QString path = DatabasePath::FullPath();
    if (DatabasePath::IsReadOnly(path)) {
        QApplication::restoreOverrideCursor();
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
        LoadTemplateNav();
        LoadFUWNav();
    } catch (const StoreError &error) {
        QApplication::restoreOverrideCursor();
        Dialogs::instance().warning(this, tr("Overprint could not start properly:\n\n%1")
                                              .arg(error.message()));
        setStatusText(tr("Not connected to a database."));
        return;
    }
    QApplication::restoreOverrideCursor();
    setStatusText(tr("Ready."));
}

void MainWindow::LoadTemplateNav()
{
    TemplateStore store;
    store.OpenAll();
    while (store.Read())
        navGroupTemplate->appendItem(store.DocumentName, store.DocumentID, templateIcon());
    store.Close();
}

void MainWindow::LoadFUWNav()
{
    WordListStore store;
    store.OpenAll();
    while (store.Read())
        navGroupFUW->appendItem(store.FUWName, store.FUWID, wordListIcon());
    store.Close();
}

void MainWindow::ExitApplication()
{
    if (App::HasConnection() && App::Connection().isOpen()) {
        // Lets SQLite refresh its statistics before we go; a failure changes nothing.
        QSqlQuery query(App::Connection());
        query.exec(QStringLiteral("PRAGMA optimize"));
    }
    close();
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    event->accept();
    OnMainWindowClosed();
}

void MainWindow::OnMainWindowClosed()
{
    if (closedHandled_)
        return;
    closedHandled_ = true;
    App::CloseConnection();
}
