#include "ucFUW.h"

#include "App.h"
#include "CommandIcons.h"
#include "Dialogs.h"
#include "EditorMessage.h"
#include "ListCommands.h"
#include "UndoCommands.h"
#include "WordListStore.h"
#include "WordStore.h"
#include "WordTableModel.h"

#include <QAction>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

WordDataList &ucFUW::WordList()
{
    static WordDataList list;
    return list;
}

ucFUW::ucFUW(QWidget *parent) : QWidget(parent)
{
    txtFUWName_ = new QLineEdit(this);
    txtFUWName_->setObjectName(QStringLiteral("txtFUWName"));
    txtFUWName_->setPlaceholderText(tr("e.g. Carriers"));
    nameMessage_ = new EditorMessage(txtFUWName_, this);
    nameMessage_->setObjectName(QStringLiteral("msgFUWName"));

    model_ = new WordTableModel(WordList(), this);
    gridWord_ = new QTableView(this);
    gridWord_->setObjectName(QStringLiteral("gridWord"));
    gridWord_->setModel(model_);
    gridWord_->setSelectionBehavior(QAbstractItemView::SelectRows);
    gridWord_->setSelectionMode(QAbstractItemView::SingleSelection);
    gridWord_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gridWord_->setAlternatingRowColors(true);
    gridWord_->verticalHeader()->hide();
    gridWord_->verticalHeader()->setDefaultSectionSize(gridWord_->fontMetrics().height() + 8);
    gridWord_->horizontalHeader()->setHighlightSections(false);
    gridWord_->horizontalHeader()->setStretchLastSection(true);
    gridWord_->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    gridWord_->horizontalHeader()->setSectionResizeMode(WordTableModel::colWordID,
                                                        QHeaderView::ResizeToContents);

    txtWordText_ = new QLineEdit(this);
    txtWordText_->setObjectName(QStringLiteral("txtWordText"));
    txtWordText_->setPlaceholderText(tr("Type a word and press Return to add it"));
    txtWordText_->setToolTip(tr("Return adds the word to the list; when you picked a word in "
                                "the list, Return writes your changes into that word."));

    AddCmd_ = command(QStringLiteral("AddCmd"), tr("&Add"), QStringLiteral("list-add"),
                      tr("Add the word as the last of the list"));
    AddCmd_->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Return), QKeySequence(Qt::Key_Insert)});
    DeleteCmd_ = command(QStringLiteral("DeleteCmd"), tr("&Delete"), QStringLiteral("list-remove"),
                         tr("Delete the selected word"));
    DeleteCmd_->setShortcut(QKeySequence::Delete);
    DeleteCmd_->setShortcutContext(Qt::WidgetShortcut);
    MoveUpCmd_ = command(QStringLiteral("MoveUpCmd"), tr("&Up"), QStringLiteral("go-up"),
                         tr("Move the selected word up"));
    MoveUpCmd_->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Up));
    MoveDownCmd_ = command(QStringLiteral("MoveDownCmd"), tr("Do&wn"), QStringLiteral("go-down"),
                           tr("Move the selected word down"));
    MoveDownCmd_->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Down));
    CopyCmd_ = command(QStringLiteral("CopyCmd"), tr("&Copy"), QStringLiteral("edit-copy"),
                       tr("Add a copy of the selected word"));
    ApplyCmd_ = command(QStringLiteral("ApplyCmd"), tr("A&pply"), QStringLiteral("dialog-ok-apply"),
                        tr("Write the text into the selected word"));
    ApplyCmd_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return));
    gridWord_->addAction(DeleteCmd_);
    for (QAction *action : {AddCmd_, MoveUpCmd_, MoveDownCmd_, CopyCmd_, ApplyCmd_})
        addAction(action);
    for (QAction *action : {AddCmd_, DeleteCmd_, MoveUpCmd_, MoveDownCmd_, CopyCmd_, ApplyCmd_}) {
        if (!action->shortcut().isEmpty())
            action->setToolTip(QStringLiteral("%1 (%2)").arg(
                action->toolTip(), action->shortcut().toString(QKeySequence::NativeText)));
    }

    // Layout: the name on top, the words below with their editor and the commands beside.
    auto *nameForm = new QFormLayout;
    nameForm->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    nameForm->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto *nameBox = new QVBoxLayout;
    nameBox->setSpacing(2);
    nameBox->addWidget(txtFUWName_);
    nameBox->addWidget(nameMessage_);
    auto *nameLabel = new QLabel(tr("List &name:"), this);
    nameLabel->setBuddy(txtFUWName_);
    nameForm->addRow(nameLabel, nameBox);

    auto *wordForm = new QFormLayout;
    wordForm->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    wordForm->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    wordForm->addRow(tr("&Word:"), txtWordText_);

    auto *buttons = new QHBoxLayout;
    auto button = [this](QAction *action, const QString &name) {
        auto *b = new QToolButton(this);
        b->setObjectName(name);
        b->setDefaultAction(action);
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        return b;
    };
    buttons->addWidget(button(AddCmd_, QStringLiteral("cmdAdd")));
    buttons->addWidget(button(DeleteCmd_, QStringLiteral("cmdDelete")));
    buttons->addWidget(button(MoveUpCmd_, QStringLiteral("cmdUp")));
    buttons->addWidget(button(MoveDownCmd_, QStringLiteral("cmdDown")));
    buttons->addWidget(button(CopyCmd_, QStringLiteral("cmdCopy")));
    buttons->addStretch();
    buttons->addWidget(button(ApplyCmd_, QStringLiteral("cmdApply")));

    auto *words = new QGroupBox(tr("Words"), this);
    auto *wordsLayout = new QVBoxLayout(words);
    wordsLayout->addWidget(gridWord_, 1);
    wordsLayout->addLayout(wordForm);
    wordsLayout->addLayout(buttons);

    auto *outer = new QVBoxLayout(this);
    outer->addLayout(nameForm);
    outer->addWidget(words, 1);

    connect(gridWord_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &ucFUW::onFocusedRowChanged);
    connect(txtFUWName_, &QLineEdit::textChanged, this, &ucFUW::onNameEdited);
    connect(txtWordText_, &QLineEdit::returnPressed, this, &ucFUW::onWordReturn);
    connect(AddCmd_, &QAction::triggered, this, &ucFUW::Add);
    connect(DeleteCmd_, &QAction::triggered, this, &ucFUW::Delete);
    connect(MoveUpCmd_, &QAction::triggered, this, &ucFUW::MoveUp);
    connect(MoveDownCmd_, &QAction::triggered, this, &ucFUW::MoveDown);
    connect(CopyCmd_, &QAction::triggered, this, &ucFUW::Copy);
    connect(ApplyCmd_, &QAction::triggered, this, &ucFUW::Apply);

    model_->refresh();
    updateCommands();
}

QAction *ucFUW::command(const QString &name, const QString &text, const QString &icon,
                        const QString &tip)
{
    static const QHash<QString, QStyle::StandardPixmap> nearest{
        {QStringLiteral("list-remove"), QStyle::SP_TrashIcon},
        {QStringLiteral("go-up"), QStyle::SP_ArrowUp},
        {QStringLiteral("go-down"), QStyle::SP_ArrowDown},
        {QStringLiteral("dialog-ok-apply"), QStyle::SP_DialogApplyButton},
    };
    // For desktops without an icon theme: the nearest of the style's own icons.
    const auto it = nearest.constFind(icon);
    const QIcon fallback = it == nearest.constEnd() ? QIcon() : style()->standardIcon(*it);
    const QIcon picture = icon == QLatin1String("dialog-ok-apply")
                              ? CommandIcons::Apply()
                              : QIcon::fromTheme(icon, fallback);
    auto *action = new QAction(picture, text, this);
    action->setObjectName(name);
    action->setToolTip(tip);
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    return action;
}

QString ucFUW::listName() const
{
    return txtFUWName_->text();
}

int ucFUW::focusedRow() const
{
    const QModelIndex current = gridWord_->currentIndex();
    return current.isValid() && current.row() < WordList().size() ? current.row() : -1;
}

QString ucFUW::NameMessage(const QString &name)
{
    if (name.isNull())
        return tr("The word list needs a name.");
    if (name.isEmpty())
        return tr("The name must not be empty.");
    return QString();
}

void ucFUW::onFocusedRowChanged()
{
    const int row = focusedRow();
    if (row >= 0)
        txtWordText_->setText(WordList().at(row).WordText);
    editingWord_ = row >= 0;
    updateCommands();
}

void ucFUW::onWordReturn()
{
    if (editingWord_ && focusedRow() >= 0) {
        Apply();
        return;
    }
    if (!AddCmd_->isEnabled()) {
        Dialogs::instance().warning(
            this, tr("A word list offers at most %1 words; this one is full.").arg(MaxWords));
        return;
    }
    const qsizetype before = WordList().size();
    Add();
    if (WordList().size() > before) {
        // Ready for the next word: typing a list is word, Return, word, Return.
        txtWordText_->clear();
        editingWord_ = false;
        txtWordText_->setFocus();
    }
}

void ucFUW::refresh(int keepRow)
{
    model_->refresh();
    if (keepRow >= WordList().size())
        keepRow = int(WordList().size()) - 1;
    if (keepRow >= 0)
        gridWord_->setCurrentIndex(model_->index(keepRow, WordTableModel::colWordText));
    updateCommands();
}

void ucFUW::renumber()
{
    WordDataList &list = WordList();
    for (qsizetype i = 0; i < list.size(); ++i)
        list[i].WordID = int(i) + 1;
}

void ucFUW::updateCommands()
{
    const int count = int(WordList().size());
    const int row = focusedRow();
    AddCmd_->setEnabled(count < MaxWords);
    DeleteCmd_->setEnabled(row >= 0);
    MoveUpCmd_->setEnabled(row > 0);
    MoveDownCmd_->setEnabled(row >= 0 && row < count - 1);
    CopyCmd_->setEnabled(row >= 0);
    ApplyCmd_->setEnabled(row >= 0);
}

void ucFUW::Add()
{
    WordDataList &list = WordList();
    if (list.size() >= MaxWords)
        return;
    if (txtWordText_->text().isEmpty()) {
        Dialogs::instance().warning(this, tr("Please type the word to add."));
        txtWordText_->setFocus();
        return;
    }
    const State before = state();
    list.append(WordData{int(list.size()) + 1, txtWordText_->text()});
    model_->refresh();
    gridWord_->setCurrentIndex(model_->index(int(list.size()) - 1, WordTableModel::colWordText));
    gridWord_->scrollTo(gridWord_->currentIndex());
    record(tr("adding the word “%1”").arg(list.constLast().WordText), before);
    Q_EMIT DataChanged();
}

void ucFUW::Delete()
{
    const int row = focusedRow();
    const State before = state();
    if (!ListCommands::Delete(
            this, WordList(), row, tr("Select the word to delete first."),
            row < 0 ? QString() : tr("Delete the word \"%1\"?").arg(WordList().at(row).WordText)))
        return;
    renumber();
    refresh(row);
    record(tr("deleting the word “%1”").arg(before.words.at(row).WordText), before);
    Q_EMIT DataChanged();
}

void ucFUW::MoveUp()
{
    const int row = focusedRow();
    const State before = state();
    if (!ListCommands::MoveUp(this, WordList(), row, tr("Select the word to move up first."),
                              tr("This word is already the first.")))
        return;
    renumber();
    refresh(row);
    record(tr("moving the word “%1” up").arg(before.words.at(row).WordText), before);
    Q_EMIT DataChanged();
}

void ucFUW::MoveDown()
{
    const int row = focusedRow();
    const State before = state();
    if (!ListCommands::MoveDown(this, WordList(), row, tr("Select the word to move down first."),
                                tr("This word is already the last.")))
        return;
    renumber();
    refresh(row);
    record(tr("moving the word “%1” down").arg(before.words.at(row).WordText), before);
    Q_EMIT DataChanged();
}

void ucFUW::Copy()
{
    const int row = focusedRow();
    if (row < 0)
        return;
    WordDataList &list = WordList();
    const State before = state();
    list.append(WordData{int(list.size()) + 1, list.at(row).WordText});
    refresh(row);
    record(tr("copying the word “%1”").arg(list.constLast().WordText), before);
    Q_EMIT DataChanged();
}

void ucFUW::Apply()
{
    const int row = focusedRow();
    if (row < 0)
        return;
    const State before = state();
    WordList()[row].WordText = txtWordText_->text();
    refresh(row);
    record(tr("changing the word to “%1”").arg(WordList().at(row).WordText), before);
    Q_EMIT DataChanged();
}

void ucFUW::DoGetFUW(int fuwID)
{
    WordListStore list;
    list.OpenByID(fuwID);
    {
        // Loading is no step of the history.
        const QScopedValueRollback loading(restoring_, true);
        if (list.Read())
            txtFUWName_->setText(list.FUWName);
    }
    list.Close();

    WordList() = WordStore::ReadListWords(fuwID);
    model_->refresh();
    updateCommands();
}

void ucFUW::DoSaveFUW(int fuwID)
{
    WordListStore::ReplaceList(fuwID, txtFUWName_->text(), WordList());
}

ucFUW::State ucFUW::state() const
{
    return {WordList(), focusedRow(), recordedName_};
}

void ucFUW::record(const QString &text, const State &before, int mergeKind)
{
    UndoCommands::Record(undo_, text, before, state(), this, &ucFUW::restore, mergeKind);
}

void ucFUW::restore(const State &state)
{
    WordList() = state.words;
    refresh(state.row);
    {
        const QScopedValueRollback restoring(restoring_, true);
        txtFUWName_->setText(state.name);
    }
    Q_EMIT DataChanged();
}

void ucFUW::onNameEdited(const QString &text)
{
    nameMessage_->setMessage(NameMessage(text));
    const State before{WordList(), focusedRow(), recordedName_};
    recordedName_ = text;
    // Typing a name is one step until something else is done.
    if (!restoring_)
        record(tr("renaming the list"), before, UndoCommands::ListName);
    Q_EMIT DataChanged();
    Q_EMIT NameChanged(text);
}
