#pragma once

#include "Drawing.h"
#include "FieldData.h"

#include <QString>

// How a barcode field is drawn: its value encoded in the field's symbology, fitted into the
// field's box with the quiet zones the symbology needs, and for linear codes the value under
// the bars in the field's font. A value the symbology cannot hold, or a box too small for it,
// draws a marked box with the reason instead, so it is seen on the preview, and Problem names
// the same reason so that printing can refuse it.
namespace BarcodeRule {

// The narrowest module a linear code is printed with, and the smallest module of a 2-D code,
// in millimetres: below these, common scanners stop reading print from office printers.
inline constexpr double SmallestLinearModuleMM = 0.19;
inline constexpr double SmallestMatrixModuleMM = 0.25;

// Appends field's barcode of text (placeholders already expanded) to drawing, its box at
// (Left, Top) plus (dx, dy) page pixels. An empty text adds nothing, as for a text field.
void Render(Drawing &drawing, const FieldData &field, const QString &text, double dx = 0,
            double dy = 0);

// Why field cannot print text as its barcode; empty when it can (or text is empty).
QString Problem(const FieldData &field, const QString &text);

} // namespace BarcodeRule
