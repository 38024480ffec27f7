#include "StandardIcons.h"
#include "DrawnIcon.h"

#include <QPainter>
#include <QPolygonF>

namespace StandardIcons {

namespace {

using DrawnIcon::blue;
using DrawnIcon::edge;

// Qt's own bar and view pictures are drawn in a dark grey.
const QColor chevron(0x30, 0x30, 0x30);

// Two chevrons pointing along the bar to the commands that did not fit: right (or left, from
// right to left) on a horizontal bar, down on a vertical one.
DrawnIcon::Paint extension(bool vertical, bool mirrored)
{
    return [vertical, mirrored](QPainter &painter) {
        if (mirrored) {
            painter.translate(16, 0);
            painter.scale(-1, 1);
        }
        if (vertical) { // the horizontal drawing turned a quarter clockwise
            painter.translate(16, 0);
            painter.rotate(90);
        }
        painter.setPen(QPen(chevron, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        for (double x : {3.5, 8.0})
            painter.drawPolyline(QPolygonF({{x, 4.0}, {x + 3.5, 8.0}, {x, 12.0}}));
    };
}

// A framed white box, as Qt's own pictures of the file dialog's views: with lines of text for
// the detailed view, with four squares for the list.
DrawnIcon::Paint viewBox(bool squares)
{
    return [squares](QPainter &painter) {
        painter.setPen(QPen(chevron, 1.4));
        painter.setBrush(Qt::white);
        painter.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 2, 2);
        painter.setPen(Qt::NoPen);
        painter.setBrush(chevron);
        if (squares) {
            for (double x : {4.5, 8.5})
                for (double y : {4.5, 8.5})
                    painter.drawRect(QRectF(x, y, 3, 3));
        } else {
            for (double y : {4.3, 6.8, 9.3, 11.8})
                painter.drawRect(QRectF(4.0, y - 0.5, 8, 1.1));
        }
    };
}

void filePage(QPainter &painter)
{
    DrawnIcon::page(painter);
}

void pageWithText(QPainter &painter)
{
    DrawnIcon::page(painter);
    painter.setPen(QPen(blue, 1.0));
    for (double y : {5.5, 7.5, 9.5, 11.5})
        painter.drawLine(QPointF(4.5, y), QPointF(y < 6 ? 8.5 : 11.5, y));
}

void pageWithInfo(QPainter &painter)
{
    DrawnIcon::page(painter);
    painter.save();
    painter.translate(5.5, 6.5);
    painter.scale(0.55, 0.55);
    DrawnIcon::infoDisc(painter);
    painter.restore();
}

} // namespace

QIcon Drawn(QStyle::StandardPixmap which, Qt::LayoutDirection direction)
{
    const bool mirrored = direction == Qt::RightToLeft;
    switch (which) {
    case QStyle::SP_ToolBarHorizontalExtensionButton:
        return DrawnIcon::drawn(extension(false, mirrored));
    case QStyle::SP_ToolBarVerticalExtensionButton:
        return DrawnIcon::drawn(extension(true, false));
    case QStyle::SP_FileIcon:
        return DrawnIcon::drawn(filePage);
    case QStyle::SP_FileDialogDetailedView:
        return DrawnIcon::drawn(viewBox(false));
    case QStyle::SP_FileDialogListView:
        return DrawnIcon::drawn(viewBox(true));
    case QStyle::SP_FileDialogContentsView:
        return DrawnIcon::drawn(pageWithText);
    case QStyle::SP_FileDialogInfoView:
        return DrawnIcon::drawn(pageWithInfo);
    case QStyle::SP_MessageBoxInformation:
        return DrawnIcon::drawn(DrawnIcon::infoDisc);
    default:
        return QIcon();
    }
}

QList<QStyle::StandardPixmap> All()
{
    return {QStyle::SP_ToolBarHorizontalExtensionButton,
            QStyle::SP_ToolBarVerticalExtensionButton,
            QStyle::SP_FileIcon,
            QStyle::SP_FileDialogDetailedView,
            QStyle::SP_FileDialogListView,
            QStyle::SP_FileDialogContentsView,
            QStyle::SP_FileDialogInfoView,
            QStyle::SP_MessageBoxInformation};
}

} // namespace StandardIcons
