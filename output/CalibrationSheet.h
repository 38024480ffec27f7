#pragma once

#include "PrinterProfile.h"

#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QString>

class QPageLayout;
class QPainter;
class QPrinter;

// The page that shows how a printer places what it is sent: five crosshairs at known places
// (near each corner and in the middle), each with millimetre scales along its arms that read
// the deviation directly. Printed through the same corrections as a document, so a sheet
// printed after calibrating shows what is left to correct.
class CalibrationSheet
{
public:
    struct Crosshair
    {
        QString name;   // "top-left", ..., "centre"; not shown
        QPointF centre; // page pixels
    };

    // Distance of the corner crosshairs from the paper's edges.
    static constexpr double InsetMM = 30.0;
    // Half the length of each arm, and how far its scale reaches.
    static constexpr double ArmMM = 15.0;
    static constexpr double ScaleMM = 10.0;

    // The crosshairs of a page of pageSize page pixels: top-left, top-right, bottom-left,
    // bottom-right, centre.
    static QList<Crosshair> Crosshairs(const QSizeF &pageSize);
    static QPointF TopLeft(const QSizeF &pageSize) { return Crosshairs(pageSize).at(0).centre; }
    static QPointF BottomRight(const QSizeF &pageSize) { return Crosshairs(pageSize).at(3).centre; }

    // The whole paper of printer, in page pixels. Not from the page's size in whole points:
    // that rounds to whole page pixels, which puts the far crosshairs up to 0.1 mm off.
    static QSizeF PaperOf(const QPrinter &printer);
    // The whole paper of layout, in page pixels, the same way.
    static QSizeF PaperOf(const QPageLayout &layout);

    // Paints the sheet in page pixels. printerName and printedWith are written on it, so a
    // sheet on the desk says what it was printed with.
    static void Paint(QPainter &painter, const QSizeF &pageSize, const QString &printerName,
                      const PrinterProfile &printedWith);
};
