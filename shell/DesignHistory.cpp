/*
 * Wraps the one QUndoStack that the editors record on and turns its signals into the marker and
 * the Undo and Redo news. Start empties the stack before handing it to the editors, and Undo and
 * Redo settle unapplied field edits before touching it.
 */
#include "DesignHistory.h"

#include "ucFUW.h"
#include "ucField.h"
#include "ucTemplate.h"

DesignHistory::DesignHistory(QObject *parent) : QObject(parent)
{
    connect(&stack_, &QUndoStack::cleanChanged, this,
            [this](bool clean) { Q_EMIT modifiedChanged(!clean); });
    connect(&stack_, &QUndoStack::indexChanged, this, &DesignHistory::changed);
    connect(&stack_, &QUndoStack::undoTextChanged, this, &DesignHistory::changed);
    connect(&stack_, &QUndoStack::redoTextChanged, this, &DesignHistory::changed);
}

void DesignHistory::Start(ucTemplate *templateEditor, ucField *fieldEditor)
{
    Clear();
    templateEditor->setUndoStack(&stack_);
    fieldEditor->setUndoStack(&stack_);
}

void DesignHistory::Start(ucFUW *listEditor)
{
    Clear();
    listEditor->setUndoStack(&stack_);
}

void DesignHistory::Clear()
{
    stack_.clear();
    Q_EMIT changed();
}

void DesignHistory::MarkSaved()
{
    stack_.setClean();
}

bool DesignHistory::settle(ucField *fieldEditor)
{
    if (!fieldEditor || !fieldEditor->hasUnappliedChanges())
        return false;
    // A changed index, say 3 to 4, means that applying recorded a step; the same index lets the
    // caller go on to undo or redo.
    const int index = stack_.index();
    fieldEditor->AskToApply();
    return stack_.index() != index;
}

void DesignHistory::Undo(ucField *fieldEditor)
{
    if (!settle(fieldEditor))
        stack_.undo();
}

void DesignHistory::Redo(ucField *fieldEditor)
{
    if (!settle(fieldEditor))
        stack_.redo();
}
