#include "CommandIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace CommandIcons {

QIcon Apply()
{
    QIcon icon;
    for (int side : {16, 20, 24, 32, 48}) {
        QPixmap pixmap(side, side);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(side / 16.0, side / 16.0);
        QPainterPath tick;
        tick.moveTo(2.5, 8.5);
        tick.lineTo(6.2, 12.2);
        tick.lineTo(13.5, 3.8);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(
            QPen(QColor(255, 255, 255, 220), 4.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPath(tick);
        painter.setPen(
            QPen(QColor(0x1e, 0x8e, 0x3e), 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPath(tick);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace CommandIcons
