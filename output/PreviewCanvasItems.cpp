#include "PreviewCanvasItems.h"

#include "PictureFormat.h"

#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <algorithm>
#include <cmath>

namespace PreviewCanvasItems {

PictureItem::PictureItem()
{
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
    if (picture.cacheKey() == source_.cacheKey() && pageSize == pageSize_)
        return;
    prepareGeometryChange();
    rescale_.stop();
    source_ = picture;
    pageSize_ = pageSize;
    cache_ = QImage();
    offered_ = picture.isNull() ? QImage() : shownCopy;
    update();
}

void PictureItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    if (source_.isNull() || pageSize_.isEmpty())
        return;
    const QTransform &world = painter->worldTransform();
    const double ratio = painter->device()->devicePixelRatioF();
    const QSize shown = PictureFormat::ShownSize(pageSize_, world.m11(), world.m22(), ratio);
    const bool rotated = world.m12() != 0.0 || world.m21() != 0.0;
    // Enlarged, the picture is drawn straight from its own pixels; only the exposed part is
    // sampled, so that is cheap.
    if (rotated || shown.width() <= 0 || shown.height() <= 0 || shown.width() >= source_.width() ||
        shown.height() >= source_.height()) {
        offered_ = QImage();
        drawStretched(painter, source_);
        return;
    }
    if (cache_.isNull()) {
        // The copy made beside the decode fits unless the zoom has changed since.
        if (offered_.size() == shown && offered_.devicePixelRatio() == ratio)
            cache_ = offered_;
        else
            rebuild(shown, ratio);
        offered_ = QImage();
    }
    if (cache_.size() == shown && cache_.devicePixelRatio() == ratio) {
        const QPointF origin = world.map(QPointF(0, 0));
        painter->save();
        painter->setWorldTransform(QTransform::fromTranslate(
            std::round(origin.x() * ratio) / ratio, std::round(origin.y() * ratio) / ratio));
        painter->drawImage(QPointF(0, 0), cache_);
        painter->restore();
        return;
    }
    drawStretched(painter, cache_);
    if (pendingSize_ != shown || pendingRatio_ != ratio || !rescale_.isActive()) {
        pendingSize_ = shown;
        pendingRatio_ = ratio;
        rescale_.start();
    }
}

void PictureItem::drawStretched(QPainter *painter, const QImage &image) const
{
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter->drawImage(boundingRect(), image, QRectF(QPointF(0, 0), QSizeF(image.size())));
    painter->restore();
}

void PictureItem::rebuild(const QSize &size, double ratio)
{
    cache_ = PictureFormat::ShownCopy(source_, size, ratio);
}

namespace {

QRectF rectangleInk(const Drawing::Rectangle &rectangle)
{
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
    setFlag(ItemUsesExtendedStyleOption);
}

void DrawingItem::setDrawing(const Drawing &drawing, const QSizeF &pageSize)
{
    const QRectF changed = changedArea(drawing_, drawing);
    QRectF bounds = QRectF(QPointF(0, 0), pageSize) | drawing.boundingRect();
    if (const auto &rectangle = drawing.rectangle())
        bounds |= rectangleInk(*rectangle);
    if (bounds != bounds_) {
        prepareGeometryChange();
        bounds_ = bounds;
        drawing_ = drawing;
        update();
        return;
    }
    drawing_ = drawing;
    if (!changed.isEmpty())
        update(changed);
}

void DrawingItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *)
{
    drawing_.paint(*painter, option->exposedRect);
}

} // namespace PreviewCanvasItems
