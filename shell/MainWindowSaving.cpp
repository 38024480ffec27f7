// Saving, creating and deleting templates and word lists, and the save prompt.

#include "App.h"
#include "MainWindow.h"
#include "RowVersion.h"
#include "Transaction.h"

#include "DesignHistory.h"
#include "Dialogs.h"
#include "NavGroup.h"
#include "PreviewCanvas.h"
#include "ShellIcons.h"
#include "TemplateStore.h"
#include "WordListStore.h"
#include "ZoomControl.h"
#include "ucFUW.h"
#include "ucField.h"
#include "ucTemplate.h"

#include <QDockWidget>
#include <QScopedValueRollback>

bool MainWindow::AskToSave()
{
    // Leaving the design: changes still in the field editors are settled first, so that the
    // save question below covers them too.
    if (ucField *fields = fieldPanel(); fields && activeWindow == ActiveWindow::Template)
        fields->AskToApply();
    if (!isDirty)
        return true;
    if (Dialogs::instance().question(this,
                                     tr("You have changes that are not saved yet. Save them now?"),
                                     Dialogs::Answer::Yes)) {
        bool saved = false;
        return guarded([&] { saved = saveNow(); }) && saved;
    }
    setDirty(false);
    // The edits kept in the editors count as the state to undo back to.
    history_->MarkSaved();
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
    if (activeWindow == ActiveWindow::FUW && !SaveFUW())
        return false;
    // A save starts the history afresh: undo never reaches behind what is stored.
    history_->Clear();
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
    try {
        // The template and its fields go together, and only over the version loaded.
        Transaction transaction(App::Connection());
        const int version =
            RowVersion::Claim(App::Connection(), RowVersion::Kind::Template, key, loadedVersion_);
        templateEditor->DoSaveTemplate(key);
        forgetPicture(key);
        fieldEditor->DoSaveTemplateField(key);
        transaction.commit();
        loadedVersion_ = version;
    } catch (const SaveConflict &conflict) {
        refuseConflictingSave(conflict, [this, key] {
            ClearWorkspace();
            ShowTemplateDesign(key);
        });
        return false;
    }
    dgMain->setTabText(0, templateEditor->templateName());
    if (showSavedName(navGroupTemplate, key, templateEditor->templateName()))
        DrawDesignPreview(key);
    updateTitle();
    return true;
}

bool MainWindow::SaveFUW()
{
    ucFUW *editor = fuwPanel();
    if (!editor)
        return true;
    try {
        Transaction transaction(App::Connection());
        const int version = RowVersion::Claim(App::Connection(), RowVersion::Kind::WordList,
                                              currentFUWID, loadedVersion_);
        editor->DoSaveFUW(currentFUWID);
        transaction.commit();
        loadedVersion_ = version;
    } catch (const SaveConflict &conflict) {
        refuseConflictingSave(conflict, [this] { ShowFUWEditor(currentFUWID); });
        return false;
    }
    dgMain->setTabText(0, editor->listName());
    showSavedName(navGroupFUW, currentFUWID, editor->listName());
    updateTitle();
    return true;
}

bool MainWindow::showSavedName(NavGroup *group, int key, const QString &name)
{
    if (QListWidgetItem *item = group->selectedItem()) {
        item->setText(name);
        item->setToolTip(name);
        return true;
    }
    if (selecting_) {
        // The list is in the middle of changing its selection; rebuilding it now would pull
        // the items from under it, so only the caption is brought up to date.
        if (QListWidgetItem *item = group->itemWithTag(key))
            item->setText(name);
        return false;
    }
    reloadGroup(group);
    return false;
}

int MainWindow::deleteSelected(NavGroup *group, const QString &question,
                               const std::function<void(int)> &remove)
{
    if (!AskToSave())
        return 0;
    QListWidgetItem *item = group->selectedItem();
    if (!item)
        return 0;
    if (!Dialogs::instance().question(this, question.arg(item->text()), Dialogs::Answer::No))
        return 0;
    const int key = NavGroup::tagOf(item);
    if (!guarded([&] { remove(key); }))
        return 0;
    // The selection handling would open the next entry for an empty selection; the caller
    // says what opens next.
    const QScopedValueRollback guard(suppressNav_, true);
    std::unique_ptr<QListWidgetItem>(group->takeItem(group->row(item)));
    group->selectItem(nullptr);
    return key;
}

void MainWindow::NewTemplate()
{
    // The new template opens in the template editor, so whatever is open now is settled first.
    if (!AskToSave())
        return;
    int key = 0;
    const QString name = tr("New template");
    if (!guarded([&] { key = TemplateStore::CreateBlank(name, navGroupTemplate->groupTag()); }))
        return;
    QListWidgetItem *item = navGroupTemplate->appendItem(name, key, ShellIcons::Template());
    {
        // Selected for the design, not opened as a document first.
        const QScopedValueRollback guard(suppressNav_, true);
        navGroupTemplate->selectItem(item);
    }
    navGroupTemplate->scrollToItem(item);
    currentTemplateID = key;
    EditTemplate();
    if (ucTemplate *editor = templatePanel()) {
        dgMain->setCurrentIndex(0);
        editor->editName();
        setStatusText(tr("Added “%1” at the end of the list. Give it a name, its paper size and "
                         "scan, then its fields; Save keeps them.")
                          .arg(name));
    }
    updateCommands();
}

void MainWindow::DeleteTemplate()
{
    const QString deletedName =
        navGroupTemplate->selectedItem() ? navGroupTemplate->selectedItem()->text() : QString();
    const int key = deleteSelected(
        navGroupTemplate,
        tr("Delete the template “%1” with all its fields?\n\nThis cannot be undone."),
        [](int key) { TemplateStore().Delete(key); });
    if (key == 0)
        return;
    forgetPicture(key);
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
    setStatusText(navGroupTemplate->count() > 0
                      ? tr("Deleted the template “%1” with its fields; opened “%2”.")
                            .arg(deletedName, navGroupTemplate->item(0)->text())
                      : tr("Deleted the template “%1” with its fields.").arg(deletedName));
    updateTitle();
    updateCommands();
}

void MainWindow::NewFUW()
{
    guarded([&] {
        WordListStore store;
        const int key = store.NewKey();
        store.IsNew = true;
        store.FUWID = key;
        store.FUWName = tr("New word list");
        store.Save();
        navGroupFUW->appendItem(store.FUWName, key, ShellIcons::WordList());
        // Nothing opens, so say where the new list went and how to fill it.
        setStatusText(tr("Added “%1” at the end of the word lists; select it to give it a name "
                         "and its words.")
                          .arg(store.FUWName));
    });
}

void MainWindow::DeleteFUW()
{
    if (deleteSelected(navGroupFUW,
                       tr("Delete the word list “%1” with all its words?\n\nFields that use it "
                          "will offer no choices any more."),
                       [](int key) { WordListStore().Delete(key); }) == 0)
        return;
    ClearWorkspace();
    currentFUWID = 0;
    if (navGroupFUW->count() > 0)
        navGroupFUW->selectItem(navGroupFUW->item(0));
    else
        activeWindow = ActiveWindow::None;
    updateTitle();
    updateCommands();
}
