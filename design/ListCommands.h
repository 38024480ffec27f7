#pragma once

#include "Dialogs.h"

#include <QString>

// Delete, Move up and Move down of the field list and the word list: the same steps on
// different records, with different words in the boxes. Each returns true when the list
// changed; the caller then renumbers, refreshes and reports the change.
namespace ListCommands {

template <class List>
bool Delete(QWidget *parent, List &list, int row, const QString &noSelection,
            const QString &question)
{
    if (row < 0 || row >= list.size()) {
        Dialogs::instance().information(parent, noSelection);
        return false;
    }
    if (!Dialogs::instance().question(parent, question, Dialogs::Answer::No))
        return false;
    list.removeAt(row);
    return true;
}

template <class List>
bool MoveUp(QWidget *parent, List &list, int row, const QString &noSelection,
            const QString &alreadyFirst)
{
    if (row < 0 || row >= list.size()) {
        Dialogs::instance().information(parent, noSelection);
        return false;
    }
    if (row == 0) {
        Dialogs::instance().information(parent, alreadyFirst);
        return false;
    }
    list.swapItemsAt(row - 1, row);
    return true;
}

template <class List>
bool MoveDown(QWidget *parent, List &list, int row, const QString &noSelection,
              const QString &alreadyLast)
{
    if (row < 0 || row >= list.size()) {
        Dialogs::instance().information(parent, noSelection);
        return false;
    }
    if (row == list.size() - 1) {
        Dialogs::instance().information(parent, alreadyLast);
        return false;
    }
    list.swapItemsAt(row, row + 1);
    return true;
}

} // namespace ListCommands
