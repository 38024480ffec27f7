#pragma once

#include <QGraphicsItem>
#include <QList>
#include <QPointF>
#include <QRectF>

// Moving and resizing a field's box on the preview, in page pixels. Kept apart from the canvas so
// that the geometry can be read (and tested) on its own.
namespace FieldGrab {

// The eight handles of a selected box, clockwise from the top-left corner.
enum Handle { TopLeft, Top, TopRight, Right, BottomRight, Bottom, BottomLeft, Left, None };

// Handles are drawn this many screen pixels wide at every zoom.
constexpr double HandleSize = 7.0;
// A resized box keeps at least this many millimetres each way: one step of the grid, and no
// edge ever lands on the opposite one to leave a box without an inside.
constexpr double SmallestBoxMM = 1.0;

QPointF handlePosition(const QRectF &box, int handle);
// The handle under point, given the zoom (screen pixels per page pixel); None when none is.
int handleAt(const QRectF &box, const QPointF &point, double zoom);
// The first box in list order that holds point: the field drawn on top. -1 when none does.
int boxAt(const QList<QRectF> &boxes, const QPointF &point);
// The box after the pointer moved by delta from where it grabbed handle (None: the whole box).
// With snap, the edges that move land on whole millimetres. A resize never gives a box
// narrower or lower than SmallestBoxMM.
QRectF dragged(const QRectF &start, int handle, const QPointF &delta, bool snap);

// The frame and handles drawn over the selected field.
class SelectionItem : public QGraphicsItem
{
public:
    void setBox(const QRectF &box);
    QRectF box() const { return box_; }
    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override;

private:
    QRectF box_;
};

} // namespace FieldGrab
