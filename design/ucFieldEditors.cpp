// The editors of the field panel: loading a field into them, reading them back, and the
// question about changes the user made in them but did not apply.
#include "ucField.h"
#include "ucFieldBarcode.h"

#include "ColorButton.h"
#include "Dialogs.h"
#include "EditorMessage.h"
#include "FieldTableModel.h"
#include "FieldTextRule.h"
#include "FontCoverage.h"
#include "RecordLimits.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QTextDocument>
#include <QToolButton>
#include <cmath>

namespace {

// The text of the default value editor with its line breaks as the values hold them.
QString plainLines(const QPlainTextEdit *editor)
{
    // toPlainText would also turn non-breaking spaces into ordinary ones, and a value holding them
    // would then look edited. The raw text keeps them but separates lines with Unicode separators,
    // which become \n here.
    QString text = editor->document()->toRawText();
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return text;
}

} // namespace

QString ucField::NameMessage(const QString &name)
{
    // A null string is also empty, so this test must come first for its message to be reached.
    if (name.isNull())
        return tr("The field needs a name.");
    if (name.isEmpty())
        return tr("The name must not be empty.");
    return QString();
}

// Empty is a result of its own because callers accept it and fall back to a known size. Text of
// blanks only is not empty: it is trimmed to nothing and ends as NotANumber. Both limits are
// themselves valid sizes.
ucField::SizeCheck ucField::CheckFontSize(const QString &text, const QLocale &locale)
{
    if (text.isEmpty())
        return {SizeCheck::Empty};
    bool ok = false;
    const double value = locale.toDouble(text.trimmed(), &ok);
    // A text such as "nan" can parse successfully, and NaN would pass both limit tests below,
    // since every comparison with it is false.
    if (!ok || !std::isfinite(value))
        return {SizeCheck::NotANumber};
    if (value < RecordLimits::SmallestFontSize)
        return {SizeCheck::TooSmall};
    // The renderer draws nothing larger, and a package holding more is refused.
    if (value > RecordLimits::LargestFontSize)
        return {SizeCheck::TooLarge};
    return {SizeCheck::Valid, value};
}

QString ucField::SizeMessage(SizeCheck::Result result)
{
    // Valid and Empty give no message, in line with readEditors, which accepts both.
    switch (result) {
    case SizeCheck::TooSmall:
        return tr("The size must be at least 1.");
    case SizeCheck::TooLarge:
        return tr("The size must be at most %1.")
            .arg(FormatFontSize(RecordLimits::LargestFontSize));
    case SizeCheck::NotANumber:
        return tr("Enter the size as a number, for example 12.");
    default:
        return QString();
    }
}

QString ucField::FontMessage(const QString &family)
{
    const QString standIn = FontCoverage::StandInFamily(family);
    if (standIn.isEmpty())
        return QString();
    // Both names go in with a single arg call, so a percent sign and digit inside a family name
    // are not taken for a placeholder.
    return tr("“%1” is not installed on this computer: the preview and the print use “%2” "
              "instead.")
        .arg(family, standIn);
}

void ucField::validateFont()
{
    fontMessage_->setMessage(FontMessage(cmbFontName_->currentText()));
}

QString ucField::FormatFontSize(double size, const QLocale &locale)
{
    // The shortest digits that read back as the same double: 12 shows as 12, not 12.000000, and
    // loading a size does not change it.
    return locale.toString(size, 'g', QLocale::FloatingPointShortest);
}

QString ucField::BoxSizeMessage(double millimetres, bool width)
{
    if (millimetres > 0.0)
        return QString();
    return width ? tr("The width must be more than 0 mm.")
                 : tr("The height must be more than 0 mm.");
}

QString ucField::boxProblem() const
{
    // The width comes first, so with both lengths at 0 only the width is reported.
    const QString width = BoxSizeMessage(sptWidth_->value(), true);
    return width.isEmpty() ? BoxSizeMessage(sptHeight_->value(), false) : width;
}

void ucField::validateBox()
{
    widthMessage_->setMessage(BoxSizeMessage(sptWidth_->value(), true));
    heightMessage_->setMessage(BoxSizeMessage(sptHeight_->value(), false));
    // The message takes the editor's tip while it shows; afterwards the usual one comes back.
    for (QDoubleSpinBox *length : {sptWidth_, sptHeight_})
        if (length->toolTip().isEmpty())
            length->setToolTip(sptLeft_->toolTip());
}

QString ucField::ColorText(const QColor &color)
{
    // The alpha is written even for opaque colours: red gives #FFFF0000. hasUnappliedChanges
    // compares in this form, so another spelling of the same colour is no edit.
    return color.name(QColor::HexArgb).toUpper();
}

void ucField::validateSize()
{
    sizeMessage_->setMessage(SizeMessage(CheckFontSize(cmbFontSize_->currentText()).result));
}

void ucField::setPlacement(double leftMM, double topMM, double widthMM, double heightMM)
{
    // Touches the placement editors only, so unapplied text or font changes survive when
    // placeField moves the shown field.
    sptLeft_->setValue(leftMM);
    sptTop_->setValue(topMM);
    sptWidth_->setValue(widthMM);
    sptHeight_->setValue(heightMM);
}

void ucField::loadEditors(const FieldData &f)
{
    // updatePending returns at once while this is set; otherwise half-loaded editors would be
    // compared with the field. Callers run updatePending afterwards.
    const QScopedValueRollback loading(loading_, true);
    txtFieldName_->setText(f.FieldName);
    txtDefaultValue_->setPlainText(f.DefaultValue);
    cmbFontName_->setEditText(f.FontName);
    cmbFontSize_->setEditText(FormatFontSize(f.FontSize));
    // The size fillFromEditors uses when the size text is empty and the caller does not keep the
    // field's own.
    lastSize_ = f.FontSize;
    pupForeColor_->setColor(FieldTextRule::ParseColor(f.ForeColor));
    chkBold_->setChecked(f.FontBold);
    chkItalic_->setChecked(f.FontItalic);
    chkWordWrap_->setChecked(f.WordWrap);
    chkEditHidden_->setChecked(f.EditHidden);
    sptLeft_->setValue(f.Left);
    sptTop_->setValue(f.Top);
    sptWidth_->setValue(f.Width);
    sptHeight_->setValue(f.Height);
    const int choice = cmbFUW_->findData(f.FUWID);
    cmbFUW_->setCurrentIndex(choice >= 0 ? choice : 0);
    barcode_->load(f.Barcode, FieldList(), f.FieldID);
}

// The version of fillFromEditors that tells the user what is wrong and puts the focus there. On
// false f is unchanged. refusal needs a %1 for the box problem.
bool ucField::readEditors(FieldData &f, bool keepSizeWhenEmpty, const QString &refusal)
{
    const SizeCheck size = CheckFontSize(cmbFontSize_->currentText());
    if (size.result != SizeCheck::Valid && size.result != SizeCheck::Empty) {
        validateSize();
        cmbFontSize_->setFocus();
        return false;
    }
    // The focus follows the order of boxProblem: a width of 0 gets it even if the height is 0 too,
    // and the height gets it only when the width is fine.
    if (const QString problem = boxProblem(); !problem.isEmpty()) {
        validateBox();
        Dialogs::instance().warning(this, refusal.arg(problem));
        (sptWidth_->value() > 0.0 ? sptHeight_ : sptWidth_)->setFocus();
        return false;
    }
    return fillFromEditors(f, keepSizeWhenEmpty);
}

// Silent, so it also serves to compare the editors with a field. Every check precedes the first
// write, so f is untouched on false. Members not written here, such as FieldID and BondFieldID,
// keep what the caller put in f.
bool ucField::fillFromEditors(FieldData &f, bool keepSizeWhenEmpty) const
{
    const SizeCheck size = CheckFontSize(cmbFontSize_->currentText());
    if (size.result != SizeCheck::Valid && size.result != SizeCheck::Empty)
        return false;
    if (!boxProblem().isEmpty())
        return false;
    f.FieldName = txtFieldName_->text();
    f.Left = sptLeft_->value();
    f.Top = sptTop_->value();
    f.Width = sptWidth_->value();
    f.Height = sptHeight_->value();
    f.WordWrap = chkWordWrap_->isChecked();
    f.DefaultValue = plainLines(txtDefaultValue_);
    f.EditHidden = chkEditHidden_->isChecked();
    // hasUnappliedChanges leaves this member out, so a stored spacing other than 0 does not count
    // as an edit.
    f.RowSpacing = 0;
    if (cmbFUW_->currentIndex() < 0) {
        f.FUWID = 0;
        f.FUWName.clear();
    } else {
        f.FUWID = cmbFUW_->currentData().toInt();
        f.FUWName = cmbFUW_->currentText();
    }
    f.FontName = cmbFontName_->currentText();
    // With 14 typed the size is 14. With the text empty, Apply keeps the size already in f, while
    // Add, which starts from a new FieldData, takes lastSize_.
    if (size.result == SizeCheck::Valid)
        f.FontSize = size.value;
    else if (!keepSizeWhenEmpty)
        f.FontSize = lastSize_;
    f.ForeColor = ColorText(pupForeColor_->color());
    f.FontBold = chkBold_->isChecked();
    f.FontItalic = chkItalic_->isChecked();
    f.Barcode = barcode_->value();
    return true;
}

bool ucField::hasUnappliedChanges() const
{
    const FieldDataList &list = FieldList();
    // A shownRow_ of -1 means the editors belong to no field, so there is nothing to lose. Callers
    // set it before they change the list, or the editors would be compared with the wrong row.
    if (shownRow_ < 0 || shownRow_ >= list.size())
        return false;
    const FieldData &field = list.at(shownRow_);
    FieldData shown = field;
    // A size text the field cannot take is a change that Apply would refuse, but a change.
    if (!fillFromEditors(shown, true))
        return true;
    // Lengths and sizes are doubles, so a rounding difference up to 1e-9 is not taken for an edit.
    const auto same = [](double a, double b) { return std::abs(a - b) <= 1e-9; };
    // A word list that no longer exists shows as the no-list entry: that is no edit.
    const int shownList = cmbFUW_->findData(field.FUWID) >= 0 ? field.FUWID : 0;
    // The barcode is compared with its loaded baseline instead of the field, because its controls
    // cannot show every stored value, such as a source that is gone.
    return shown.FieldName != field.FieldName || shown.DefaultValue != field.DefaultValue ||
           shown.FontName != field.FontName || !same(shown.FontSize, field.FontSize) ||
           shown.ForeColor != ColorText(FieldTextRule::ParseColor(field.ForeColor)) ||
           shown.FUWID != shownList || shown.FontBold != field.FontBold ||
           shown.FontItalic != field.FontItalic || shown.WordWrap != field.WordWrap ||
           shown.EditHidden != field.EditHidden || !same(shown.Left, field.Left) ||
           !same(shown.Top, field.Top) || !same(shown.Width, field.Width) ||
           !same(shown.Height, field.Height) || barcode_->isEdited();
}

void ucField::AskToApply()
{
    // The dialog runs its own event loop, from which a focus change could lead back here; asking_
    // prevents a second question.
    if (asking_ || !hasUnappliedChanges())
        return;
    const QScopedValueRollback asking(asking_, true);
    // The focused row may already be the next one; shownRow_ still names the field the editors
    // were loaded from.
    const int row = shownRow_;
    const FieldData field = FieldList().at(row);
    const QString name = field.FieldName.isEmpty() ? tr("number %1").arg(row + 1)
                                                   : QStringLiteral("“%1”").arg(field.FieldName);
    if (Dialogs::instance().question(
            this,
            tr("You changed the field %1 in the editors but did not apply the changes. "
               "Apply them to the field %1 now?")
                .arg(name),
            Dialogs::Answer::Yes)) {
        FieldData applied = field;
        // Empty size text keeps the field's own size. The call fails for a size text that is no
        // valid size or for a box without width or height.
        if (fillFromEditors(applied, true)) {
            // The step goes back to the row being left, where the changes were made.
            const State before{FieldList(), row};
            FieldList()[row] = applied;
            model_->refreshRow(row);
            {
                const QScopedValueRollback loading(loading_, true);
                loadEditors(applied);
            }
            updatePending();
            // Must follow the write to the list, because record takes the current state as the one
            // after the step.
            record(tr("changes to %1").arg(nameOf(applied)), before);
            Q_EMIT DataChanged();
            return;
        }
        // fillFromEditors does not say why it failed. Without a box problem it was the size text;
        // with both wrong the box is named. The message needs the editors as typed, so it comes
        // before they are reloaded.
        const QString box = boxProblem();
        Dialogs::instance().warning(
            this, box.isEmpty()
                      ? tr("The size “%1” is not one a field can take, so the changes to the "
                           "field %2 were not applied.")
                            .arg(cmbFontSize_->currentText(), name)
                      : tr("The changes to the field %1 were not applied: %2").arg(name, box));
    }
    // Reached after a No and after a refused Yes: the changes are dropped, and the checks run
    // again to match the messages to the reloaded values.
    loadEditors(field);
    validateSize();
    validateBox();
    updatePending();
}

void ucField::updatePending()
{
    if (loading_)
        return;
    const bool pending = hasUnappliedChanges();
    // A row of -1 takes the mark off the list.
    model_->setPendingRow(pending ? shownRow_ : -1);
    // The button may be absent, while the command always gets its text and tip.
    QFont font = cmdApply_ ? cmdApply_->font() : QFont();
    font.setBold(pending);
    if (cmdApply_) {
        cmdApply_->setFont(font);
        cmdApply_->setProperty("unapplied", pending);
    }
    ApplyCmd_->setText(pending ? tr("A&pply changes") : tr("A&pply"));
    const QString tip = pending ? tr("The editors hold changes that the selected field does not "
                                     "have yet: write them into it")
                                : tr("Write the editors into the selected field");
    ApplyCmd_->setToolTip(QStringLiteral("%1 (%2)").arg(
        tip, ApplyCmd_->shortcut().toString(QKeySequence::NativeText)));
}

void ucField::updateSizeUnit()
{
    const SizeCheck size = CheckFontSize(cmbFontSize_->currentText());
    // Points appear only for a valid size; empty or unusable text leaves the bare unit.
    sizeUnit_->setText(size.result == SizeCheck::Valid
                           ? tr("px (%1 pt)").arg(FieldTableModel::PointsText(size.value))
                           : tr("px"));
}
