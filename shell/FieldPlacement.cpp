/*
 * Carries field positions between the preview canvas, which works in page pixels, and the field
 * editors, which work in millimetres. During a drag, onFieldChanging writes each position to the
 * editors and sets dragging_; onFieldChanged then ends the gesture and stores the result through
 * placeField. A double-click goes to placeOnBox, which looks for a printed box in the scan. Both
 * ways share the cached finder_, and snapping uses it only while the canvas has it switched on.
 */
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
    // Going through text drops the noise of binary arithmetic: a product of 0.30000000000000004
    // comes back as 0.3.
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

// Only stores the choice. The canvas reads it once, in the constructor, so a canvas already open
// has to be told separately.
void FieldPlacement::setSnapToGrid(bool on)
{
    QSettings(Settings::FilePath(), QSettings::IniFormat).setValue(kSnapToGrid, on);
}

// Outside design mode, or without a field panel, the canvas gets an empty list and row -1, which
// clears the boxes it drew before.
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
        writeEditors(fields, snappedToLines(pagePixels, fieldBox(index)));
}

QRectF FieldPlacement::fieldBox(int index)
{
    const FieldDataList &list = ucField::FieldList();
    if (index < 0 || index >= list.size())
        return QRectF();
    const FieldData &f = list.at(index);
    return QRectF(f.Left / App::MMperPixel, f.Top / App::MMperPixel, f.Width / App::MMperPixel,
                  f.Height / App::MMperPixel);
}

const BoxFinder *FieldPlacement::finder()
{
    const QImage picture = canvas_->picture();
    if (picture.isNull())
        return nullptr;
    // The finder is kept between calls and rebuilt only for another picture or page size, as a
    // drag asks for it at every step. The returned pointer refers to this one member, so a later
    // rebuild changes what it points to.
    if (finder_.isNull() || finder_.scanKey() != picture.cacheKey() ||
        finder_.pageSize() != canvas_->pageSize())
        finder_ = BoxFinder(picture, canvas_->pageSize());
    return &finder_;
}

QRectF FieldPlacement::snappedToLines(const QRectF &pagePixels, const QRectF &start)
{
    using Side = BoxFinder::Side;
    // Without snapping, a scan or a usable start box, the rectangle passes through unchanged.
    // fieldBox gives an empty start for an index outside the list.
    const BoxFinder *lines = canvas_->snapToGrid() ? finder() : nullptr;
    if (!lines || start.isEmpty())
        return pagePixels;
    // About a millimetre: near enough that the user meant the line.
    const double reach = 1.0 / App::MMperPixel;
    QRectF r = pagePixels;
    const auto near = [&](Side side) { return lines->lineNear(r, side, reach); };
    // An unchanged size means the whole box was moved; otherwise edges were pulled. The tolerance
    // absorbs rounding from the conversion between units.
    const bool moved =
        std::abs(r.width() - start.width()) < 1e-6 && std::abs(r.height() - start.height()) < 1e-6;
    if (moved) {
        // The nearer of the two lines beside the box decides where the whole box goes.
        const auto shift = [](std::optional<double> a, double at, std::optional<double> b,
                              double bt) -> double {
            if (a && (!b || std::abs(*a - at) <= std::abs(*b - bt)))
                return *a - at;
            return b ? *b - bt : 0.0;
        };
        const double dx = shift(near(Side::Left), r.left(), near(Side::Right), r.right());
        const double dy = shift(near(Side::Top), r.top(), near(Side::Bottom), r.bottom());
        return r.translated(dx, dy);
    }
    const auto moves = [](double a, double b) { return std::abs(a - b) > 1e-6; };
    // In a resize only the edges that differ from the start may snap, so the opposite side stays
    // put. near reads r as it is now, including edges already snapped.
    if (moves(r.left(), start.left()))
        if (const auto x = near(Side::Left))
            r.setLeft(*x);
    if (moves(r.right(), start.right()))
        if (const auto x = near(Side::Right))
            r.setRight(*x);
    if (moves(r.top(), start.top()))
        if (const auto y = near(Side::Top))
            r.setTop(*y);
    if (moves(r.bottom(), start.bottom()))
        if (const auto y = near(Side::Bottom))
            r.setBottom(*y);
    return r;
}

void FieldPlacement::onFieldChanged(int index, const QRectF &pagePixels)
{
    // Reading and clearing the flag in one step makes a following arrow key count as a nudge, not
    // as the end of another drag.
    const bool dragged = std::exchange(dragging_, false);
    ucField *fields = fieldPanel_();
    // The list may have kept another row (the user kept unapplied edits of the one before):
    // then the move belongs to no field the editors show, and nothing is written.
    if (!fields || fields->focusedRow() != index) {
        // Sends the stored boxes to the canvas again, replacing the position the user moved to.
        showFields(true);
        return;
    }
    const FieldData &field = ucField::FieldList().at(index);
    const QRectF placed =
        mmRect(dragged ? snappedToLines(pagePixels, fieldBox(index)) : pagePixels);
    ucField::Placement how = ucField::Placement::Nudge;
    // Sizes are compared in millimetres with the stored field: an equal size is a move, any other
    // a resize. Arrow keys skip this and stay a nudge.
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
    const BoxFinder *boxes = finder();
    if (!boxes) {
        showMessage_(tr("This template has no scan of the form to find boxes on."));
        return;
    }
    // The inset is stored in millimetres, while the finder works in page pixels, hence the
    // division.
    const auto box = boxes->find(pagePoint, BoxInset() / App::MMperPixel);
    if (!box) {
        showMessage_(tr("No printed box was found there. Double-click inside a box of the form, "
                        "or drag a rectangle for the field."));
        return;
    }
    fields->placeField(fields->focusedRow(), mmRect(*box), ucField::Placement::Box);
    showMessage_(tr("The field now fills the box you double-clicked."));
}
