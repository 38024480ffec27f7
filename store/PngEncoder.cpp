#include "PngEncoder.h"

#include "ParallelTasks.h"
#include "PngRows.h"
#include "PngSegments.h"

#include <QColorSpace>
#include <QtEndian>
#include <algorithm>
#include <vector>
#include <zlib.h>

namespace {

// Small enough for a scan to give every core several segments, large enough that starting
// each one's deflate afresh costs the file next to nothing.
constexpr size_t SegmentBytes = 256 * 1024;

void appendChunk(QByteArray &png, const char *type, const char *data, size_t length)
{
    char number[4];
    qToBigEndian(quint32(length), number);
    png.append(number, 4);
    const qsizetype typeAt = png.size();
    png.append(type, 4);
    png.append(data, qsizetype(length));
    const auto *typed = reinterpret_cast<const Bytef *>(png.constData() + typeAt);
    qToBigEndian(quint32(crc32(0, typed, uInt(length + 4))), number);
    png.append(number, 4);
}

void appendChunk(QByteArray &png, const char *type, const QByteArray &data)
{
    appendChunk(png, type, data.constData(), size_t(data.size()));
}

// One row of the image as PNG lays out its pixels.
void pixelRow(const QImage &image, int channels, int y, uchar *out)
{
    if (channels == 1) {
        std::copy_n(image.constScanLine(y), image.width(), out);
        return;
    }
    const auto *in = reinterpret_cast<const QRgb *>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x, out += channels) {
        out[0] = uchar(qRed(in[x]));
        out[1] = uchar(qGreen(in[x]));
        out[2] = uchar(qBlue(in[x]));
        if (channels == 4)
            out[3] = uchar(qAlpha(in[x]));
    }
}

// Raw deflate of one segment's filtered rows from a fresh start, ended by an empty stored block
// (a sync flush) or, for the last segment, by the final block. Empty when zlib fails.
QByteArray deflated(const uchar *data, size_t size, bool last)
{
    z_stream z{};
    // As libpng deflates filtered rows: the default level, a full window, the filtered strategy.
    if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 8, Z_FILTERED) != Z_OK)
        return QByteArray();
    QByteArray out(qsizetype(deflateBound(&z, uLong(size)) + 16), Qt::Uninitialized);
    z.next_in = const_cast<Bytef *>(data);
    z.avail_in = uInt(size);
    z.next_out = reinterpret_cast<Bytef *>(out.data());
    z.avail_out = uInt(out.size());
    const int flush = last ? Z_FINISH : Z_SYNC_FLUSH;
    const int result = deflate(&z, flush);
    const bool done = last ? result == Z_STREAM_END : result == Z_OK && z.avail_in == 0;
    // With the bound's room there is always space for the flush's marker; a full buffer would
    // mean a missing one.
    const bool complete = done && z.avail_out > 0;
    out.truncate(qsizetype(z.total_out));
    deflateEnd(&z);
    return complete ? out : QByteArray();
}

struct Piece
{
    QByteArray bytes;
    uLong adler = 1;
    size_t filteredBytes = 0;
};

} // namespace

QByteArray PngEncoder::Encode(const QImage &image, int rowsPerSegment)
{
    int channels = 0, colourType = 0;
    switch (image.format()) {
    case QImage::Format_Grayscale8:
        channels = 1;
        colourType = 0;
        break;
    case QImage::Format_RGB32:
        channels = 3;
        colourType = 2;
        break;
    case QImage::Format_ARGB32:
        channels = 4;
        colourType = 6;
        break;
    default:
        return QByteArray();
    }
    // What Qt's writer would add beyond the pixels and the resolution is its to write.
    if (image.isNull() || image.colorSpace().isValid() || !image.textKeys().isEmpty() ||
        image.offset() != QPoint(0, 0) || image.dotsPerMeterX() < 0 || image.dotsPerMeterY() < 0)
        return QByteArray();

    const int width = image.width(), height = image.height();
    const size_t rowBytes = size_t(width) * size_t(channels);
    const int rows =
        rowsPerSegment > 0
            ? std::min(rowsPerSegment, height)
            : int(std::clamp<size_t>(SegmentBytes / (rowBytes + 1), 1, size_t(height)));
    const int count = (height + rows - 1) / rows;
    std::vector<Piece> pieces(static_cast<size_t>(count));
    ParallelTasks::Run(count, [&](int i) {
        const int first = i * rows, end = std::min(height, first + rows);
        Piece &piece = pieces[size_t(i)];
        piece.filteredBytes = size_t(end - first) * (rowBytes + 1);
        std::vector<uchar> filtered(piece.filteredBytes);
        std::vector<uchar> pixels(channels == 1 ? 0 : 2 * rowBytes);
        const uchar *prior = nullptr;
        for (int y = first; y < end; ++y) {
            const uchar *row = image.constScanLine(y);
            if (channels > 1) {
                uchar *converted = pixels.data() + size_t(y % 2) * rowBytes;
                pixelRow(image, channels, y, converted);
                row = converted;
            }
            // A segment's first row is filtered without the row above, which lies in another.
            PngRows::Filter(channels, row, prior,
                            filtered.data() + size_t(y - first) * (rowBytes + 1), rowBytes,
                            y == first);
            prior = row;
        }
        piece.adler = adler32(1, filtered.data(), uInt(piece.filteredBytes));
        piece.bytes = deflated(filtered.data(), piece.filteredBytes, i == count - 1);
    });

    std::vector<PngSegments::Segment> segments;
    uLong adler = 1;
    quint64 offset = 2;
    for (int i = 0; i < count; ++i) {
        const Piece &piece = pieces[size_t(i)];
        if (piece.bytes.isEmpty() || offset + quint64(piece.bytes.size()) > 0x7fffff00u)
            return QByteArray();
        adler = adler32_combine(adler, piece.adler, z_off_t(piece.filteredBytes));
        segments.push_back({quint32(std::min(height, (i + 1) * rows) - i * rows), quint32(offset),
                            quint32(piece.bytes.size())});
        offset += quint64(piece.bytes.size());
    }

    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    char header[13];
    qToBigEndian(quint32(width), header);
    qToBigEndian(quint32(height), header + 4);
    header[8] = 8; // bits per sample
    header[9] = char(colourType);
    header[10] = header[11] = header[12] = 0; // deflate, adaptive filters, not interlaced
    appendChunk(png, "IHDR", header, sizeof header);
    if (image.dotsPerMeterX() > 0 || image.dotsPerMeterY() > 0) {
        char resolution[9];
        qToBigEndian(quint32(image.dotsPerMeterX()), resolution);
        qToBigEndian(quint32(image.dotsPerMeterY()), resolution + 4);
        resolution[8] = 1; // per metre
        appendChunk(png, "pHYs", resolution, sizeof resolution);
    }
    appendChunk(png, PngSegments::ChunkType, PngSegments::Table(segments));
    // One image data chunk per segment; the zlib header goes with the first, the checksum with
    // the last.
    for (int i = 0; i < count; ++i) {
        QByteArray data = i == 0 ? QByteArray("\x78\x9c", 2) : QByteArray();
        data += pieces[size_t(i)].bytes;
        pieces[size_t(i)].bytes = QByteArray();
        if (i == count - 1) {
            char checksum[4];
            qToBigEndian(quint32(adler), checksum);
            data.append(checksum, 4);
        }
        appendChunk(png, "IDAT", data);
    }
    appendChunk(png, "IEND", nullptr, 0);
    return png;
}
