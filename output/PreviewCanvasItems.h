#pragma once

#include "Drawing.h"

#include <QGraphicsItem>
#include <QImage>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QTimer>

// The two layers of the preview page as scene items: the scan and the texts. Each keeps what
// makes repainting it cheap, so the canvas only hands it what to show.
namespace PreviewCanvasItems {

// The background layer. A 300-dpi scan of a form has millions of pixels; scaling all of them on
// every paint makes scrolling crawl, so the picture is kept scaled to the size it is shown at
// and painted pixel for pixel. After a zoom change the old copy is stretched for a moment and
// the new one made once the zoom has settled.
class PictureItem : public QGraphicsItem
{
public:
    PictureItem();

    // shownCopy, when not null, is the picture already scaled for the zoom the view had when
    // it was made (PictureFormat::ShownCopy); the first paint takes it if it still fits.
    void setPicture(const QImage &picture, const QSizeF &pageSize,
                    const QImage &shownCopy = QImage());
    // The scaled copy painted now; null before the first paint and while enlarged.
    const QImage &shownCopy() const { return cache_; }

    QRectF boundingRect() const override { return QRectF(QPointF(0, 0), pageSize_); }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override;

private:
    void drawStretched(QPainter *painter, const QImage &image) const;
    void rebuild(const QSize &size, double ratio);

    QImage source_;
    QSizeF pageSize_;
    QImage cache_;
    QImage offered_;
    QTimer rescale_;
    QSize pendingSize_;
    double pendingRatio_ = 1.0;
};

// The text layer: the composed Drawing, painted in page pixels. Apply and every listener
// message recompose all texts, though mostly one value changed; only what looks different is
// repainted, so the cost follows the change and not the size of the form.
class DrawingItem : public QGraphicsItem
{
public:
    DrawingItem();

    void setDrawing(const Drawing &drawing, const QSizeF &pageSize);

    QRectF boundingRect() const override { return bounds_; }
    const Drawing &drawing() const { return drawing_; }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *) override;

private:
    Drawing drawing_;
    QRectF bounds_;
};

} // namespace PreviewCanvasItems
