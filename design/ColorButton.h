#pragma once

#include <QColor>
#include <QToolButton>

// A button that shows a colour as a swatch with its code and lets the user pick another one,
// transparency included.
class ColorButton : public QToolButton
{
    Q_OBJECT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
public:
    explicit ColorButton(QWidget *parent = nullptr);

    QColor color() const { return color_; }
    void setColor(const QColor &color);
    // How a colour is shown, here and in the field list: #RRGGBB when opaque, #AARRGGBB else.
    static QString DisplayText(const QColor &color);

Q_SIGNALS:
    void colorChanged(const QColor &color);

private:
    void pick();
    void showColor();

    QColor color_ = Qt::black;
};
