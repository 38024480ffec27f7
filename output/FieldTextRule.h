#pragma once

#include "Drawing.h"
#include "FieldData.h"

#include <QColor>
#include <QString>

// The one rule by which every field text is drawn, in the document preview, on paper and in
// the design preview: a function of a field, a text and an offset in page pixels.
namespace FieldTextRule {

// Appends the text of field, laid out by the field's font, colour and wrap, to drawing with
// the top-left of its box at (Left, Top) in page pixels plus (dx, dy). Placeholders are
// expanded first; an empty text adds nothing.
void Render(Drawing &drawing, const FieldData &field, const QString &text, double dx = 0,
            double dy = 0);

// ForeColor as a colour: #AARRGGBB, #RRGGBB, #ARGB, #RGB or a colour name; black when the
// text is none of these.
QColor ParseColor(const QString &text);

// The font of field, sized for the reference device of Drawing.
QFont FontOf(const FieldData &field);

} // namespace FieldTextRule
