/*
 * Writes the list of segments and reads it back, accepting it only if it fits the picture and its
 * zlib stream exactly.
 */
#include "PngSegments.h"

#include <QtEndian>

QByteArray PngSegments::Table(const std::vector<Segment> &segments)
{
    QByteArray data(qsizetype(4 + 12 * segments.size()), '\0');
    char *at = data.data();
    qToBigEndian(quint32(segments.size()), at);
    for (const Segment &s : segments) {
        // The pointer moves before each write, since it still stands on the number written last.
        qToBigEndian(s.rows, at += 4);
        qToBigEndian(s.offset, at += 4);
        qToBigEndian(s.length, at += 4);
    }
    return data;
}

std::vector<PngSegments::Segment> PngSegments::ReadTable(const uchar *data, size_t length,
                                                         quint32 height, size_t streamBytes)
{
    if (length < 4)
        return {};
    const quint32 count = qFromBigEndian<quint32>(data);
    // Bounding the count by the height and the chunk's real length comes before the allocation, so
    // a damaged count cannot ask for huge memory.
    if (count == 0 || count > height || (length - 4) / 12 != count || (length - 4) % 12 != 0)
        return {};
    std::vector<Segment> segments(count);
    // Sums of 32-bit entries are kept in 64 bits so that they cannot wrap round to a matching
    // total.
    quint64 rows = 0, end = 2; // after the zlib header
    for (quint32 i = 0; i < count; ++i) {
        const uchar *entry = data + 4 + 12 * size_t(i);
        Segment &s = segments[i];
        s.rows = qFromBigEndian<quint32>(entry);
        s.offset = qFromBigEndian<quint32>(entry + 4);
        s.length = qFromBigEndian<quint32>(entry + 8);
        if (s.rows == 0 || s.length == 0 || s.offset != end)
            return {};
        rows += s.rows;
        end += s.length;
    }
    // Lengths 100 and 50 need offsets 2 and 102, end at 152 and fit only a stream of 156 bytes.
    if (rows != height || end + 4 != streamBytes)
        return {};
    return segments;
}
