#pragma once

#include <QSizeF>
#include <QString>

// The paper sizes forms usually come on, to name the size a picture gives and to settle the
// rounding of a scan or a PDF page on the size the form was made for.
class PaperSizes
{
public:
    // "A4 portrait" or "US Letter landscape" when both sides lie within tolerance (mm) of a
    // common size; empty otherwise.
    static QString Name(const QSizeF &mm, double tolerance = 2.0);
    // The common size, in the same orientation, when both sides lie within tolerance of it;
    // the size itself otherwise.
    static QSizeF Snapped(const QSizeF &mm, double tolerance = 0.5);
};
