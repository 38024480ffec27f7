#include "BoxFinder.h"

#include <algorithm>
#include <climits>

namespace {

// Cells of the reduced copy are about this many millimetres wide: fine enough to pass between
// the lines of a table row, coarse enough that the fill of a whole page stays cheap.
constexpr double CellMM = 0.35;
// A region larger than this share of the page is paper, not a box.
constexpr double MostOfPage = 0.5;
// Rows or columns along which an edge found on the reduced copy is measured on the scan.
constexpr int EdgeSamples = 7;

// qGray of a pixel, written out so that a loop of it becomes vector code.
inline uchar greyOf(QRgb p)
{
    return uchar((((p >> 16) & 0xff) * 11 + ((p >> 8) & 0xff) * 16 + (p & 0xff) * 5) >> 5);
}

void darkenByColour(uchar *band, const QRgb *pixels, int width)
{
    for (int x = 0; x < width; ++x)
        band[x] = std::min(band[x], greyOf(pixels[x]));
}

void darkenByGrey(uchar *band, const uchar *values, int width)
{
    for (int x = 0; x < width; ++x)
        band[x] = std::min(band[x], values[x]);
}

int median(std::vector<int> values)
{
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

} // namespace

BoxFinder::BoxFinder(const QImage &scan, const QSizeF &pageSize)
    : pageSize_(pageSize), key_(scan.cacheKey())
{
    if (scan.isNull() || pageSize.width() <= 0 || pageSize.height() <= 0)
        return;
    // Scans arrive as grey (as the store keeps them) or as 32-bit colour; both are read in
    // place, anything else is converted once.
    const bool rgb = scan.format() == QImage::Format_RGB32 ||
                     scan.format() == QImage::Format_ARGB32 ||
                     scan.format() == QImage::Format_ARGB32_Premultiplied;
    grey_ = rgb || scan.format() == QImage::Format_Grayscale8
                ? scan
                : scan.convertToFormat(QImage::Format_Grayscale8);
    rgb_ = rgb;
    const double pixelsPerMM = grey_.width() / (pageSize.width() * 25.4 / 96.0);
    factor_ = std::max(1, int(pixelsPerMM * CellMM));
    cw_ = (grey_.width() + factor_ - 1) / factor_;
    ch_ = (grey_.height() + factor_ - 1) / factor_;
    cells_.assign(size_t(cw_) * ch_, 255);
    int histogram[256] = {};
    // One pass over the scan: each line lowers the darkest-so-far of its band of cells, column
    // by column (a loop the compiler turns into vector code), and each band is then reduced
    // across. A colour scan is read as grey on the way, never converted as a whole.
    const int w = grey_.width();
    std::vector<uchar> band(static_cast<size_t>(w));
    for (int cy = 0; cy < ch_; ++cy) {
        std::fill(band.begin(), band.end(), uchar(255));
        const int firstLine = cy * factor_, endLine = std::min(firstLine + factor_, grey_.height());
        for (int y = firstLine; y < endLine; ++y) {
            if (rgb_)
                darkenByColour(band.data(), reinterpret_cast<const QRgb *>(grey_.constScanLine(y)),
                               w);
            else
                darkenByGrey(band.data(), grey_.constScanLine(y), w);
        }
        // The paper's shade, from one pixel of every cell.
        for (int x = 0; x < w; x += factor_)
            ++histogram[rgb_ ? greyOf(reinterpret_cast<const QRgb *>(
                                   grey_.constScanLine(firstLine))[x])
                             : grey_.constScanLine(firstLine)[x]];
        uchar *row = cells_.data() + size_t(cy) * cw_;
        for (int cx = 0, x = 0; cx < cw_; ++cx) {
            const int end = std::min(x + factor_, w);
            uchar darkest = 255;
            for (; x < end; ++x)
                darkest = std::min(darkest, band[size_t(x)]);
            row[cx] = darkest;
        }
    }
    // The paper is what most of the page is; ink is whatever is clearly darker than it. A
    // tinted caption strip stays paper, so a box's caption does not close it off.
    long count = 0, total = 0;
    for (int v : histogram)
        total += v;
    int paper = 255;
    for (int v = 0; v < 256; ++v) {
        count += histogram[v];
        if (count * 2 >= total) {
            paper = v;
            break;
        }
    }
    threshold_ = uchar(std::max(1, paper * 6 / 10));
    stamp_.assign(cells_.size(), 0);
}

bool BoxFinder::darkPixel(int x, int y) const
{
    if (!rgb_)
        return grey_.constScanLine(y)[x] < threshold_;
    return greyOf(reinterpret_cast<const QRgb *>(grey_.constScanLine(y))[x]) < threshold_;
}

std::optional<QRectF> BoxFinder::find(const QPointF &pagePoint, double inset) const
{
    if (isNull())
        return std::nullopt;
    const double sx = grey_.width() / pageSize_.width();
    const double sy = grey_.height() / pageSize_.height();
    const int x = int(pagePoint.x() * sx), y = int(pagePoint.y() * sy);
    if (x < 0 || y < 0 || x >= grey_.width() || y >= grey_.height() || darkPixel(x, y))
        return std::nullopt;
    std::optional<Edges> edges;
    if (!darkCell(x / factor_, y / factor_))
        edges = closedBox(x / factor_, y / factor_);
    if (!edges)
        edges = openBox(x, y);
    if (!edges)
        return std::nullopt;
    QRectF r(QPointF(edges->left / sx, edges->top / sy),
             QPointF((edges->right + 1) / sx, (edges->bottom + 1) / sy));
    r.adjust(inset, inset, -inset, -inset);
    if (r.width() <= 0 || r.height() <= 0)
        return std::nullopt;
    return r;
}

std::optional<BoxFinder::Edges> BoxFinder::closedBox(int cx, int cy) const
{
    // Light cells reachable from the start without crossing a dark one, side to side only:
    // a printed line, even a slightly slanted one, is a wall to such a fill.
    if (++search_ == 0) {
        std::fill(stamp_.begin(), stamp_.end(), 0);
        search_ = 1;
    }
    const size_t limit = size_t(cells_.size() * MostOfPage);
    queue_.clear();
    queue_.push_back(cy * cw_ + cx);
    stamp_[size_t(cy) * cw_ + cx] = search_;
    int minX = cx, maxX = cx, minY = cy, maxY = cy;
    for (size_t head = 0; head < queue_.size(); ++head) {
        const int i = queue_[head];
        const int x = i % cw_, y = i / cw_;
        if (x == 0 || y == 0 || x == cw_ - 1 || y == ch_ - 1 || queue_.size() > limit)
            return std::nullopt; // open to the page's edge: not a box
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
        for (int n : {i - 1, i + 1, i - cw_, i + cw_}) {
            if (stamp_[size_t(n)] != search_ && cells_[size_t(n)] >= threshold_) {
                stamp_[size_t(n)] = search_;
                queue_.push_back(n);
            }
        }
    }
    // The cells next to the region hold the lines; find each line's inner edge on the scan.
    Edges e{minX * factor_, minY * factor_, std::min((maxX + 1) * factor_, grey_.width()) - 1,
            std::min((maxY + 1) * factor_, grey_.height()) - 1};
    const int reach = 2 * factor_ + 1;
    auto along = [&](int from, int step, bool horizontal) {
        std::vector<int> found;
        const int lo = horizontal ? e.top : e.left, hi = horizontal ? e.bottom : e.right;
        for (int k = 1; k <= EdgeSamples; ++k) {
            const int fixed = lo + (hi - lo) * k / (EdgeSamples + 1);
            const int v = refine(from, fixed, step, horizontal, reach);
            if (v != INT_MIN)
                found.push_back(v);
        }
        return found.empty() ? from : median(found);
    };
    return Edges{along(e.left, -1, true), along(e.top, -1, false), along(e.right, +1, true),
                 along(e.bottom, +1, false)};
}

// From a light pixel at `from` (x when horizontal, else y) on the row or column `fixed`, walks
// outwards by step until the printed line; returns the last light pixel, INT_MIN when no line
// lies within limit pixels or the start is not light.
int BoxFinder::refine(int from, int fixed, int step, bool horizontal, int limit) const
{
    const int size = horizontal ? grey_.width() : grey_.height();
    auto dark = [&](int v) { return horizontal ? darkPixel(v, fixed) : darkPixel(fixed, v); };
    // The reduced copy's edge may sit a little inside the light region; start from the first
    // light pixel at or inside it.
    int v = from;
    for (int back = 0; back < limit && v >= 0 && v < size && dark(v); ++back)
        v -= step;
    if (v < 0 || v >= size || dark(v))
        return INT_MIN;
    for (int walked = 0; walked < limit; ++walked) {
        const int next = v + step;
        if (next < 0 || next >= size)
            return INT_MIN;
        if (dark(next))
            return v;
        v = next;
    }
    return INT_MIN;
}

std::optional<BoxFinder::Edges> BoxFinder::openBox(int x, int y) const
{
    // A line under a label: the nearest printed line below, as far as it runs, bounded by the
    // nearest lines to the left and right of the point and by the nearest one above.
    const int w = grey_.width(), h = grey_.height();
    int bottom = y;
    while (bottom + 1 < h && !darkPixel(x, bottom + 1))
        ++bottom;
    if (bottom + 1 >= h)
        return std::nullopt;
    // The line's own row: a little into it, so its antialiased rim does not cut the run short.
    int lineY = bottom + 1;
    while (lineY + 1 < h && darkPixel(x, lineY + 1) && lineY - bottom < factor_)
        ++lineY;
    lineY = (bottom + 1 + lineY) / 2;
    int lineLeft = x, lineRight = x;
    while (lineLeft > 0 && darkPixel(lineLeft - 1, lineY))
        --lineLeft;
    while (lineRight + 1 < w && darkPixel(lineRight + 1, lineY))
        ++lineRight;
    // A letter under the point is not a line to write on.
    const double pixelsPerMM = w / (pageSize_.width() * 25.4 / 96.0);
    if (lineRight - lineLeft < 10 * pixelsPerMM)
        return std::nullopt;
    int left = x, right = x, top = y;
    while (left > lineLeft && !darkPixel(left - 1, y))
        --left;
    while (right < lineRight && !darkPixel(right + 1, y))
        ++right;
    while (top > 0 && !darkPixel(x, top - 1))
        --top;
    return Edges{left, top, right, bottom};
}

int BoxFinder::runThrough(int line, int from, int to, bool vertical) const
{
    const int length = vertical ? ch_ : cw_;
    const auto dark = [&](int k) { return vertical ? darkCell(line, k) : darkCell(k, line); };
    int longest = 0;
    for (int k = std::max(0, from); k <= std::min(to, length - 1); ++k) {
        if (!dark(k))
            continue;
        int start = k, end = k;
        while (start > 0 && dark(start - 1))
            --start;
        while (end + 1 < length && dark(end + 1))
            ++end;
        longest = std::max(longest, end - start + 1);
        k = end;
    }
    return longest;
}

std::optional<double> BoxFinder::lineNear(const QRectF &box, Side side, double reach) const
{
    if (isNull())
        return std::nullopt;
    const double sx = grey_.width() / pageSize_.width();
    const double sy = grey_.height() / pageSize_.height();
    // Left and right sides are held by lines that run down the page, the others by lines across.
    const bool vertical = side == Side::Left || side == Side::Right;
    const double across = vertical ? sx : sy, along = vertical ? sy : sx;
    const double edge = side == Side::Left    ? box.left()
                        : side == Side::Right ? box.right()
                        : side == Side::Top   ? box.top()
                                              : box.bottom();
    const double first = vertical ? box.top() : box.left();
    const double last = vertical ? box.bottom() : box.right();
    const int from = int(first * along) / factor_, to = int(last * along) / factor_;
    const int lines = vertical ? cw_ : ch_;
    // Long enough to be a ruled line: most of the side, and longer than any letter.
    const double pixelsPerMM = grey_.width() / (pageSize_.width() * 25.4 / 96.0);
    const int longEnough = std::max(int((to - from + 1) * 0.8), int(5 * pixelsPerMM / factor_));
    // The inner rim is measured on the scan, a little way from each end of the side.
    const int lo = int(first * along), hi = int(last * along);
    const bool innerAfter = side == Side::Left || side == Side::Top; // the rim past the line
    std::optional<double> best;
    const int c0 = std::max(0, int((edge - reach) * across) / factor_ - 1);
    const int c1 = std::min(lines - 1, int((edge + reach) * across) / factor_ + 1);
    for (int c = c0; c <= c1; ++c) {
        if (runThrough(c, from, to, vertical) < longEnough)
            continue;
        std::vector<int> found;
        for (int k = 1; k <= EdgeSamples; ++k) {
            const int fixed = lo + (hi - lo) * k / (EdgeSamples + 1);
            // From the light side of the line, walk onto it: refine gives the last light pixel.
            const int start = innerAfter ? (c + 1) * factor_ : c * factor_ - 1;
            const int v = refine(start, fixed, innerAfter ? -1 : +1, vertical, 2 * factor_ + 1);
            if (v != INT_MIN)
                found.push_back(innerAfter ? v : v + 1);
        }
        if (found.empty())
            continue;
        const double at = median(found) / across;
        if (std::abs(at - edge) <= reach && (!best || std::abs(at - edge) < std::abs(*best - edge)))
            best = at;
    }
    return best;
}
