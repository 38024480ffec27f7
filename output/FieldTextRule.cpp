#include "FieldTextRule.h"

#include "App.h"
#include "BarcodeRule.h"
#include "RecordLimits.h"

#include <QFontDatabase>
#include <QGlyphRun>
#include <QHash>
#include <QTextOption>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <list>

namespace FieldTextRule {

QColor ParseColor(const QString &text)
{
    const QString t = text.trimmed();
    // Qt knows every form but the four-digit #ARGB one; expand that to #AARRGGBB.
    if (t.size() == 5 && t.startsWith(QLatin1Char('#'))) {
        QString expanded(QStringLiteral("#"));
        for (int i = 1; i < 5; ++i)
            expanded += QString(2, t.at(i));
        const QColor color = QColor::fromString(expanded);
        return color.isValid() ? color : QColor(Qt::black);
    }
    const QColor color = QColor::fromString(t);
    return color.isValid() ? color : QColor(Qt::black);
}

double EmSizeOf(const FieldData &field)
{
    // The field editor never stores less than 1, but a damaged row still draws: at the
    // smallest size a user could choose, or at a size far above any form's needs that keeps
    // the font engine within its limits.
    constexpr double smallest = RecordLimits::SmallestFontSize;
    constexpr double largest = RecordLimits::LargestFontSize;
    const double size = field.FontSize;
    if (std::isnan(size))
        return smallest;
    return std::clamp(size, smallest, largest);
}

QFont FontOf(const FieldData &field)
{
    QFont font;
    // A family that is not installed falls back through fontconfig to the nearest one.
    font.setFamilies({field.FontName});
    font.setStyle(field.FontItalic ? QFont::StyleItalic : QFont::StyleNormal);
    font.setWeight(field.FontBold ? QFont::Bold : QFont::Normal);
    font.setStretch(QFont::Unstretched);
    // The font engine rounds sizes to whole pixels and advances to 1/64 of one, and counts
    // in 26.6 fixed point that overflows past 2^25 pixels. One em size for every layout, scaled
    // to the field's by Render, keeps the rounding off the paper and the overflow beyond
    // any text a form can hold.
    font.setPixelSize(LayoutEm);
    font.setKerning(true);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

namespace {

double lineWidthOf(const FieldData &field)
{
    const double scale = LayoutEm / EmSizeOf(field);
    return field.WordWrap ? std::max(0.0, field.Width / App::MMperPixel) * scale : 1.0e9;
}

// Everything a layout depends on. Layouts are made at one em size, so the field's em size
// matters only through the wrap width in layout units; it is kept in the key all the same, so
// that no later change of how sizes are applied can hand out a layout made for another size.
struct LayoutKey
{
    QString text;
    QString family;
    double emSize;
    bool bold;
    bool italic;
    bool wrap;
    double wrapWidth; // millimetres; 0 without wrap

    bool operator==(const LayoutKey &) const = default;
};

size_t qHash(const LayoutKey &key, size_t seed = 0)
{
    return qHashMulti(seed, key.text, key.family, key.emSize, key.bold, key.italic, key.wrap,
                      key.wrapWidth);
}

LayoutKey keyOf(const FieldData &field, const QString &text)
{
    return {text,
            field.FontName,
            EmSizeOf(field),
            field.FontBold,
            field.FontItalic,
            field.WordWrap,
            field.WordWrap ? field.Width : 0.0};
}

// A layout with what painting it takes besides.
struct LaidOut
{
    std::shared_ptr<const QTextLayout> layout;
    std::shared_ptr<const QPainterPath> outline;
};

// Least recently used first. A layout is never changed once made, so drawings share them.
class LayoutCache
{
public:
    LaidOut find(const LayoutKey &key)
    {
        const auto found = index_.constFind(key);
        if (found == index_.cend())
            return {};
        entries_.splice(entries_.end(), entries_, found.value());
        return found.value()->second;
    }

    void insert(const LayoutKey &key, LaidOut laidOut)
    {
        if (int(entries_.size()) >= LayoutCacheCapacity) {
            index_.remove(entries_.front().first);
            entries_.pop_front();
        }
        entries_.emplace_back(key, std::move(laidOut));
        index_.insert(key, std::prev(entries_.end()));
    }

    int size() const { return int(entries_.size()); }
    void clear()
    {
        index_.clear();
        entries_.clear();
    }

private:
    using Entry = std::pair<LayoutKey, LaidOut>;
    std::list<Entry> entries_;
    QHash<LayoutKey, std::list<Entry>::iterator> index_;
};

LayoutCache &layoutCache()
{
    // Per thread: a layout is painted on the thread that made it, never shared across threads.
    thread_local LayoutCache cache;
    return cache;
}

} // namespace

std::shared_ptr<const QTextLayout> LayOut(const FieldData &field, const QString &text)
{
    auto layout = std::make_shared<QTextLayout>(text, FontOf(field), Drawing::referenceDevice());
    QTextOption option(Qt::AlignLeft | Qt::AlignTop);
    option.setTextDirection(Qt::LeftToRight);
    option.setWrapMode(field.WordWrap ? QTextOption::WrapAtWordBoundaryOrAnywhere
                                      : QTextOption::NoWrap);
    layout->setTextOption(option);
    layout->setCacheEnabled(true);

    const double lineWidth = lineWidthOf(field);
    double y = 0;
    layout->beginLayout();
    for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
        line.setLineWidth(lineWidth);
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout->endLayout();
    return layout;
}

bool IsMadeUpFace(const QRawFont &font)
{
    if (!font.isValid())
        return false;
    // The raw font carries the asked-for style and weight; the font database knows those of
    // the face that was found. A face it does not know is taken as made up: its outlines
    // paint the same everywhere, so a wrong guess costs only the text search in a PDF.
    // (An oblique face counts as italic here: it is slanted by design.)
    const QFont face = QFontDatabase::font(font.familyName(), font.styleName(), 12);
    if (font.style() != QFont::StyleNormal && face.style() == QFont::StyleNormal)
        return true;
    // A demibold face carries no bold flag, so the PDF writer thickens it too.
    return font.weight() >= QFont::Bold && face.weight() < QFont::Bold;
}

std::shared_ptr<const QPainterPath> MadeUpFaceOutline(const QTextLayout &layout)
{
    // Line by line: the layout's own glyphRuns() merges each line's runs into the runs before
    // it, copying them all again for every line, which takes minutes for a long wrapped text.
    QList<QGlyphRun> runs;
    for (int i = 0; i < layout.lineCount(); ++i)
        runs << layout.lineAt(i).glyphRuns();
    if (std::none_of(runs.cbegin(), runs.cend(),
                     [](const QGlyphRun &run) { return IsMadeUpFace(run.rawFont()); }))
        return nullptr;
    // The outlines come from the same font engine that laid the text out, slant and weight
    // made up the way the screen shows them.
    auto outline = std::make_shared<QPainterPath>();
    outline->setFillRule(Qt::WindingFill);
    for (const QGlyphRun &run : runs) {
        const QRawFont font = run.rawFont();
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < glyphs.size() && i < positions.size(); ++i)
            outline->addPath(font.pathForGlyph(glyphs.at(i)).translated(positions.at(i)));
    }
    return outline;
}

int LayoutCacheSize()
{
    return layoutCache().size();
}

void ClearLayoutCache()
{
    layoutCache().clear();
}

void Render(Drawing &drawing, const FieldData &field, const QString &text, double dx, double dy)
{
    const QString t = App::HasDateMarker(text) ? App::DoReplaceDate(text) : text;
    if (field.Barcode.IsBarcode())
        BarcodeRule::Render(drawing, field, t, dx, dy);
    else
        RenderText(drawing, field, t, dx, dy);
}

void RenderText(Drawing &drawing, const FieldData &field, const QString &text, double dx, double dy)
{
    QString t = text;
    if (t.isEmpty())
        return;

    // A line break in the value starts a new line in both modes.
    t.replace(QLatin1String("\r\n"), QString(QChar::LineSeparator));
    t.replace(QLatin1Char('\n'), QChar::LineSeparator);
    t.replace(QLatin1Char('\r'), QChar::LineSeparator);

    LayoutKey key = keyOf(field, t);
    LayoutCache &cache = layoutCache();
    LaidOut laidOut = cache.find(key);
    if (!laidOut.layout) {
        laidOut.layout = LayOut(field, t);
        laidOut.outline = MadeUpFaceOutline(*laidOut.layout);
        cache.insert(std::move(key), laidOut);
    }

    Drawing::Text item;
    item.topLeft = QPointF(field.Left / App::MMperPixel + dx, field.Top / App::MMperPixel + dy);
    item.layout = std::move(laidOut.layout);
    item.outline = std::move(laidOut.outline);
    item.scale = LayoutEm / EmSizeOf(field); // layout units per page pixel
    item.color = ParseColor(field.ForeColor);
    item.text = t;
    drawing.addText(std::move(item));
}

} // namespace FieldTextRule
