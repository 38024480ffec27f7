#pragma once

#include <QBrush>
#include <QColor>
#include <QList>
#include <QPainterPath>
#include <QPen>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QTextLayout>
#include <algorithm>
#include <memory>
#include <optional>

class QPainter;

// What a rendering produces: an ordered list of laid-out texts and shapes (barcodes and the
// marks of values they cannot hold), and at most one rectangle, in page pixels of 1/96 inch.
// Later items paint over earlier ones; the rectangle comes last.
//
// Texts are laid out once against a 1200-dpi reference device, so line breaks and glyph
// positions are the same wherever the drawing is painted (preview, PDF, printer).
class Drawing
{
public:
    // Resolution of the device every text is laid out against.
    static constexpr double ReferenceDpi = 1200.0;
    // Reference device pixels per page pixel.
    static constexpr double ReferenceScale = ReferenceDpi / 96.0;

    struct Text
    {
        QPointF topLeft;                           // page pixels: top of the first line
        std::shared_ptr<const QTextLayout> layout; // in reference device pixels
        // Layout units per page pixel; each text has its own, which turns the one layout em
        // size into its field's exact em size (see FieldTextRule::LayoutEm).
        double scale = ReferenceScale;
        QColor color;
        QString text; // the text as laid out (placeholders expanded)
        // The glyph outlines of the layout, in layout units, for a text whose face the font
        // engine makes up (a slanted upright face for italic, a thickened one for bold): each
        // paint device makes up such a face its own way, so these are painted instead of the
        // glyphs to keep paper and preview alike. Null for a text whose faces are all real.
        std::shared_ptr<const QPainterPath> outline;
        // Bounds of the laid-out lines, in page pixels.
        QRectF bounds() const;
        // bounds() widened by what glyphs may reach beyond their lines (slanted letters,
        // accents, antialiasing): everything painting this text can touch.
        QRectF inkBounds() const;
        // Whether painting this and other gives the same pixels.
        bool paintsLike(const Text &other) const;
    };

    struct Rectangle
    {
        QRectF rect; // page pixels
        QBrush fill;
        QPen pen;
    };

    // The dark modules of a barcode on a grid of columns x rows, in module units.
    struct Modules
    {
        int columns = 0;
        int rows = 0; // 1 for a linear code: its bars take the whole height
        QList<QRect> runs;
    };

    // A barcode fitted into rect when painted, or (modules null) a plain filled and outlined
    // rectangle. Modules are made a whole number of device pixels wide on every device whose
    // pixels are small enough, so the bars are as sharp on a 300-dpi printer as in a PDF.
    struct Shape
    {
        QRectF rect; // page pixels
        std::shared_ptr<const Modules> modules;
        QColor color; // of the modules
        // Whether the symbol stretches to rect's height (linear) or keeps square modules.
        bool fillHeight = false;
        QBrush fill; // of a plain rectangle
        QPen pen;
        // Painted after this many texts of the drawing: keeps the order of the fields.
        qsizetype textsBefore = 0;
        bool paintsLike(const Shape &other) const;
        // Everything painting this shape can touch, page pixels.
        QRectF inkBounds() const;
    };

    void addText(Text text) { texts_.append(std::move(text)); }
    void addShape(Shape shape)
    {
        shape.textsBefore = texts_.size();
        shapes_.append(std::move(shape));
    }
    const QList<Shape> &shapes() const { return shapes_; }
    // Where the shapes of before and after may paint differently, page pixels.
    static QRectF ShapesChangedArea(const Drawing &before, const Drawing &after);
    // Where two lists of texts or of shapes may paint differently, item by item.
    template <typename Item>
    static QRectF ChangedArea(const QList<Item> &before, const QList<Item> &after)
    {
        QRectF area;
        for (qsizetype i = 0; i < std::max(before.size(), after.size()); ++i) {
            const bool hadIt = i < before.size();
            const bool hasIt = i < after.size();
            if (hadIt && hasIt && before.at(i).paintsLike(after.at(i)))
                continue;
            if (hadIt)
                area |= before.at(i).inkBounds();
            if (hasIt)
                area |= after.at(i).inkBounds();
        }
        return area;
    }
    void setRectangle(const Rectangle &rectangle) { rectangle_ = rectangle; }

    const QList<Text> &texts() const { return texts_; }
    const std::optional<Rectangle> &rectangle() const { return rectangle_; }
    bool isEmpty() const { return texts_.isEmpty() && shapes_.isEmpty() && !rectangle_; }
    // Union of everything drawn, in page pixels.
    QRectF boundingRect() const;

    // Paints in page pixels: the painter's transform maps one page pixel to its 1/96 inch.
    void paint(QPainter &painter) const;
    // The same, leaving out the texts that cannot touch area (page pixels; null: none left out).
    void paint(QPainter &painter, const QRectF &area) const;

    // The device texts are laid out against.
    static const QPaintDevice *referenceDevice();

private:
    static void paintShape(QPainter &painter, const Shape &shape);

    QList<Text> texts_;
    QList<Shape> shapes_;
    std::optional<Rectangle> rectangle_;
};
