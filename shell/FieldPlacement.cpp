#include "FieldPlacement.h"

#include "App.h"
#include "PreviewCanvas.h"
#include "Settings.h"
#include "ucField.h"

#include <QSettings>
#include <cmath>
#include <utility>

namespace {

const QString kBoxInset = QStringLiteral("Design/BoxInset");
const QString kSnapToGrid = QStringLiteral("Design/SnapToGrid");

// Positions go to the editors as decimal numbers of at most 15 significant digits, like a drag.
double mm(double pagePixels)
{
    return QString::number(pagePixels * App::MMperPixel, 'g', 15).toDouble();
}

} // namespace

FieldPlacement::FieldPlacement(PreviewCanvas *canvas, std::function<ucField *()> fieldPanel,
                               std::function<void(const QString &)> showMessage, QObject *parent)
    : QObject(parent), canvas_(canvas), fieldPanel_(std::move(fieldPanel)),
      showMessage_(std::move(showMessage))
{
    connect(canvas_, &PreviewCanvas::boxRequested, this, &FieldPlacement::placeOnBox);
    connect(canvas_, &PreviewCanvas::fieldClicked, this, &FieldPlacement::onFieldClicked);
    connect(canvas_, &PreviewCanvas::fieldChanging, this, &FieldPlacement::onFieldChanging);
    connect(canvas_, &PreviewCanvas::fieldChanged, this, &FieldPlacement::onFieldChanged);
    canvas_->setSnapToGrid(SnapToGrid());
}

bool FieldPlacement::SnapToGrid()
{
    return QSettings(Settings::FilePath(), QSettings::IniFormat).value(kSnapToGrid, false).toBool();
}

void FieldPlacement::setSnapToGrid(bool on)
{
    QSettings(Settings::FilePath(), QSettings::IniFormat).setValue(kSnapToGrid, on);
}

void FieldPlacement::showFields(bool design)
{
    QList<QRectF> boxes;
    int selected = -1;
    if (ucField *fields = design ? fieldPanel_() : nullptr) {
        for (const FieldData &f : ucField::FieldList())
            boxes << QRectF(f.Left / App::MMperPixel, f.Top / App::MMperPixel,
                            f.Width / App::MMperPixel, f.Height / App::MMperPixel);
        selected = fields->focusedRow();
    }
    canvas_->setFieldBoxes(boxes, selected);
}

void FieldPlacement::onFieldClicked(int index)
{
    if (ucField *fields = fieldPanel_())
        fields->selectRow(index);
}

QRectF FieldPlacement::mmRect(const QRectF &r)
{
    return QRectF(mm(r.left()), mm(r.top()), mm(r.width()), mm(r.height()));
}

void FieldPlacement::writeEditors(ucField *fields, const QRectF &r)
{
    const QRectF placed = mmRect(r);
    fields->setPlacement(placed.left(), placed.top(), placed.width(), placed.height());
}

void FieldPlacement::onFieldChanging(int index, const QRectF &pagePixels)
{
    // A change that comes after these is the end of a drag, one without them an arrow key.
    dragging_ = true;
    ucField *fields = fieldPanel_();
    if (fields && fields->focusedRow() == index)
        writeEditors(fields, pagePixels);
}

void FieldPlacement::onFieldChanged(int index, const QRectF &pagePixels)
{
    const bool dragged = std::exchange(dragging_, false);
    ucField *fields = fieldPanel_();
    // The list may have kept another row (the user kept unapplied edits of the one before):
    // then the move belongs to no field the editors show, and nothing is written.
    if (!fields || fields->focusedRow() != index) {
        showFields(true);
        return;
    }
    const FieldData &field = ucField::FieldList().at(index);
    const QRectF placed = mmRect(pagePixels);
    ucField::Placement how = ucField::Placement::Nudge;
    if (dragged)
        how = std::abs(placed.width() - field.Width) < 1e-9 &&
                      std::abs(placed.height() - field.Height) < 1e-9
                  ? ucField::Placement::Move
                  : ucField::Placement::Resize;
    fields->placeField(index, placed, how);
}

double FieldPlacement::BoxInset()
{
    QSettings store(Settings::FilePath(), QSettings::IniFormat);
    bool ok = false;
    const double value = store.value(kBoxInset, DefaultBoxInset).toDouble(&ok);
    // A stored value that is no usable length gives the default, never a box turned inside out.
    return ok && std::isfinite(value) && value >= 0 && value < 50 ? value : DefaultBoxInset;
}

void FieldPlacement::setBoxInset(double mm)
{
    QSettings store(Settings::FilePath(), QSettings::IniFormat);
    store.setValue(kBoxInset, mm);
}

void FieldPlacement::placeOnBox(const QPointF &pagePoint)
{
    ucField *fields = fieldPanel_();
    if (!fields)
        return;
    if (fields->focusedRow() < 0) {
        showMessage_(tr("Select a field in the list first, then double-click inside a box of "
                        "the form to place it there."));
        return;
    }
    const QImage picture = canvas_->picture();
    if (picture.isNull()) {
        showMessage_(tr("This template has no scan of the form to find boxes on."));
        return;
    }
    if (finder_.isNull() || finder_.scanKey() != picture.cacheKey() ||
        finder_.pageSize() != canvas_->pageSize())
        finder_ = BoxFinder(picture, canvas_->pageSize());
    const auto box = finder_.find(pagePoint, BoxInset() / App::MMperPixel);
    if (!box) {
        showMessage_(tr("No printed box was found there. Double-click inside a box of the form, "
                        "or drag a rectangle for the field."));
        return;
    }
    fields->placeField(fields->focusedRow(), mmRect(*box), ucField::Placement::Box);
    showMessage_(tr("The field now fills the box you double-clicked."));
}
