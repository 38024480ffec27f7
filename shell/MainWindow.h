#pragma once

#include <QMainWindow>

class NavGroup;
class QAction;
class QDockWidget;
class QLabel;
class QListWidgetItem;
class QMenu;
class QTabWidget;
class QToolBar;
class QToolBox;

// The one window of the program: navigation on the left, the workspace tabs in the middle,
// the preview on the right, menus, tool bar and status bar around them.
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    // The start-up sequence; main() runs it once the window is up.
    void OnMainWindowLoaded();
    // The Exit item: the exit statement, then closing.
    void ExitApplication();

    void LoadTemplateNav();
    void LoadFUWNav();

    NavGroup *templateGroup() const { return navGroupTemplate; }
    NavGroup *fuwGroup() const { return navGroupFUW; }
    QTabWidget *workspace() const { return dgMain; }
    QString statusText() const;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildLayout();
    void OnMainWindowClosed();
    void setStatusText(const QString &text);

    QMenu *bsDocument = nullptr;
    QMenu *bsTemplate = nullptr;
    QMenu *bsFUW = nullptr;
    QMenu *bsTools = nullptr;
    QMenu *bsHelp = nullptr;
    QToolBar *toolBar = nullptr;
    QAction *bDocumentExit = nullptr;
    QLabel *bStatusPromptIcon = nullptr;
    QLabel *bStatusGeneral = nullptr;

    QDockWidget *panTemplate = nullptr;
    QToolBox *navBar = nullptr;
    NavGroup *navGroupTemplate = nullptr;
    NavGroup *navGroupFUW = nullptr;
    QTabWidget *dgMain = nullptr;
    QDockWidget *panPreview = nullptr;

    bool closedHandled_ = false;
};
