#include "OwnThemeStyle.h"
#include "StandardIcons.h"

#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QGraphicsView>
#include <QImage>
#include <QMainWindow>
#include <QMenu>
#include <QPainter>
#include <QStatusBar>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <cmath>

namespace {

// Mark a widget whose palette or frame polish() set, so that unpolish() gives back only what it
// took.
constexpr char PolishedPalette[] = "overprintThemePalette";
constexpr char PolishedFrame[] = "overprintThemeFrame";

bool inToolBar(const QWidget *widget)
{
    return widget && qobject_cast<const QToolBar *>(widget->parentWidget());
}

bool isTopTab(const QStyleOption *option)
{
    const auto *tab = qstyleoption_cast<const QStyleOptionTab *>(option);
    return tab && (tab->shape == QTabBar::RoundedNorth || tab->shape == QTabBar::TriangularNorth);
}

bool isTopPane(const QStyleOption *option)
{
    const auto *frame = qstyleoption_cast<const QStyleOptionTabWidgetFrame *>(option);
    return frame &&
           (frame->shape == QTabBar::RoundedNorth || frame->shape == QTabBar::TriangularNorth);
}

// A one-pixel edge just inside rect.
void edge(QPainter *painter, const QRect &rect, const QColor &colour)
{
    painter->save();
    painter->setPen(colour);
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(rect.adjusted(0, 0, -1, -1));
    painter->restore();
}

// Qt's raster engine splits a gradient fill of 96 rows or more across a thread pool of its own
// and waits for it. The first such fill of a process starts that pool's threads (up to eight):
// for the 14-pixel strip of a long list's scroll bar, the only such fill of the window's first
// frame, the window's thread waited milliseconds for them on a busy machine, and every later
// repaint of the bar handed its few thousand pixels to them again.
constexpr int ThreadedFillRows = 96;
constexpr int BandRows = 64;

// Draws rect in bands of fewer rows than that, each drawn into a picture of its own and copied to
// the painter (draw is given the band's painter and rows), when rect has as many rows on the device
// as a fill Qt hands to its threads. A band of its own, not a clip, holds the drawing in: the style
// sets clips of its own while it draws. The same pixels come out as long as what is drawn starts by
// covering rect opaquely, as a scroll bar's groove does, since all that follows is then blended
// onto the same colours. False, and nothing drawn, where that cannot hold: a painter with an
// opacity or another composition, one that turns or scales by a fraction, or a rect of fewer rows
// (or none).
template <typename Draw> bool drawInBands(QPainter *painter, const QRect &rect, const Draw &draw)
{
    const QTransform device = painter->deviceTransform();
    const qreal scale = device.m22();
    if (rect.isEmpty() || device.type() > QTransform::TxScale || device.m11() != scale ||
        scale < 1 || scale != std::floor(scale) || rect.height() * scale < ThreadedFillRows ||
        painter->opacity() < 1 ||
        painter->compositionMode() != QPainter::CompositionMode_SourceOver)
        return false;
    QRect area = rect;
    if (painter->hasClipping())
        area &= painter->clipBoundingRect().toAlignedRect();
    const int rows = std::max(1, BandRows / int(scale));
    QImage band(QSize(rect.width(), rows) * int(scale), QImage::Format_ARGB32_Premultiplied);
    band.setDevicePixelRatio(scale);
    for (int top = area.top(); top <= area.bottom(); top += rows) {
        band.fill(Qt::transparent);
        {
            QPainter bandPainter(&band);
            bandPainter.setRenderHints(painter->renderHints());
            bandPainter.setPen(painter->pen());
            bandPainter.setBrush(painter->brush());
            bandPainter.setFont(painter->font());
            bandPainter.translate(-rect.left(), -top);
            draw(&bandPainter, QRect(rect.left(), top, rect.width(), rows));
        }
        const int shown = std::min(rows, rect.bottom() + 1 - top);
        painter->drawImage(QRect(rect.left(), top, rect.width(), shown), band,
                           QRect(0, 0, band.width(), shown * int(scale)));
    }
    return true;
}

} // namespace

namespace OwnThemePaint {

void fillGradient(QPainter *painter, const QRectF &rect, const QColor &top, const QColor &bottom)
{
    QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    painter->fillRect(rect, gradient);
}

void roundedGradient(QPainter *painter, const QRect &rect, const QColor &top, const QColor &bottom,
                     const QColor &edge, qreal radius)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    const QRectF inside = QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5);
    QLinearGradient gradient(inside.topLeft(), inside.bottomLeft());
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    painter->setBrush(gradient);
    painter->setPen(edge.isValid() ? QPen(edge, 1) : QPen(Qt::NoPen));
    painter->drawRoundedRect(inside, radius, radius);
    painter->restore();
}

} // namespace OwnThemePaint

using namespace OwnThemePaint;

OwnThemeStyle::OwnThemeStyle(const ThemeService::ThemeColours &colours)
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))), t_(colours)
{
}

// Fusion edges check boxes and radio buttons in the window colour made darker, which on a dark
// window is darker still, so that an unticked box was a dark square with no edge, and on the
// light windows a faint one. Fusion is handed the window colour that its darkening turns into
// ours.
void OwnThemeStyle::giveOutline(QPalette &palette) const
{
    // QColor::darker(140) divides the value by 1.4; hue and saturation stay.
    const QColor &outline = t_.boxOutline;
    const int value = std::min(255, outline.value() * 140 / 100);
    palette.setColor(QPalette::Window,
                     QColor::fromHsv(outline.hsvHue(), outline.hsvSaturation(), value));
}

void OwnThemeStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option,
                                  QPainter *painter, const QWidget *widget) const
{
    switch (element) {
    case PE_IndicatorCheckBox:
    case PE_IndicatorRadioButton:
        if (const auto *button = qstyleoption_cast<const QStyleOptionButton *>(option)) {
            QStyleOptionButton edged(*button);
            giveOutline(edged.palette);
            QProxyStyle::drawPrimitive(element, &edged, painter, widget);
        } else if (option) {
            QStyleOption edged(*option);
            giveOutline(edged.palette);
            QProxyStyle::drawPrimitive(element, &edged, painter, widget);
        }
        return;
    case PE_PanelStatusBar: {
        const QRect r = option->rect;
        fillGradient(painter, r.adjusted(0, 1, 0, 0), t_.barTop, t_.barBottom);
        painter->fillRect(QRect(r.left(), r.top(), r.width(), 1), t_.barBorder);
        return;
    }
    case PE_FrameStatusBarItem:
        return; // the items stand on the bar without frames
    case PE_PanelMenu:
        painter->fillRect(option->rect, t_.window);
        return;
    case PE_FrameMenu:
        if (qobject_cast<const QToolBar *>(widget))
            break; // an expanded tool bar's frame
        edge(painter, option->rect, t_.barBorder);
        return;
    case PE_PanelTipLabel:
        painter->fillRect(option->rect, t_.toolTipBase);
        edge(painter, option->rect, t_.barBorder);
        return;
    case PE_FrameTabWidget:
        if (!isTopPane(option))
            break;
        edge(painter, option->rect, t_.barBorder);
        return;
    case PE_Frame:
        if (!qobject_cast<const QGraphicsView *>(widget))
            break;
        edge(painter, option->rect, t_.barBorder);
        return;
    case PE_IndicatorDockWidgetResizeHandle:
        if (!qobject_cast<const QMainWindow *>(widget))
            break;
        painter->fillRect(option->rect, t_.barBorder);
        return;
    default:
        break;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void OwnThemeStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                                       QPainter *painter, const QWidget *widget) const
{
    if (control == CC_ToolButton && drawToolBarButton(option, painter, widget))
        return;
    if (const auto *bar = qstyleoption_cast<const QStyleOptionSlider *>(option);
        bar && control == CC_ScrollBar &&
        drawInBands(painter, option->rect, [&](QPainter *band, const QRect &rows) {
            // Each band draws the groove and only those other parts that reach into it.
            QStyleOptionSlider part(*bar);
            for (const SubControl sc :
                 {SC_ScrollBarSubLine, SC_ScrollBarAddLine, SC_ScrollBarSlider}) {
                if (!subControlRect(control, bar, sc, widget)
                         .adjusted(-2, -2, 2, 2)
                         .intersects(rows))
                    part.subControls &= ~sc;
            }
            QProxyStyle::drawComplexControl(control, &part, band, widget);
        }))
        return;
    QProxyStyle::drawComplexControl(control, option, painter, widget);
}

// A tool bar's button: flat on the bar, the hover gradient with an edge while the pointer is on
// it or it is checked. A button with a menu of its own keeps Fusion's drawing.
bool OwnThemeStyle::drawToolBarButton(const QStyleOptionComplex *option, QPainter *painter,
                                      const QWidget *widget) const
{
    const auto *button = qstyleoption_cast<const QStyleOptionToolButton *>(option);
    if (!button || !inToolBar(widget) ||
        (button->features &
         (QStyleOptionToolButton::MenuButtonPopup | QStyleOptionToolButton::HasMenu)))
        return false;
    const bool enabled = button->state & State_Enabled;
    const bool lit = enabled && (button->state & (State_MouseOver | State_On | State_Sunken));
    if (lit)
        roundedGradient(painter, button->rect, t_.hoverTop, t_.hoverBottom, t_.barBorder, 3);
    QStyleOptionToolButton label(*button);
    label.rect = button->rect.adjusted(6, 4, -6, -4);
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        label.palette.setColor(group, QPalette::ButtonText, lit ? t_.hoverText : t_.barText);
    label.palette.setColor(QPalette::Disabled, QPalette::ButtonText, t_.disabledWindowText);
    label.state &= ~(State_Sunken | State_On);
    proxy()->drawControl(CE_ToolButtonLabel, &label, painter, widget);
    return true;
}

int OwnThemeStyle::pixelMetric(PixelMetric metric, const QStyleOption *option,
                               const QWidget *widget) const
{
    switch (metric) {
    // The menu bar: one pixel above and below its items, two beside them.
    case PM_MenuBarPanelWidth:
        return 0;
    case PM_MenuBarVMargin:
        return 1;
    case PM_MenuBarHMargin:
        return 2;
    // Menus: an edge of one pixel and three pixels above the first item and below the last.
    case PM_MenuPanelWidth:
        return 1;
    case PM_MenuVMargin:
        return 3;
    case PM_MenuHMargin:
        return 0;
    // Tool bars: two pixels around their buttons, three between them.
    case PM_ToolBarFrameWidth:
        return 0;
    case PM_ToolBarItemMargin:
        return 2;
    case PM_ToolBarItemSpacing:
        return 3;
    // Dock titles: the title's height is the text with five pixels above and below (its
    // padding and edge).
    case PM_DockWidgetTitleMargin:
        return 5;
    case PM_DockWidgetSeparatorExtent:
        return 4;
    // Tabs: their padding comes in sizeFromContents; the label does not shift when selected.
    case PM_TabBarTabHSpace:
    case PM_TabBarTabVSpace:
    case PM_TabBarTabShiftHorizontal:
    case PM_TabBarTabShiftVertical:
        return 0;
    case PM_TabBarBaseOverlap:
        return 1;
    // Tool tips: the text stands nine pixels inside the tip (frame, edge and padding).
    case PM_ToolTipLabelFrameWidth:
        return 8;
    default:
        break;
    }
    return QProxyStyle::pixelMetric(metric, option, widget);
}

QSize OwnThemeStyle::sizeFromContents(ContentsType type, const QStyleOption *option,
                                      const QSize &size, const QWidget *widget) const
{
    switch (type) {
    case CT_MenuBarItem:
        // Ten pixels of padding beside the text, four above and below.
        return size + QSize(20, 8);
    case CT_MenuItem:
        if (const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option)) {
            QSize contents = size;
            if (qobject_cast<const QComboBox *>(widget)) {
                // A combo box's list asks with the size of its whole row, thousands of pixels
                // high, where a menu gives its text's; the choice is sized by its own text.
                contents = QSize(item->fontMetrics.horizontalAdvance(item->text),
                                 item->fontMetrics.height());
                if (!item->icon.isNull()) {
                    const int extent = proxy()->pixelMetric(PM_SmallIconSize, option, widget);
                    contents = contents.expandedTo(QSize(extent, extent));
                }
            }
            if (item->menuItemType == QStyleOptionMenuItem::Separator)
                return QSize(contents.width(), 7);  // a line with three pixels either side
            int width = contents.width() + 26 + 28; // the padding before and after the text
            if (item->text.contains(QLatin1Char('\t')))
                width += 12; // between the text and its shortcut
            if (item->maxIconWidth > 0)
                width += std::max(int(item->maxIconWidth), 14) + 4;
            else if (item->menuHasCheckableItems)
                width += 14;
            const int height = std::max(contents.height(), item->fontMetrics.height()) + 10;
            return QSize(width, height);
        }
        break;
    case CT_ToolButton:
        if (inToolBar(widget))
            // A one-pixel edge and padding of three and five pixels, where Fusion's frame is
            // narrower: seven pixels wider and four taller than Fusion's button.
            return QProxyStyle::sizeFromContents(type, option, size, widget) + QSize(7, 4);
        break;
    case CT_TabBarTab:
        if (isTopTab(option)) {
            const auto *tab = qstyleoption_cast<const QStyleOptionTab *>(option);
            // Twelve pixels of padding beside the text, five above and below, a one-pixel edge
            // on three sides and two pixels to the next tab; a tab with an icon gets twelve
            // more between them.
            return size + QSize(28 + (tab->icon.isNull() ? 0 : 12), 11);
        }
        break;
    case CT_SpinBox:
        // Spin boxes have always been a pixel lower than line edits in these themes; the forms
        // are laid out for it.
        return QProxyStyle::sizeFromContents(type, option, size, widget) - QSize(0, 1);
    case CT_HeaderSection:
        // Padding of six and three pixels and the edge on the right and at the bottom.
        return QProxyStyle::sizeFromContents(type, option, size, widget) + QSize(13, 7);
    default:
        break;
    }
    return QProxyStyle::sizeFromContents(type, option, size, widget);
}

QRect OwnThemeStyle::subElementRect(SubElement element, const QStyleOption *option,
                                    const QWidget *widget) const
{
    if ((element == SE_TabWidgetTabPane || element == SE_TabWidgetTabContents) &&
        isTopPane(option)) {
        const auto *frame = qstyleoption_cast<const QStyleOptionTabWidgetFrame *>(option);
        // The pane's top edge runs one pixel under the tabs, so that the selected tab opens
        // into the pane.
        const int top =
            std::max(frame->tabBarSize.height(), std::max(frame->leftCornerWidgetSize.height(),
                                                          frame->rightCornerWidgetSize.height())) -
            1;
        QRect pane = frame->rect;
        pane.setTop(pane.top() + std::max(top, 0));
        return element == SE_TabWidgetTabPane ? pane : pane.adjusted(1, 1, -1, -1);
    }
    return QProxyStyle::subElementRect(element, option, widget);
}

QIcon OwnThemeStyle::standardIcon(StandardPixmap icon, const QStyleOption *option,
                                  const QWidget *widget) const
{
    // Dock titles show no close button.
    if ((icon == SP_TitleBarCloseButton || icon == SP_DockWidgetCloseButton) && widget &&
        (qobject_cast<const QDockWidget *>(widget) ||
         qobject_cast<const QDockWidget *>(widget->parentWidget())))
        return QIcon();
    // The ones the window asks for while it starts are drawn, not read from Qt's picture files.
    // Where the desktop has an icon theme, Qt answers from it for all but the bars' extension
    // buttons, and those icons stay the desktop's.
    const bool extension =
        icon == SP_ToolBarHorizontalExtensionButton || icon == SP_ToolBarVerticalExtensionButton;
    if (extension || !QGuiApplication::desktopSettingsAware() || QIcon::themeName().isEmpty()) {
        const Qt::LayoutDirection direction =
            option ? option->direction
                   : (widget ? widget->layoutDirection() : qApp->layoutDirection());
        if (QIcon drawn = StandardIcons::Drawn(icon, direction); !drawn.isNull())
            return drawn;
    }
    return QProxyStyle::standardIcon(icon, option, widget);
}

// What the widgets paint themselves from their palette: the status bar's message and labels
// in the bar's text colour, the preview's surround, the tool tip's text.
void OwnThemeStyle::polish(QWidget *widget)
{
    QProxyStyle::polish(widget);
    QPalette palette;
    const bool tip = widget->inherits("QTipLabel");
    if (qobject_cast<QStatusBar *>(widget)) {
        palette.setColor(QPalette::WindowText, t_.barText);
        palette.setColor(QPalette::ButtonText, t_.barText);
    } else if (auto *view = qobject_cast<QGraphicsView *>(widget)) {
        palette.setColor(widget->backgroundRole(), t_.viewSurround);
        // The view stands in an edge of the bars' border colour, also one made without a frame.
        if (view->frameShape() == QFrame::NoFrame) {
            view->setFrameStyle(QFrame::StyledPanel | QFrame::Plain);
            view->setProperty(PolishedFrame, true);
        }
    } else if (tip) {
        palette.setColor(QPalette::ToolTipText, t_.toolTipText);
        palette.setColor(QPalette::ToolTipBase, t_.toolTipBase);
    } else {
        return;
    }
    // A widget with a palette of its own keeps it; a tool tip's is only Qt's tool tip palette.
    if (!tip && widget->testAttribute(Qt::WA_SetPalette) &&
        !widget->property(PolishedPalette).toBool())
        return;
    widget->setPalette(palette);
    widget->setProperty(PolishedPalette, true);
}

void OwnThemeStyle::unpolish(QWidget *widget)
{
    if (widget->property(PolishedFrame).toBool()) {
        widget->setProperty(PolishedFrame, QVariant());
        static_cast<QFrame *>(widget)->setFrameStyle(QFrame::NoFrame);
    }
    if (widget->property(PolishedPalette).toBool()) {
        widget->setProperty(PolishedPalette, QVariant());
        widget->setPalette(QPalette());
    }
    QProxyStyle::unpolish(widget);
}
