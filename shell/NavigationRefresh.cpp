// Working on a database that other workstations change too: the server announces added,
// renamed and deleted templates and word lists, View > Refresh reads both lists again by hand,
// and a save over someone else's is refused with the offer to load theirs.

#include "MainWindow.h"

#include "App.h"
#include "Dialogs.h"
#include "NavGroup.h"
#include "RowVersion.h"
#include "SqlDialect.h"

#include <QApplication>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSqlDriver>
#include <QTimer>

void MainWindow::subscribeToNavigationChanges()
{
    const QSqlDatabase db = App::Connection();
    QSqlDriver *driver = db.driver();
    if (!SqlDialect::of(db).isShared() || !driver ||
        !driver->hasFeature(QSqlDriver::EventNotifications))
        return;
    const QString channel = QLatin1String(SqlDialect::NavigationChannel);
    if (!driver->subscribeToNotification(channel))
        return;
    connect(driver, &QSqlDriver::notification, this,
            [this, channel](const QString &name, QSqlDriver::NotificationSource source,
                            const QVariant &) {
                // Our own changes are in the lists already.
                if (name == channel && source != QSqlDriver::SelfSource)
                    guarded([this] { RefreshNavigation(); });
            });
}

void MainWindow::reloadGroup(NavGroup *group)
{
    const QSignalBlocker block(group);
    group->clear();
    if (group == navGroupTemplate)
        LoadTemplateNav();
    else
        LoadFUWNav();
}

void MainWindow::RefreshNavigation()
{
    // Never pull the items from under a selection that is changing, or from under a dialog
    // that asked about one of them; the lists follow once it is settled.
    if (selecting_ || clearing_ || QApplication::activeModalWidget()) {
        QTimer::singleShot(250, this, [this] { guarded([this] { RefreshNavigation(); }); });
        return;
    }
    const QScopedValueRollback guard(suppressNav_, true);
    for (NavGroup *group : {navGroupTemplate, navGroupFUW}) {
        const int selected = group->selectedTag();
        const int scrolled = group->verticalScrollBar()->value();
        reloadGroup(group);
        // What is open stays marked where it still exists.
        if (QListWidgetItem *item = group->itemWithTag(selected)) {
            const QSignalBlocker block(group);
            group->selectItem(item);
        }
        group->verticalScrollBar()->setValue(scrolled);
    }
    updateCommands();
}

void MainWindow::refuseConflictingSave(const SaveConflict &conflict,
                                       const std::function<void()> &reload)
{
    setStatusText(tr("Not saved: %1").arg(conflict.message()));
    if (conflict.deleted()) {
        Dialogs::instance().warning(
            this, tr("%1\n\nYour changes are not saved. Whatever you still need of them, copy "
                     "into a new one.")
                      .arg(conflict.message()));
        RefreshNavigation();
        return;
    }
    if (!Dialogs::instance().question(
            this,
            tr("%1\n\nYour changes are not saved, so that the other workstation's are not "
               "overwritten.\n\nLoad the saved version now? Your changes here are then "
               "dropped.")
                .arg(conflict.message()),
            Dialogs::Answer::No))
        return;
    setDirty(false);
    reload();
    RefreshNavigation();
}
