#include "Deskew.h"

#include <QList>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

constexpr double kRadians = std::numbers::pi / 180.0;

// Pixels darker than this count as printing.
constexpr int kDark = 160;
// At most this many of them are looked at.
constexpr qint64 kMaxPoints = 1'500'000;

struct Point
{
    float x;
    float y;
};

QImage greyCopy(const QImage &image, int maxWidth)
{
    QImage grey = image.format() == QImage::Format_Grayscale8
                      ? image
                      : image.convertToFormat(QImage::Format_Grayscale8);
    if (grey.width() > maxWidth)
        grey = grey.scaledToWidth(maxWidth, Qt::SmoothTransformation);
    return grey;
}

// The dark pixels, in coordinates of the full picture, about its centre. A margin along the
// edges is left out: scanners put dark borders there that are not part of the form.
std::vector<Point> darkPixels(const QImage &grey, double toFull, QSize full)
{
    std::vector<Point> points;
    const int marginX = grey.width() / 50;
    const int marginY = grey.height() / 50;
    const float cx = float(full.width()) / 2.0f;
    const float cy = float(full.height()) / 2.0f;
    // A picture that is mostly dark (a photograph, a black background) would give millions of
    // points; an even share of them measures the same and keeps time and memory bounded.
    qint64 dark = 0;
    for (int y = marginY; y < grey.height() - marginY; ++y) {
        const uchar *line = grey.constScanLine(y);
        for (int x = marginX; x < grey.width() - marginX; ++x)
            dark += line[x] < kDark;
    }
    const qint64 stride = std::max<qint64>(1, dark / kMaxPoints + 1);
    points.reserve(size_t(dark / stride + 1));
    qint64 n = 0;
    for (int y = marginY; y < grey.height() - marginY; ++y) {
        const uchar *line = grey.constScanLine(y);
        for (int x = marginX; x < grey.width() - marginX; ++x) {
            if (line[x] < kDark && n++ % stride == 0)
                points.push_back({float((x + 0.5) * toFull) - cx, float((y + 0.5) * toFull) - cy});
        }
    }
    return points;
}

// How sharply the printing falls into rows when looked at turned back by angle: the sum of the
// squared row counts, which is largest when every long line lies in as few rows as it can.
double score(const std::vector<Point> &points, double angle, double binSize, int bins,
             std::vector<double> &rows)
{
    const double s = std::sin(angle * kRadians) / binSize;
    const double c = std::cos(angle * kRadians) / binSize;
    std::fill(rows.begin(), rows.end(), 0.0);
    const double offset = bins / 2.0;
    for (const Point &p : points) {
        // Split each pixel between the two rows it straddles, so the score changes smoothly
        // with the angle rather than in steps.
        const double v = p.y * c - p.x * s + offset;
        const int row = int(std::floor(v));
        if (row < 0 || row + 1 >= bins)
            continue;
        const double part = v - row;
        rows[size_t(row)] += 1.0 - part;
        rows[size_t(row) + 1] += part;
    }
    double sum = 0;
    for (double r : rows)
        sum += r * r;
    return sum;
}

// The angle of the highest score among steps from low to high, refined by a parabola through
// the best step and its neighbours.
double search(const std::vector<Point> &points, QSize full, double binSize, double low, double high,
              double step)
{
    const int bins = int(std::ceil(std::hypot(full.width(), full.height()) / binSize)) + 4;
    std::vector<double> rows(static_cast<size_t>(bins));
    QList<double> scores;
    for (double a = low; a <= high + step / 2; a += step)
        scores << score(points, a, binSize, bins, rows);
    const qsizetype best = std::max_element(scores.cbegin(), scores.cend()) - scores.cbegin();
    double angle = low + double(best) * step;
    if (best > 0 && best + 1 < scores.size()) {
        const double l = scores[best - 1], m = scores[best], r = scores[best + 1];
        const double denominator = l - 2 * m + r;
        if (denominator < 0)
            angle += step * 0.5 * (l - r) / denominator;
    }
    return angle;
}

} // namespace

double Deskew::MeasureAngle(const QImage &image)
{
    if (image.isNull() || image.width() < 32 || image.height() < 32)
        return 0.0;
    const QSize full = image.size();

    // First the whole range on a small copy, where a line a few pixels thick still shows...
    const QImage small = greyCopy(image, 800);
    const double smallToFull = double(full.width()) / small.width();
    const std::vector<Point> coarse = darkPixels(small, smallToFull, full);
    if (coarse.size() < 200)
        return 0.0;
    const double rough = search(coarse, full, smallToFull, -Range, Range, 0.1);

    // ...then close to that angle on a larger copy, where a hundredth of a degree moves the end
    // of a long line by a fraction of a row.
    const QImage large = greyCopy(image, 2500);
    const double largeToFull = double(full.width()) / large.width();
    const std::vector<Point> fine = darkPixels(large, largeToFull, full);
    const double angle = search(fine, full, largeToFull, rough - 0.15, rough + 0.15, 0.01);
    return std::clamp(angle, -Range, Range);
}

QImage Deskew::Straighten(const QImage &image, double angle)
{
    if (image.isNull())
        return image;
    const bool grey = image.format() == QImage::Format_Grayscale8 ||
                      image.format() == QImage::Format_Grayscale16 ||
                      (image.allGray() && !image.hasAlphaChannel());
    const QImage source = grey ? image.convertToFormat(QImage::Format_Grayscale8)
                               : image.convertToFormat(QImage::Format_ARGB32);
    QImage result(image.size(), grey ? QImage::Format_Grayscale8 : QImage::Format_RGB32);
    if (result.isNull())
        return QImage();
    result.setDotsPerMeterX(image.dotsPerMeterX());
    result.setDotsPerMeterY(image.dotsPerMeterY());

    // Each pixel of the result looks up where it came from in the turned picture (turned
    // forward by angle about the centre) and mixes the four pixels around that place.
    const double s = std::sin(angle * kRadians);
    const double c = std::cos(angle * kRadians);
    const double cx = image.width() / 2.0;
    const double cy = image.height() / 2.0;
    const int w = image.width();
    const int h = image.height();
    for (int y = 0; y < h; ++y) {
        const double dy = y + 0.5 - cy;
        uchar *outGrey = result.scanLine(y);
        auto *outRgb = reinterpret_cast<QRgb *>(result.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const double dx = x + 0.5 - cx;
            const double sx = dx * c - dy * s + cx - 0.5;
            const double sy = dx * s + dy * c + cy - 0.5;
            const int x0 = int(std::floor(sx));
            const int y0 = int(std::floor(sy));
            const double fx = sx - x0;
            const double fy = sy - y0;
            double acc[4] = {0, 0, 0, 0}; // red, green, blue (or grey), weight
            for (int j = 0; j < 2; ++j) {
                for (int i = 0; i < 2; ++i) {
                    const double weight = (i ? fx : 1 - fx) * (j ? fy : 1 - fy);
                    const int px = x0 + i;
                    const int py = y0 + j;
                    double r = 255, g = 255, b = 255;
                    if (px >= 0 && py >= 0 && px < w && py < h) {
                        if (grey) {
                            r = g = b = source.constScanLine(py)[px];
                        } else {
                            const QRgb p =
                                reinterpret_cast<const QRgb *>(source.constScanLine(py))[px];
                            // Transparent parts of a picture show as the paper they lie on.
                            const double a = qAlpha(p) / 255.0;
                            r = qRed(p) * a + 255 * (1 - a);
                            g = qGreen(p) * a + 255 * (1 - a);
                            b = qBlue(p) * a + 255 * (1 - a);
                        }
                    }
                    acc[0] += r * weight;
                    acc[1] += g * weight;
                    acc[2] += b * weight;
                }
            }
            if (grey)
                outGrey[x] = uchar(std::lround(std::clamp(acc[0], 0.0, 255.0)));
            else
                outRgb[x] = qRgb(int(std::lround(acc[0])), int(std::lround(acc[1])),
                                 int(std::lround(acc[2])));
        }
    }
    return result;
}
