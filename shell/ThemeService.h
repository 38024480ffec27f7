#pragma once

#include <QColor>
#include <QPalette>
#include <QString>
#include <QStringList>
#include <optional>

// The look of the whole program. Our three themes are a palette and a style of our own over
// Qt's Fusion style (OwnThemeStyle); the name of any installed Qt style is also accepted and
// applied as it is.
namespace ThemeService {

// The colours one of our themes is made of. The palette gives the widgets their colours; the
// bar, title and tab colours are drawn by the theme's style, which paints what a palette cannot
// (gradients of bars, dock titles and tool box tabs).
struct ThemeColours
{
    QColor window, windowText, base, alternateBase, text, button, buttonText;
    QColor highlight, highlightedText, toolTipBase, toolTipText, link, placeholder;
    QColor disabledText, disabledWindowText, mid, dark, light, shadow;
    QColor barTop, barBottom, barText, barBorder; // menu bar, tool bar, status bar
    QColor titleTop, titleBottom, titleText;      // dock titles, tool box tabs, headers
    QColor hoverTop, hoverBottom, hoverText;      // the hovered or open item of a bar
    QColor tabSelected, tabSelectedText, tabIdle, tabIdleText;
    QColor viewSurround; // around the page in the preview
    QColor boxOutline;   // the edge of check boxes and radio buttons, on the window colour
};

QStringList OwnThemes(); // "Office2007Black", "Office2007Blue", "Office2007Silver"

// The colours of one of our themes; none for any other name.
std::optional<ThemeColours> ColoursOf(const QString &name);
QPalette PaletteOf(const ThemeColours &colours);

// Applies a theme to the whole application at once (palette and style): one
// of our three, or the name of an installed Qt style (case-insensitive), applied as it is.
// Returns false and changes nothing for any other name.
bool Apply(const QString &name);

// The name last applied successfully; empty before the first.
QString Current();

} // namespace ThemeService
