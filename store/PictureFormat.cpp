#include "PictureFormat.h"

#include <algorithm>
#include <cmath>
#include <vector>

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
    // block are first added up column by column (a loop the compiler vectorises), then each
    // run of columns once per result row.
    std::vector<int> start(static_cast<size_t>(dw) + 1, sw);
    for (int x = sw - 1; x >= 0; --x)
        start[size_t((qint64(x) * 2 + 1) * dw / (qint64(sw) * 2))] = x;
    for (int x = dw - 1; x >= 0; --x)
        start[size_t(x)] = std::min(start[size_t(x)], start[size_t(x) + 1]);
    std::vector<quint32> columnSums(static_cast<size_t>(sw));
    const auto averageColumns = [&](const auto *sums, int rows, uchar *out) {
        for (int x = 0; x < dw; ++x) {
            quint32 sum = 0;
            for (int from = start[size_t(x)]; from < start[size_t(x) + 1]; ++from)
                sum += sums[from];
            const quint32 count =
                quint32(start[size_t(x) + 1] - start[size_t(x)]) * quint32(qMax(rows, 1));
            out[x] = uchar(count ? (sum + count / 2) / count : 255);
        }
    };
    int y = 0;
    for (int row = 0; row < dh; ++row) {
        const int first = y;
        while (y < sh && int((qint64(y) * 2 + 1) * dh / (qint64(sh) * 2)) == row)
            ++y;
        const int rows = y - first;
        if (rows == 1) { // nothing to add up: the row itself
            averageColumns(picture.constScanLine(first), 1, result.scanLine(row));
            continue;
        }
        std::fill(columnSums.begin(), columnSums.end(), 0u);
        quint32 *sums = columnSums.data();
        for (int line = first; line < y; ++line) {
            const uchar *in = picture.constScanLine(line);
            for (int x = 0; x < sw; ++x)
                sums[x] += in[x];
        }
        averageColumns(sums, rows, result.scanLine(row));
    }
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
