// The mutations fuzz_picture's inputs get. libFuzzer's own byte changes rarely get past a PNG's
// checksums: nearly every changed byte breaks a chunk's CRC or the zlib stream's Adler-32, and
// the decoder gives up at the first check, long before the rows. Here most inputs stay
// well-formed instead: the inflated rows are changed and deflated again, the header's fields
// are changed, chunks are split, dropped, repeated or swapped, or bytes are changed and every
// chunk's checksum set right afterwards, or the image data is written again in segments with
// their list. One input in eight gets libFuzzer's plain mutation,
// so that damaged files are still tried.

#include <QByteArray>
#include <QList>
#include <QtEndian>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <libdeflate.h>
#include <random>
#include <zlib.h>

extern "C" size_t LLVMFuzzerMutate(uint8_t *data, size_t size, size_t maxSize);

namespace {

const QByteArray Signature("\x89PNG\r\n\x1a\n", 8);
// The rows of the pictures worth fuzzing fit in far less; larger streams are left unchanged.
constexpr size_t LargestRows = size_t(1) << 20;

struct Chunk
{
    QByteArray type;
    QByteArray data;
};

// The chunks of bytes that are a PNG as far as the chunk lengths go; empty for anything else.
QList<Chunk> chunksOf(const QByteArray &bytes)
{
    QList<Chunk> chunks;
    if (!bytes.startsWith(Signature))
        return chunks;
    qsizetype at = Signature.size();
    while (bytes.size() - at >= 12) {
        const quint32 length = qFromBigEndian<quint32>(bytes.constData() + at);
        if (length > quint64(bytes.size() - at - 12))
            return {};
        chunks.append({bytes.mid(at + 4, 4), bytes.mid(at + 8, qsizetype(length))});
        at += 12 + qsizetype(length);
    }
    return chunks;
}

QByteArray fileOf(const QList<Chunk> &chunks)
{
    QByteArray bytes = Signature;
    for (const Chunk &chunk : chunks) {
        const QByteArray typed = chunk.type + chunk.data;
        QByteArray length(4, '\0'), crc(4, '\0');
        qToBigEndian(quint32(chunk.data.size()), length.data());
        qToBigEndian(libdeflate_crc32(0, typed.constData(), size_t(typed.size())), crc.data());
        bytes += length + typed + crc;
    }
    return bytes;
}

// libFuzzer's mutation of bytes, which may grow them by up to extra bytes.
QByteArray mutated(QByteArray bytes, size_t extra)
{
    const size_t size = size_t(bytes.size());
    bytes.resize(qsizetype(size + extra));
    bytes.resize(
        qsizetype(LLVMFuzzerMutate(reinterpret_cast<uint8_t *>(bytes.data()), size, size + extra)));
    return bytes;
}

// The image data rows, inflated; empty when they do not inflate.
QByteArray inflatedRows(const QList<Chunk> &chunks)
{
    QByteArray stream;
    for (const Chunk &chunk : chunks)
        if (chunk.type == "IDAT")
            stream += chunk.data;
    QByteArray rows(qsizetype(LargestRows), '\0');
    size_t inflated = 0;
    libdeflate_decompressor *inflater = libdeflate_alloc_decompressor();
    if (libdeflate_zlib_decompress(inflater, stream.constData(), size_t(stream.size()), rows.data(),
                                   LargestRows, &inflated) != LIBDEFLATE_SUCCESS)
        inflated = 0;
    libdeflate_free_decompressor(inflater);
    return rows.left(qsizetype(inflated));
}

// The rows changed, deflated again at a random level and spread over the same image data chunks.
void mutateRows(QList<Chunk> &chunks, std::mt19937 &random)
{
    QList<qsizetype> data;
    for (qsizetype i = 0; i < chunks.size(); ++i)
        if (chunks[i].type == "IDAT")
            data.append(i);
    if (data.isEmpty())
        return;
    const QByteArray rows = mutated(inflatedRows(chunks), 64);

    libdeflate_compressor *deflater = libdeflate_alloc_compressor(int(random() % 13));
    QByteArray deflated(qsizetype(libdeflate_zlib_compress_bound(deflater, size_t(rows.size()))),
                        '\0');
    deflated.resize(
        qsizetype(libdeflate_zlib_compress(deflater, rows.constData(), size_t(rows.size()),
                                           deflated.data(), size_t(deflated.size()))));
    libdeflate_free_compressor(deflater);
    const qsizetype part = deflated.size() / data.size() + 1;
    for (qsizetype k = 0; k < data.size(); ++k)
        chunks[data[k]].data = deflated.mid(k * part, part);
}

// The image data written again in segments with their list (PngSegments.h), as the store's
// writer lays them out, mostly right: the rows perhaps changed, the segments of a random
// number of rows, and now and then a list or a checksum that does not fit, so that the
// decoder's checks of each are reached.
void mutateSegments(QList<Chunk> &chunks, std::mt19937 &random)
{
    const qsizetype header = chunks.isEmpty() || chunks[0].type != "IHDR" ? -1 : 0;
    if (header < 0 || chunks[0].data.size() != 13)
        return;
    static const int channelsOf[] = {1, 0, 3, 0, 2, 0, 4};
    const auto *ihdr = reinterpret_cast<const uchar *>(chunks[0].data.constData());
    const quint32 width = qFromBigEndian<quint32>(ihdr), height = qFromBigEndian<quint32>(ihdr + 4);
    const int channels = ihdr[9] < 7 ? channelsOf[ihdr[9]] : 0;
    if (channels == 0 || width == 0 || height == 0 || width > 4096 || height > 4096)
        return;
    QByteArray rows = inflatedRows(chunks);
    if (random() % 4 == 0)
        rows = mutated(rows, 64);
    // Rows as the store writes them: a segment's first row not looking at the row above.
    const qsizetype stride = qsizetype(width) * channels + 1;
    // Mostly the segments the file lists already, whose first rows are the independent ones.
    quint32 perSegment = quint32(random() % height) + 1;
    for (const Chunk &chunk : chunks)
        if (chunk.type == "ovSG" && chunk.data.size() >= 8 && random() % 4 != 0)
            perSegment =
                std::clamp<quint32>(qFromBigEndian<quint32>(chunk.data.constData() + 4), 1, height);
    QByteArray stream("\x78\x9c", 2);
    QByteArray table(4, '\0');
    quint32 count = 0;
    for (quint32 first = 0; first < height; first += perSegment, ++count) {
        const quint32 end = std::min(height, first + perSegment);
        const bool last = end == height;
        const QByteArray part =
            last ? rows.mid(first * stride) : rows.mid(first * stride, (end - first) * stride);
        z_stream z{};
        deflateInit2(&z, int(random() % 10), Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
        QByteArray out(qsizetype(deflateBound(&z, uLong(part.size())) + 16), '\0');
        z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(part.constData()));
        z.avail_in = uInt(part.size());
        z.next_out = reinterpret_cast<Bytef *>(out.data());
        z.avail_out = uInt(out.size());
        deflate(&z, last ? Z_FINISH : Z_SYNC_FLUSH);
        out.truncate(qsizetype(z.total_out));
        deflateEnd(&z);
        QByteArray entry(12, '\0');
        qToBigEndian(end - first, entry.data());
        qToBigEndian(quint32(stream.size()), entry.data() + 4);
        qToBigEndian(quint32(out.size()), entry.data() + 8);
        table += entry;
        stream += out;
    }
    qToBigEndian(count, table.data());
    QByteArray checksum(4, '\0');
    qToBigEndian(
        quint32(adler32(1, reinterpret_cast<const Bytef *>(rows.constData()), uInt(rows.size()))),
        checksum.data());
    stream += checksum;
    switch (random() % 6) {
    case 0: // one number of the list off by a little
        if (table.size() > 4) {
            const qsizetype at = 4 + 4 * qsizetype(random() % ((table.size() - 4) / 4));
            qToBigEndian(qFromBigEndian<quint32>(table.constData() + at) + quint32(random() % 5) -
                             2,
                         table.data() + at);
        }
        break;
    case 1:
        stream[stream.size() - 1 - qsizetype(random() % 4)] ^= char(1 << (random() % 8));
        break;
    default:
        break;
    }
    QList<Chunk> rest;
    for (const Chunk &chunk : chunks)
        if (chunk.type != "IDAT" && chunk.type != "ovSG")
            rest.append(chunk);
    const qsizetype end =
        rest.isEmpty() || rest.last().type != "IEND" ? rest.size() : rest.size() - 1;
    rest.insert(end, {QByteArray("IDAT"), stream});
    rest.insert(std::min<qsizetype>(1, rest.size()), {QByteArray("ovSG"), table});
    chunks = rest;
}

// A small size, or another colour type or bit depth, in the header.
void mutateHeader(QList<Chunk> &chunks, std::mt19937 &random)
{
    for (Chunk &chunk : chunks) {
        if (chunk.type != "IHDR" || chunk.data.size() != 13)
            continue;
        static const char colourTypes[] = {0, 2, 3, 4, 6};
        static const char bitDepths[] = {1, 2, 4, 8, 16};
        switch (random() % 4) {
        case 0:
            qToBigEndian(quint32(random() % 80 + 1), chunk.data.data());
            break;
        case 1:
            qToBigEndian(quint32(random() % 80 + 1), chunk.data.data() + 4);
            break;
        case 2:
            chunk.data[9] = colourTypes[random() % sizeof colourTypes];
            break;
        default:
            chunk.data[8] = bitDepths[random() % sizeof bitDepths];
            break;
        }
        return;
    }
}

void mutateOrder(QList<Chunk> &chunks, std::mt19937 &random)
{
    const qsizetype i = qsizetype(random() % chunks.size());
    switch (random() % 4) {
    case 0:
        if (chunks[i].data.size() > 1) {
            const qsizetype cut = qsizetype(random() % chunks[i].data.size());
            const Chunk rest{chunks[i].type, chunks[i].data.mid(cut)};
            chunks[i].data.truncate(cut);
            chunks.insert(i + 1, rest);
        }
        break;
    case 1:
        if (chunks.size() > 1)
            chunks.removeAt(i);
        break;
    case 2:
        chunks.insert(i, chunks[qsizetype(random() % chunks.size())]);
        break;
    default:
        chunks.swapItemsAt(i, qsizetype(random() % chunks.size()));
        break;
    }
}

} // namespace

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t *data, size_t size, size_t maxSize,
                                          unsigned int seed)
{
    std::mt19937 random(seed);
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    QList<Chunk> chunks = chunksOf(input);
    if (chunks.isEmpty() || random() % 8 == 0)
        return LLVMFuzzerMutate(data, size, maxSize);
    switch (random() % 5) {
    case 0:
        mutateRows(chunks, random);
        break;
    case 4:
        mutateSegments(chunks, random);
        break;
    case 1:
        mutateHeader(chunks, random);
        break;
    case 2:
        mutateOrder(chunks, random);
        break;
    default: {
        const QList<Chunk> changed = chunksOf(mutated(input, 64));
        if (!changed.isEmpty())
            chunks = changed;
        break;
    }
    }
    const QByteArray output = fileOf(chunks);
    if (size_t(output.size()) > maxSize)
        return size;
    std::memcpy(data, output.constData(), size_t(output.size()));
    return size_t(output.size());
}
