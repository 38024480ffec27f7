/*
 * Paints one list row per paint() call. The index's data is first turned into a style option;
 * layoutFor() then supplies rectangles relative to the row's corner and captionFor() the ready
 * text, and both are moved to the row's place. Panel, icon, caption and focus frame follow in that
 * order, later ones on top. The two caches are mutable members filled from const methods, so one
 * delegate serves rows of alternating size or font correctly, but rebuilds them at each switch.
 */
#include "NavRowDelegate.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

namespace {

// An option without a widget falls back to the application's style.
QStyle *styleOf(const QStyleOptionViewItem &option)
{
    return option.widget ? option.widget->style() : QApplication::style();
}

} // namespace

// Holds a single layout, valid for the size, font, icon size and direction compared here. Ten rows
// of 200 by 24 query the style once; at 180 by 24 the next row queries it again. The returned
// reference is to the member, so a later call may overwrite it.
const NavRowDelegate::Layout &NavRowDelegate::layoutFor(const QStyleOptionViewItem &option) const
{
    const QSize row = option.rect.size();
    if (layout_.valid && layout_.row == row && layout_.font == option.font &&
        layout_.decorationSize == option.decorationSize && layout_.direction == option.direction)
        return layout_;
    // The style places icon and text from the row's size, icon size and font alone: one row at
    // the origin tells where they go in every row.
    QStyleOptionViewItem probe = option;
    probe.rect = QRect(QPoint(0, 0), row);
    QStyle *style = styleOf(option);
    layout_.row = row;
    layout_.font = option.font;
    layout_.decorationSize = option.decorationSize;
    layout_.direction = option.direction;
    layout_.icon = style->subElementRect(QStyle::SE_ItemViewItemDecoration, &probe, option.widget);
    layout_.text = style->subElementRect(QStyle::SE_ItemViewItemText, &probe, option.widget);
    layout_.focus = style->subElementRect(QStyle::SE_ItemViewItemFocusRect, &probe, option.widget);
    layout_.valid = true;
    return layout_;
}

// Captions are keyed by their full text, not the elided one. A new width or font empties the whole
// cache, since each entry was cut for the old ones. The reference holds only until the next call,
// which may clear or grow the hash.
const QStaticText &NavRowDelegate::captionFor(const QString &caption,
                                              const QStyleOptionViewItem &option, int width) const
{
    if (captionsWidth_ != width || captionsFont_ != option.font) {
        captions_.clear();
        captionsWidth_ = width;
        captionsFont_ = option.font;
    }
    auto found = captions_.find(caption);
    if (found == captions_.end()) {
        // Most captions fit: laying out the caption once tells, and only a longer one is
        // elided and laid out again.
        QStaticText text(caption);
        // Without this, a caption containing tags could be taken for rich text.
        text.setTextFormat(Qt::PlainText);
        // The size read next depends on the font given here. With a width of 100, a caption
        // measuring 80 is kept, one of 140 is elided.
        text.prepare(QTransform(), option.font);
        if (text.size().width() > width) {
            text.setText(option.fontMetrics.elidedText(caption, option.textElideMode, width));
            text.prepare(QTransform(), option.font);
        }
        found = captions_.insert(caption, text);
    }
    return *found;
}

void NavRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                           const QModelIndex &index) const
{
    QStyleOptionViewItem opt = option;
    // Must precede layoutFor(), because it fills in the item's own font, icon and text.
    initStyleOption(&opt, index);
    const Layout &layout = layoutFor(opt);
    const QPoint at = opt.rect.topLeft();
    QStyle *style = styleOf(opt);

    painter->save();
    painter->setClipRect(opt.rect);
    opt.rect.setSize(layout.row);
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, painter, opt.widget);

    const bool enabled = opt.state & QStyle::State_Enabled;
    const bool selected = opt.state & QStyle::State_Selected;
    if (!opt.icon.isNull()) {
        const QIcon::Mode mode = !enabled   ? QIcon::Disabled
                                 : selected ? QIcon::Selected
                                            : QIcon::Normal;
        const QIcon::State state = opt.state & QStyle::State_Open ? QIcon::On : QIcon::Off;
        opt.icon.paint(painter, layout.icon.translated(at), opt.decorationAlignment, mode, state);
    }

    if (!opt.text.isEmpty()) {
        // The margins the style keeps on both sides of an item's text.
        const int margin =
            style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, opt.widget) + 1;
        // A text rectangle 120 wide with a margin of 3 leaves 114, and that is the width captions
        // are elided to.
        const QRect textRect = layout.text.translated(at).adjusted(margin, 0, -margin, 0);
        const QStaticText &caption = captionFor(opt.text, opt, textRect.width());
        const QPalette::ColorGroup group = !enabled                           ? QPalette::Disabled
                                           : opt.state & QStyle::State_Active ? QPalette::Normal
                                                                              : QPalette::Inactive;
        // The colour comes from the pen at drawing time, so the same cached caption serves
        // selected and unselected rows.
        painter->setPen(
            opt.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
        painter->setFont(opt.font);
        const QSize size = caption.size().toSize();
        const QRect placed = QStyle::alignedRect(opt.direction, opt.displayAlignment,
                                                 QSize(size.width(), size.height()), textRect);
        painter->drawStaticText(placed.topLeft(), caption);
    }

    if (opt.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        // Copies only the base part, such as state, palette and direction; the rectangle and
        // background are set separately below.
        focus.QStyleOption::operator=(opt);
        focus.rect = layout.focus.translated(at);
        // Fusion, for one, draws no focus frame without this flag.
        focus.state |= QStyle::State_KeyboardFocusChange;
        focus.state |= QStyle::State_Item;
        const QPalette::ColorGroup group = enabled ? QPalette::Normal : QPalette::Disabled;
        focus.backgroundColor =
            opt.palette.color(group, selected ? QPalette::Highlight : QPalette::Window);
        style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, opt.widget);
    }
    painter->restore();
}
