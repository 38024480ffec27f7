#include "FieldTextRule.h"

#include "App.h"

#include <QTextOption>

#include <algorithm>
#include <cmath>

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
    constexpr double smallest = 1.0, largest = 4000.0;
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

void Render(Drawing &drawing, const FieldData &field, const QString &text, double dx, double dy)
{
    QString t = App::HasDateMarker(text) ? App::DoReplaceDate(text) : text;
    if (t.isEmpty())
        return;

    // A line break in the value starts a new line in both modes.
    t.replace(QLatin1String("\r\n"), QString(QChar::LineSeparator));
    t.replace(QLatin1Char('\n'), QChar::LineSeparator);
    t.replace(QLatin1Char('\r'), QChar::LineSeparator);

    const QFont font = FontOf(field);
    const double scale = LayoutEm / EmSizeOf(field); // layout units per page pixel
    auto layout = std::make_shared<QTextLayout>(t, font, Drawing::referenceDevice());
    QTextOption option(Qt::AlignLeft | Qt::AlignTop);
    option.setTextDirection(Qt::LeftToRight);
    option.setWrapMode(field.WordWrap ? QTextOption::WrapAtWordBoundaryOrAnywhere
                                      : QTextOption::NoWrap);
    layout->setTextOption(option);
    layout->setCacheEnabled(true);

    const double lineWidth =
        field.WordWrap ? std::max(0.0, field.Width / App::MMperPixel) * scale : 1.0e9;
    double y = 0;
    layout->beginLayout();
    for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
        line.setLineWidth(lineWidth);
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout->endLayout();

    Drawing::Text item;
    item.topLeft = QPointF(field.Left / App::MMperPixel + dx, field.Top / App::MMperPixel + dy);
    item.layout = std::move(layout);
    item.scale = scale;
    item.color = ParseColor(field.ForeColor);
    item.text = t;
    drawing.addText(std::move(item));
}

} // namespace FieldTextRule
