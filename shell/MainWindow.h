#pragma once

#include "ActiveWindow.h"
#include "PictureCache.h"

#include <QImage>
#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <memory>

class NavGroup;
class PreviewCanvas;
class QAction;
class QDockWidget;
class QLabel;
class QListWidgetItem;
class QMenu;
class QTabWidget;
class QTimer;
class QToolBar;
class QToolBox;
class ZoomControl;
class ucAD;
class ucDocument;
class ucField;
class ucFUW;
class ucTemplate;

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
    // View > Refresh: both lists read again, keeping the selected entries where they still
    // exist. On a server this also runs whenever another workstation changed a list.
    void RefreshNavigation();

    // Workspace commands.
    void OpenDocument();
    void ApplyDocument();
    void PrintDocument();
    // The document on plain paper, with the template's scan faintly under the texts.
    void PrintTestPage();
    void PrintCalibrationSheet();
    // View > Show printable area: shades on the preview what the printer cannot print on.
    void ShowPrintableArea();
    void EditTemplate();
    void SaveCurrent();
    // The Edit menu: the design's or word list's last step taken back, or done again.
    void Undo();
    void Redo();
    void NewTemplate();
    void DeleteTemplate();
    void NewFUW();
    void DeleteFUW();
    void ShowOptions();
    void CompactPictures();
    void ExportDocumentData();
    void ImportDocumentData();
    void ExportTemplate();
    void ImportTemplate();
    // Applies a theme to every window and remembers it; false when the name is not a theme.
    bool ApplyTheme(const QString &name);
    void ShowHelpContents();
    void OpenWebSite();
    void ShowAboutBox();
    void ShowNextAd();
    // The View menu's zoom: one step in or out, 100 %, the whole page, the page's width.
    void ZoomIn();
    void ZoomOut();
    void ZoomActual();
    void FitPage();
    void FitWidth();
    // The messages of the network listener that have arrived since it last ran, on this
    // thread: the named slots of the open document are set, message after message, and the
    // preview is recomposed once after the last, since nobody could see the ones in between;
    // dropped when no document is open.
    void ApplyListenerMessage(const QStringList &messages);
    class SocketListener *listener() const { return listenerThread.get(); }
    // The save prompt. Returns false only when the user chose to save and the save failed, so
    // that the caller can keep the edits instead of dropping them.
    bool AskToSave();

    void DrawDocumentPreview(int templateID);
    void DrawDesignPreview(int templateID);

    // State, for the commands' enable rules and for tests.
    ActiveWindow activeWindowMode() const { return activeWindow; }
    int currentTemplate() const { return currentTemplateID; }
    int currentFUW() const { return currentFUWID; }
    bool dirty() const { return isDirty; }
    NavGroup *templateGroup() const { return navGroupTemplate; }
    NavGroup *fuwGroup() const { return navGroupFUW; }
    QToolBox *navigation() const { return navBar; }
    QTabWidget *workspace() const { return dgMain; }
    QDockWidget *previewPanel() const { return panPreview; }
    PreviewCanvas *preview() const { return cvPreview; }
    const PictureCache &pictureCache() const { return pictures_; }
    ZoomControl *zoomControl() const { return zoom_; }
    ucAD *tipsPanel() const { return TransferControalAD; }
    QTimer *tipsTimer() const { return adTimer; }
    QString statusText() const;
    QAction *action(const QString &objectName) const;
    class DesignHistory *history() const { return history_; }

    // The panels of the workspace, or nullptr when another mode is open.
    ucDocument *documentPanel() const;
    ucTemplate *templatePanel() const;
    ucField *fieldPanel() const;
    ucFUW *fuwPanel() const;
    // The name of the template whose document is open: its entry in the list, or the name it
    // was opened under when another workstation has taken it out of the list since.
    QString documentTemplateName() const;

    // The icon of every item of the template group.
    static QIcon templateItemIcon();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    friend class CommandTable;
    friend class FileCommands;

    void buildLayout();
    QDockWidget *lockedDock(const QString &title, const char *name);
    void addLockedDock(QDockWidget *dock, QWidget *content, Qt::DockWidgetArea area);
    void updateCommands();
    void updateTitle();
    // The open design's or word list's name as its tab and the window title show it.
    void showPanelName(const QString &name);
    void setDirty(bool dirty);
    void setStatusText(const QString &text);
    // Runs a command inside the command table's guard. Returns false when it failed.
    bool guarded(const std::function<void()> &command);

    void OnMainWindowClosed();
    void subscribeToNavigationChanges();
    // Empties group and fills it again from the store, without selection notices.
    void reloadGroup(NavGroup *group);
    bool OnNavItemSelecting();
    void OnNavItemSelected(NavGroup *group, QListWidgetItem *item);
    void OnNavItemReselected(NavGroup *group, QListWidgetItem *item);

    void ClearWorkspace();
    void ShowDocumentPanel(int templateID);
    void ShowTemplateDesign(int templateID);
    void ShowFUWEditor(int fuwID);
    // False when the template editor holds a value that cannot be stored; nothing is saved.
    bool SaveTemplate();
    // Brings the saved entry's name into its group; true when it is the selected one.
    bool showSavedName(NavGroup *group, int key, const QString &name);
    // Asks, removes the group's selected entry with remove and takes it off the list without
    // opening another. Returns its key, or 0 when nothing was removed.
    int deleteSelected(NavGroup *group, const QString &question,
                       const std::function<void(int)> &remove);
    bool saveNow();
    // False when the save was refused (another workstation saved the list first).
    bool SaveFUW();
    // Tells the user another workstation saved or deleted what they edit, and offers to load
    // the saved version with reload.
    void refuseConflictingSave(const class SaveConflict &conflict,
                               const std::function<void()> &reload);
    int addPanel(QWidget *content, const QString &caption, const QIcon &icon);
    void composePreview(int templateID, bool design);
    QImage pictureFor(class TemplateStore &store);
    void forgetPicture(int templateID);
    // Starts decoding the template's picture, and scaling it for the preview as it is now.
    void prefetchPicture(int templateID);
    // Before a picture other than the cached one is decoded: whatever holds the cached one lets
    // go of it.
    void letGoOfPictureFor(int templateID);
    // The preview of a document keeps only the copy of its scan at the size shown when that
    // is all it paints; the full-size scan is decoded again when a zoom needs it.
    void dropFullPicture(int templateID);
    void onPreviewPictureWanted();
    void takeRedecodedPicture();
    PictureCache::View previewView() const;
    void updateDragSelection();
    void onDragFinished(const QRectF &pagePixels);
    bool templateGroupActive() const;
    bool fuwGroupActive() const;
    bool previewVisible() const;
    // The document's template paper in millimetres (empty when it cannot be read).
    QSizeF templatePaper(int templateID);
    void updatePrintableArea();

    ActiveWindow activeWindow = ActiveWindow::None;
    int currentTemplateID = 0;
    int currentFUWID = 0;
    bool isDirty = false;
    // The version of the template or word list open for editing as it was loaded (on a
    // shared database; 0 on the file).
    int loadedVersion_ = 0;

    QMenu *bsDocument = nullptr;
    QMenu *bsEdit = nullptr;
    QMenu *bsTemplate = nullptr;
    QMenu *bsFUW = nullptr;
    QMenu *bsView = nullptr;
    QMenu *bsTools = nullptr;
    QMenu *bsHelp = nullptr;
    QToolBar *toolBar = nullptr;
    QLabel *bStatusPromptIcon = nullptr;
    QLabel *bStatusGeneral = nullptr;
    class FieldPlacement *placement_ = nullptr;
    class DesignHistory *history_ = nullptr;
    ZoomControl *zoom_ = nullptr;

    QDockWidget *panTemplate = nullptr;
    QToolBox *navBar = nullptr;
    NavGroup *navGroupTemplate = nullptr;
    NavGroup *navGroupFUW = nullptr;
    QTabWidget *dgMain = nullptr;
    QDockWidget *panPreview = nullptr;
    PreviewCanvas *cvPreview = nullptr;
    QDockWidget *panAD = nullptr;
    ucAD *TransferControalAD = nullptr;
    QTimer *adTimer = nullptr;
    std::unique_ptr<class SocketListener> listenerThread;
    std::unique_ptr<class CommandTable> commands_;

    // The decoded picture of the template last composed, so that Apply and every edit of the
    // design do not decode a large scan again. Saving or deleting the template forgets it.
    PictureCache pictures_;
    // The document form of the last document, kept out of sight for the next one: building and
    // styling a hundred inputs costs far more than filling them again.
    QPointer<ucDocument> spareDocument_;

    QString listenerProblem;
    bool suppressNav_ = false;
    bool selecting_ = false;
    bool closedHandled_ = false;
    int shownTab_ = -1;
    bool clearing_ = false;
};
