#pragma once

#include "Drawing.h"

#include <QImage>
#include <QMarginsF>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QWidget>
#include <optional>

class QGraphicsRectItem;
class QGraphicsScene;
class QGraphicsView;
class Ruler;

namespace FieldGrab {
class SelectionItem;
}

namespace PreviewCanvasItems {
class PictureItem;
class DrawingItem;
} // namespace PreviewCanvasItems

// The preview: a page of the paper form with its background picture and the field texts over
// it, with a millimetre ruler along its top (imgChiH) and left (imgChiV) edges. It knows nothing
// of panels: the shell hands it the page and reads a finished drag selection back.
class PreviewCanvas : public QWidget
{
    Q_OBJECT
public:
    explicit PreviewCanvas(QWidget *parent = nullptr);
    ~PreviewCanvas() override;

    // Page pixels the pointer must move beyond, from where it was pressed, to start a drag.
    static constexpr double DragThreshold = 5.0;

    // Replaces the content: a page of pageSize page pixels, the picture (if not null) stretched
    // over the whole page, then the texts. The page sits at the view's top-left corner. Zoom and
    // scroll position are kept, so recomposing does not move what the user is looking at.
    // shownCopy is the picture already scaled for the view (PictureFormat::ShownCopy at the
    // zoom and device pixel ratio the view had); it is used if they have not changed since.
    void setPage(const QSizeF &pageSize, const QImage &picture, const Drawing &texts,
                 const QImage &shownCopy = QImage());
    void clear();
    // Lets go of the picture while the next one decodes into its memory: until the next
    // setPage the page keeps its texts and shows the picture's copy at the size it is painted
    // at (or, zoomed in beyond the picture's own pixels, the part in view), never the picture.
    void letGoOfPicture();
    // Lets go of the full-size picture when all the page paints at this zoom is the picture's
    // copy at the size shown; returns whether it did. picture() is null from then on. A zoom
    // that needs more shows that copy stretched and asks for the picture (fullPictureWanted)
    // until restoreFullPicture gives it back.
    bool dropFullPicture();
    void restoreFullPicture(const QImage &picture, const QImage &shownCopy = QImage());
    // Whether the page shows a picture of which it keeps only the copy at the size shown.
    bool showsPictureCopyOnly() const;
    // New texts on the page shown, the picture left as it is (the full-size one or its copy).
    void setTexts(const Drawing &texts);
    // Shades the edges of the page that the printer cannot print on (page pixels from each
    // edge); empty margins shade nothing.
    void setUnprintableMargins(const QMarginsF &margins);
    QMarginsF unprintableMargins() const { return unprintable_; }
    // The shaded area, in page pixels; empty when nothing is shaded.
    QPainterPath unprintableShade() const;
    // The text layer shown now.
    const Drawing &content() const;

    // 1.0 shows one page pixel as one display pixel (1/96 inch).
    double zoom() const { return zoom_; }
    void setZoom(double z);
    // The largest zoom at which the whole page, or the page's whole width, shows without
    // scrolling across; 0 without a page.
    double fitPageZoom() const;
    double fitWidthZoom() const;
    // Shows the top-left corner of the page (after fitting it).
    void scrollToPageStart(bool alsoDown);
    // The strip of background beyond the page's far edges, in display pixels at any zoom.
    static constexpr double PageMargin = 16.0;

    // A press is tracked in every mode; only while this is on does a drag draw and report a
    // rectangle. Turning it off during a drag drops that drag.
    void setDragSelectionEnabled(bool enabled);
    bool dragSelectionEnabled() const { return dragSelectionEnabled_; }

    void DrawHorizontalRuler();
    void DrawVerticalRuler();
    static QString StackCharacters(const QString &text);

    // The fields' boxes in page pixels, in list order, and the selected one (-1: none). While
    // drag selection is on, the selected box shows its handles and the boxes can be grabbed.
    void setFieldBoxes(const QList<QRectF> &boxes, int selected);
    int selectedField() const { return selected_; }
    // Moved and resized boxes land on whole millimetres.
    void setSnapToGrid(bool on) { snapToGrid_ = on; }
    bool snapToGrid() const { return snapToGrid_; }

    bool isMouseDown() const { return isMouseDown_; }
    bool isDragging() const { return isDragging_; }
    QPointF dragStartPoint() const { return dragStartPoint_; }
    QGraphicsView *view() const { return svwImage; }
    Ruler *horizontalRuler() const { return imgChiH; }
    Ruler *verticalRuler() const { return imgChiV; }
    // The selection rectangle in page pixels; empty while no drag is in progress.
    QRectF selectionRect() const;
    bool selectionVisible() const;
    QSizeF pageSize() const { return pageSize_; }
    // The background picture shown now (null without one).
    QImage picture() const { return pictureImage_; }
    // The picture's copy at the size it is painted at now (null before its first paint, and
    // while the page is shown larger than the picture).
    QImage shownPicture() const;
    // What the page shows in the picture's place after letGoOfPicture (null otherwise).
    QImage standInPicture() const;

Q_SIGNALS:
    // A drag ended with the left button; the rectangle it swept, in page pixels. It may reach
    // outside the page, even to negative coordinates.
    void dragFinished(const QRectF &pagePixels);
    // A press on a field's box (the topmost one under the pointer).
    void fieldClicked(int index);
    // The box of field index while it is being moved or resized, and where it ends: at the
    // release of a drag, or at once for an arrow-key nudge.
    void fieldChanging(int index, const QRectF &pagePixels);
    void fieldChanged(int index, const QRectF &pagePixels);
    // A double-click with the left button while drag selection is on, in page pixels: the
    // shell looks for the printed box there.
    void boxRequested(const QPointF &pagePoint);
    // Ctrl+wheel: the zoom the user asks for. The zoom control decides and calls setZoom.
    void zoomChangeRequested(double z);
    // The page needs the full-size picture it dropped (a zoom beyond its copy).
    void fullPictureWanted();
    // The page has painted the picture's copy at the size shown, so dropFullPicture would let
    // go of it.
    void fullPictureSpare();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void followPalette();
    bool OnPreviewMouseDown(QMouseEvent *event);
    bool OnPreviewMouseMove(QMouseEvent *event);
    bool OnPreviewMouseUp(QMouseEvent *event);
    bool onWheel(QWheelEvent *event);
    bool onKey(QKeyEvent *event);
    void showSelectedField();
    void ShowSelectionRect(const QPointF &a, const QPointF &b);
    void UpdateSelectionRect(const QPointF &a, const QPointF &b);
    void collapseSelection();
    QPointF pagePoint(const QMouseEvent *event) const;
    void updateRulers();
    void updateSceneRect();

    QGraphicsScene *scene_ = nullptr;
    QGraphicsView *svwImage = nullptr;
    Ruler *imgChiH = nullptr;
    Ruler *imgChiV = nullptr;
    QGraphicsRectItem *page_ = nullptr;
    PreviewCanvasItems::PictureItem *picture_ = nullptr;
    PreviewCanvasItems::DrawingItem *texts_ = nullptr;
    QGraphicsRectItem *dragSelectionBorder = nullptr;
    class QGraphicsPathItem *unprintableItem_ = nullptr;
    QMarginsF unprintable_;
    void updateUnprintableShade();

    QSizeF pageSize_;
    QList<QRectF> fieldBoxes_;
    int selected_ = -1;
    bool snapToGrid_ = false;
    FieldGrab::SelectionItem *selectionItem_ = nullptr;
    // The box being grabbed: which, by which handle (FieldGrab::None: the whole box), and
    // whether the pointer has gone far enough to move it.
    int grabbed_ = -1;
    int grabHandle_ = 8;
    bool grabMoving_ = false;
    QRectF grabStart_;
    QImage pictureImage_;
    double zoom_ = 1.0;
    bool dragSelectionEnabled_ = false;
    bool isMouseDown_ = false;
    bool isDragging_ = false;
    QPointF dragStartPoint_;

    // Ctrl+wheel zooms about the point under the pointer: set while the request is out.
    struct Anchor
    {
        QPointF page;
        QPointF viewport;
    };
    std::optional<Anchor> wheelAnchor_;
    int wheelRemainder_ = 0;
};
