#include "PngDecoder.h"

#include "ParallelTasks.h"
#include "PngRows.h"
#include "PngSegments.h"

#include <QImageReader>
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <libdeflate.h>
#include <limits>
#include <memory>
#include <new>
#include <sys/mman.h>
#include <vector>
#include <zlib.h>

namespace {

constexpr uchar Signature[8] = {137, 80, 78, 71, 13, 10, 26, 10};
constexpr quint32 LargestLength = 0x7fffffffu;
// libpng refuses wider or taller pictures unless told otherwise, and Qt does not tell it.
constexpr quint32 LargestSide = 1000000;

quint32 bigEndian32(const uchar *p)
{
    return quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | quint32(p[3]);
}

bool isType(const uchar *type, const char *name)
{
    return std::memcmp(type, name, 4) == 0;
}

// What the chunks before the pixels say, once every one of them has been checked.
struct Layout
{
    quint32 width = 0;
    quint32 height = 0;
    int channels = 0; // 1 grey, 3 RGB, 4 RGBA
    quint32 dotsPerMeterX = 0;
    quint32 dotsPerMeterY = 0;
    std::vector<std::pair<const uchar *, size_t>> data; // the image data chunks, in order
    size_t dataBytes = 0;
    const uchar *segmentTable = nullptr; // this program's list of segments (PngSegments.h)
    size_t segmentTableBytes = 0;
};

bool readHeader(const uchar *chunk, quint32 length, Layout &layout)
{
    if (length != 13)
        return false;
    layout.width = bigEndian32(chunk);
    layout.height = bigEndian32(chunk + 4);
    const int bitDepth = chunk[8];
    const int colourType = chunk[9];
    // Compression and filter method 0 are the only ones there are; interlaced pictures and
    // all other depths and colour types go to Qt's reader.
    if (layout.width == 0 || layout.height == 0 || layout.width > LargestSide ||
        layout.height > LargestSide || bitDepth != 8 || chunk[10] != 0 || chunk[11] != 0 ||
        chunk[12] != 0)
        return false;
    switch (colourType) {
    case 0:
        layout.channels = 1;
        return true;
    case 2:
        layout.channels = 3;
        return true;
    case 6:
        layout.channels = 4;
        return true;
    default:
        return false;
    }
}

// Walks the chunks: the header first, at most one resolution and one list of segments before
// the image data, the image data in one run, then the end. Every chunk's checksum is checked, the
// ancillary ones too (libpng would drop a damaged one, which is Qt's reader's business).
bool readLayout(const uchar *bytes, size_t size, Layout &layout)
{
    if (size < sizeof Signature || std::memcmp(bytes, Signature, sizeof Signature) != 0)
        return false;
    size_t at = sizeof Signature;
    bool header = false, resolution = false;
    while (true) {
        if (size - at < 12)
            return false; // no room for a chunk's length, type and checksum: cut short
        const quint32 length = bigEndian32(bytes + at);
        if (length > LargestLength || length > size - at - 12)
            return false;
        const uchar *type = bytes + at + 4;
        const uchar *chunk = type + 4;
        if (libdeflate_crc32(0, type, size_t(length) + 4) != bigEndian32(chunk + length))
            return false;
        at += size_t(length) + 12;
        const bool isData = isType(type, "IDAT");
        if (!header) {
            if (!isType(type, "IHDR") || !readHeader(chunk, length, layout))
                return false;
            header = true;
        } else if (isData) {
            layout.data.emplace_back(chunk, length);
            layout.dataBytes += length;
        } else if (!layout.data.empty()) {
            // Whatever follows the image data must be the end.
            if (!isType(type, "IEND") || length != 0)
                return false;
            return true;
        } else if (isType(type, "pHYs") && !resolution && length == 9 && chunk[8] <= 1) {
            resolution = true;
            const quint32 x = bigEndian32(chunk), y = bigEndian32(chunk + 4);
            if (x > quint32(std::numeric_limits<int>::max()) ||
                y > quint32(std::numeric_limits<int>::max()))
                return false;
            // Qt takes the resolution only in dots per metre; unit 0 is a mere aspect ratio.
            if (chunk[8] == 1) {
                layout.dotsPerMeterX = x;
                layout.dotsPerMeterY = y;
            }
        } else if (isType(type, PngSegments::ChunkType) && !layout.segmentTable) {
            layout.segmentTable = chunk;
            layout.segmentTableBytes = length;
        } else {
            return false;
        }
    }
}

// The memory the decoded picture takes, as QImage lays it out, unless it is more than the
// process lets a decoded picture take: Qt's reader refuses those, and will again.
bool allowedImageBytes(const Layout &layout, qint64 &bytes)
{
    const qint64 bytesPerLine =
        layout.channels == 1 ? (qint64(layout.width) + 3) / 4 * 4 : qint64(layout.width) * 4;
    if (bytesPerLine > std::numeric_limits<int>::max() ||
        bytesPerLine > std::numeric_limits<qint64>::max() / qint64(layout.height))
        return false;
    bytes = bytesPerLine * qint64(layout.height);
    const int limitMB = QImageReader::allocationLimit();
    return limitMB <= 0 || bytes <= qint64(limitMB) * 1024 * 1024;
}

// The unfiltered row, in the byte order of Qt's 32-bit formats (blue, green, red, alpha in
// memory on little-endian machines, the value 0xAARRGGBB on all).
void toArgb(const uchar *row, int channels, quint32 width, QRgb *out)
{
    if (channels == 3) {
        for (quint32 x = 0; x < width; ++x, row += 3)
            out[x] = 0xff000000u | quint32(row[0]) << 16 | quint32(row[1]) << 8 | row[2];
    } else {
        for (quint32 x = 0; x < width; ++x, row += 4)
            out[x] = quint32(row[3]) << 24 | quint32(row[0]) << 16 | quint32(row[1]) << 8 | row[2];
    }
}

// Memory for the joined image data, and for the inflated rows when the image has no room for
// them. Fresh memory costs a page fault for every 4 KB filled; asked for in huge pages, where
// the kernel grants them, the 8.7 MB of an A4 grey scan take a handful.
struct Scratch
{
    static constexpr size_t Huge = size_t(2) << 20;
    uchar *bytes = nullptr;
    void *mapped = nullptr;
    size_t length = 0;

    explicit Scratch(size_t size)
    {
        if (size == 0 || size > std::numeric_limits<size_t>::max() - 2 * Huge)
            return;
        // Whole huge pages from a huge page's boundary, which lies within the first one.
        const size_t pages = (size + Huge - 1) / Huge * Huge;
        length = pages + Huge;
        mapped = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped == MAP_FAILED) {
            mapped = nullptr;
            return;
        }
        const uintptr_t start = (reinterpret_cast<uintptr_t>(mapped) + Huge - 1) / Huge * Huge;
        bytes = reinterpret_cast<uchar *>(start);
        madvise(bytes, pages, MADV_HUGEPAGE); // a mere wish: without it the pages are small
    }
    ~Scratch()
    {
        if (mapped)
            munmap(mapped, length);
    }
    Scratch(const Scratch &) = delete;
    Scratch &operator=(const Scratch &) = delete;
};

// A fresh image of a scan's size in memory of its own, asked for in huge pages: it is written
// once, all of it, and page by page that is thousands of faults on the decoding threads. The
// memory goes with the image's last copy. Smaller images, or where no such memory is to be had,
// take Qt's own.
QImage freshImage(const QSize &size, QImage::Format format, qint64 imageBytes)
{
    const qsizetype stride = imageBytes / size.height();
    if (imageBytes < qint64(Scratch::Huge) || stride * size.height() != imageBytes)
        return QImage(size, format);
    auto memory = std::make_unique<Scratch>(size_t(imageBytes));
    if (!memory->bytes)
        return QImage(size, format);
    QImage image(
        memory->bytes, size.width(), size.height(), stride, format,
        [](void *info) { std::unique_ptr<Scratch>(static_cast<Scratch *>(info)).reset(); },
        memory.get());
    if (image.isNull() || image.sizeInBytes() != imageBytes)
        return QImage(size, format);
    memory.release();
    return image;
}

struct Decompressor
{
    libdeflate_decompressor *d = libdeflate_alloc_decompressor();
    ~Decompressor() { libdeflate_free_decompressor(d); }
};

// As Qt's reader: the resolution only where the file gives it, and no offset.
bool withResolution(const Layout &layout, QImage &into)
{
    if (layout.dotsPerMeterX > 0)
        into.setDotsPerMeterX(int(layout.dotsPerMeterX));
    if (layout.dotsPerMeterY > 0)
        into.setDotsPerMeterY(int(layout.dotsPerMeterY));
    into.setOffset(QPoint(0, 0));
    return true;
}

// The image data's bytes from offset on, wherever the chunks split them.
void copyData(const Layout &layout, size_t offset, size_t length, uchar *out)
{
    for (const auto &[chunk, size] : layout.data) {
        if (length == 0)
            return;
        if (offset >= size) {
            offset -= size;
            continue;
        }
        const size_t n = std::min(size - offset, length);
        std::memcpy(out, chunk + offset, n);
        out += n;
        length -= n;
        offset = 0;
    }
}

// The zlib header as libdeflate and zlib accept it: deflate, a window of at most 32 KB, the
// check bits right and no preset dictionary.
bool zlibHeaderFine(const uchar *header)
{
    const unsigned value = unsigned(header[0]) << 8 | header[1];
    return value % 31 == 0 && (header[0] & 0x0f) == 8 && header[0] >> 4 <= 7 && !(header[1] & 0x20);
}

// Inflates one non-final run of deflate blocks (last false) or the stream's closing run (last
// true) into exactly out's bytes. zlib, not libdeflate: only zlib says where in the bits it
// stopped, and a segment is taken only when its blocks end exactly at its last byte, on a block
// boundary, with no final block before the stream's end. Otherwise a hostile list could cut the
// stream where a block runs on (a stored block, or a final one taking the bytes after it): each
// segment would inflate on its own to rows that the one stream, which every other reader sees,
// does not hold.
bool inflateSegment(const uchar *in, size_t inBytes, uchar *out, size_t outBytes, bool last)
{
    if (inBytes > std::numeric_limits<uInt>::max() || outBytes > std::numeric_limits<uInt>::max())
        return false;
    z_stream z{};
    if (inflateInit2(&z, -15) != Z_OK)
        return false;
    z.next_in = const_cast<Bytef *>(in);
    z.avail_in = uInt(inBytes);
    z.next_out = out;
    z.avail_out = uInt(outBytes);
    const int result = inflate(&z, Z_NO_FLUSH);
    // data_type: the bits left over in the last byte read, 64 within the final block, 128 on a
    // block boundary.
    const bool ended = last ? result == Z_STREAM_END : result == Z_OK && z.data_type == 128;
    const bool exact = ended && z.avail_in == 0 && z.avail_out == 0;
    inflateEnd(&z);
    return exact;
}

// Decodes a picture through the segments its list names, each inflated and unfiltered on its
// own core straight into the image. False when anything does not add up (a segment's data does
// not inflate to exactly its rows, its first row looks at the row above, the checksum of the
// whole differs): the caller then decodes the picture as one stream, which says whether the
// file is damaged or merely the list.
bool decodeSegments(const Layout &layout, const std::vector<PngSegments::Segment> &segments,
                    QImage &into)
{
    const size_t count = segments.size();
    const size_t stride = size_t(layout.width) * size_t(layout.channels) + 1;
    uchar ends[6];
    copyData(layout, 0, 2, ends);
    copyData(layout, layout.dataBytes - 4, 4, ends + 2);
    if (!zlibHeaderFine(ends))
        return false;
    Scratch input(layout.dataBytes);
    // Where a line of the image has room for a filtered row (RGB, RGBA, grey of a width that
    // is no multiple of four), each segment is inflated into the end of its own rows' lines and
    // unfiltered from there, as the one-stream decode does with the whole image; no segment
    // then writes where another reads. Otherwise into memory of its own.
    const size_t bytesPerLine = size_t(into.bytesPerLine());
    const bool inPlace = bytesPerLine >= stride;
    Scratch filtered(inPlace ? 0 : stride * layout.height);
    if (!input.bytes || (!inPlace && !filtered.bytes))
        return false;
    std::vector<size_t> firstRow(count + 1, 0);
    for (size_t i = 0; i < count; ++i)
        firstRow[i + 1] = firstRow[i] + segments[i].rows;
    std::vector<uLong> adlers(count, 1);
    std::atomic<bool> failed{false};
    uchar *image = into.bits();
    const int channels = layout.channels;
    const size_t rowBytes = stride - 1;

    ParallelTasks::Run(int(count), [&](int i) {
        if (failed.load(std::memory_order_relaxed))
            return;
        const PngSegments::Segment &segment = segments[size_t(i)];
        uchar *in = input.bytes + segment.offset;
        copyData(layout, segment.offset, segment.length, in);
        const size_t rowsBytes = size_t(segment.rows) * stride;
        uchar *rows = inPlace ? image + firstRow[size_t(i) + 1] * bytesPerLine - rowsBytes
                              : filtered.bytes + firstRow[size_t(i)] * stride;
        // The first row must not need the one above, which another core is unfiltering.
        if (!inflateSegment(in, segment.length, rows, rowsBytes, size_t(i) == count - 1) ||
            rows[0] > 1) {
            failed = true;
            return;
        }
        adlers[size_t(i)] = libdeflate_adler32(1, rows, rowsBytes);
        // In the image's memory a row is unfiltered into one of two rows of its own (this one
        // and the one above), as writing its line overwrites the filtered bytes; in memory of
        // its own, grey rows go straight into the image against the line above there.
        std::vector<uchar> pair(inPlace ? 2 * rowBytes : 0);
        for (size_t r = 0; r < segment.rows; ++r) {
            uchar *row = rows + r * stride;
            uchar *line = image + (firstRow[size_t(i)] + r) * bytesPerLine;
            const bool grey = channels == 1;
            uchar *out = inPlace ? pair.data() + (r % 2) * rowBytes : grey ? line : row + 1;
            const uchar *prior = r == 0    ? nullptr
                                 : inPlace ? pair.data() + ((r + 1) % 2) * rowBytes
                                 : grey    ? line - bytesPerLine
                                           : row - stride + 1;
            if (!PngRows::Unfilter(channels, row[0], row + 1, prior, out, rowBytes)) {
                failed = true;
                return;
            }
            if (!grey)
                toArgb(out, channels, layout.width, reinterpret_cast<QRgb *>(line));
            else if (out != line)
                std::memcpy(line, out, rowBytes);
        }
    });
    if (failed)
        return false;
    uLong adler = adlers[0];
    for (size_t i = 1; i < count; ++i)
        adler = adler32_combine(adler, adlers[i], z_off_t(size_t(segments[i].rows) * stride));
    return adler == bigEndian32(ends + 2);
}

} // namespace

bool PngDecoder::Decode(const QByteArray &png, QImage &into, bool *inSegments)
{
    if (inSegments)
        *inSegments = false;
    const auto *bytes = reinterpret_cast<const uchar *>(png.constData());
    Layout layout;
    if (!readLayout(bytes, size_t(png.size()), layout))
        return false;
    qint64 imageBytes = 0;
    if (!allowedImageBytes(layout, imageBytes))
        return false;
    const size_t rowBytes = size_t(layout.width) * size_t(layout.channels);
    if (rowBytes + 1 > std::numeric_limits<size_t>::max() / layout.height)
        return false;
    const size_t filteredBytes = (rowBytes + 1) * layout.height;

    // The image first, as Qt's reader does: a picture too large to be made is not inflated.
    const QSize size(int(layout.width), int(layout.height));
    const QImage::Format format = layout.channels == 1   ? QImage::Format_Grayscale8
                                  : layout.channels == 3 ? QImage::Format_RGB32
                                                         : QImage::Format_ARGB32;
    // The memory of an image nothing else holds is reused, as by Qt's reader.
    if (into.size() != size || into.format() != format || !into.isDetached())
        into = freshImage(size, format, imageBytes);
    if (into.isNull() || into.sizeInBytes() != imageBytes)
        return false;

    // This program's own pictures say where their segments are.
    const std::vector<PngSegments::Segment> segments =
        layout.segmentTable ? PngSegments::ReadTable(layout.segmentTable, layout.segmentTableBytes,
                                                     layout.height, layout.dataBytes)
                            : std::vector<PngSegments::Segment>();
    if (!segments.empty() && decodeSegments(layout, segments, into)) {
        if (inSegments)
            *inSegments = true;
        return withResolution(layout, into);
    }

    // The image data chunks are one zlib stream; libdeflate wants it in one piece. Qt's
    // writer makes chunks of 8 KB, so a scan is hundreds of them.
    Scratch joined(layout.data.size() > 1 ? layout.dataBytes : 0);
    const uchar *stream = layout.data.front().first;
    if (layout.data.size() > 1) {
        if (!joined.bytes)
            return false;
        size_t at = 0;
        for (const auto &[chunk, length] : layout.data) {
            std::memcpy(joined.bytes + at, chunk, length);
            at += length;
        }
        stream = joined.bytes;
    }
    // Where the image has room for the inflated rows (RGB: 3 bytes a pixel against 4), they
    // are inflated into the end of the image's own memory and unfiltered from there, first row
    // first: each row written ends before the next one to read begins. That saves a buffer of
    // the image's size, and the page faults of filling fresh memory.
    uchar *image = into.bits();
    const size_t bytesPerLine = size_t(into.bytesPerLine());
    const bool inPlace = filteredBytes <= size_t(imageBytes);
    Scratch scratch(inPlace ? 0 : filteredBytes);
    uchar *filtered = inPlace ? image + (size_t(imageBytes) - filteredBytes) : scratch.bytes;
    Decompressor inflater;
    if (!filtered || !inflater.d)
        return false;
    size_t consumed = 0;
    // With no place for the length of what came out, anything but exactly the size the header
    // promises is an error; the zlib checksum is checked as well. Data left over after the
    // stream is left to Qt's reader, which takes it with a warning.
    if (libdeflate_zlib_decompress_ex(inflater.d, stream, layout.dataBytes, filtered, filteredBytes,
                                      &consumed, nullptr) != LIBDEFLATE_SUCCESS ||
        consumed != layout.dataBytes)
        return false;

    const int channels = layout.channels;
    // A grey row with its inflated bytes elsewhere is unfiltered straight into the image,
    // against the row above as it stands there; other rows go through these two, the one
    // unfiltered now and the one above it.
    const bool direct = channels == 1 && !inPlace;
    std::vector<uchar> rows(direct ? 0 : 2 * rowBytes);
    const uchar *prior = nullptr;
    for (quint32 y = 0; y < layout.height; ++y) {
        const uchar *in = filtered + size_t(y) * (rowBytes + 1);
        uchar *line = image + size_t(y) * bytesPerLine;
        uchar *out = direct ? line : rows.data() + (y % 2) * rowBytes;
        if (!PngRows::Unfilter(channels, in[0], in + 1, prior, out, rowBytes))
            return false;
        if (channels > 1)
            toArgb(out, channels, layout.width, reinterpret_cast<QRgb *>(line));
        else if (!direct)
            std::memcpy(line, out, rowBytes);
        prior = out;
    }
    return withResolution(layout, into);
}
