// The field panel's part in the design's history: what a step keeps, how it is put back, and
// the changes made on the preview.
#include "ucField.h"

#include "FieldTableModel.h"
#include "UndoCommands.h"

#include <QScopedValueRollback>
#include <QTableView>

ucField::State ucField::state() const
{
    return {FieldList(), focusedRow()};
}

void ucField::restore(const State &state)
{
    // The editors show the field as the step left it; the shell has settled their own
    // changes before the undo.
    FieldList() = state.fields;
    shownRow_ = -1;
    refresh(state.row);
    updatePending();
    Q_EMIT DataChanged();
    Q_EMIT StepRestored();
}

void ucField::record(const QString &text, const State &before, int mergeKind, int mergeKey)
{
    UndoCommands::Record(undo_, text, before, state(), this, &ucField::restore, mergeKind,
                         mergeKey);
}

QString ucField::nameOf(const FieldData &field)
{
    return QStringLiteral("“%1”").arg(field.FieldName);
}

void ucField::placeField(int row, const QRectF &mm, Placement how)
{
    FieldDataList &list = FieldList();
    if (row < 0 || row >= list.size())
        return;
    const State before = state();
    FieldData &field = list[row];
    field.Left = mm.left();
    field.Top = mm.top();
    field.Width = mm.width();
    field.Height = mm.height();
    model_->refreshRow(row);
    if (row == shownRow_)
        setPlacement(mm.left(), mm.top(), mm.width(), mm.height());
    const QString name = nameOf(field);
    switch (how) {
    case Placement::Move:
        record(tr("move of %1").arg(name), before);
        break;
    case Placement::Resize:
        record(tr("resize of %1").arg(name), before);
        break;
    case Placement::Nudge:
        // A run of arrow keys on one field is one step.
        record(tr("nudge of %1").arg(name), before, UndoCommands::Nudge, row);
        break;
    case Placement::Box:
        record(tr("placing %1 on a box").arg(name), before);
        break;
    }
    // The editors followed a drag before the field had its place, so the row was marked as
    // holding edits; now that the field has it, the mark must go again.
    updatePending();
    Q_EMIT DataChanged();
}
