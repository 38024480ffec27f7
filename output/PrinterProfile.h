#pragma once

#include <QPointF>
#include <QString>
#include <QTransform>

class QPrinter;

// The corrections a page gets on its way to one printer: an offset that moves everything, then
// a stretch about the paper's corner that undoes the printer's own. A point p of the page
// lands at (p + offset) * scale, per axis, in page pixels of 1/96 inch.
//
// A printer without a stored profile prints with the settings' offsets and no stretch, which
// is what printing has always done.
class PrinterProfile
{
public:
    QString Printer;     // empty: the corrections for every printer without a profile
    QString PaperSource; // empty: every source of Printer
    double OffsetX = 0;
    double OffsetY = 0;
    double ScaleX = 1;
    double ScaleY = 1;
    bool Stored = false; // read from the printer's own profile, not the settings' offsets

    // page pixels -> where the printer is told to put them (page pixels)
    QTransform transform() const;
    QPointF map(const QPointF &page) const { return transform().map(page); }

    // The corrections for printer (and paperSource), falling back to a profile for all of the
    // printer's sources, then to the settings' offsets.
    static PrinterProfile For(const QString &printer, const QString &paperSource = QString());
    // The same for the printer (and paper source) a print dialog left in printer.
    static PrinterProfile For(const QPrinter &printer);
    static QString PaperSourceName(const QPrinter &printer);

    // From a calibration sheet printed with printedWith: the deviations (millimetres, positive
    // right and down) read at two crosshairs whose nominal places are nominalA and nominalB
    // (page pixels). The result puts both crosshairs on their nominal places, assuming the
    // printer stretches and shifts each axis evenly. The crosshairs must differ in X and Y.
    static PrinterProfile FromReadings(const PrinterProfile &printedWith, const QPointF &nominalA,
                                       const QPointF &deviationA, const QPointF &nominalB,
                                       const QPointF &deviationB);

    // Keeps this as the profile of Printer; for an unnamed printer (a PDF file) only the
    // offsets can be kept, as the settings' offsets. Saves the settings.
    void Store() const;
};
