#pragma once

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <optional>
#include <vector>

// Finds the printed box of a paper form around a point of its scan: the region of light paper
// bounded by the form's printed lines. The search runs on a reduced copy of the scan, made once
// per picture, in which every cell keeps the darkest pixel of its block, so that a thin printed
// line survives the reduction; the edges found there are then measured again on the full scan
// near the lines, so the answer is as exact as the scan.
class BoxFinder
{
public:
    BoxFinder() = default;
    // The scan as the preview shows it: stretched over a page of pageSize page pixels.
    BoxFinder(const QImage &scan, const QSizeF &pageSize);

    bool isNull() const { return cells_.empty(); }
    qint64 scanKey() const { return key_; }
    QSizeF pageSize() const { return pageSize_; }

    // The inside of the box around pagePoint (page pixels), shrunk by inset page pixels on every
    // side. A closed box gives its inside; an open one (a line under a label) gives the room up
    // to the nearest lines to the left, to the right, below and above. Nothing when the point
    // lies on open paper or on a line.
    std::optional<QRectF> find(const QPointF &pagePoint, double inset = 0) const;

    enum class Side { Left, Top, Right, Bottom };
    // Where the side of box (page pixels) lies when drawn onto the inner side of a long printed
    // line that runs along it no more than reach page pixels away: for the left side the line's
    // right rim, for the bottom side its top rim, and so on. Nothing when no such line is near;
    // a letter or a short tick is no line to hold an edge.
    std::optional<double> lineNear(const QRectF &box, Side side, double reach) const;

private:
    struct Edges
    {
        int left, top, right, bottom; // full-scan pixels: the first light pixels inside
    };
    bool darkCell(int cx, int cy) const { return cells_[size_t(cy) * cw_ + cx] < threshold_; }
    bool darkPixel(int x, int y) const;
    std::optional<Edges> closedBox(int cx, int cy) const;
    std::optional<Edges> openBox(int x, int y) const;
    // The longest run of dark cells along a line of cells (a column when vertical) that meets
    // the cells from..to of it.
    int runThrough(int line, int from, int to, bool vertical) const;
    int refine(int from, int fixed, int step, bool horizontal, int limit) const;

    QImage grey_; // the full scan: grey, or 32-bit colour read as grey (rgb_)
    bool rgb_ = false;
    std::vector<uchar> cells_;
    // Scratch for the fill, stamped with the number of the search that reached a cell.
    mutable std::vector<int> stamp_;
    mutable std::vector<int> queue_;
    mutable int search_ = 0;
    int factor_ = 1;
    int cw_ = 0, ch_ = 0;
    uchar threshold_ = 128;
    QSizeF pageSize_;
    qint64 key_ = 0;
};
