#pragma once

#include <QFont>
#include <QList>
#include <QPointF>
#include <QString>
#include <QWidget>

class QGraphicsView;

// One mark of a ruler. Along the ruler everything is in page pixels; across it, in the ruler's
// own pixels (0 at the outer edge, Thickness at the edge next to the page).
struct RulerTick
{
    int millimetre = 0;
    double position = 0.0; // page pixels
    bool isLong = false;   // every 10 mm, with a label; every other 5 mm a short one
    QString label;         // empty on short ticks
    QPointF labelTopLeft;  // page pixels along the ruler, ruler pixels across it
};

// A millimetre ruler along one edge of a page view. Its ticks are worked out once, in page
// pixels; painting maps them through the view's current zoom and scrolling, so the 0 mark stays
// on the page's edge wherever the page is.
class Ruler : public QWidget
{
    Q_OBJECT
public:
    static constexpr double Thickness = 20.0;
    static constexpr double LongTickStart = 3.0;
    static constexpr double ShortTickStart = 14.0;
    static constexpr double LabelOffset = 3.0;
    static constexpr double LabelEmSize = 9.0;

    Ruler(Qt::Orientation orientation, QGraphicsView *view, QWidget *parent = nullptr);

    // Works out the ticks for ten times the ruler's current length, in millimetres.
    void draw();
    const QList<RulerTick> &ticks() const { return ticks_; }
    Qt::Orientation orientation() const { return orientation_; }

    // Where a page coordinate along the ruler is shown, in this widget's coordinates.
    double toWidget(double pagePixel) const;
    double toPage(double widgetPosition) const;

    // The text with a line break after every character, so that it reads from top to bottom.
    static QString StackCharacters(const QString &text);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    int length() const;
    double viewportOffset() const;
    double scale() const;
    // The smallest spacing of labelled ticks, in millimetres, at which labels do not overlap.
    int labelStep(double scale, int largestMillimetre) const;

    Qt::Orientation orientation_;
    QGraphicsView *view_;
    QFont font_;
    QList<RulerTick> ticks_;
    int drawnForLength_ = -1; // ruler length the ticks were worked out for; -1: not yet drawn
};
