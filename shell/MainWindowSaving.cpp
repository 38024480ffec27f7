// Saving, creating and deleting templates and word lists, and the save prompt.

#include "MainWindow.h"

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
        navGroupTemplate->appendItem(name, key, ShellIcons::Template());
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
        navGroupFUW->appendItem(store.FUWName, key, ShellIcons::WordList());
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
