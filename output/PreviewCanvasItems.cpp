#include "PreviewCanvasItems.h"

#include "PictureFormat.h"

#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <algorithm>
#include <cmath>

namespace PreviewCanvasItems {

PictureItem::PictureItem()
{
    // Each start begins the wait anew, so a run of zoom steps builds only the last size, 120 ms
    // after the final one.
    rescale_.setSingleShot(true);
    rescale_.setInterval(120);
    QObject::connect(&rescale_, &QTimer::timeout, [this] {
        rebuild(pendingSize_, pendingRatio_);
        update();
    });
}

void PictureItem::setPicture(const QImage &picture, const QSizeF &pageSize, const QImage &shownCopy)
{
    // Recomposing with the picture already shown, as Apply and every listener message do,
    // keeps its scaled copy: making it again costs more than composing all the texts.
    if (picture.cacheKey() == source_.cacheKey() && pageSize == pageSize_ && standIn_.isNull() &&
        !copyOnly_)
        return;
    // Must come before pageSize_ changes, because boundingRect is computed from it.
    prepareGeometryChange();
    rescale_.stop();
    standIn_ = QImage();
    standInRect_ = QRectF();
    enlarged_ = false;
    copyOnly_ = false;
    askedFor_ = false;
    saidSpare_ = false;
    source_ = picture;
    sourceSize_ = picture.size();
    pageSize_ = pageSize;
    cache_ = QImage();
    offered_ = picture.isNull() ? QImage() : shownCopy;
    update();
}

bool PictureItem::dropPicture(const QSize &shown, double ratio)
{
    // A size that reaches the picture's own in either direction is refused, since paint then draws
    // from the full pixels.
    if (source_.isNull() || !standIn_.isNull() || shown.isEmpty() ||
        shown.width() >= sourceSize_.width() || shown.height() >= sourceSize_.height())
        return false;
    if (cache_.isNull() && offered_.size() == shown && offered_.devicePixelRatio() == ratio)
        cache_ = offered_;
    // Only a copy of exactly this size and ratio may replace the picture; otherwise nothing is let
    // go.
    if (cache_.size() != shown || cache_.devicePixelRatio() != ratio)
        return false;
    // A timeout after this point would rebuild the copy from a null source_. sourceSize_ stays, as
    // paint and restorePicture still compare against it.
    rescale_.stop();
    source_ = QImage();
    offered_ = QImage();
    enlarged_ = false;
    copyOnly_ = true;
    askedFor_ = false;
    return true;
}

void PictureItem::restorePicture(const QImage &picture, const QImage &shownCopy)
{
    // After letGoOfPicture or setPicture copyOnly_ is false, so a picture that arrives late is
    // ignored.
    if (!copyOnly_ || picture.size() != sourceSize_)
        return;
    source_ = picture;
    copyOnly_ = false;
    askedFor_ = false;
    saidSpare_ = false;
    // Made on the worker for the zoom asked about; the paint checks that it still fits.
    if (!shownCopy.isNull())
        cache_ = shownCopy;
    update();
}

void PictureItem::letGoOfPicture(const QRectF &visible)
{
    if (copyOnly_) {
        standIn_ = cache_;
        standInRect_ = boundingRect();
        cache_ = QImage();
        copyOnly_ = false;
        update();
        return;
    }
    if (source_.isNull())
        return;
    rescale_.stop();
    if (!enlarged_) {
        standIn_ = cache_.isNull() ? offered_ : cache_;
        standInRect_ = boundingRect();
    } else {
        // Enlarged: what is in view, a pixel beyond it each way for the smooth scaling's
        // neighbours, in the picture's own pixels.
        const double sx = source_.width() / pageSize_.width();
        const double sy = source_.height() / pageSize_.height();
        const QRectF inView = visible & boundingRect();
        // With a picture 1000 pixels wide on a page 500 wide, sx is 2: a view from 10 to 110
        // covers pixels 20 to 220, widened to 19 to 221, which lie at 9.5 to 110.5 on the page.
        const QRect pixels =
            QRectF(inView.left() * sx, inView.top() * sy, inView.width() * sx, inView.height() * sy)
                .toAlignedRect()
                .adjusted(-1, -1, 1, 1) &
            source_.rect();
        if (!pixels.isEmpty()) {
            standIn_ = source_.copy(pixels);
            standInRect_ = QRectF(pixels.left() / sx, pixels.top() / sy, pixels.width() / sx,
                                  pixels.height() / sy);
        }
    }
    // These release only the item's own references; the memory is freed once no other QImage
    // shares it.
    source_ = QImage();
    cache_ = QImage();
    offered_ = QImage();
    update();
}

void PictureItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    if (pageSize_.isEmpty())
        return;
    const QTransform &world = painter->worldTransform();
    const double ratio = painter->device()->devicePixelRatioF();
    const QSize shown = PictureFormat::ShownSize(pageSize_, world.m11(), world.m22(), ratio);
    if (!standIn_.isNull()) {
        if (standInRect_ == boundingRect() && standIn_.size() == shown &&
            standIn_.devicePixelRatio() == ratio)
            drawPixelForPixel(painter, standIn_);
        else
            drawStretched(painter, standIn_, standInRect_);
        return;
    }
    // A turned or sheared page cannot be painted pixel for pixel, so it takes the same path as an
    // enlarged one.
    const bool rotated = world.m12() != 0.0 || world.m21() != 0.0;
    const bool enlarged = rotated || shown.width() <= 0 || shown.height() <= 0 ||
                          shown.width() >= sourceSize_.width() ||
                          shown.height() >= sourceSize_.height();
    if (copyOnly_) {
        // The copy at once, stretched if need be; the sharp pixels when they are decoded again.
        if (!enlarged && cache_.size() == shown && cache_.devicePixelRatio() == ratio) {
            drawPixelForPixel(painter, cache_);
            return;
        }
        drawStretched(painter, cache_, boundingRect());
        if (!askedFor_ && wanted_) {
            // Set before the call, so repaints while the picture is awaited do not ask again.
            askedFor_ = true;
            wanted_();
        }
        return;
    }
    if (source_.isNull())
        return;
    // Enlarged, the picture is drawn straight from its own pixels; only the exposed part is
    // sampled, so that is cheap.
    if (enlarged) {
        saidSpare_ = false;
        enlarged_ = true;
        offered_ = QImage();
        drawStretched(painter, source_, boundingRect());
        return;
    }
    enlarged_ = false;
    if (cache_.isNull()) {
        // The copy made beside the decode fits unless the zoom has changed since.
        if (offered_.size() == shown && offered_.devicePixelRatio() == ratio)
            cache_ = offered_;
        else
            rebuild(shown, ratio);
        offered_ = QImage();
    }
    if (cache_.size() == shown && cache_.devicePixelRatio() == ratio) {
        drawPixelForPixel(painter, cache_);
        if (!saidSpare_ && spare_) {
            // Reported only after the copy is drawn, so the callback may drop the picture at once;
            // nothing below depends on it.
            saidSpare_ = true;
            spare_();
        }
        return;
    }
    saidSpare_ = false;
    drawStretched(painter, cache_, boundingRect());
    // Repaints at an unchanged size, as scrolling causes, leave the running timer alone; otherwise
    // they would keep putting off the sharp copy.
    if (pendingSize_ != shown || pendingRatio_ != ratio || !rescale_.isActive()) {
        pendingSize_ = shown;
        pendingRatio_ = ratio;
        rescale_.start();
    }
}

void PictureItem::drawStretched(QPainter *painter, const QImage &image, const QRectF &target)
{
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter->drawImage(target, image, QRectF(QPointF(0, 0), QSizeF(image.size())));
    painter->restore();
}

void PictureItem::drawPixelForPixel(QPainter *painter, const QImage &image)
{
    const double ratio = painter->device()->devicePixelRatioF();
    const QPointF origin = painter->worldTransform().map(QPointF(0, 0));
    painter->save();
    // Replaces the scaling transform, as the copy is already scaled, and puts the origin on a
    // whole device pixel to avoid blur: at ratio 1.5 an origin of 10.3 is 15.45 device pixels,
    // rounded to 15, so 10.
    painter->setWorldTransform(QTransform::fromTranslate(std::round(origin.x() * ratio) / ratio,
                                                         std::round(origin.y() * ratio) / ratio));
    painter->drawImage(QPointF(0, 0), image);
    painter->restore();
}

void PictureItem::rebuild(const QSize &size, double ratio)
{
    cache_ = PictureFormat::ShownCopy(source_, size, ratio);
}

namespace {

QRectF rectangleInk(const Drawing::Rectangle &rectangle)
{
    // A pen of width 0 still draws a thin line, hence the minimum of 1. Half the width would cover
    // the outline; the full width leaves room for smoothed edges.
    const double pen = std::max(rectangle.pen.widthF(), 1.0);
    return rectangle.rect.adjusted(-pen, -pen, pen, pen);
}

// Where the pixels of before and after may differ, in page pixels.
QRectF changedArea(const Drawing &before, const Drawing &after)
{
    QRectF area = Drawing::ChangedArea(before.texts(), after.texts());
    const auto &wasRect = before.rectangle();
    const auto &isRect = after.rectangle();
    const bool sameRect =
        wasRect.has_value() == isRect.has_value() &&
        (!wasRect || (wasRect->rect == isRect->rect && wasRect->fill == isRect->fill &&
                      wasRect->pen == isRect->pen));
    // A moved rectangle needs both places repainted, the old one to erase it and the new one to
    // draw it.
    if (!sameRect) {
        if (wasRect)
            area |= rectangleInk(*wasRect);
        if (isRect)
            area |= rectangleInk(*isRect);
    }
    return area | Drawing::ShapesChangedArea(before, after);
}

} // namespace

DrawingItem::DrawingItem()
{
    // Without this flag exposedRect is the whole bounding rectangle, and paint could not limit
    // itself to the part that changed.
    setFlag(ItemUsesExtendedStyleOption);
}

void DrawingItem::setDrawing(const Drawing &drawing, const QSizeF &pageSize)
{
    // Has to be worked out while drawing_ still holds the old content.
    const QRectF changed = changedArea(drawing_, drawing);
    QRectF bounds = QRectF(QPointF(0, 0), pageSize) | drawing.boundingRect();
    if (const auto &rectangle = drawing.rectangle())
        bounds |= rectangleInk(*rectangle);
    // The bounds grow past the page when texts or the rectangle do. New bounds repaint everything,
    // after the scene has been told and before bounds_ changes.
    if (bounds != bounds_) {
        prepareGeometryChange();
        bounds_ = bounds;
        drawing_ = drawing;
        update();
        return;
    }
    drawing_ = drawing;
    // The check matters: update with a null rectangle repaints the whole item.
    if (!changed.isEmpty())
        update(changed);
}

void DrawingItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *)
{
    drawing_.paint(*painter, option->exposedRect);
}

} // namespace PreviewCanvasItems
