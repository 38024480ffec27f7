#pragma once

#include "WordData.h"

#include <QPointer>
#include <QString>
#include <QUndoStack>
#include <QWidget>

class QAction;
class QLineEdit;
class QTableView;

class EditorMessage;
class WordTableModel;

// The panel in which the user edits one word list: its name and its ordered words, the choices
// a linked field offers in the document form. Typing a word changes nothing until Apply or Add.
class ucFUW : public QWidget
{
    Q_OBJECT
public:
    explicit ucFUW(QWidget *parent = nullptr);

    // The words of the list being edited: one list in the whole program.
    static WordDataList &WordList();
    // Add stops here; Copy does not.
    static constexpr int MaxWords = 100;

    void DoGetFUW(int fuwID);
    // Writes the name and replaces the words in one transaction, numbered 1..n in list order.
    void DoSaveFUW(int fuwID);
    QString listName() const;
    int focusedRow() const;

    static QString NameMessage(const QString &name);
    // Where the panel records its steps, so that they can be undone; none keeps no history.
    void setUndoStack(QUndoStack *stack) { undo_ = stack; }

public Q_SLOTS:
    void Add();
    void Delete();
    void MoveUp();
    void MoveDown();
    void Copy();
    void Apply();

Q_SIGNALS:
    void DataChanged();
    // The name in the editor changed, typed or put back by an undo or redo.
    void NameChanged(const QString &name);

private:
    // What a step of the history puts back: the words, the focused row and the list's name.
    struct State
    {
        WordDataList words;
        int row = -1;
        QString name;
        bool operator==(const State &) const = default;
    };
    State state() const;
    void restore(const State &state);
    // Records a change just made, from before to now; called before DataChanged is raised.
    void record(const QString &text, const State &before, int mergeKind = -1);
    void onNameEdited(const QString &text);
    void onFocusedRowChanged();
    void onWordReturn();
    void refresh(int keepRow);
    void renumber();
    void updateCommands();
    QAction *command(const QString &name, const QString &text, const QString &icon,
                     const QString &tip);

    WordTableModel *model_;
    QTableView *gridWord_;
    QLineEdit *txtFUWName_;
    EditorMessage *nameMessage_;
    QLineEdit *txtWordText_;
    QAction *AddCmd_;
    QAction *DeleteCmd_;
    QAction *MoveUpCmd_;
    QAction *MoveDownCmd_;
    QAction *CopyCmd_;
    QAction *ApplyCmd_;
    // The word box holds the focused word (loaded from its row) rather than a new one typed
    // after Return added the last.
    bool editingWord_ = false;
    QPointer<QUndoStack> undo_;
    // The name as the last step left it: where a step of typing in the name starts from.
    QString recordedName_;
    bool restoring_ = false;
};
