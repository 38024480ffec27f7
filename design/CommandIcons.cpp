#include "CommandIcons.h"
#include "DrawnIcon.h"

#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>
#include <functional>
#include <iterator>
#include <memory>

namespace CommandIcons {

namespace {

using Paint = DrawnIcon::Paint;

// The sizes the icons are drawn at.
constexpr int Sides[] = {16, 20, 24, 32, 48};

// paint draws on a 16 x 16 grid, whatever the size of the pixmap.
QPixmap drawnAt(const Paint &paint, int side)
{
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(side / 16.0, side / 16.0);
    paint(painter);
    painter.end();
    return pixmap;
}

// The side whose picture an icon holding all of them shows for a request of `size` device
// pixels: the smallest at least as large in area, else the largest. An icon holding only some
// of the sides, this one among them, picks the same one.
int sideFor(const QSize &size)
{
    const qint64 area = qint64(size.width()) * size.height();
    for (int side : Sides) {
        if (qint64(side) * side >= area)
            return side;
    }
    return Sides[std::size(Sides) - 1];
}

// Draws each of the icon's pictures when it is first asked for, and answers as the icon drawn
// at every size at once would: the window makes every command's icon when it starts, but its
// first frame shows only the few on the tool bar, at one size, and each picture drawn takes
// a few hundredths of a millisecond. Copies of the icon share the pictures.
class DrawnOnUse final : public QIconEngine
{
public:
    explicit DrawnOnUse(Paint paint) : shared_(std::make_shared<Shared>(std::move(paint))) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        // The pixmap comes at the painter's pixel ratio, the alignment at the rect's size.
        made(rect.size());
        const QIcon &icon = made(rect.size() * painter->device()->devicePixelRatio());
        // rect is already the icon's own size, so centring it again leaves it as it is.
        icon.paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        // Size in device pixels, as the engine of the icon drawn at once takes it.
        return made(size).pixmap(size, 1.0, mode, state);
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        // QIcon::actualSize would scale by the screen's pixel ratio once more; the pixmap has
        // the size the engine gives.
        return pixmap(size, mode, state).size();
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        // The pictures are the normal, off ones; the others are made from them.
        QList<QSize> sizes;
        if (mode == QIcon::Normal && state == QIcon::Off) {
            for (int side : Sides)
                sizes.append(QSize(side, side));
        }
        return sizes;
    }
    QIconEngine *clone() const override { return new DrawnOnUse(*this); }
    QString key() const override { return QStringLiteral("DrawnOnUse"); }
    bool isNull() override { return false; }

private:
    struct Shared
    {
        explicit Shared(Paint p) : paint(std::move(p)) {}
        Paint paint;
        QIcon icon;
        QList<int> drawnSides;
    };

    // The icon with the picture that a request of `size` device pixels shows.
    const QIcon &made(const QSize &size)
    {
        const int side = sideFor(size);
        if (!shared_->drawnSides.contains(side)) {
            shared_->icon.addPixmap(drawnAt(shared_->paint, side));
            shared_->drawnSides.append(side);
        }
        return shared_->icon;
    }

    std::shared_ptr<Shared> shared_;
};

} // namespace

} // namespace CommandIcons

namespace DrawnIcon {

QIcon drawn(Paint paint)
{
    return QIcon(new CommandIcons::DrawnOnUse(std::move(paint)));
}

void page(QPainter &painter)
{
    painter.setPen(QPen(edge, 1.0, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.setBrush(Qt::white);
    painter.drawPolygon(QPolygonF({{2.5, 1.5}, {10, 1.5}, {13.5, 5}, {13.5, 14.5}, {2.5, 14.5}}));
    painter.drawPolyline(QPolygonF({{10, 1.5}, {10, 5}, {13.5, 5}})); // the folded corner
}

void infoDisc(QPainter &painter)
{
    painter.setPen(QPen(edge, 1.0));
    painter.setBrush(blue);
    painter.drawEllipse(QPointF(8, 8), 6.5, 6.5);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawEllipse(QPointF(8, 4.8), 1.2, 1.2);
    painter.drawRoundedRect(QRectF(6.9, 7.0, 2.2, 5.8), 0.6, 0.6);
}

} // namespace DrawnIcon

namespace CommandIcons {

using DrawnIcon::drawn;
using DrawnIcon::edge;
using DrawnIcon::page;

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

namespace {

// The page moved right, and an arrow over its left edge coming in, with a light rim where it
// crosses the edge.
void pageTakingIn(QPainter &painter)
{
    painter.save();
    painter.translate(2, 0);
    page(painter);
    painter.restore();
    const QPolygonF arrow(
        {{0.5, 7.0}, {6.0, 7.0}, {6.0, 4.5}, {10.5, 8.75}, {6.0, 13.0}, {6.0, 10.5}, {0.5, 10.5}});
    painter.setPen(
        QPen(QColor(255, 255, 255, 220), 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolygon(arrow);
    painter.setPen(QPen(QColor(0x0f, 0x5e, 0x2a), 0.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(QColor(0x1e, 0x8e, 0x3e));
    painter.drawPolygon(arrow);
}

using DrawnIcon::blue;

} // namespace

QIcon Import()
{
    return drawn(pageTakingIn);
}

QIcon ImportValues()
{
    return drawn([](QPainter &painter) {
        pageTakingIn(painter);
        // The values: lines of text above and below the arrow.
        painter.setPen(QPen(blue, 1.2));
        for (double y : {3.6, 13.0})
            painter.drawLine(QPointF(7.0, y), QPointF(13.4, y));
    });
}

QIcon FitWidth()
{
    return drawn([](QPainter &painter) {
        painter.setPen(QPen(edge, 1.0, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        painter.setBrush(Qt::white);
        painter.drawRect(QRectF(0.5, 3.5, 15, 9));
        // A double arrow from edge to edge.
        painter.setPen(QPen(blue, 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawLine(QPointF(2.5, 8), QPointF(13.5, 8));
        painter.setBrush(blue);
        painter.drawPolygon(QPolygonF({{2.2, 8}, {5.0, 5.8}, {5.0, 10.2}}));
        painter.drawPolygon(QPolygonF({{13.8, 8}, {11.0, 5.8}, {11.0, 10.2}}));
    });
}

QIcon Pictures()
{
    return drawn([](QPainter &painter) {
        painter.setPen(QPen(edge, 1.0, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        painter.setBrush(Qt::white);
        painter.drawRect(QRectF(1.5, 2.5, 13, 11));
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0xf2, 0xa3, 0x1b)); // the sun
        painter.drawEllipse(QPointF(10.8, 5.8), 1.6, 1.6);
        painter.setBrush(QColor(0x1e, 0x8e, 0x3e)); // the hills
        painter.drawPolygon(QPolygonF({{2, 13}, {6.0, 7.0}, {9.0, 10.5}, {10.5, 9.0}, {14, 13}}));
    });
}

QIcon Web()
{
    return drawn([](QPainter &painter) {
        painter.setPen(QPen(edge, 1.0));
        painter.setBrush(QColor(0x3b, 0x82, 0xd6));
        painter.drawEllipse(QPointF(8, 8), 6.5, 6.5);
        // The meridian and the parallels, light on the blue.
        painter.setPen(QPen(QColor(255, 255, 255, 230), 0.9));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(QPointF(8, 8), 2.8, 6.3);
        painter.drawLine(QPointF(1.8, 8), QPointF(14.2, 8));
        painter.drawLine(QPointF(3.2, 4.6), QPointF(12.8, 4.6));
        painter.drawLine(QPointF(3.2, 11.4), QPointF(12.8, 11.4));
    });
}

QIcon About()
{
    return drawn(DrawnIcon::infoDisc);
}

} // namespace CommandIcons
