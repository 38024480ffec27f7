#include "CommandIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>
#include <functional>

namespace CommandIcons {

namespace {

// paint draws on a 16 x 16 grid, whatever the size of the pixmap.
QIcon drawn(const std::function<void(QPainter &)> &paint)
{
    QIcon icon;
    for (int side : {16, 20, 24, 32, 48}) {
        QPixmap pixmap(side, side);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(side / 16.0, side / 16.0);
        paint(painter);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

const QColor edge(0x2b, 0x3a, 0x55);

void page(QPainter &painter)
{
    painter.setPen(QPen(edge, 1.0, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.setBrush(Qt::white);
    painter.drawPolygon(QPolygonF({{2.5, 1.5}, {10, 1.5}, {13.5, 5}, {13.5, 14.5}, {2.5, 14.5}}));
    painter.drawPolyline(QPolygonF({{10, 1.5}, {10, 5}, {13.5, 5}})); // the folded corner
}

} // namespace

QIcon Apply()
{
    return drawn([](QPainter &painter) {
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
    });
}

QIcon Document()
{
    return drawn([](QPainter &painter) {
        page(painter);
        painter.setPen(QPen(QColor(0x1a, 0x5f, 0xb4), 1.2));
        for (double y : {7.5, 9.7, 11.9})
            painter.drawLine(QPointF(4.6, y), QPointF(11.4, y));
    });
}

QIcon Design()
{
    return drawn([](QPainter &painter) {
        page(painter);
        painter.setPen(QPen(QColor(0x1a, 0x5f, 0xb4), 1.0, Qt::DashLine));
        painter.drawRect(QRectF(4.5, 7, 5, 3));
        // The pencil, from its tip at the lower left up to the right.
        painter.setPen(QPen(edge, 0.9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(QColor(0xf2, 0xa3, 0x1b));
        painter.drawPolygon(
            QPolygonF({{7.2, 15.3}, {8.0, 12.6}, {14.3, 6.3}, {16.0, 8.0}, {9.7, 14.3}}));
    });
}

QIcon Import()
{
    return drawn([](QPainter &painter) {
        // The page moved right, to make room for the arrow.
        painter.save();
        painter.translate(2, 0);
        page(painter);
        painter.restore();
        // The arrow over the page's left edge, with a light rim where it crosses the edge.
        const QPolygonF arrow({{0.5, 7.0},
                               {6.0, 7.0},
                               {6.0, 4.5},
                               {10.5, 8.75},
                               {6.0, 13.0},
                               {6.0, 10.5},
                               {0.5, 10.5}});
        painter.setPen(
            QPen(QColor(255, 255, 255, 220), 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPolygon(arrow);
        painter.setPen(
            QPen(QColor(0x0f, 0x5e, 0x2a), 0.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(QColor(0x1e, 0x8e, 0x3e));
        painter.drawPolygon(arrow);
    });
}

} // namespace CommandIcons
