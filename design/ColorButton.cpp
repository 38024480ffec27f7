#include "ColorButton.h"

#include <QColorDialog>
#include <QPainter>
#include <QPixmap>

ColorButton::ColorButton(QWidget *parent) : QToolButton(parent)
{
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(this, &QToolButton::clicked, this, &ColorButton::pick);
    showColor();
}

void ColorButton::setColor(const QColor &color)
{
    if (color == color_)
        return;
    color_ = color;
    showColor();
    Q_EMIT colorChanged(color_);
}

void ColorButton::pick()
{
    const QColor chosen =
        QColorDialog::getColor(color_, this, tr("Text colour"), QColorDialog::ShowAlphaChannel);
    if (chosen.isValid())
        setColor(chosen);
}

void ColorButton::showColor()
{
    const int side = fontMetrics().height();
    QPixmap swatch(side * 2, side);
    // A checkerboard under the colour shows how transparent it is.
    swatch.fill(Qt::white);
    QPainter p(&swatch);
    const int cell = std::max(2, side / 3);
    for (int y = 0; y < swatch.height(); y += cell)
        for (int x = (y / cell % 2) * cell; x < swatch.width(); x += 2 * cell)
            p.fillRect(x, y, cell, cell, QColor(0xcc, 0xcc, 0xcc));
    p.fillRect(swatch.rect(), color_);
    p.setPen(palette().color(QPalette::Mid));
    p.drawRect(swatch.rect().adjusted(0, 0, -1, -1));
    p.end();
    setIconSize(swatch.size());
    setIcon(QIcon(swatch));
    setText(DisplayText(color_));
}

QString ColorButton::DisplayText(const QColor &color)
{
    return color.alpha() == 255 ? color.name().toUpper() : color.name(QColor::HexArgb).toUpper();
}
