#pragma once

#include <QFont>
#include <QHash>
#include <QSize>
#include <QStaticText>
#include <QStyledItemDelegate>

// Draws the rows of a navigation group: the selection panel and focus frame from the style, the
// icon, and the caption elided to the row's width. The style's own item drawing lays out every
// row anew and sets its caption through a fresh text layout on each paint, which costs most of
// the first paint of a long template list. All rows of a group are alike (one icon size, one
// line of text), so the row's geometry is asked of the style once and each caption's elided,
// laid-out text is kept until the font or the width changes.
class NavRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;

private:
    // Where the icon and the caption go in a row at the origin, and the size of a row.
    struct Layout
    {
        QSize row;
        QFont font;
        QSize decorationSize;
        Qt::LayoutDirection direction = Qt::LeftToRight;
        QRect icon;
        QRect text;
        QRect focus;
        bool valid = false;
    };
    const Layout &layoutFor(const QStyleOptionViewItem &option) const;
    const QStaticText &captionFor(const QString &caption, const QStyleOptionViewItem &option,
                                  int width) const;

    mutable Layout layout_;
    mutable QHash<QString, QStaticText> captions_;
    mutable QFont captionsFont_;
    mutable int captionsWidth_ = -1;
};
