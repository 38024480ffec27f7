#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <cstddef>
#include <vector>

// The pictures this program writes keep their rows in segments that can be taken apart on
// several cores, and stay ordinary PNG files for every other reader. Each segment's rows are
// deflated on their own (no reference reaches into an earlier segment) and end on a byte
// boundary with an empty stored block, the last one with the final block; each segment's first
// row has a filter that does not look at the row above. A private chunk before the image data
// lists the segments: its name makes it ancillary (readers that do not know it skip it),
// private, and unsafe to copy (an editor that changes the pixels drops it).
namespace PngSegments {
inline constexpr char ChunkType[] = "ovSG";

struct Segment
{
    quint32 rows = 0;
    quint32 offset = 0; // where its deflated bytes begin in the zlib stream
    quint32 length = 0; // how many they are
};

// The chunk's data: the number of segments, then each one's rows, offset and length, all as
// 32-bit big-endian numbers.
QByteArray Table(const std::vector<Segment> &segments);
// The segments the chunk's data lists, when they cover the picture's rows in order and the
// zlib stream of streamBytes bytes from its two-byte header to its four-byte checksum with no
// gap; empty otherwise.
std::vector<Segment> ReadTable(const uchar *data, size_t length, quint32 height,
                               size_t streamBytes);
} // namespace PngSegments
