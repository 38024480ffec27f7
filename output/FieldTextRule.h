#pragma once

#include "Drawing.h"
#include "FieldData.h"

#include <QColor>
#include <QPainterPath>
#include <QRawFont>
#include <QString>
#include <QTextLayout>
#include <memory>

// The one rule by which every field text is drawn, in the document preview, on paper and in
// the design preview: a function of a field, a text and an offset in page pixels.
namespace FieldTextRule {

// Appends the text of field, laid out by the field's font, colour and wrap, to drawing with
// the top-left of its box at (Left, Top) in page pixels plus (dx, dy). Placeholders are
// expanded first; an empty text adds nothing. A barcode field is drawn by BarcodeRule.
void Render(Drawing &drawing, const FieldData &field, const QString &text, double dx = 0,
            double dy = 0);
// The text part of Render, for any field: text (placeholders already expanded) as text.
void RenderText(Drawing &drawing, const FieldData &field, const QString &text, double dx = 0,
                double dy = 0);

// ForeColor as a colour: #AARRGGBB, #RRGGBB, #ARGB, #RGB or a colour name; black when the
// text is none of these.
QColor ParseColor(const QString &text);

// The em size in page pixels that field is drawn with: FontSize, kept within
// RecordLimits::SmallestFontSize to LargestFontSize.
double EmSizeOf(const FieldData &field);

// Every text is laid out at this em size in pixels of Drawing's reference device and scaled
// to its field's em size when painted.
inline constexpr int LayoutEm = 256;

// The font of field at the layout em size.
QFont FontOf(const FieldData &field);

// The layout of text (placeholders already expanded, line breaks as U+2028) by field's font
// and wrap, made afresh. Render takes the same layout from a cache when it has made it before.
std::shared_ptr<const QTextLayout> LayOut(const FieldData &field, const QString &text);

// Whether the font engine makes up the face of font, because its family has no face of the
// asked-for slant or weight (italic from an upright face, bold from a regular one).
bool IsMadeUpFace(const QRawFont &font);

// The outlines of every glyph of layout, in layout units, when any of its faces is made up;
// null when all of them are real faces. Render puts these into the drawing with the layout.
std::shared_ptr<const QPainterPath> MadeUpFaceOutline(const QTextLayout &layout);

// Render keeps the layouts it made most recently, so that recomposing after one value changed
// lays out only that value. The cache is per thread and holds at most this many layouts.
inline constexpr int LayoutCacheCapacity = 4096;
int LayoutCacheSize();
void ClearLayoutCache();

} // namespace FieldTextRule
