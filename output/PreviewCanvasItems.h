#pragma once

#include "Drawing.h"

#include <QGraphicsItem>
#include <QImage>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QTimer>
#include <functional>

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
    // Lets go of the picture, so that the next one can be decoded into its memory, and paints
    // a stand-in until the next setPicture: its scaled copy (stretched should the zoom change),
    // or, where the page is shown larger than the picture, a copy of the part in visible (page
    // pixels). Without either, before its first paint, the page shows no picture.
    void letGoOfPicture(const QRectF &visible);
    // What letGoOfPicture left to paint, and where on the page (null when it paints the
    // picture itself).
    const QImage &standIn() const { return standIn_; }
    QRectF standInRect() const { return standInRect_; }

    // Lets go of the full-size picture when what it paints at this size (shown, ratio) is its
    // scaled copy: a 300-dpi scan is ten times the pixels the page shows at a usual zoom. Until
    // restorePicture it paints that copy, stretched when the zoom changes, and calls wanted once.
    bool dropPicture(const QSize &shown, double ratio);
    // Gives the picture dropped before back, decoded again (ignored unless it has the size it
    // had), with its copy for the zoom now if one was made.
    void restorePicture(const QImage &picture, const QImage &shownCopy);
    // Whether it paints a picture of which it keeps only the scaled copy.
    bool showsCopyOnly() const { return copyOnly_; }
    // Called when a paint needs the full-size pixels it let go of (once until they are back),
    // and when a paint from the scaled copy left nothing that needs them (once until it needs
    // them again).
    void onWanted(std::function<void()> wanted) { wanted_ = std::move(wanted); }
    void onSpare(std::function<void()> spare) { spare_ = std::move(spare); }

    QRectF boundingRect() const override { return QRectF(QPointF(0, 0), pageSize_); }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override;

private:
    static void drawStretched(QPainter *painter, const QImage &image, const QRectF &target);
    static void drawPixelForPixel(QPainter *painter, const QImage &image);
    void rebuild(const QSize &size, double ratio);

    QImage source_;
    QSizeF pageSize_;
    // The picture's own size, also while only its copy is kept.
    QSize sourceSize_;
    bool copyOnly_ = false;
    bool askedFor_ = false;
    bool saidSpare_ = false;
    std::function<void()> wanted_;
    std::function<void()> spare_;
    QImage cache_;
    QImage offered_;
    QImage standIn_;
    QRectF standInRect_;
    // Whether the last paint drew the picture itself, the page being shown larger than it.
    bool enlarged_ = false;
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
