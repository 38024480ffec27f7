#include "FieldTextRule.h"

#include "App.h"

#include <QTextOption>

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

QFont FontOf(const FieldData &field)
{
    QFont font;
    // A family that is not installed falls back through fontconfig to the nearest one.
    font.setFamilies({field.FontName});
    font.setStyle(field.FontItalic ? QFont::StyleItalic : QFont::StyleNormal);
    font.setWeight(field.FontBold ? QFont::Bold : QFont::Normal);
    font.setStretch(QFont::Unstretched);
    // FontSize is an em size in 1/96-inch pixels; a point size keeps the fraction (10.5 px),
    // which a pixel size would round away.
    font.setPointSizeF(std::max(field.FontSize, 0.1) * 72.0 / 96.0);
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

    auto layout = std::make_shared<QTextLayout>(t, FontOf(field), Drawing::referenceDevice());
    QTextOption option(Qt::AlignLeft | Qt::AlignTop);
    option.setTextDirection(Qt::LeftToRight);
    option.setWrapMode(field.WordWrap ? QTextOption::WrapAtWordBoundaryOrAnywhere
                                      : QTextOption::NoWrap);
    layout->setTextOption(option);
    layout->setCacheEnabled(true);

    const double lineWidth = field.WordWrap
                                 ? std::max(0.0, field.Width / App::MMperPixel) *
                                       Drawing::ReferenceScale
                                 : 1.0e9;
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
    item.color = ParseColor(field.ForeColor);
    item.text = t;
    drawing.addText(std::move(item));
}

} // namespace FieldTextRule
