#pragma once

#include <QObject>
#include <QString>
#include <QUndoStack>

class ucField;
class ucFUW;
class ucTemplate;

// The undo history of the design or word list open in the workspace: the editors record their
// steps here from the moment it is opened until it is saved or closed. The unsaved-changes
// marker follows it, so that undoing back to the saved state clears the marker again.
class DesignHistory : public QObject
{
    Q_OBJECT
public:
    explicit DesignHistory(QObject *parent = nullptr);

    // A fresh history for the design or the word list just opened.
    void Start(ucTemplate *templateEditor, ucField *fieldEditor);
    void Start(ucFUW *listEditor);
    // Forgets every step: after a save, and when the workspace is cleared.
    void Clear();
    // The edits as they are now count as the saved state (the user chose not to save them).
    void MarkSaved();

    bool canUndo() const { return stack_.canUndo(); }
    bool canRedo() const { return stack_.canRedo(); }
    // The names of the step Undo and Redo would take back or do again; empty when none.
    QString undoText() const { return stack_.undoText(); }
    QString redoText() const { return stack_.redoText(); }
    // Changes the field editors hold but have not applied are settled first, as leaving the
    // field does; when the answer applies them, that is the step and nothing more is undone.
    void Undo(ucField *fieldEditor);
    void Redo(ucField *fieldEditor);

    QUndoStack *stack() { return &stack_; }

Q_SIGNALS:
    // The marker: true while the edits differ from the saved state.
    void modifiedChanged(bool modified);
    // What Undo and Redo offer has changed.
    void changed();

private:
    // True when settling the editors recorded a step of its own.
    bool settle(ucField *fieldEditor);

    QUndoStack stack_;
};
