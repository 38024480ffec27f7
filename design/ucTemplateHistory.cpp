// The template panel's part in the design's history: what a step keeps and how it is put back.
#include "ucTemplate.h"

#include "UndoCommands.h"

#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <utility>

ucTemplate::State ucTemplate::state() const
{
    // The values follow the order in which State declares its members. Order, width and height are
    // all doubles, so swapping them would compile without complaint.
    return {txtTemplateName_->text(),
            sptOrder_->value(),
            sptWidth_->value(),
            sptHeight_->value(),
            txtTemplateBackPicture_->text(),
            chosenPicturePath_,
            preparedPicture_};
}

void ucTemplate::restore(const State &state)
{
    {
        // Setting the editors fires their change handlers; the flag keeps edited() from recording
        // the undo as a new step.
        const QScopedValueRollback restoring(restoring_, true);
        txtTemplateName_->setText(state.name);
        sptOrder_->setValue(state.order);
        sptWidth_->setValue(state.width);
        sptHeight_->setValue(state.height);
        txtTemplateBackPicture_->setText(state.pictureFile);
        chosenPicturePath_ = state.chosenPath;
        preparedPicture_ = state.prepared;
    }
    recorded_ = state;
    // Sent even if no editor signalled, because a step may differ only in the prepared picture.
    Q_EMIT DataChanged();
    Q_EMIT StepRestored();
}

void ucTemplate::record(const QString &step, int editor)
{
    State now = state();
    // The exchange hands over the old state and makes the present one the start of the next step,
    // so steps join without gaps.
    UndoCommands::Record(undo_, step, std::exchange(recorded_, now), now, this,
                         &ucTemplate::restore,
                         editor < 0 ? UndoCommands::NoMerge : UndoCommands::TemplateValue, editor);
}

void ucTemplate::edited(const QString &step, int editor)
{
    if (quiet_) {
        quietChange_ = true;
        return;
    }
    if (!restoring_)
        record(step, editor);
    Q_EMIT DataChanged();
}

void ucTemplate::asPictureStep(void (ucTemplate::*command)())
{
    quietChange_ = false;
    {
        const QScopedValueRollback quiet(quiet_, true);
        (this->*command)();
    }
    // The file name, the paper size the picture offered and a straightened copy are one step.
    record(tr("changing the picture"), -1);
    // Announced once, after the step is recorded; a cancelled choice announces nothing.
    if (std::exchange(quietChange_, false))
        Q_EMIT DataChanged();
}
