// The controls of our themes' look: bars, menus, dock titles, tool box tabs, tabs and headers.

#include "OwnThemeStyle.h"

#include <QDockWidget>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOption>
#include <algorithm>

using namespace OwnThemePaint;

namespace {

int mnemonicFlags(const QStyle *style, const QStyleOption *option, const QWidget *widget)
{
    return style->styleHint(QStyle::SH_UnderlineShortcut, option, widget) ? Qt::TextShowMnemonic
                                                                          : Qt::TextHideMnemonic;
}

void drawText(QPainter *painter, const QRect &rect, int flags, const QString &text,
              const QColor &colour)
{
    painter->save();
    painter->setPen(colour);
    painter->drawText(rect, flags, text);
    painter->restore();
}

// The gradient of a bar reaching over the whole bar, drawn within part (an item of it).
void barGradient(QPainter *painter, const QRect &bar, const QRect &part, const QColor &top,
                 const QColor &bottom)
{
    QLinearGradient gradient(bar.topLeft(), bar.bottomLeft());
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    painter->fillRect(part, gradient);
}

} // namespace

void OwnThemeStyle::drawControl(ControlElement element, const QStyleOption *option,
                                QPainter *painter, const QWidget *widget) const
{
    if (option) {
        if ((element == CE_MenuItem || element == CE_MenuEmptyArea) &&
            drawMenuItem(option, painter, widget))
            return;
        if ((element == CE_TabBarTabShape || element == CE_TabBarTabLabel) &&
            drawTabControl(element, option, painter, widget))
            return;
        if (drawBarControl(element, option, painter, widget))
            return;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

bool OwnThemeStyle::drawBarControl(ControlElement element, const QStyleOption *option,
                                   QPainter *painter, const QWidget *widget) const
{
    switch (element) {
    case CE_MenuBarEmptyArea: {
        // The bar's gradient above a one-pixel edge at the bottom.
        const QRect r = option->rect;
        fillGradient(painter, r.adjusted(0, 0, 0, -1), t_.barTop, t_.barBottom);
        painter->fillRect(QRect(r.left(), r.bottom(), r.width(), 1), t_.barBorder);
        return true;
    }
    case CE_MenuBarItem: {
        const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option);
        if (!item)
            return false;
        const QRect bar = item->menuRect.isValid() ? item->menuRect : item->rect;
        barGradient(painter, bar.adjusted(0, 0, 0, -1), item->rect, t_.barTop, t_.barBottom);
        const bool open =
            (item->state & State_Enabled) && (item->state & (State_Selected | State_Sunken));
        if (open)
            roundedGradient(painter, item->rect, t_.hoverTop, t_.hoverBottom, QColor(), 3);
        if (!item->icon.isNull()) {
            const int extent = proxy()->pixelMetric(PM_SmallIconSize, option, widget);
            const QPixmap pixmap =
                item->icon.pixmap(QSize(extent, extent), painter->device()->devicePixelRatio(),
                                  (item->state & State_Enabled) ? QIcon::Normal : QIcon::Disabled);
            proxy()->drawItemPixmap(painter, item->rect, Qt::AlignCenter, pixmap);
            return true;
        }
        const QColor colour = !(item->state & State_Enabled) ? t_.disabledWindowText
                              : open                         ? t_.hoverText
                                                             : t_.barText;
        drawText(painter, item->rect,
                 Qt::AlignCenter | Qt::TextSingleLine | mnemonicFlags(this, option, widget),
                 item->text, colour);
        return true;
    }
    case CE_ToolBar: {
        const QRect r = option->rect;
        fillGradient(painter, r.adjusted(0, 0, 0, -1), t_.barTop, t_.barBottom);
        painter->fillRect(QRect(r.left(), r.bottom(), r.width(), 1), t_.barBorder);
        return true;
    }
    case CE_DockWidgetTitle: {
        const auto *title = qstyleoption_cast<const QStyleOptionDockWidget *>(option);
        const auto *dock = qobject_cast<const QDockWidget *>(widget);
        if (!title || (dock && (dock->features() & QDockWidget::DockWidgetVerticalTitleBar)))
            return false;
        const QRect r = title->rect;
        roundedGradient(painter, r, t_.titleTop, t_.titleBottom, t_.barBorder, 0);
        // The text stands after the edge, six pixels of padding and the dock's own margin,
        // beside any buttons.
        QRect text = r.adjusted(11, 1, -7, -1);
        if (dock)
            for (const QObject *child : dock->children())
                if (const auto *button = qobject_cast<const QWidget *>(child);
                    button && button->isVisible() && button->inherits("QDockWidgetTitleButton") &&
                    button->geometry().intersects(r))
                    text.setRight(std::min(text.right(), button->geometry().left() - 2));
        const QString shown =
            title->fontMetrics.elidedText(title->title, Qt::ElideRight, text.width());
        drawText(painter, text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown,
                 t_.titleText);
        return true;
    }
    case CE_ToolBoxTabShape: {
        const bool lit = option->state & (State_Selected | State_MouseOver);
        roundedGradient(painter, option->rect, lit ? t_.hoverTop : t_.titleTop,
                        lit ? t_.hoverBottom : t_.titleBottom, t_.barBorder, 2);
        return true;
    }
    case CE_ToolBoxTabLabel: {
        const auto *tab = qstyleoption_cast<const QStyleOptionToolBox *>(option);
        if (!tab)
            return false;
        const bool selected = tab->state & State_Selected;
        const bool lit = selected || (tab->state & State_MouseOver);
        QRect text = tab->rect.adjusted(12, 1, -7, -1);
        if (!tab->icon.isNull()) {
            const int extent = proxy()->pixelMetric(PM_SmallIconSize, option, widget);
            const QPixmap pixmap =
                tab->icon.pixmap(QSize(extent, extent), painter->device()->devicePixelRatio(),
                                 (tab->state & State_Enabled) ? QIcon::Normal : QIcon::Disabled);
            proxy()->drawItemPixmap(painter, QRect(text.left(), text.top(), extent, text.height()),
                                    Qt::AlignCenter, pixmap);
            text.setLeft(text.left() + extent + 4);
        }
        painter->save();
        QFont font = painter->font();
        font.setBold(selected);
        painter->setFont(font);
        const QString shown =
            QFontMetrics(font).elidedText(tab->text, Qt::ElideRight, text.width());
        painter->setPen(lit ? t_.hoverText : t_.titleText);
        painter->drawText(text,
                          Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine |
                              mnemonicFlags(this, option, widget),
                          shown);
        painter->restore();
        return true;
    }
    case CE_HeaderSection: {
        const QRect r = option->rect;
        fillGradient(painter, r, t_.titleTop, t_.titleBottom);
        painter->fillRect(QRect(r.right(), r.top(), 1, r.height()), t_.barBorder);
        painter->fillRect(QRect(r.left(), r.bottom(), r.width(), 1), t_.barBorder);
        return true;
    }
    case CE_HeaderLabel: {
        const auto *header = qstyleoption_cast<const QStyleOptionHeader *>(option);
        if (!header)
            return false;
        QStyleOptionHeader label(*header);
        label.rect = header->rect.adjusted(6, 3, -7, -4);
        label.palette.setColor(QPalette::ButtonText, t_.titleText);
        QProxyStyle::drawControl(element, &label, painter, widget);
        return true;
    }
    default:
        return false;
    }
}

// A menu's item: the hover gradient across the item under the pointer, the tick or icon in a
// column of its own at the left, the text after it.
bool OwnThemeStyle::drawMenuItem(const QStyleOption *option, QPainter *painter,
                                 const QWidget *widget) const
{
    const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option);
    if (!item)
        return false;
    const QRect r = item->rect;
    if (item->menuItemType == QStyleOptionMenuItem::EmptyArea) {
        painter->fillRect(r, t_.window);
        return true;
    }
    if (item->menuItemType == QStyleOptionMenuItem::Separator) {
        painter->fillRect(r, t_.window);
        painter->fillRect(QRect(r.left() + 8, r.top() + r.height() / 2, r.width() - 16, 1), t_.mid);
        return true;
    }
    if (item->menuItemType != QStyleOptionMenuItem::Normal &&
        item->menuItemType != QStyleOptionMenuItem::SubMenu &&
        item->menuItemType != QStyleOptionMenuItem::DefaultItem)
        return false;
    const bool enabled = item->state & State_Enabled;
    const bool selected = enabled && (item->state & State_Selected);
    if (selected)
        fillGradient(painter, r, t_.hoverTop, t_.hoverBottom);
    else
        painter->fillRect(r, t_.window);
    const QColor colour = !enabled   ? t_.disabledWindowText
                          : selected ? t_.hoverText
                                     : t_.windowText;

    int column = 0;
    if (item->maxIconWidth > 0)
        column = std::max(int(item->maxIconWidth), 14);
    else if (item->menuHasCheckableItems)
        column = 14;
    const QRect mark(r.left() + 6, r.top(), std::max(column - 6, 14), r.height());
    const bool checked = item->checkType != QStyleOptionMenuItem::NotCheckable && item->checked;
    if (!item->icon.isNull() && !checked) {
        const int extent = proxy()->pixelMetric(PM_SmallIconSize, option, widget);
        const QPixmap pixmap =
            item->icon.pixmap(QSize(extent, extent), painter->device()->devicePixelRatio(),
                              enabled ? QIcon::Normal : QIcon::Disabled);
        proxy()->drawItemPixmap(painter, QRect(r.left() + 4, r.top(), extent, r.height()),
                                Qt::AlignCenter, pixmap);
    } else if (checked) {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, true);
        const QRectF box(mark.left(), r.center().y() - 6.5, 14, 14);
        if (item->checkType == QStyleOptionMenuItem::Exclusive) {
            painter->setPen(Qt::NoPen);
            painter->setBrush(colour);
            painter->drawEllipse(box.center(), 3.5, 3.5);
        } else {
            painter->setPen(QPen(colour, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            QPainterPath tick;
            tick.moveTo(box.left() + 3, box.top() + 7.5);
            tick.lineTo(box.left() + 6, box.top() + 10.5);
            tick.lineTo(box.left() + 11, box.top() + 4);
            painter->drawPath(tick);
        }
        painter->restore();
    }

    QRect text = r.adjusted(26 + column, 0, -28, 0);
    const int flags = Qt::AlignVCenter | Qt::TextSingleLine | mnemonicFlags(this, option, widget);
    QString label = item->text;
    const qsizetype tab = label.indexOf(QLatin1Char('\t'));
    if (tab >= 0) {
        drawText(painter, text, Qt::AlignRight | flags, label.mid(tab + 1), colour);
        label.truncate(tab);
    }
    drawText(painter, text, Qt::AlignLeft | flags, label, colour);
    if (item->menuItemType == QStyleOptionMenuItem::SubMenu) {
        QStyleOptionMenuItem arrow(*item);
        arrow.rect = QRect(r.right() - 20, r.top(), 14, r.height());
        arrow.palette.setColor(QPalette::ButtonText, colour);
        arrow.palette.setColor(QPalette::WindowText, colour);
        arrow.palette.setColor(QPalette::Text, colour);
        proxy()->drawPrimitive(item->direction == Qt::RightToLeft ? PE_IndicatorArrowLeft
                                                                  : PE_IndicatorArrowRight,
                               &arrow, painter, widget);
    }
    return true;
}

// A tab above its pane: rounded at the top, open at the bottom into the pane, two pixels apart.
bool OwnThemeStyle::drawTabControl(ControlElement element, const QStyleOption *option,
                                   QPainter *painter, const QWidget *widget) const
{
    const auto *tab = qstyleoption_cast<const QStyleOptionTab *>(option);
    if (!tab || (tab->shape != QTabBar::RoundedNorth && tab->shape != QTabBar::TriangularNorth))
        return false;
    const bool selected = tab->state & State_Selected;
    const bool hovered =
        !selected && (tab->state & State_MouseOver) && (tab->state & State_Enabled);
    const QRect r = tab->rect.adjusted(0, 0, -2, 0);
    if (element == CE_TabBarTabShape) {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, true);
        const QRectF edge = QRectF(r).adjusted(0.5, 0.5, -0.5, 0);
        QPainterPath path;
        const qreal radius = 3;
        path.moveTo(edge.left(), edge.bottom() + 0.5);
        path.lineTo(edge.left(), edge.top() + radius);
        path.arcTo(QRectF(edge.left(), edge.top(), 2 * radius, 2 * radius), 180, -90);
        path.lineTo(edge.right() - radius, edge.top());
        path.arcTo(QRectF(edge.right() - 2 * radius, edge.top(), 2 * radius, 2 * radius), 90, -90);
        path.lineTo(edge.right(), edge.bottom() + 0.5);
        if (hovered) {
            QLinearGradient gradient(edge.topLeft(), edge.bottomLeft());
            gradient.setColorAt(0, t_.hoverTop);
            gradient.setColorAt(1, t_.hoverBottom);
            painter->fillPath(path, gradient);
        } else {
            painter->fillPath(path, selected ? t_.tabSelected : t_.tabIdle);
        }
        painter->setPen(QPen(t_.barBorder, 1));
        painter->drawPath(path);
        painter->restore();
        return true;
    }
    const QColor colour = !(tab->state & State_Enabled) ? t_.disabledWindowText
                          : selected                    ? t_.tabSelectedText
                          : hovered                     ? t_.hoverText
                                                        : t_.tabIdleText;
    const QRect inside = r.adjusted(13, 6, -13, -5);
    const QFontMetrics &metrics = tab->fontMetrics;
    const int flags = Qt::TextSingleLine | mnemonicFlags(this, option, widget);
    const QSize iconSize = tab->icon.isNull() ? QSize() : tab->iconSize;
    const int gap = tab->icon.isNull() ? 0 : 8;
    const int textWidth = metrics.size(flags, tab->text).width();
    const int room = inside.width() - iconSize.width() - gap;
    const QString shown =
        textWidth > room ? metrics.elidedText(tab->text, Qt::ElideRight, room) : tab->text;
    const int used = iconSize.width() + gap + std::min(textWidth, room);
    // A text alone stands in the middle; an icon two pixels into the padding, its text after it.
    int x = tab->icon.isNull() ? inside.left() + std::max(0, (inside.width() - used) / 2)
                               : inside.left() + 2;
    if (!tab->icon.isNull()) {
        const QPixmap pixmap =
            tab->icon.pixmap(iconSize, painter->device()->devicePixelRatio(),
                             (tab->state & State_Enabled) ? QIcon::Normal : QIcon::Disabled);
        proxy()->drawItemPixmap(painter, QRect(x, inside.top(), iconSize.width(), inside.height()),
                                Qt::AlignCenter, pixmap);
        x += iconSize.width() + gap;
    }
    drawText(painter, QRect(x, inside.top(), inside.right() - x + 1, inside.height()),
             Qt::AlignLeft | Qt::AlignVCenter | flags, shown, colour);
    return true;
}
