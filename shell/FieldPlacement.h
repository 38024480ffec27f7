#pragma once

#include "BoxFinder.h"

#include <QObject>
#include <QPointF>
#include <QRectF>
#include <functional>

class PreviewCanvas;
class ucField;

// Places the field being designed from what the user does on the preview: a click on a field's
// box selects it, dragging the box or one of its handles moves or resizes it, the arrow keys
// nudge it, and a double-click inside a printed box of the scan puts it on that box. The canvas
// reports page pixels; this writes millimetres into the field editor and applies them.
class FieldPlacement : public QObject
{
    Q_OBJECT
public:
    FieldPlacement(PreviewCanvas *canvas, std::function<ucField *()> fieldPanel,
                   std::function<void(const QString &)> showMessage, QObject *parent = nullptr);

    // Millimetres a found box's rectangle keeps clear of the printed lines on every side.
    static double BoxInset();
    static void setBoxInset(double mm);
    static constexpr double DefaultBoxInset = 1.0;

    void placeOnBox(const QPointF &pagePoint);
    // Hands the canvas the boxes of the fields being designed, or none outside the design.
    void showFields(bool design);
    // Drops what was found on the scan shown so far, which holds the scan itself: the next
    // one is about to be decoded into its memory.
    void forgetScan() { finder_ = BoxFinder(); }

    // Whether moved and resized boxes land on whole millimetres; remembered between runs.
    static bool SnapToGrid();
    static void setSnapToGrid(bool on);

private:
    void onFieldClicked(int index);
    void onFieldChanging(int index, const QRectF &pagePixels);
    void onFieldChanged(int index, const QRectF &pagePixels);
    void writeEditors(ucField *fields, const QRectF &pagePixels);
    static QRectF mmRect(const QRectF &pagePixels);
    // The finder for the picture the preview shows; null when it shows none.
    const BoxFinder *finder();
    static QRectF fieldBox(int index);
    // With snapping on, the edges of a dragged box that come near a long printed line of the
    // scan go onto the line: a moved box shifts whole, a resized one moves the edges that moved.
    QRectF snappedToLines(const QRectF &pagePixels, const QRectF &start);

    PreviewCanvas *canvas_;
    std::function<ucField *()> fieldPanel_;
    std::function<void(const QString &)> showMessage_;
    // Made for the picture the preview shows and kept while it shows the same one.
    BoxFinder finder_;
    bool dragging_ = false;
};
