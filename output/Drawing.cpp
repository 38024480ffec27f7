#include "Drawing.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>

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

QRectF Drawing::boundingRect() const
{
    QRectF box;
    for (const Text &text : texts_)
        box |= text.bounds();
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
    for (const Text &text : texts_) {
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
    if (rectangle_) {
        painter.save();
        painter.setBrush(rectangle_->fill);
        painter.setPen(rectangle_->pen);
        painter.drawRect(rectangle_->rect);
        painter.restore();
    }
}
