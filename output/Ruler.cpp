#include "Ruler.h"

#include "App.h"

#include <QFontMetricsF>
#include <QGraphicsView>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

namespace {

// Below this many screen pixels between marks they blur into a grey band; such marks are left
// out at small zoom factors.
constexpr double MinimumTickSpacing = 4.0;
// Where a 10 mm tick starts when its label is left out for want of room.
constexpr double MiddleTickStart = 12.0;

} // namespace

Ruler::Ruler(Qt::Orientation orientation, QGraphicsView *view, QWidget *parent)
    : QWidget(parent), orientation_(orientation), view_(view)
{
    // A fixed family and em size so the ruler looks the same whatever the desktop's font.
    font_.setFamily(QStringLiteral("DejaVu Sans"));
    font_.setPixelSize(int(LabelEmSize));
    font_.setHintingPreference(QFont::PreferNoHinting);
    if (orientation_ == Qt::Horizontal)
        setFixedHeight(int(Thickness));
    else
        setFixedWidth(int(Thickness));
    setAttribute(Qt::WA_OpaquePaintEvent);

    const auto repaint = [this] { update(); };
    for (QScrollBar *bar : {view_->horizontalScrollBar(), view_->verticalScrollBar()}) {
        connect(bar, &QScrollBar::valueChanged, this, repaint);
        connect(bar, &QScrollBar::rangeChanged, this, repaint);
    }
}

QString Ruler::StackCharacters(const QString &text)
{
    QString stacked;
    stacked.reserve(text.size() * 2);
    for (const QChar c : text) {
        stacked += c;
        stacked += QLatin1Char('\n');
    }
    return stacked;
}

QSize Ruler::sizeHint() const
{
    return orientation_ == Qt::Horizontal ? QSize(100, int(Thickness)) : QSize(int(Thickness), 100);
}

int Ruler::length() const
{
    return orientation_ == Qt::Horizontal ? width() : height();
}

void Ruler::draw()
{
    const int rulerLength = length();
    const double bound = 10.0 * rulerLength;
    const bool horizontal = orientation_ == Qt::Horizontal;
    ticks_.clear();
    for (int i = 0; i < bound; ++i) {
        if (i % 5 != 0)
            continue;
        RulerTick tick;
        tick.millimetre = i;
        tick.position = i / App::MMperPixel;
        tick.isLong = i % 10 == 0;
        if (tick.isLong) {
            const QString number = QString::number(i);
            const double along = (i + 1) / App::MMperPixel;
            tick.label = horizontal ? number : StackCharacters(number);
            tick.labelTopLeft =
                horizontal ? QPointF(along, LabelOffset) : QPointF(LabelOffset, along);
        }
        ticks_.append(tick);
    }
    drawnForLength_ = rulerLength;
    update();
}

void Ruler::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Drawn before the layout had settled (or the window has grown): extend the ticks so they
    // still reach ten times the length.
    if (drawnForLength_ >= 0 && length() > drawnForLength_)
        draw();
}

double Ruler::scale() const
{
    const QTransform t = view_->transform();
    return orientation_ == Qt::Horizontal ? t.m11() : t.m22();
}

double Ruler::viewportOffset() const
{
    const QWidget *viewport = view_->viewport();
    const QWidget *top = window();
    if (!top->isAncestorOf(viewport))
        return 0.0;
    const QPoint offset = viewport->mapTo(top, QPoint()) - mapTo(top, QPoint());
    return orientation_ == Qt::Horizontal ? offset.x() : offset.y();
}

double Ruler::toWidget(double pagePixel) const
{
    const QPointF shown = view_->viewportTransform().map(QPointF(pagePixel, pagePixel));
    return (orientation_ == Qt::Horizontal ? shown.x() : shown.y()) + viewportOffset();
}

double Ruler::toPage(double widgetPosition) const
{
    const double inViewport = widgetPosition - viewportOffset();
    const QPointF page = view_->viewportTransform().inverted().map(QPointF(inViewport, inViewport));
    return orientation_ == Qt::Horizontal ? page.x() : page.y();
}

int Ruler::labelStep(double scale, int largestMillimetre) const
{
    const QFontMetricsF metrics(font_);
    const int digits = int(QString::number(std::max(largestMillimetre, 0)).size());
    const double extent = orientation_ == Qt::Horizontal
                              ? metrics.horizontalAdvance(QString(digits, QLatin1Char('0')))
                              : digits * metrics.lineSpacing();
    // A label starts 1 mm after its tick and must end before the next labelled tick.
    const double needed = (1.0 / App::MMperPixel) * scale + extent + 1.0;
    for (int step = 10;; step *= 10) {
        for (const int candidate : {step, 2 * step, 5 * step}) {
            if (candidate / App::MMperPixel * scale >= needed || candidate >= 100000)
                return candidate;
        }
    }
}

void Ruler::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), Qt::white);
    const double z = scale();
    if (ticks_.isEmpty() || !(z > 0.0))
        return;

    const bool horizontal = orientation_ == Qt::Horizontal;
    // Only the stretch beside the viewport belongs to the page; the rest (beside the scroll bar)
    // stays blank.
    const QWidget *viewport = view_->viewport();
    const double start = viewportOffset();
    const double end = start + (horizontal ? viewport->width() : viewport->height());
    painter.setClipRect(horizontal ? QRectF(start, 0, end - start, Thickness)
                                   : QRectF(0, start, Thickness, end - start));

    const QFontMetricsF metrics(font_);
    const double firstPage = toPage(
        start - (horizontal ? metrics.horizontalAdvance("00000") : 6 * metrics.lineSpacing()));
    const double lastPage = toPage(end);
    const auto first =
        std::lower_bound(ticks_.cbegin(), ticks_.cend(), firstPage,
                         [](const RulerTick &tick, double page) { return tick.position < page; });
    const auto last =
        std::upper_bound(first, ticks_.cend(), lastPage,
                         [](double page, const RulerTick &tick) { return page < tick.position; });
    if (first == last)
        return;

    const int step = labelStep(z, std::prev(last)->millimetre);
    const bool allLong = 10.0 / App::MMperPixel * z >= MinimumTickSpacing;
    const bool shortTicks = 5.0 / App::MMperPixel * z >= MinimumTickSpacing;

    painter.setPen(QPen(Qt::black, 1.0));
    painter.setFont(font_);
    const double lineSpacing = metrics.lineSpacing();
    for (auto it = first; it != last; ++it) {
        const RulerTick &tick = *it;
        const bool labelled = tick.isLong && tick.millimetre % step == 0;
        if (tick.isLong ? !(allLong || labelled) : !shortTicks)
            continue;
        const double at = std::floor(toWidget(tick.position)) + 0.5;
        // Unlabelled 10 mm ticks stop short of the label line, or they would cut through the
        // neighbouring labels.
        const double from = !tick.isLong ? ShortTickStart
                            : labelled   ? LongTickStart
                                         : MiddleTickStart;
        if (horizontal)
            painter.drawLine(QPointF(at, from), QPointF(at, Thickness));
        else
            painter.drawLine(QPointF(from, at), QPointF(Thickness, at));
        if (!labelled)
            continue;
        if (horizontal) {
            const QPointF topLeft(toWidget(tick.labelTopLeft.x()), tick.labelTopLeft.y());
            painter.drawText(topLeft + QPointF(0, metrics.ascent()), tick.label);
        } else {
            double y = toWidget(tick.labelTopLeft.y()) + metrics.ascent();
            for (const QString &character :
                 tick.label.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
                painter.drawText(QPointF(tick.labelTopLeft.x(), y), character);
                y += lineSpacing;
            }
        }
    }
}
