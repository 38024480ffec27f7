/*
 * Turns a theme name into a palette and a style and sets both on the application. The built-in
 * themes are colour tables, from which one set of values feeds both the palette and the style that
 * paints bars, titles and tabs; other names are looked up among the installed Qt styles.
 * Everything that can fail happens before the first change to the application, so a refused name
 * leaves the old look and the remembered name as they were.
 */
#include "ThemeService.h"

#include "OwnThemeStyle.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>

namespace ThemeService {

namespace {

// The one piece of state here, created on first use and handed out by reference so that Apply can
// write through it. It has no lock, so it belongs to the user-interface thread, like the style
// calls.
QString &current()
{
    static QString name;
    return name;
}

// Expects "#rrggbb". A mistyped text raises no error but yields an invalid QColor, which would
// show up only as a wrong colour on screen.
QColor c(const char *hex)
{
    return QColor(QString::fromLatin1(hex));
}

// Dark chrome and dark editing areas; the amber of the Office 2007 selection keeps selected
// rows and hovered items easy to find.
ThemeColours black()
{
    // Every field starts as an invalid colour, so a field added to ThemeColours needs a value here
    // and in blue() and silver() too.
    ThemeColours t;
    t.window = c("#2f3136");
    t.windowText = c("#ececec");
    t.base = c("#1f2023");
    t.alternateBase = c("#2a2b2f");
    t.text = c("#ececec");
    t.button = c("#3b3e44");
    t.buttonText = c("#ececec");
    // The same amber ends the hover gradient below, so selected and hovered items match; both
    // carry near-black text, since the light text used elsewhere would be hard to read on it.
    t.highlight = c("#f5b843");
    t.highlightedText = c("#17181a");
    t.toolTipBase = c("#fff6d5");
    t.toolTipText = c("#17181a");
    t.link = c("#8cc4ff");
    t.placeholder = c("#9a9ea6");
    t.disabledText = c("#8a8e96");
    t.disabledWindowText = c("#8a8e96");
    t.mid = c("#4a4d54");
    t.dark = c("#18191b");
    t.light = c("#50535a");
    t.shadow = c("#0c0c0d");
    t.barTop = c("#4a4d53");
    t.barBottom = c("#26272b");
    t.barText = c("#f2f2f2");
    t.barBorder = c("#111214");
    t.titleTop = c("#55585f");
    t.titleBottom = c("#383a3f");
    t.titleText = c("#f2f2f2");
    t.hoverTop = c("#ffe7a8");
    t.hoverBottom = c("#f5b843");
    t.hoverText = c("#17181a");
    // Equal to the window colour, while idle tabs are darker.
    t.tabSelected = c("#2f3136");
    t.tabSelectedText = c("#ffffff");
    t.tabIdle = c("#24252a");
    t.tabIdleText = c("#c8cad0");
    t.viewSurround = c("#45484e");
    t.boxOutline = c("#8a8e96");
    return t;
}

// Light blue chrome with white editing areas and deep blue captions.
ThemeColours blue()
{
    ThemeColours t;
    t.window = c("#dfe9f5");
    t.windowText = c("#10243f");
    t.base = c("#ffffff");
    t.alternateBase = c("#eef4fb");
    t.text = c("#111111");
    t.button = c("#e4eefa");
    t.buttonText = c("#10243f");
    // A paler amber than in black(), shared with silver() and again repeated as the lower hover
    // colour.
    t.highlight = c("#ffd36b");
    t.highlightedText = c("#111111");
    t.toolTipBase = c("#ffffff");
    t.toolTipText = c("#10243f");
    t.link = c("#0a4fa6");
    t.placeholder = c("#5f6f85");
    t.disabledText = c("#6e7c8f");
    t.disabledWindowText = c("#66768c");
    t.mid = c("#a7bcd8");
    t.dark = c("#7f98ba");
    t.light = c("#ffffff");
    t.shadow = c("#5a6f8e");
    t.barTop = c("#eaf2fd");
    t.barBottom = c("#c4d9f3");
    t.barText = c("#15428b");
    t.barBorder = c("#8db2e3");
    t.titleTop = c("#e3eefc");
    t.titleBottom = c("#bcd3f1");
    t.titleText = c("#15428b");
    t.hoverTop = c("#fff4c9");
    t.hoverBottom = c("#ffd36b");
    t.hoverText = c("#111111");
    // White like the editing areas, so that the selected tab stands out from the blue idle ones.
    t.tabSelected = c("#ffffff");
    t.tabSelectedText = c("#15428b");
    t.tabIdle = c("#d3e3f7");
    t.tabIdleText = c("#15428b");
    t.viewSurround = c("#a9bfdc");
    t.boxOutline = c("#5a6f8e");
    return t;
}

// Neutral light grey chrome, near-black text.
ThemeColours silver()
{
    ThemeColours t;
    t.window = c("#e9ebee");
    t.windowText = c("#1c1d1f");
    t.base = c("#ffffff");
    t.alternateBase = c("#f2f3f5");
    t.text = c("#111111");
    t.button = c("#eceef1");
    t.buttonText = c("#1c1d1f");
    t.highlight = c("#ffd36b");
    t.highlightedText = c("#111111");
    t.toolTipBase = c("#ffffff");
    t.toolTipText = c("#1c1d1f");
    t.link = c("#1f4f99");
    t.placeholder = c("#6a6e75");
    t.disabledText = c("#757980");
    t.disabledWindowText = c("#70747b");
    t.mid = c("#b9bec6");
    t.dark = c("#8d939c");
    t.light = c("#ffffff");
    t.shadow = c("#6b7078");
    t.barTop = c("#f7f8f9");
    t.barBottom = c("#d3d7dc");
    t.barText = c("#2b2d31");
    t.barBorder = c("#a4aab3");
    t.titleTop = c("#f2f3f5");
    t.titleBottom = c("#cfd3d9");
    t.titleText = c("#2b2d31");
    t.hoverTop = c("#fff4c9");
    t.hoverBottom = c("#ffd36b");
    t.hoverText = c("#111111");
    t.tabSelected = c("#ffffff");
    t.tabSelectedText = c("#1c1d1f");
    t.tabIdle = c("#dcdfe4");
    t.tabIdleText = c("#2b2d31");
    t.viewSurround = c("#b3b8c0");
    t.boxOutline = c("#6b7078");
    return t;
}

} // namespace

// The order is part of the contract within this code: ColoursOf picks the colour table by
// position, so reordering the names would give each the wrong colours.
QStringList OwnThemes()
{
    return {QStringLiteral("Office2007Black"), QStringLiteral("Office2007Blue"),
            QStringLiteral("Office2007Silver")};
}

std::optional<ThemeColours> ColoursOf(const QString &name)
{
    // The comparison is exact, unlike the one for Qt styles: "office2007blue" gets no colours here
    // and Apply then looks for it among the installed styles.
    const QStringList own = OwnThemes();
    if (name == own[0])
        return black();
    if (name == own[1])
        return blue();
    if (name == own[2])
        return silver();
    return std::nullopt;
}

// Setting a role without a group sets it for the active, inactive and disabled states alike. The
// disabled colours therefore have to come last, or the general ones would overwrite them.
QPalette PaletteOf(const ThemeColours &t)
{
    QPalette p;
    p.setColor(QPalette::Window, t.window);
    p.setColor(QPalette::WindowText, t.windowText);
    p.setColor(QPalette::Base, t.base);
    p.setColor(QPalette::AlternateBase, t.alternateBase);
    p.setColor(QPalette::Text, t.text);
    p.setColor(QPalette::Button, t.button);
    p.setColor(QPalette::ButtonText, t.buttonText);
    // The theme has no separate colour for this role, so it borrows the highlight; LinkVisited and
    // Midlight likewise share the colour of their neighbour.
    p.setColor(QPalette::BrightText, t.highlight);
    p.setColor(QPalette::Highlight, t.highlight);
    p.setColor(QPalette::HighlightedText, t.highlightedText);
    p.setColor(QPalette::ToolTipBase, t.toolTipBase);
    p.setColor(QPalette::ToolTipText, t.toolTipText);
    p.setColor(QPalette::Link, t.link);
    p.setColor(QPalette::LinkVisited, t.link);
    p.setColor(QPalette::PlaceholderText, t.placeholder);
    p.setColor(QPalette::Light, t.light);
    p.setColor(QPalette::Midlight, t.light);
    p.setColor(QPalette::Mid, t.mid);
    p.setColor(QPalette::Dark, t.dark);
    p.setColor(QPalette::Shadow, t.shadow);
    p.setColor(QPalette::Disabled, QPalette::WindowText, t.disabledWindowText);
    p.setColor(QPalette::Disabled, QPalette::Text, t.disabledText);
    p.setColor(QPalette::Disabled, QPalette::ButtonText, t.disabledWindowText);
    // What a style draws in the light colour on a disabled widget then blends into the window
    // background.
    p.setColor(QPalette::Disabled, QPalette::Light, t.window);
    // A disabled input takes the window's colour, so that it looks switched off at a glance.
    p.setColor(QPalette::Disabled, QPalette::Base, t.window);
    // A selection in a disabled list loses the amber and so does not look active.
    p.setColor(QPalette::Disabled, QPalette::Highlight, t.mid);
    p.setColor(QPalette::Disabled, QPalette::HighlightedText, t.disabledText);
    return p;
}

// Own themes are tried first, so they win over an installed style of the same name. Both branches
// only prepare a style and a palette; the application is touched after the last return of false.
bool Apply(const QString &name)
{
    QStyle *style = nullptr;
    QPalette palette;
    if (const std::optional<ThemeColours> colours = ColoursOf(name)) {
        style = new OwnThemeStyle(*colours);
        palette = PaletteOf(*colours);
    } else {
        const QStringList keys = QStyleFactory::keys();
        // Checking the list first turns away unknown names; case is ignored, so "fusion" finds
        // "Fusion".
        if (!keys.contains(name, Qt::CaseInsensitive))
            return false;
        style = QStyleFactory::create(name);
        if (style)
            palette = style->standardPalette();
    }
    // A listed style can still fail to be created, and that must also end before any setter runs.
    if (!style)
        return false;

    // No application style sheet: our style draws the themes' bars, titles and tabs itself, and
    // every widget keeps this style instead of a sheet's wrapper of its own. The palette comes
    // first, so that the widgets are polished once under the new style with their new colours;
    // setting the style sets the application's palette again.
    QApplication::setPalette(palette);
    // The application takes ownership of the style and deletes the one it replaces, so the pointer
    // must not be deleted here or kept for later.
    QApplication::setStyle(style);
    // Keeps the caller's spelling: after Apply("fusion"), Current() returns "fusion", not the name
    // Qt lists.
    current() = name;
    return true;
}

QString Current()
{
    return current();
}

} // namespace ThemeService
