/*
 * Shows one page, with its picture and texts, in a zoomable view between two rulers, and turns
 * mouse, key and wheel input into field edits. The scene is laid out in page pixels, so zooming
 * changes only the view's transform, and pointer positions are mapped back through its inverse.
 * setPage, setTexts and setFieldBoxes bring content in; eventFilter hands input to the handlers,
 * which report by signals. A press on a field box grabs it, giving fieldChanging while it moves
 * and fieldChanged on release; a press elsewhere can sweep out a rectangle that ends in
 * dragFinished. setTexts relies on the page size stored by setPage.
 */
#include "PreviewCanvas.h"

#include "App.h"
#include "FieldGrab.h"
#include "PictureFormat.h"
#include "PreviewCanvasItems.h"
#include "Ruler.h"

#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineF>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

using PreviewCanvasItems::DrawingItem;
using PreviewCanvasItems::PictureItem;

PreviewCanvas::PreviewCanvas(QWidget *parent) : QWidget(parent)
{
    scene_ = new QGraphicsScene(this);
    // The scene holds only a handful of items, and some of them change at every mouse move, so
    // searching them in turn costs less than keeping an index up to date.
    scene_->setItemIndexMethod(QGraphicsScene::NoIndex);

    // Items of equal Z value are stacked in the order they are added, so the white page has to go
    // in first, then the picture, then the texts.
    page_ = scene_->addRect(QRectF(), Qt::NoPen, Qt::white);
    picture_ = new PictureItem;
    scene_->addItem(picture_);
    // Queued: whoever answers changes the picture, which is not for the middle of a paint.
    picture_->onWanted([this] {
        QMetaObject::invokeMethod(this, &PreviewCanvas::fullPictureWanted, Qt::QueuedConnection);
    });
    picture_->onSpare([this] {
        QMetaObject::invokeMethod(this, &PreviewCanvas::fullPictureSpare, Qt::QueuedConnection);
    });
    texts_ = new DrawingItem;
    scene_->addItem(texts_);
    dragSelectionBorder = scene_->addRect(QRectF());
    dragSelectionBorder->setZValue(1);
    // Over the scan and the texts, so a text that runs into the margin shows it.
    QColor shade(200, 40, 40, 70);
    unprintableItem_ = scene_->addPath(QPainterPath(), Qt::NoPen, QBrush(shade));
    unprintableItem_->setZValue(0.5);
    unprintableItem_->setVisible(false);
    for (QGraphicsItem *item :
         std::initializer_list<QGraphicsItem *>{page_, picture_, texts_, dragSelectionBorder})
        item->setVisible(false);

    svwImage = new QGraphicsView(scene_, this);
    svwImage->setObjectName(QStringLiteral("svwImage"));
    svwImage->setFrameShape(QFrame::NoFrame);
    // A page view: page pixel (0, 0) sits in the corner between the two rulers.
    svwImage->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // setZoom keeps its own anchor point by moving the scroll bars; an anchor kept by the view as
    // well would shift the page a second time.
    svwImage->setTransformationAnchor(QGraphicsView::NoAnchor);
    svwImage->setResizeAnchor(QGraphicsView::NoAnchor);
    svwImage->setDragMode(QGraphicsView::NoDrag);
    svwImage->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                             QPainter::SmoothPixmapTransform);
    // The surround is the view's own fill, not a background brush taken from the palette
    // once: the fill follows every later theme, and the surround colour a theme's style gives
    // the view lands in the role the view fills with.
    svwImage->setBackgroundRole(QPalette::Dark);
    svwImage->viewport()->setBackgroundRole(QPalette::Dark);
    // Mouse and wheel events arrive at the viewport, key presses at the view itself, so both are
    // watched.
    svwImage->viewport()->installEventFilter(this);
    svwImage->installEventFilter(this);
    selectionItem_ = new FieldGrab::SelectionItem;
    // The same height as the unprintable shade, but added later, so the selection is drawn over
    // the shade.
    selectionItem_->setZValue(0.5);
    selectionItem_->setVisible(false);
    scene_->addItem(selectionItem_);

    imgChiH = new Ruler(Qt::Horizontal, svwImage, this);
    imgChiH->setObjectName(QStringLiteral("imgChiH"));
    imgChiV = new Ruler(Qt::Vertical, svwImage, this);
    imgChiV->setObjectName(QStringLiteral("imgChiV"));
    auto *corner = new QWidget(this);
    corner->setFixedSize(int(Ruler::Thickness), int(Ruler::Thickness));
    corner->setAutoFillBackground(true);
    QPalette cornerPalette = corner->palette();
    cornerPalette.setColor(QPalette::Window, Qt::white);
    corner->setPalette(cornerPalette);

    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(corner, 0, 0);
    layout->addWidget(imgChiH, 0, 1);
    layout->addWidget(imgChiV, 1, 0);
    layout->addWidget(svwImage, 1, 1);
    updateSceneRect();
    followPalette();
}

void PreviewCanvas::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        followPalette();
}

void PreviewCanvas::followPalette()
{
    // Scene items are not widgets: their colours are set again whenever the theme changes.
    const QColor highlight = palette().color(QPalette::Highlight);
    QPen border(highlight, 1.0, Qt::DashLine);
    // A cosmetic pen keeps its width of one pixel on screen at every zoom; otherwise the dashes
    // would grow and shrink with the page.
    border.setCosmetic(true);
    QColor fill = highlight;
    fill.setAlpha(40);
    dragSelectionBorder->setPen(border);
    dragSelectionBorder->setBrush(fill);
}

// The view is a child widget and is deleted only later, by the base class. With the filters gone,
// events sent to it during the teardown no longer come here.
PreviewCanvas::~PreviewCanvas()
{
    svwImage->viewport()->removeEventFilter(this);
    svwImage->removeEventFilter(this);
}

void PreviewCanvas::setFieldBoxes(const QList<QRectF> &boxes, int selected)
{
    fieldBoxes_ = boxes;
    // An index outside the list means no selection: with three boxes, 0 to 2 are kept and 3
    // becomes -1. The rest of the class can then index fieldBoxes_ with any selected_ that is not
    // negative.
    selected_ = selected >= 0 && selected < boxes.size() ? selected : -1;
    // A box grabbed now keeps its place under the pointer until the release.
    if (grabMoving_)
        return;
    showSelectedField();
}

// The one place that decides whether the selection marks show: field editing must be on and a
// field selected. The box is read only then, as -1 is no valid index.
void PreviewCanvas::showSelectedField()
{
    const bool shown = dragSelectionEnabled_ && selected_ >= 0;
    if (shown)
        selectionItem_->setBox(fieldBoxes_[selected_]);
    selectionItem_->setVisible(shown);
}

// Moves the selected field by an arrow key. Returning false lets the key go on to the view, which
// can then scroll with it; this happens for other keys, without a selection, and during a grab,
// when the pointer decides the box's place.
bool PreviewCanvas::onKey(QKeyEvent *event)
{
    if (!dragSelectionEnabled_ || selected_ < 0 || grabbed_ >= 0)
        return false;
    // One millimetre with Shift, a tenth without, turned into page pixels. If a pixel were 0.25
    // mm, the steps would be 4 and 0.4 pixels; the box is not rounded to whole pixels.
    const double step = (event->modifiers() & Qt::ShiftModifier ? 1.0 : 0.1) / App::MMperPixel;
    QPointF by;
    switch (event->key()) {
    case Qt::Key_Left:
        by = {-step, 0};
        break;
    case Qt::Key_Right:
        by = {step, 0};
        break;
    case Qt::Key_Up:
        by = {0, -step};
        break;
    case Qt::Key_Down:
        by = {0, step};
        break;
    default:
        return false;
    }
    event->accept();
    const QRectF box = fieldBoxes_[selected_].translated(by);
    // Stored before the signal, so a key held down builds on the moved box even when no listener
    // sends new boxes. The local copy stays good if a listener does replace the list.
    fieldBoxes_[selected_] = box;
    selectionItem_->setBox(box);
    Q_EMIT fieldChanged(selected_, box);
    return true;
}

QString PreviewCanvas::StackCharacters(const QString &text)
{
    return Ruler::StackCharacters(text);
}

void PreviewCanvas::DrawHorizontalRuler()
{
    imgChiH->draw();
}

void PreviewCanvas::DrawVerticalRuler()
{
    imgChiV->draw();
}

void PreviewCanvas::setPage(const QSizeF &pageSize, const QImage &picture, const Drawing &texts,
                            const QImage &shownCopy)
{
    // Worked out before the size and visibility are changed below. A page that was hidden counts
    // as resized, so the first page sets up the scrolling area whatever its size.
    const bool resized = pageSize != pageSize_ || !page_->isVisible();
    pageSize_ = pageSize;
    page_->setRect(QRectF(QPointF(0, 0), pageSize));
    page_->setVisible(true);
    picture_->setPicture(picture, pageSize, shownCopy);
    picture_->setVisible(!picture.isNull());
    // A QImage shares its pixels, and they are freed only when the last reference goes. This one
    // therefore has to be reset wherever the picture item gives up its picture.
    pictureImage_ = picture;
    texts_->setDrawing(texts, pageSize);
    texts_->setVisible(!texts.isEmpty());
    updateUnprintableShade();
    // The same page again, as at every Apply: nothing of the view or the rulers has moved.
    if (resized) {
        updateSceneRect();
        updateRulers();
    }
}

QImage PreviewCanvas::shownPicture() const
{
    return picture_->shownCopy();
}

QImage PreviewCanvas::standInPicture() const
{
    return picture_->standIn();
}

void PreviewCanvas::letGoOfPicture()
{
    // The viewport's rectangle is mapped to the scene, so the item is told in page pixels which
    // part of the page is in view.
    picture_->letGoOfPicture(svwImage->mapToScene(svwImage->viewport()->rect()).boundingRect());
    pictureImage_ = QImage();
}

// Returns true only when the full picture was held and the item agreed to give it up. If the item
// declines, the reference here is kept as well.
bool PreviewCanvas::dropFullPicture()
{
    if (pictureImage_.isNull())
        return false;
    const double ratio = svwImage->viewport()->devicePixelRatioF();
    if (!picture_->dropPicture(PictureFormat::ShownSize(pageSize_, zoom_, zoom_, ratio), ratio))
        return false;
    pictureImage_ = QImage();
    return true;
}

void PreviewCanvas::restoreFullPicture(const QImage &picture, const QImage &shownCopy)
{
    // Does nothing while the item still has its full picture, so a picture that arrives late or
    // twice does not replace it.
    if (!picture_->showsCopyOnly())
        return;
    picture_->restorePicture(picture, shownCopy);
    // Asked again because the item may not have taken the picture; the reference is stored only
    // when it did.
    if (!picture_->showsCopyOnly())
        pictureImage_ = picture;
}

bool PreviewCanvas::showsPictureCopyOnly() const
{
    return picture_->showsCopyOnly();
}

void PreviewCanvas::setTexts(const Drawing &texts)
{
    texts_->setDrawing(texts, pageSize_);
    texts_->setVisible(!texts.isEmpty());
}

const Drawing &PreviewCanvas::content() const
{
    return texts_->drawing();
}

// pageSize_ is emptied before the shade and the scene rectangle are worked out again, because both
// choose their no-page case by it. A sweep under way is dropped without dragFinished.
void PreviewCanvas::clear()
{
    setFieldBoxes({}, -1);
    collapseSelection();
    isDragging_ = false;
    pageSize_ = QSizeF();
    page_->setVisible(false);
    picture_->setPicture(QImage(), QSizeF());
    pictureImage_ = QImage();
    picture_->setVisible(false);
    texts_->setDrawing(Drawing(), QSizeF());
    texts_->setVisible(false);
    updateUnprintableShade();
    updateSceneRect();
    updateRulers();
}

// PageMargin is a width on screen, so it is divided by the zoom to get page pixels: at zoom 0.5 it
// becomes twice as many, which the view scales back. The rectangle therefore depends on zoom_ and
// has to be set again after each change of it.
void PreviewCanvas::updateSceneRect()
{
    if (pageSize_.isEmpty()) {
        // Not the scene's own rectangle, which grows around whatever items it ever held and
        // is then centred: with no page the view's corner stays where a page starts, under the
        // rulers' 0, and there is nothing to scroll.
        svwImage->setSceneRect(QRectF(0, 0, 1, 1));
        return;
    }
    // A strip of the view's background beyond the far edges, so that scrolled to the end the
    // page's edge stays in sight and does not run into the scroll bar.
    svwImage->setSceneRect(QRectF(0, 0, pageSize_.width() + PageMargin / zoom_,
                                  pageSize_.height() + PageMargin / zoom_));
}

void PreviewCanvas::setZoom(double z)
{
    // Zero or a value that is not finite would leave a transform without a usable inverse, and the
    // pointer could no longer be mapped to the page. It also makes the 0 that the fit functions
    // return without a page harmless here.
    if (!std::isfinite(z) || z <= 0.0)
        return;
    // Keep one page point where it is on screen: the one under the pointer for Ctrl+wheel,
    // otherwise the middle of the visible part of the page.
    Anchor anchor;
    if (wheelAnchor_) {
        anchor = *wheelAnchor_;
    } else {
        const QRect viewportRect = svwImage->viewport()->rect();
        QRectF visible = svwImage->mapToScene(viewportRect).boundingRect();
        // Cut to the page, so that the middle is a point of the page and not of the empty strip
        // beside it. If no page is in view, the anchor falls back to the page's corner.
        if (!pageSize_.isEmpty())
            visible &= QRectF(QPointF(0, 0), pageSize_);
        anchor.page = visible.isValid() ? visible.center() : QPointF(0, 0);
        anchor.viewport = svwImage->viewportTransform().map(anchor.page);
    }
    // The order matters: updateSceneRect divides by the new zoom_, and the scene rectangle sets
    // the scroll bars' ranges, which have to be right before the bars are moved.
    zoom_ = z;
    svwImage->setTransform(QTransform::fromScale(z, z));
    updateSceneRect();
    // How far the anchor has moved on screen. Unscrolled, page point 100 lies at 100 at zoom 1 and
    // at 200 at zoom 2; scrolling by the difference of 100 brings it back. The bars stop at their
    // ends, so near an edge the point may still shift.
    const QPointF moved = svwImage->viewportTransform().map(anchor.page) - anchor.viewport;
    QScrollBar *h = svwImage->horizontalScrollBar();
    QScrollBar *v = svwImage->verticalScrollBar();
    h->setValue(h->value() + int(std::lround(moved.x())));
    v->setValue(v->value() + int(std::lround(moved.y())));
    updateRulers();
}

double PreviewCanvas::fitPageZoom() const
{
    if (pageSize_.isEmpty())
        return 0.0;
    // The viewport as it is without scroll bars: a page that fits needs none.
    const QSize room = svwImage->maximumViewportSize();
    // The smaller ratio lets both sides fit. With 500 by 800 left after the margin, a page of 1000
    // by 2000 gives 0.5 and 0.4, so 0.4 is used. A page size that is empty was turned away above,
    // which also avoids dividing by zero.
    return std::min((room.width() - PageMargin) / pageSize_.width(),
                    (room.height() - PageMargin) / pageSize_.height());
}

double PreviewCanvas::fitWidthZoom() const
{
    if (pageSize_.isEmpty())
        return 0.0;
    const QSize room = svwImage->maximumViewportSize();
    const double across = (room.width() - PageMargin) / pageSize_.width();
    // Whether the page at this zoom is also low enough to need no vertical bar. A page of 1000 by
    // 2000 with 500 left across gives 0.5 and is 1000 high; in a lower view a bar of 20 comes off
    // the width, giving 0.48.
    if (pageSize_.height() * across + PageMargin <= room.height())
        return across;
    // Taller than the view at that zoom: the vertical scroll bar takes its share of the width.
    const int bar = svwImage->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr,
                                                   svwImage->verticalScrollBar());
    return (room.width() - PageMargin - bar) / pageSize_.width();
}

// With alsoDown false only the sideways scrolling is undone, and the reader's place down the page
// is kept.
void PreviewCanvas::scrollToPageStart(bool alsoDown)
{
    svwImage->horizontalScrollBar()->setValue(svwImage->horizontalScrollBar()->minimum());
    if (alsoDown)
        svwImage->verticalScrollBar()->setValue(svwImage->verticalScrollBar()->minimum());
}

// Turning it off in the middle of a gesture drops the gesture: no dragFinished or fieldChanged
// follows. A half-moved box is not kept, because fieldBoxes_ is written only on release.
void PreviewCanvas::setDragSelectionEnabled(bool enabled)
{
    dragSelectionEnabled_ = enabled;
    if (!enabled && isDragging_) {
        isDragging_ = false;
        collapseSelection();
    }
    svwImage->viewport()->setCursor(enabled ? Qt::CrossCursor : Qt::ArrowCursor);
    if (!enabled) {
        grabbed_ = -1;
        grabMoving_ = false;
    }
    showSelectedField();
}

QRectF PreviewCanvas::selectionRect() const
{
    return dragSelectionBorder->isVisible() ? dragSelectionBorder->rect() : QRectF();
}

bool PreviewCanvas::selectionVisible() const
{
    return dragSelectionBorder->isVisible();
}

void PreviewCanvas::updateRulers()
{
    imgChiH->update();
    imgChiV->update();
}

// Uses the inverse transform because the view's mapToScene takes whole viewport pixels, while this
// keeps the fraction of the pointer's position. The transform includes the scrolling.
QPointF PreviewCanvas::pagePoint(const QMouseEvent *event) const
{
    return svwImage->viewportTransform().inverted().map(event->position());
}

bool PreviewCanvas::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress &&
        (watched == svwImage || watched == svwImage->viewport()))
        return onKey(static_cast<QKeyEvent *>(event));
    if (watched == svwImage->viewport()) {
        switch (event->type()) {
        case QEvent::MouseButtonDblClick:
            if (dragSelectionEnabled_ &&
                static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
                // Qt sends a double click in place of the second press, so the press is handled
                // first; it also sets dragStartPoint_, the point the signal reports.
                OnPreviewMouseDown(static_cast<QMouseEvent *>(event));
                Q_EMIT boxRequested(dragStartPoint_);
                return true;
            }
            return OnPreviewMouseDown(static_cast<QMouseEvent *>(event));
        case QEvent::MouseButtonPress:
            return OnPreviewMouseDown(static_cast<QMouseEvent *>(event));
        case QEvent::MouseMove:
            return OnPreviewMouseMove(static_cast<QMouseEvent *>(event));
        case QEvent::MouseButtonRelease:
            return OnPreviewMouseUp(static_cast<QMouseEvent *>(event));
        case QEvent::Wheel:
            return onWheel(static_cast<QWheelEvent *>(event));
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool PreviewCanvas::OnPreviewMouseDown(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return false;
    // The viewport holds the pointer until the button is released (Qt grabs it implicitly),
    // so moves and the release outside the view still arrive here.
    isMouseDown_ = true;
    isDragging_ = false;
    collapseSelection();
    dragStartPoint_ = pagePoint(event);
    event->accept();
    grabbed_ = -1;
    grabMoving_ = false;
    if (dragSelectionEnabled_) {
        svwImage->setFocus(Qt::MouseFocusReason);
        // The handles of the selected field are tried before the boxes, so a handle that lies over
        // another field still acts on the selected one. The boxes are searched only when no handle
        // is hit.
        int handle = FieldGrab::None;
        if (selected_ >= 0)
            handle = FieldGrab::handleAt(fieldBoxes_[selected_], dragStartPoint_, zoom_);
        const int index =
            handle != FieldGrab::None ? selected_ : FieldGrab::boxAt(fieldBoxes_, dragStartPoint_);
        if (index >= 0) {
            grabbed_ = index;
            grabHandle_ = handle;
            grabStart_ = fieldBoxes_[index];
            // Emitted once the grab is fully set up, because a listener may answer with
            // setFieldBoxes. As grabMoving_ is still false, the new selection is then shown at
            // once.
            if (index != selected_)
                Q_EMIT fieldClicked(index);
        }
    }
    return true;
}

bool PreviewCanvas::OnPreviewMouseMove(QMouseEvent *event)
{
    if (!dragSelectionEnabled_)
        return false;
    const QPointF point = pagePoint(event);
    if (grabbed_ >= 0 && isMouseDown_) {
        // Until the pointer has gone further than the threshold this is still a click, and its
        // release changes no field. Both points are in page pixels, so the distance needed on
        // screen grows with the zoom. Once passed, the move goes on even if the pointer returns to
        // its start.
        if (!grabMoving_ && QLineF(dragStartPoint_, point).length() <= DragThreshold) {
            event->accept();
            return true;
        }
        grabMoving_ = true;
        // Worked out from the box as it was at the press and the whole distance since, not from
        // the last step, so snapping cannot add up errors. fieldBoxes_ keeps the old box until the
        // release.
        const QRectF box =
            FieldGrab::dragged(grabStart_, grabHandle_, point - dragStartPoint_, snapToGrid_);
        selectionItem_->setBox(box);
        selectionItem_->setVisible(true);
        event->accept();
        Q_EMIT fieldChanging(grabbed_, box);
        return true;
    }
    if (isDragging_) {
        UpdateSelectionRect(dragStartPoint_, point);
        event->accept();
        return true;
    }
    if (isMouseDown_) {
        if (QLineF(dragStartPoint_, point).length() > DragThreshold) {
            // The sweep starts only past the threshold, so a plain click never shows a rectangle
            // or ends in dragFinished.
            isDragging_ = true;
            ShowSelectionRect(dragStartPoint_, point);
        }
        event->accept();
        return true;
    }
    return false;
}

bool PreviewCanvas::OnPreviewMouseUp(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return false;
    if (grabbed_ >= 0) {
        const int index = grabbed_;
        const bool moved = grabMoving_;
        // The box as the last move left it, snapping included; the release point itself is not
        // used.
        const QRectF box = selectionItem_->box();
        // The grab is ended before fieldChanged is emitted, so setFieldBoxes called by a listener
        // shows its boxes again instead of waiting for a release.
        grabbed_ = -1;
        grabMoving_ = false;
        isMouseDown_ = false;
        event->accept();
        if (moved) {
            // The list may have been replaced by a shorter one during the grab, so the index is
            // checked before the box is written.
            if (index < fieldBoxes_.size())
                fieldBoxes_[index] = box;
            Q_EMIT fieldChanged(index, box);
        }
        return true;
    }
    const bool wasDragging = isDragging_;
    const bool wasDown = isMouseDown_;
    // Read before collapseSelection empties the rectangle.
    const QRectF swept = dragSelectionBorder->rect();
    isDragging_ = false;
    isMouseDown_ = false;
    if (wasDragging)
        collapseSelection();
    // A release whose press was not handled here is left to the view.
    if (!wasDragging && !wasDown)
        return false;
    event->accept();
    // Idle before anyone hears of it, so a listener may open a dialog or start a new press.
    if (wasDragging)
        Q_EMIT dragFinished(swept);
    return true;
}

bool PreviewCanvas::onWheel(QWheelEvent *event)
{
    if (!(event->modifiers() & Qt::ControlModifier))
        return false;
    event->accept();
    // Mouse wheels click in steps of 120; touchpads send small steps that add up.
    wheelRemainder_ += event->angleDelta().y();
    if (std::abs(wheelRemainder_) < 60)
        return true;
    // Each full click of 120 multiplies the zoom by 2 to the power 0.25, about 1.19, so four
    // clicks double it and four back halve it again.
    const double factor = std::pow(2.0, wheelRemainder_ / 480.0);
    wheelRemainder_ = 0;
    const QPointF atViewport = event->position();
    wheelAnchor_ = Anchor{svwImage->viewportTransform().inverted().map(atViewport), atViewport};
    // The zoom is only asked for here; a listener has to call setZoom. The anchor holds just while
    // the signal is being delivered, so a zoom set later keeps the middle of the view instead.
    Q_EMIT zoomChangeRequested(zoom_ * factor);
    wheelAnchor_.reset();
    return true;
}

void PreviewCanvas::ShowSelectionRect(const QPointF &a, const QPointF &b)
{
    // The rectangle is set before it is shown, so it appears in its right place at once.
    UpdateSelectionRect(a, b);
    dragSelectionBorder->setVisible(true);
}

// The smaller coordinates and the absolute differences give a proper rectangle whichever way the
// pointer went: from (50, 40) to (10, 60) it starts at (10, 40) and is 40 wide and 20 high.
void PreviewCanvas::UpdateSelectionRect(const QPointF &a, const QPointF &b)
{
    dragSelectionBorder->setRect(QRectF(std::min(a.x(), b.x()), std::min(a.y(), b.y()),
                                        std::abs(a.x() - b.x()), std::abs(a.y() - b.y())));
}

void PreviewCanvas::collapseSelection()
{
    dragSelectionBorder->setVisible(false);
    dragSelectionBorder->setRect(QRectF());
}

void PreviewCanvas::setUnprintableMargins(const QMarginsF &margins)
{
    // Kept even without a page, so the margins apply to whichever page setPage brings next.
    unprintable_ = margins;
    updateUnprintableShade();
}

QPainterPath PreviewCanvas::unprintableShade() const
{
    return unprintableItem_->isVisible() ? unprintableItem_->path() : QPainterPath();
}

void PreviewCanvas::updateUnprintableShade()
{
    // The shade is the page with its printable inside cut out. On a page of 800 by 1000 with only
    // a left margin of 20, a strip of 20 by 1000 remains. The margins are taken in page pixels,
    // and without a page or margins the item is emptied and hidden.
    const QRectF page(QPointF(0, 0), pageSize_);
    if (pageSize_.isEmpty() || unprintable_.isNull()) {
        unprintableItem_->setPath(QPainterPath());
        unprintableItem_->setVisible(false);
        return;
    }
    QPainterPath shade;
    shade.addRect(page);
    QPainterPath printable;
    printable.addRect(page.marginsRemoved(unprintable_));
    unprintableItem_->setPath(shade.subtracted(printable));
    unprintableItem_->setVisible(true);
}
