// The field panel's list: its six commands, the focused row, and reading, saving and drawing
// the fields.
#include "ucField.h"

#include "App.h"
#include "Dialogs.h"
#include "EditorMessage.h"
#include "FieldBarcodeStore.h"
#include "FieldStore.h"
#include "FieldTableModel.h"
#include "FieldTextRule.h"
#include "ListCommands.h"
#include "WordListStore.h"

#include <QLineEdit>
#include <QTableView>

void ucField::selectRow(int row)
{
    if (row >= 0 && row < FieldList().size())
        gridField_->setCurrentIndex(model_->index(row, 0));
}

int ucField::focusedRow() const
{
    const QModelIndex current = gridField_->currentIndex();
    return current.isValid() && current.row() < FieldList().size() ? current.row() : -1;
}

void ucField::onFocusedRowChanged()
{
    const int row = focusedRow();
    // The editors still show the field the user is leaving.
    if (row != shownRow_)
        AskToApply();
    if (row >= 0)
        loadEditors(FieldList().at(row));
    shownRow_ = row;
    updateCommands();
    updatePending();
    Q_EMIT FocusedRowChanged();
}

void ucField::refresh(int keepRow)
{
    const bool hadFocus = gridField_->currentIndex().isValid();
    model_->refresh();
    gridField_->resizeColumnsToContents();
    if (keepRow >= FieldList().size())
        keepRow = int(FieldList().size()) - 1;
    if (keepRow >= 0)
        gridField_->setCurrentIndex(model_->index(keepRow, FieldTableModel::colFieldName));
    else if (hadFocus)
        onFocusedRowChanged(); // the list lost its focused row: the editors keep their values
    updateCommands();
}

void ucField::renumber()
{
    // Barcodes that print another field's value follow that field to its new number.
    FieldBarcodeStore::Renumber(FieldList());
}

void ucField::updateCommands()
{
    const int count = int(FieldList().size());
    const int row = focusedRow();
    AddCmd_->setEnabled(count < MaxFields);
    DeleteCmd_->setEnabled(row >= 0);
    MoveUpCmd_->setEnabled(row > 0);
    MoveDownCmd_->setEnabled(row >= 0 && row < count - 1);
    CopyCmd_->setEnabled(row >= 0 && count < MaxFields);
    ApplyCmd_->setEnabled(row >= 0);
}

void ucField::Add()
{
    FieldDataList &list = FieldList();
    if (list.size() >= MaxFields) {
        Dialogs::instance().warning(
            this, tr("A template holds at most %1 fields; this one is full.").arg(MaxFields));
        txtFieldName_->setFocus();
        return;
    }
    if (txtFieldName_->text().isEmpty()) {
        nameMessage_->setMessage(NameMessage(txtFieldName_->text()));
        Dialogs::instance().warning(this, tr("Please give the new field a name."));
        txtFieldName_->setFocus();
        return;
    }
    FieldData f;
    if (!readEditors(f, false, tr("The field was not added: %1")))
        return;
    const State before = state();
    f.FieldID = int(list.size()) + 1;
    f.BondFieldID = 0;
    f.WordSpacing = 0;
    // The editors went into the new field; the one they came from stays as it is.
    shownRow_ = -1;
    list.append(f);
    model_->refresh();
    gridField_->resizeColumnsToContents();
    gridField_->setCurrentIndex(model_->index(int(list.size()) - 1, FieldTableModel::colFieldName));
    gridField_->scrollTo(gridField_->currentIndex());
    record(tr("adding %1").arg(nameOf(f)), before);
    Q_EMIT DataChanged();
}

void ucField::Delete()
{
    const int row = focusedRow();
    const State before = state();
    if (!ListCommands::Delete(
            this, FieldList(), row, tr("Select the field to delete first."),
            row < 0 ? QString()
                    : tr("Delete the field \"%1\"?").arg(FieldList().at(row).FieldName)))
        return;
    // What the editors held for the deleted field goes with it.
    shownRow_ = -1;
    renumber();
    refresh(row);
    record(tr("deleting %1").arg(nameOf(before.fields.at(row))), before);
    Q_EMIT DataChanged();
}

void ucField::MoveUp()
{
    AskToApply();
    const int row = focusedRow();
    const State before = state();
    if (!ListCommands::MoveUp(this, FieldList(), row, tr("Select the field to move up first."),
                              tr("This field is already the first.")))
        return;
    // The field the editors showed has moved; the editors follow the focused row.
    shownRow_ = -1;
    renumber();
    refresh(row);
    record(tr("moving %1 up").arg(nameOf(before.fields.at(row))), before);
    Q_EMIT DataChanged();
}

void ucField::MoveDown()
{
    AskToApply();
    const int row = focusedRow();
    const State before = state();
    if (!ListCommands::MoveDown(this, FieldList(), row, tr("Select the field to move down first."),
                                tr("This field is already the last.")))
        return;
    // The field the editors showed has moved; the editors follow the focused row.
    shownRow_ = -1;
    renumber();
    refresh(row);
    record(tr("moving %1 down").arg(nameOf(before.fields.at(row))), before);
    Q_EMIT DataChanged();
}

void ucField::Copy()
{
    // A copy of the field as the editors show it would surprise nobody, one without the
    // changes would: settle them first.
    AskToApply();
    const int row = focusedRow();
    FieldDataList &list = FieldList();
    if (row < 0 || list.size() >= MaxFields)
        return;
    const State before = state();
    FieldData copy = list.at(row);
    copy.FieldID = int(list.size()) + 1;
    copy.BondFieldID = list.at(row).FieldID;
    list.append(copy);
    refresh(row);
    record(tr("copying %1").arg(nameOf(copy)), before);
    Q_EMIT DataChanged();
}

void ucField::Apply()
{
    const int row = focusedRow();
    if (row < 0)
        return;
    FieldData f = FieldList().at(row);
    if (!readEditors(f, true, tr("The changes were not applied: %1")))
        return;
    const State before = state();
    FieldList()[row] = f;
    shownRow_ = -1;
    refresh(row);
    record(tr("changes to %1").arg(nameOf(f)), before);
    Q_EMIT DataChanged();
}

void ucField::DoGetTemplateField(int templateID)
{
    FieldDataList &list = FieldList();
    list.clear();
    shownRow_ = -1;
    list = FieldStore::ReadTemplateFields(App::Connection(), templateID);
    for (FieldData &f : list)
        f.FUWName = WordListStore::NameOf(f.FUWID);
    model_->refresh();
    gridField_->resizeColumnsToContents();
    updateCommands();
    updatePending();
}

void ucField::DoSaveTemplateField(int templateID)
{
    FieldStore::ReplaceTemplateFields(App::Connection(), templateID, FieldList());
}

Drawing ucField::DoDrawField() const
{
    const FieldDataList &list = FieldList();
    const int focused = focusedRow();
    Drawing drawing;
    for (qsizetype i = list.size() - 1; i >= 0; --i)
        FieldTextRule::Render(drawing, list.at(i), DefaultValueShownBy(list, i));
    if (focused >= 0 && focused < list.size()) {
        const FieldData &f = list.at(focused);
        Drawing::Rectangle frame;
        frame.rect = QRectF(f.Left / App::MMperPixel, f.Top / App::MMperPixel,
                            f.Width / App::MMperPixel, f.Height / App::MMperPixel);
        // Light enough that the framed text stays readable under it.
        frame.fill = QBrush(QColor(0, 160, 0, 40));
        frame.pen = QPen(QColor(0, 100, 0, 255), 1.0);
        drawing.setRectangle(frame);
    }
    return drawing;
}
