// The navigation bar: filling the two groups and answering a change of selection.

#include "MainWindow.h"

#include "NavGroup.h"
#include "ShellIcons.h"
#include "TemplateStore.h"
#include "WordListStore.h"

void MainWindow::LoadTemplateNav()
{
    // One icon for all the entries: looking up the theme and the style's fallback per entry
    // was most of the start-up with a long list.
    navGroupTemplate->appendItems(TemplateStore::ListNames(), ShellIcons::Template());
    updateCommands();
}

void MainWindow::LoadFUWNav()
{
    const QIcon icon = ShellIcons::WordList();
    WordListStore store;
    store.OpenAll();
    while (store.Read())
        navGroupFUW->appendItem(store.FUWName, store.FUWID, icon);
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
