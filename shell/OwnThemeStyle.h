#pragma once

#include "ThemeService.h"

#include <QProxyStyle>

class QPainter;

// The Office 2007 look of our three themes, drawn over Qt's Fusion style: the bars (menu bar,
// tool bar, status bar) in the theme's bar gradient, dock titles, tool box tabs and header
// sections in its title gradient, hovered and open items in its hover gradient, tabs, menus,
// tool tips and the main window's separators in its colours. Everything else is Fusion with the
// theme's palette. Drawing this here instead of in an application style sheet keeps every
// widget on this style itself: a sheet wraps each widget's style in one of its own, which costs
// start-up time and memory for every widget made.
class OwnThemeStyle : public QProxyStyle
{
public:
    explicit OwnThemeStyle(const ThemeService::ThemeColours &colours);

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                            QPainter *painter, const QWidget *widget = nullptr) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption *option = nullptr,
                    const QWidget *widget = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
                           const QWidget *widget) const override;
    QRect subElementRect(SubElement element, const QStyleOption *option,
                         const QWidget *widget) const override;
    QIcon standardIcon(StandardPixmap icon, const QStyleOption *option = nullptr,
                       const QWidget *widget = nullptr) const override;

    using QProxyStyle::polish;
    using QProxyStyle::unpolish;
    void polish(QWidget *widget) override;
    void unpolish(QWidget *widget) override;

    const ThemeService::ThemeColours &colours() const { return t_; }

private:
    bool drawBarControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                        const QWidget *widget) const;
    bool drawMenuItem(const QStyleOption *option, QPainter *painter, const QWidget *widget) const;
    bool drawTabControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                        const QWidget *widget) const;
    bool drawToolBarButton(const QStyleOptionComplex *option, QPainter *painter,
                           const QWidget *widget) const;
    void giveOutline(QPalette &palette) const;

    ThemeService::ThemeColours t_;
};

namespace OwnThemePaint {

// A vertical gradient from top to bottom filling rect.
void fillGradient(QPainter *painter, const QRectF &rect, const QColor &top, const QColor &bottom);
// The same with a 1-pixel edge and round corners of the given radius.
void roundedGradient(QPainter *painter, const QRect &rect, const QColor &top, const QColor &bottom,
                     const QColor &edge, qreal radius);

} // namespace OwnThemePaint
