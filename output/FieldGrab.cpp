#include "FieldGrab.h"

#include "App.h"

#include <QPainter>
#include <cmath>

namespace FieldGrab {

namespace {

double snapped(double pagePixels)
{
    return std::round(pagePixels * App::MMperPixel) / App::MMperPixel;
}

} // namespace

QPointF handlePosition(const QRectF &box, int handle)
{
    const QPointF c = box.center();
    switch (handle) {
    case TopLeft:
        return box.topLeft();
    case Top:
        return {c.x(), box.top()};
    case TopRight:
        return box.topRight();
    case Right:
        return {box.right(), c.y()};
    case BottomRight:
        return box.bottomRight();
    case Bottom:
        return {c.x(), box.bottom()};
    case BottomLeft:
        return box.bottomLeft();
    case Left:
        return {box.left(), c.y()};
    default:
        return c;
    }
}

int handleAt(const QRectF &box, const QPointF &point, double zoom)
{
    // A little more than the drawn square, so the handle is easy to hit.
    const double reach = (HandleSize / 2 + 2) / zoom;
    for (int h = TopLeft; h < None; ++h) {
        const QPointF d = point - handlePosition(box, h);
        if (std::abs(d.x()) <= reach && std::abs(d.y()) <= reach)
            return h;
    }
    return None;
}

int boxAt(const QList<QRectF> &boxes, const QPointF &point)
{
    for (int i = 0; i < boxes.size(); ++i)
        if (boxes[i].normalized().contains(point))
            return i;
    return -1;
}

QRectF dragged(const QRectF &start, int handle, const QPointF &delta, bool snap)
{
    if (handle == None) {
        QRectF r = start.translated(delta);
        if (snap)
            r.moveTopLeft(QPointF(snapped(r.left()), snapped(r.top())));
        return r;
    }
    double left = start.left(), top = start.top(), right = start.right(), bottom = start.bottom();
    auto move = [&](double &edge, double by) { edge = snap ? snapped(edge + by) : edge + by; };
    if (handle == TopLeft || handle == Left || handle == BottomLeft)
        move(left, delta.x());
    if (handle == TopRight || handle == Right || handle == BottomRight)
        move(right, delta.x());
    if (handle == TopLeft || handle == Top || handle == TopRight)
        move(top, delta.y());
    if (handle == BottomLeft || handle == Bottom || handle == BottomRight)
        move(bottom, delta.y());
    // An edge that comes nearer the opposite one than the smallest box stops there, on the
    // side the pointer is (on the side it started from when it lands on the other edge), so
    // the box can still be turned over but never flattened.
    const double least = SmallestBoxMM / App::MMperPixel;
    const auto keepApart = [least](double fixed, double &moving, double from) {
        if (std::abs(moving - fixed) >= least)
            return;
        const double side = std::abs(moving - fixed) > 1e-9 ? moving - fixed : from - fixed;
        moving = side >= 0 ? fixed + least : fixed - least;
    };
    if (handle == TopLeft || handle == Left || handle == BottomLeft)
        keepApart(right, left, start.left());
    else
        keepApart(left, right, start.right());
    if (handle == TopLeft || handle == Top || handle == TopRight)
        keepApart(bottom, top, start.top());
    else
        keepApart(top, bottom, start.bottom());
    // Dragging an edge past the opposite one turns the box over rather than giving it a
    // negative size.
    return QRectF(QPointF(left, top), QPointF(right, bottom)).normalized();
}

void SelectionItem::setBox(const QRectF &box)
{
    prepareGeometryChange();
    box_ = box;
    update();
}

QRectF SelectionItem::boundingRect() const
{
    // Handles keep their screen size; at the smallest zoom they reach this far out.
    const double margin = HandleSize * 10;
    return box_.adjusted(-margin, -margin, margin, margin);
}

void SelectionItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    const double scale = painter->worldTransform().m11();
    const double size = HandleSize / (scale > 0 ? scale : 1);
    QPen frame(QColor(0, 120, 215), 1.5);
    frame.setCosmetic(true);
    painter->setPen(frame);
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(box_);
    QPen rim(QColor(0, 120, 215), 1.0);
    rim.setCosmetic(true);
    painter->setPen(rim);
    painter->setBrush(Qt::white);
    for (int h = TopLeft; h < None; ++h) {
        const QPointF p = handlePosition(box_, h);
        painter->drawRect(QRectF(p.x() - size / 2, p.y() - size / 2, size, size));
    }
}

} // namespace FieldGrab
