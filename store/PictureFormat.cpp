#include "PictureFormat.h"

#include "ParallelTasks.h"

#include <algorithm>
#include <cmath>
#include <vector>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

bool greyRow32(const QRgb *row, int width)
{
    for (int x = 0; x < width; ++x) {
        const QRgb c = row[x];
        if (qAlpha(c) != 255 || qRed(c) != qGreen(c) || qGreen(c) != qBlue(c))
            return false;
    }
    return true;
}

// Adds a row of 8-bit pixels to the running sums, sixteen at a time where the processor has
// SSE2 (every x86-64 one). Compilers at -O2 leave the widening from 8 to 32 bits scalar, and this
// loop was half the time of making the preview's copy of a grey scan.
void addRow(const uchar *__restrict in, quint32 *__restrict sums, int width)
{
    int x = 0;
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128();
    for (; x + 16 <= width; x += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in + x));
        const __m128i low = _mm_unpacklo_epi8(bytes, zero);
        const __m128i high = _mm_unpackhi_epi8(bytes, zero);
        __m128i *out = reinterpret_cast<__m128i *>(sums + x);
        _mm_storeu_si128(out, _mm_add_epi32(_mm_loadu_si128(out), _mm_unpacklo_epi16(low, zero)));
        _mm_storeu_si128(out + 1,
                         _mm_add_epi32(_mm_loadu_si128(out + 1), _mm_unpackhi_epi16(low, zero)));
        _mm_storeu_si128(out + 2,
                         _mm_add_epi32(_mm_loadu_si128(out + 2), _mm_unpacklo_epi16(high, zero)));
        _mm_storeu_si128(out + 3,
                         _mm_add_epi32(_mm_loadu_si128(out + 3), _mm_unpackhi_epi16(high, zero)));
    }
#endif
    for (; x < width; ++x)
        sums[x] += in[x];
}

} // namespace

bool PictureFormat::IsAllGrey(const QImage &image)
{
    if (image.isNull())
        return false;
    switch (image.format()) {
    case QImage::Format_Grayscale8:
    case QImage::Format_Grayscale16:
        return true;
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB:
    case QImage::Format_Indexed8:
        for (QRgb c : image.colorTable()) {
            if (qAlpha(c) != 255 || qRed(c) != qGreen(c) || qGreen(c) != qBlue(c))
                return false;
        }
        return !image.colorTable().isEmpty();
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
        for (int y = 0; y < image.height(); ++y) {
            if (!greyRow32(reinterpret_cast<const QRgb *>(image.constScanLine(y)), image.width()))
                return false;
        }
        return true;
    default: {
        // Rarer layouts are checked a row at a time in a common one, so a large picture is
        // never copied whole.
        for (int y = 0; y < image.height(); ++y) {
            const QImage row =
                image.copy(0, y, image.width(), 1).convertToFormat(QImage::Format_ARGB32);
            if (!greyRow32(reinterpret_cast<const QRgb *>(row.constScanLine(0)), row.width()))
                return false;
        }
        return true;
    }
    }
}

bool PictureFormat::WouldConvert(const QImage &image)
{
    switch (image.format()) {
    case QImage::Format_Grayscale8:
    case QImage::Format_Grayscale16:
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB:
    case QImage::Format_Invalid:
        return false;
    default:
        return IsAllGrey(image);
    }
}

QImage PictureFormat::Storable(const QImage &image)
{
    if (!WouldConvert(image))
        return image;
    // Copied channel by channel rather than through Qt's conversion, which passes the pixels
    // through the picture's colour space and may move a grey level by one.
    QImage grey(image.size(), QImage::Format_Grayscale8);
    if (grey.isNull())
        return image;
    const bool direct = image.format() == QImage::Format_RGB32 ||
                        image.format() == QImage::Format_ARGB32 ||
                        image.format() == QImage::Format_ARGB32_Premultiplied;
    for (int y = 0; y < image.height(); ++y) {
        const QImage row =
            direct ? QImage()
                   : image.copy(0, y, image.width(), 1).convertToFormat(QImage::Format_RGB32);
        const auto *in =
            reinterpret_cast<const QRgb *>(direct ? image.constScanLine(y) : row.constScanLine(0));
        uchar *out = grey.scanLine(y);
        for (int x = 0; x < image.width(); ++x)
            out[x] = uchar(qRed(in[x]));
    }
    grey.setDotsPerMeterX(image.dotsPerMeterX());
    grey.setDotsPerMeterY(image.dotsPerMeterY());
    return grey;
}

bool PictureFormat::IsGreyPng(const QByteArray &png)
{
    // Signature (8), chunk length (4), "IHDR" (4), width (4), height (4), bit depth, colour type.
    if (png.size() < 26 || png.mid(12, 4) != QByteArrayLiteral("IHDR"))
        return false;
    const int colourType = quint8(png.at(25));
    return colourType == 0 || colourType == 4;
}

QImage PictureFormat::ShrunkGrey(const QImage &picture, const QSize &size)
{
    if (picture.format() != QImage::Format_Grayscale8 || size.isEmpty() ||
        size.width() > picture.width() || size.height() > picture.height())
        return QImage();
    QImage result(size, QImage::Format_Grayscale8);
    if (result.isNull())
        return QImage();
    const int sw = picture.width();
    const int sh = picture.height();
    const int dw = size.width();
    const int dh = size.height();
    // Each result pixel averages the block of whole source pixels whose centres fall in it.
    // Result column x takes the source columns from start[x] to start[x + 1]; the rows of a
    // block are first added up column by column, then each run of columns once per result row.
    std::vector<int> start(static_cast<size_t>(dw) + 1, sw);
    for (int x = sw - 1; x >= 0; --x)
        start[size_t((qint64(x) * 2 + 1) * dw / (qint64(sw) * 2))] = x;
    for (int x = dw - 1; x >= 0; --x)
        start[size_t(x)] = std::min(start[size_t(x)], start[size_t(x) + 1]);
    // The reciprocal of each result column's width, for the divisions below.
    std::vector<double> perColumn(static_cast<size_t>(dw));
    for (int x = 0; x < dw; ++x) {
        const int columns = start[size_t(x) + 1] - start[size_t(x)];
        perColumn[size_t(x)] = columns ? 1.0 / columns : 0.0;
    }
    // The runs of columns are 3 or 4 long in no regular order; added up one by one they cost a
    // mispredicted branch per result pixel, and a division each. Running sums make each pixel's
    // sum one subtraction, and the division is a multiplication.
    const auto averageColumns = [&](const auto *sums, int rows, quint32 *running, uchar *out) {
        quint32 total = 0;
        running[0] = 0;
        for (int x = 0; x < sw; ++x) {
            total += sums[x];
            running[x + 1] = total;
        }
        const double perRow = 1.0 / qMax(rows, 1);
        for (int x = 0; x < dw; ++x) {
            const int from = start[size_t(x)];
            const int to = start[size_t(x) + 1];
            const quint32 count = quint32(to - from) * quint32(qMax(rows, 1));
            if (count == 0) {
                out[x] = 255;
                continue;
            }
            // floor(n / count) is floor((n + 0.5) / count) for whole numbers, and the half
            // keeps the product's rounding error (far below 0.5 / count) from reaching down
            // past a whole quotient.
            const quint32 n = running[to] - running[from] + count / 2;
            out[x] = uchar((double(n) + 0.5) * perColumn[size_t(x)] * perRow);
        }
    };
    // Result row r takes the source rows from firstRow[r] to firstRow[r + 1].
    std::vector<int> firstRow(static_cast<size_t>(dh) + 1);
    int y = 0;
    for (int row = 0; row < dh; ++row) {
        firstRow[size_t(row)] = y;
        while (y < sh && int((qint64(y) * 2 + 1) * dh / (qint64(sh) * 2)) == row)
            ++y;
    }
    firstRow[size_t(dh)] = y;
    // Bands of result rows on several cores: the window waits for this copy before it shows
    // the scan.
    const int bands = std::clamp(dh / 32, 1, ParallelTasks::Threads());
    uchar *const lines = result.bits(); // not scanLine() on the bands' threads: it counts
    const qsizetype bytesPerLine = result.bytesPerLine();
    ParallelTasks::Run(bands, [&](int band) {
        std::vector<quint32> columnSums(static_cast<size_t>(sw));
        std::vector<quint32> runningSums(static_cast<size_t>(sw) + 1);
        const int from = int(qint64(dh) * band / bands), to = int(qint64(dh) * (band + 1) / bands);
        for (int row = from; row < to; ++row) {
            const int first = firstRow[size_t(row)], end = firstRow[size_t(row) + 1];
            const int rows = end - first;
            if (rows == 1) { // nothing to add up: the row itself
                averageColumns(picture.constScanLine(first), 1, runningSums.data(),
                               lines + row * bytesPerLine);
                continue;
            }
            quint32 *sums = columnSums.data();
            std::fill(sums, sums + sw, 0u);
            for (int line = first; line < end; ++line)
                addRow(picture.constScanLine(line), sums, sw);
            averageColumns(static_cast<const quint32 *>(sums), rows, runningSums.data(),
                           lines + row * bytesPerLine);
        }
    });
    return result;
}

QSize PictureFormat::ShownSize(const QSizeF &pageSize, double zoomX, double zoomY, double ratio)
{
    return QSize(int(std::lround(pageSize.width() * zoomX * ratio)),
                 int(std::lround(pageSize.height() * zoomY * ratio)));
}

QImage PictureFormat::ShownCopy(const QImage &picture, const QSize &size, double ratio)
{
    if (picture.isNull() || size.isEmpty() || size.width() >= picture.width() ||
        size.height() >= picture.height())
        return QImage();
    // A grey scan keeps a grey copy: a quarter of the memory, and drawn unscaled it costs
    // the painter no more than a 32-bit one.
    QImage copy = ShrunkGrey(picture, size);
    if (copy.isNull())
        copy = picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                   .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    copy.setDevicePixelRatio(ratio);
    return copy;
}
