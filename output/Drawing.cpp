#include "Drawing.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>

#include <cmath>

namespace {

// A paint device that only answers metric questions; nothing is ever painted on it.
class ReferenceDevice : public QPaintDevice
{
public:
    QPaintEngine *paintEngine() const override { return nullptr; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        const int dpi = int(Drawing::ReferenceDpi);
        switch (metric) {
        case PdmWidth:
        case PdmHeight:
            return 100000;
        case PdmWidthMM:
        case PdmHeightMM:
            return int(100000 * 25.4 / dpi);
        case PdmNumColors:
            return 0x7fffffff;
        case PdmDepth:
            return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return dpi;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(QPaintDevice::devicePixelRatioFScale());
        }
        return 0;
    }
};

} // namespace

const QPaintDevice *Drawing::referenceDevice()
{
    static ReferenceDevice device;
    return &device;
}

QRectF Drawing::Text::bounds() const
{
    if (!layout)
        return QRectF();
    QRectF box;
    for (int i = 0; i < layout->lineCount(); ++i)
        box |= layout->lineAt(i).naturalTextRect();
    return QRectF(topLeft + box.topLeft() / scale, box.size() / scale);
}

QRectF Drawing::Text::inkBounds() const
{
    const QRectF box = bounds();
    if (box.isNull())
        return box;
    // Half an em each way holds any overhang of a Latin, Greek or Cyrillic face.
    const double em =
        layout->font().pixelSize() > 0 ? layout->font().pixelSize() / scale : box.height();
    const double pad = em / 2 + 1.0;
    return box.adjusted(-pad, -pad, pad, pad);
}

bool Drawing::Text::paintsLike(const Text &other) const
{
    return layout == other.layout && outline == other.outline && topLeft == other.topLeft &&
           scale == other.scale && color == other.color;
}

bool Drawing::Shape::paintsLike(const Shape &other) const
{
    return rect == other.rect && modules == other.modules && color == other.color &&
           fillHeight == other.fillHeight && fill == other.fill && pen == other.pen;
}

QRectF Drawing::Shape::inkBounds() const
{
    const double pad = modules ? 1.0 : std::max(pen.widthF(), 1.0);
    return rect.adjusted(-pad, -pad, pad, pad);
}

QRectF Drawing::ShapesChangedArea(const Drawing &before, const Drawing &after)
{
    return ChangedArea(before.shapes(), after.shapes());
}

void Drawing::paintShape(QPainter &painter, const Shape &shape)
{
    painter.save();
    if (!shape.modules) {
        painter.setBrush(shape.fill);
        painter.setPen(shape.pen);
        painter.drawRect(shape.rect);
        painter.restore();
        return;
    }
    const Modules &m = *shape.modules;
    if (m.columns <= 0 || m.rows <= 0) {
        painter.restore();
        return;
    }
    // Device pixels per page pixel; a page is never painted rotated.
    const QTransform device = painter.deviceTransform();
    const double sx = std::abs(device.m11());
    const double sy = std::abs(device.m22());
    double moduleW = shape.rect.width() / m.columns;
    double moduleH = shape.fillHeight ? shape.rect.height() : shape.rect.height() / m.rows;
    if (!shape.fillHeight)
        moduleW = moduleH = std::min(moduleW, moduleH);
    // Whole device pixels per module, so every bar of a width prints alike: a scanner reads
    // the ratios of the widths, and rounding each edge on its own would break them. Too coarse
    // a device (a zoomed-out preview) keeps the exact width.
    if (sx > 0 && std::floor(moduleW * sx) >= 1)
        moduleW = std::floor(moduleW * sx) / sx;
    if (!shape.fillHeight && sy > 0 && std::floor(moduleH * sy) >= 1)
        moduleH = std::floor(moduleH * sy) / sy;
    const double width = moduleW * m.columns;
    const double height = shape.fillHeight ? shape.rect.height() : moduleH * m.rows;
    double x0 = shape.rect.left() + (shape.rect.width() - width) / 2;
    double y0 = shape.rect.top() + (shape.rect.height() - height) / 2;
    if (sx > 0)
        x0 = (std::round(x0 * sx + device.dx()) - device.dx()) / sx;
    if (sy > 0)
        y0 = (std::round(y0 * sy + device.dy()) - device.dy()) / sy;
    // One path for the whole symbol: painted as separate rectangles, neighbouring modules
    // leave hairline seams where a rasteriser antialiases their shared edges.
    QPainterPath path;
    for (const QRect &run : m.runs)
        path.addRect(
            QRectF(x0 + run.x() * moduleW, y0 + (shape.fillHeight ? 0.0 : run.y() * moduleH),
                   run.width() * moduleW, shape.fillHeight ? height : run.height() * moduleH));
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillPath(path, shape.color);
    painter.restore();
}

QRectF Drawing::boundingRect() const
{
    QRectF box;
    for (const Text &text : texts_)
        box |= text.bounds();
    for (const Shape &shape : shapes_)
        box |= shape.rect;
    if (rectangle_)
        box |= rectangle_->rect;
    return box;
}

void Drawing::paint(QPainter &painter) const
{
    paint(painter, QRectF());
}

void Drawing::paint(QPainter &painter, const QRectF &area) const
{
    qsizetype nextShape = 0;
    const auto paintShapesUpTo = [&](qsizetype texts) {
        for (; nextShape < shapes_.size() && shapes_.at(nextShape).textsBefore <= texts;
             ++nextShape) {
            const Shape &shape = shapes_.at(nextShape);
            if (area.isNull() || shape.inkBounds().intersects(area))
                paintShape(painter, shape);
        }
    };
    for (qsizetype i = 0; i < texts_.size(); ++i) {
        paintShapesUpTo(i);
        const Text &text = texts_.at(i);
        if (!area.isNull() && !text.inkBounds().intersects(area))
            continue;
        painter.save();
        painter.translate(text.topLeft);
        painter.scale(1.0 / text.scale, 1.0 / text.scale);
        if (text.outline) {
            painter.fillPath(*text.outline, text.color);
        } else {
            painter.setPen(text.color);
            text.layout->draw(&painter, QPointF(0, 0));
        }
        painter.restore();
    }
    paintShapesUpTo(texts_.size());
    if (rectangle_) {
        painter.save();
        painter.setBrush(rectangle_->fill);
        painter.setPen(rectangle_->pen);
        painter.drawRect(rectangle_->rect);
        painter.restore();
    }
}
