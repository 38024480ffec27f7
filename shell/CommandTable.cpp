/*
 * Creates the window's actions, keeps the rule that enables each, and runs commands inside a guard
 * that turns failures into warnings. Build makes the actions through add, which ties the triggered
 * signal to Guarded and files the rule in commands_. After a command, whether it worked or threw,
 * Guarded calls Update, which asks the rules again and renames Undo and Redo. For a database
 * failure, failureReason finds the words and may connect again first. Theme items are kept apart
 * in themeItems_ and have no rules, but their handlers pass through Guarded as well. Build has to
 * run before Update and MarkTheme have anything to act on.
 */
#include "CommandTable.h"

#include "App.h"
#include "Application.h"
#include "CommandIcons.h"
#include "ConnectionRecovery.h"
#include "DesignHistory.h"
#include "Dialogs.h"
#include "MainWindow.h"
#include "NavGroup.h"
#include "ShellIcons.h"
#include "StoreError.h"
#include "ZoomControl.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QToolBar>
#include <utility>

// Makes one action, wires it to a window method through Guarded and files its rule if it has one.
// The lambda holds this table's address, so the table must live as long as its actions can be
// triggered.
QAction *CommandTable::add(const char *name, const QString &text, const char *icon,
                           void (MainWindow::*slot)(), std::function<bool()> enabled)
{
    auto *action = new QAction(ShellIcons::Theme(icon, QStyle::SP_FileIcon), text, &window_);
    // Update looks up bEditUndo and bEditRedo by these names, so a rename in Build has to be made
    // there too.
    action->setObjectName(QString::fromLatin1(name));
    // Every command runs inside the guard, so that no command can forget to: a database that
    // refuses a write must cost the user a message, never the program and the edits with it.
    MainWindow *window = &window_;
    // The window is the connection's context object, so Qt drops the connection when the window is
    // destroyed.
    QObject::connect(action, &QAction::triggered, window,
                     [this, window, slot] { Guarded([&] { (window->*slot)(); }); });
    // A command without a rule never enters commands_, so Update leaves it alone and it stays
    // enabled, as a new QAction is.
    if (enabled)
        commands_.append({action, std::move(enabled)});
    return action;
}

// Meant to run once: a second call would create every action again, append its rule a second time
// and double the menu entries. The window's menus, tool bar and navigation group are used here, so
// they must exist by then.
void CommandTable::Build()
{
    // The rules below capture w by reference and run long after Build has returned. That holds
    // because w is bound to the window itself, not to a local copy.
    MainWindow &w = window_;
    // The mode alone is not enough: a design or word list that failed to load leaves the mode
    // of the document before it, but no form to print.
    const auto documentOpen = [&w] {
        // The tests run left to right, and all four must hold: a chosen template, a visible
        // preview, a document in the workspace and a document panel that exists.
        return w.currentTemplateID > 0 && w.previewVisible() &&
               w.activeWindow == ActiveWindow::Document && w.documentPanel();
    };
    // An ID of 0 or less counts as no template chosen; the word list rule below treats its own ID
    // the same way.
    const auto templateChosen = [&w] { return w.currentTemplateID > 0; };
    const auto templatesListed = [&w] { return w.navGroupTemplate->count() > 0; };

    QAction *write = add("bDocumentWrite", MainWindow::tr("&Open document"), "document-open",
                         &MainWindow::OpenDocument, templateChosen);
    write->setToolTip(MainWindow::tr("Open the selected template as a document to fill in"));
    // The desktop's pictures for these three are pale grey on the light bars, where they look
    // switched off; ours read alike in every theme.
    write->setIcon(CommandIcons::Document());
    QAction *apply = add("bDocumentApply", MainWindow::tr("&Apply"), "view-refresh",
                         &MainWindow::ApplyDocument, documentOpen);
    apply->setShortcut(Qt::Key_F5);
    apply->setIcon(CommandIcons::Apply());
    apply->setToolTip(MainWindow::tr("Show the values you typed on the preview (F5)"));
    QAction *print = add("bPrintDocument", MainWindow::tr("&Print…"), "document-print",
                         &MainWindow::PrintDocument, documentOpen);
    print->setShortcut(QKeySequence::Print);
    QAction *testPrint = add("bDocumentTestPrint", MainWindow::tr("&Test print on plain paper…"),
                             "document-print-preview", &MainWindow::PrintTestPage, documentOpen);
    testPrint->setToolTip(MainWindow::tr("Print the document with the form's scan faintly under "
                                         "the texts, to hold over a real form against the light"));
    // The rules are polled, not notified: a change of isDirty shows on this item only at the next
    // Update. Code that changes it outside a guarded command has to see to that call.
    QAction *save = add("bDocumentSave", MainWindow::tr("&Save"), "document-save",
                        &MainWindow::SaveCurrent, [&w] { return w.isDirty; });
    save->setShortcut(QKeySequence::Save);
    save->setToolTip(MainWindow::tr("Save the template or word list you are editing (Ctrl+S)"));
    // This rule and the one for Redo read the window's history_, and Update reads it too, so it
    // must be set before the first Update.
    QAction *undo = add("bEditUndo", MainWindow::tr("&Undo"), "edit-undo", &MainWindow::Undo,
                        [&w] { return w.history_->canUndo(); });
    // A window shortcut: a focused text editor takes Ctrl+Z for its own typing first.
    undo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    undo->setShortcutContext(Qt::WindowShortcut);
    QAction *redo = add("bEditRedo", MainWindow::tr("&Redo"), "edit-redo", &MainWindow::Redo,
                        [&w] { return w.history_->canRedo(); });
    // Qt treats the first shortcut of the list as the primary one and shows it in the menu; Ctrl+Y
    // works beside it.
    redo->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    redo->setShortcutContext(Qt::WindowShortcut);
    QAction *exit = add("bDocumentExit", MainWindow::tr("E&xit"), "application-exit",
                        &MainWindow::ExitApplication);
    exit->setShortcut(QKeySequence::Quit);

    // Needs only the active template group, whereas deleting and editing below also need a chosen
    // template. With an ID of 0, New is enabled while the other two are disabled.
    QAction *newTemplate = add("bTemplateNew", MainWindow::tr("&New template"), "document-new",
                               &MainWindow::NewTemplate, [&w] { return w.templateGroupActive(); });
    QAction *deleteTemplate = add("bTemplateDelete", MainWindow::tr("&Delete template…"),
                                  "edit-delete", &MainWindow::DeleteTemplate, [&w] {
                                      return w.templateGroupActive() && w.currentTemplateID > 0;
                                  });
    QAction *editTemplate = add("bTemplateEdit", MainWindow::tr("&Edit template"),
                                "document-properties", &MainWindow::EditTemplate, [&w] {
                                    return w.templateGroupActive() && w.currentTemplateID > 0;
                                });
    editTemplate->setToolTip(MainWindow::tr("Design the selected template: size, scan and fields"));
    editTemplate->setIcon(CommandIcons::Design());

    QAction *newFUW = add("bFUWNew", MainWindow::tr("&New word list"), "list-add",
                          &MainWindow::NewFUW, [&w] { return w.fuwGroupActive(); });
    QAction *deleteFUW =
        add("bFUWDelete", MainWindow::tr("&Delete word list…"), "list-remove",
            &MainWindow::DeleteFUW, [&w] { return w.fuwGroupActive() && w.currentFUWID > 0; });

    // Shared by the five zoom commands: the zoom control must be enabled and the preview visible,
    // so with either missing they all go grey together.
    const auto pageShown = [&w] { return w.zoom_->isEnabled() && w.previewVisible(); };
    QAction *zoomIn =
        add("bViewZoomIn", MainWindow::tr("Zoom &in"), "zoom-in", &MainWindow::ZoomIn, pageShown);
    // Ctrl+= as well: on many keyboards + is the shifted = key.
    zoomIn->setShortcuts({QKeySequence::ZoomIn, QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    QAction *zoomOut = add("bViewZoomOut", MainWindow::tr("Zoom &out"), "zoom-out",
                           &MainWindow::ZoomOut, pageShown);
    // Ctrl+_ as well: on many keyboards _ is the shifted - key, the counterpart of Ctrl+= above.
    zoomOut->setShortcuts({QKeySequence::ZoomOut, QKeySequence(Qt::CTRL | Qt::Key_Underscore)});
    QAction *zoomActual = add("bViewZoomActual", MainWindow::tr("&Actual size (100 %)"),
                              "zoom-original", &MainWindow::ZoomActual, pageShown);
    zoomActual->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_0));
    QAction *fitPage = add("bViewFitPage", MainWindow::tr("Fit the &page"), "zoom-fit-best",
                           &MainWindow::FitPage, pageShown);
    fitPage->setToolTip(MainWindow::tr("Zoom so that the whole page shows in the preview"));
    QAction *fitWidth = add("bViewFitWidth", MainWindow::tr("Fit the &width"), "zoom-fit-width",
                            &MainWindow::FitWidth, pageShown);
    fitWidth->setToolTip(MainWindow::tr("Zoom so that the page's width fills the preview"));
    fitWidth->setIcon(CommandIcons::FitWidth());
    // The View menu is filled here, as its actions are made, while most other menus are filled at
    // the end of Build. The order of these calls is the order of the entries.
    w.bsView->addSeparator();
    w.bsView->addActions({zoomIn, zoomOut, zoomActual});
    w.bsView->addSeparator();
    w.bsView->addActions({fitPage, fitWidth});
    QAction *refresh = add("bViewRefresh", MainWindow::tr("&Refresh lists"), "view-refresh",
                           &MainWindow::RefreshNavigation);
    refresh->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    refresh->setToolTip(MainWindow::tr(
        "Read the templates and word lists again, with what other workstations changed"));
    w.bsView->addSeparator();
    w.bsView->addAction(refresh);

    QAction *options = add("bToolsOptions", MainWindow::tr("&Options…"), "preferences-system",
                           &MainWindow::ShowOptions);
    QAction *calibrate = add("bToolsCalibrate", MainWindow::tr("Print &calibration sheet…"),
                             "document-print", &MainWindow::PrintCalibrationSheet);
    calibrate->setToolTip(
        MainWindow::tr("Measure how your printer places the page and correct it"));
    QAction *printableArea = add("bViewPrintableArea", MainWindow::tr("Show &printable area"),
                                 "zoom-fit-best", &MainWindow::ShowPrintableArea);
    // Qt flips the tick of a checkable action before it emits triggered, so ShowPrintableArea
    // already runs with the new state.
    printableArea->setCheckable(true);
    printableArea->setToolTip(
        MainWindow::tr("Shade the edges of the paper that the default printer cannot print on"));
    QAction *compactPictures = add("bToolsCompactPictures", MainWindow::tr("&Compact pictures"),
                                   "edit-clear", &MainWindow::CompactPictures, templatesListed);
    compactPictures->setToolTip(
        MainWindow::tr("Store grey scans as grey, in much less space and memory"));
    compactPictures->setIcon(CommandIcons::Pictures());
    QAction *exportData = add("bDocumentExportData", MainWindow::tr("E&xport values…"),
                              "document-save-as", &MainWindow::ExportDocumentData, documentOpen);
    exportData->setToolTip(MainWindow::tr("Save the values of this document to an XML file"));
    // Unlike the export above, this needs no open document: one listed template is enough.
    QAction *importData = add("bDocumentImportData", MainWindow::tr("&Import values…"),
                              "document-import", &MainWindow::ImportDocumentData, templatesListed);
    importData->setToolTip(MainWindow::tr("Fill a document with the values of an XML file"));
    importData->setIcon(CommandIcons::ImportValues());
    QAction *exportTemplate = add("bTemplateExport", MainWindow::tr("E&xport template…"),
                                  "document-send", &MainWindow::ExportTemplate, templateChosen);
    // No rule, so a template can be imported even while none is listed or chosen.
    QAction *importTemplate = add("bTemplateImport", MainWindow::tr("&Import template…"),
                                  "document-open", &MainWindow::ImportTemplate);
    importTemplate->setIcon(CommandIcons::Import());

    // Must come before the Theme submenu is filled below, because that takes its entries from
    // themeItems_, which is empty until this call.
    buildThemes();

    QAction *helpContents = add("bHelpContents", MainWindow::tr("&Manual"), "help-contents",
                                &MainWindow::ShowHelpContents);
    helpContents->setShortcut(QKeySequence::HelpContents);
    QAction *helpWeb = add("bHelpWeb", MainWindow::tr("Overprint on the &web"),
                           "internet-web-browser", &MainWindow::OpenWebSite);
    helpWeb->setIcon(CommandIcons::Web());
    QAction *helpAbout = add("bHelpAbout", MainWindow::tr("&About Overprint"), "help-about",
                             &MainWindow::ShowAboutBox);
    helpAbout->setIcon(CommandIcons::About());

    w.bsDocument->addActions({write, apply, print, testPrint});
    w.bsDocument->addSeparator();
    w.bsDocument->addAction(save);
    w.bsDocument->addSeparator();
    w.bsDocument->addActions({exportData, importData});
    w.bsDocument->addSeparator();
    w.bsDocument->addAction(exit);
    w.bsEdit->addActions({undo, redo});
    w.bsTemplate->addActions({newTemplate, editTemplate, deleteTemplate});
    w.bsTemplate->addSeparator();
    w.bsTemplate->addActions({importTemplate, exportTemplate});
    w.bsFUW->addActions({newFUW, deleteFUW});
    w.bsTools->addActions({options, calibrate, compactPictures});
    // Added after the rest of the View menu, so it lands below Refresh with no separator between
    // the two.
    w.bsView->addAction(printableArea);
    QMenu *bsThemes = w.bsTools->addMenu(MainWindow::tr("&Theme"));
    bsThemes->setObjectName(QStringLiteral("bsToolsThemes"));
    bsThemes->addActions(themeItems_);
    w.bsHelp->addActions({helpContents, helpWeb});
    w.bsHelp->addSeparator();
    w.bsHelp->addAction(helpAbout);

    // These are the same QAction objects as in the menus, so one setEnabled, icon or text change
    // reaches both places.
    w.toolBar->addActions({write, apply, print, save});
    w.toolBar->addSeparator();
    w.toolBar->addActions({newTemplate, editTemplate});
    w.toolBar->addSeparator();
    w.toolBar->addAction(newFUW);
}

// Theme items bypass add, because their handler needs the theme's name and add takes only window
// methods without arguments. They therefore call Guarded themselves.
void CommandTable::buildThemes()
{
    auto *themes = new QActionGroup(&window_);
    // At most one item is ticked, and none may be. Clicking the ticked item clears its tick and
    // still runs the handler with the same theme name.
    themes->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    const struct
    {
        const char *name;
        const char *theme;
        QString text;
    } themeTable[] = {{"bToolsThemesBlack", "Office2007Black", MainWindow::tr("&Black")},
                      {"bToolsThemesBlue", "Office2007Blue", MainWindow::tr("B&lue")},
                      {"bToolsThemesSilver", "Office2007Silver", MainWindow::tr("&Silver")}};
    for (const auto &entry : themeTable) {
        auto *item = new QAction(entry.text, &window_);
        item->setObjectName(QString::fromLatin1(entry.name));
        item->setCheckable(true);
        // The item's data is the key for both directions: the handler passes it to ApplyTheme, and
        // MarkTheme compares it with the name it is given.
        item->setData(QString::fromLatin1(entry.theme));
        themes->addAction(item);
        themeItems_ << item;
        QObject::connect(item, &QAction::triggered, &window_, [this, item] {
            Guarded([&] {
                // Qt has ticked the item before this handler runs, so when ApplyTheme returns
                // false the tick has to be taken away again.
                if (!window_.ApplyTheme(item->data().toString()))
                    item->setChecked(false);
            });
        });
    }
}

// The comparison is exact, so a name that matches no item leaves the whole group unticked.
// setChecked does not emit triggered, so marking a theme never applies it.
void CommandTable::MarkTheme(const QString &name)
{
    for (QAction *item : std::as_const(themeItems_))
        item->setChecked(item->data().toString() == name);
}

// Rules should be quick and must not throw: they run after each guarded command, and Guarded also
// calls this from its catch blocks, where its own try no longer covers it.
void CommandTable::Update()
{
    for (const Command &command : std::as_const(commands_))
        command.action->setEnabled(command.enabled());
    // The Edit menu names the step it would take back or do again.
    const DesignHistory &history = *window_.history_;
    // With a step named "Move field" the entry reads "Undo Move field"; with no step to take back,
    // the plain word returns.
    if (QAction *undo = window_.action(QStringLiteral("bEditUndo")))
        undo->setText(history.undoText().isEmpty()
                          ? MainWindow::tr("&Undo")
                          : MainWindow::tr("&Undo %1").arg(history.undoText()));
    if (QAction *redo = window_.action(QStringLiteral("bEditRedo")))
        redo->setText(history.redoText().isEmpty()
                          ? MainWindow::tr("&Redo")
                          : MainWindow::tr("&Redo %1").arg(history.redoText()));
}

QString CommandTable::failureReason(const StoreError &error, int reconnectsBefore)
{
    const QSqlDatabase db = App::Connection();
    // While the connection is alive the failure concerns the statement itself, so the store's own
    // message is passed on, or a stock sentence when that message is blank.
    if (!ConnectionRecovery::IsLost(db)) {
        if (!error.message().trimmed().isEmpty())
            return error.message();
        return MainWindow::tr("The database gave no reason.");
    }
    // The server ended the session. Everything the command did since its last commit went
    // with it, so the command is not repeated here: the user tries again on the new
    // connection. Connected once already during this command (and failed): not again.
    const QString problem = ConnectionRecovery::Attempts() == reconnectsBefore
                                ? ConnectionRecovery::Reopen(db)
                                : error.message();
    // Reopen's empty answer is taken as success. If the count was 2 before the command and still
    // is 2, Reopen is called here; if it is 3, the command has tried already and its error message
    // serves as the problem.
    if (problem.isEmpty())
        return MainWindow::tr("The connection to the database server had ended, so this was not "
                              "done. Overprint has connected to the server again: please try "
                              "once more.");
    return MainWindow::tr("The connection to the database server has ended, and connecting to "
                          "it again did not work:\n%1\n\nOverprint tries again at your next "
                          "command.")
        .arg(problem);
}

// Every busy cursor is a WaitCursor, so the unwinding has given the cursor back by the time a
// failure is caught here.
bool CommandTable::Guarded(const std::function<void()> &command)
{
    // Read before the command runs, since the command may try to reconnect itself; failureReason
    // compares this count with the later one.
    const int reconnectsBefore = ConnectionRecovery::Attempts();
    try {
        command();
        // Inside the try, so a rule that throws after a successful command is reported as a
        // failure too.
        Update();
        return true;
    } catch (const StoreError &error) {
        // The command may have changed the window's state before it threw, so the title and the
        // enabled commands are brought up to date before the warning opens over them.
        window_.updateTitle();
        Update();
        // Worked out before the warning is shown, because this may connect again and the text has
        // to say how that went.
        const QString reason = failureReason(error, reconnectsBefore);
        Dialogs::instance().warning(
            &window_, MainWindow::tr("That did not work: the database reported a problem.\n\n%1")
                          .arg(reason));
        return false;
    } catch (const std::exception &error) {
        window_.updateTitle();
        Update();
        Dialogs::instance().warning(&window_,
                                    Application::failureText(QString::fromLocal8Bit(error.what())));
        return false;
    }
}
