#include "ParallelTasks.h"
#include "PngDecoder.h"
#include "PngEncoder.h"
#include "TemplateStore.h"

#include "TestMain.h"

#include <QBuffer>
#include <QColorSpace>
#include <QImageReader>
#include <QImageWriter>
#include <QRandomGenerator>
#include <QtEndian>
#include <array>
#include <atomic>
#include <libdeflate.h>
#include <stdexcept>
#include <thread>
#include <vector>
#include <zlib.h>

namespace {

struct Chunk
{
    QByteArray type;
    QByteArray data;
};

QList<Chunk> chunksOf(const QByteArray &png)
{
    QList<Chunk> chunks;
    qsizetype at = 8;
    while (png.size() - at >= 12) {
        const auto length = qsizetype(qFromBigEndian<quint32>(png.constData() + at));
        chunks.append({png.mid(at + 4, 4), png.mid(at + 8, length)});
        at += 12 + length;
    }
    return chunks;
}

// The file of these chunks, every checksum right.
QByteArray fileOf(const QList<Chunk> &chunks)
{
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    for (const Chunk &chunk : chunks) {
        const QByteArray typed = chunk.type + chunk.data;
        QByteArray length(4, '\0'), crc(4, '\0');
        qToBigEndian(quint32(chunk.data.size()), length.data());
        qToBigEndian(libdeflate_crc32(0, typed.constData(), size_t(typed.size())), crc.data());
        png += length + typed + crc;
    }
    return png;
}

qsizetype indexOfChunk(const QList<Chunk> &chunks, const char *type)
{
    for (qsizetype i = 0; i < chunks.size(); ++i)
        if (chunks[i].type == type)
            return i;
    return -1;
}

// Each segment as the list says: rows, offset, length.
using Table = QList<std::array<quint32, 3>>;

Table tableOf(const QByteArray &png)
{
    const QList<Chunk> chunks = chunksOf(png);
    const qsizetype at = indexOfChunk(chunks, "ovSG");
    Table table;
    if (at < 0)
        return table;
    const QByteArray &data = chunks[at].data;
    const quint32 count = qFromBigEndian<quint32>(data.constData());
    for (quint32 i = 0; i < count && 4 + 12 * qsizetype(i + 1) <= data.size(); ++i) {
        const char *entry = data.constData() + 4 + 12 * i;
        table.append({qFromBigEndian<quint32>(entry), qFromBigEndian<quint32>(entry + 4),
                      qFromBigEndian<quint32>(entry + 8)});
    }
    return table;
}

QByteArray withTable(const QByteArray &png, const Table &table, qint64 count = -1)
{
    QList<Chunk> chunks = chunksOf(png);
    QByteArray data(4 + 12 * table.size(), '\0');
    qToBigEndian(quint32(count < 0 ? table.size() : count), data.data());
    for (qsizetype i = 0; i < table.size(); ++i)
        for (int f = 0; f < 3; ++f)
            qToBigEndian(table[i][size_t(f)], data.data() + 4 + 12 * i + 4 * f);
    chunks[indexOfChunk(chunks, "ovSG")].data = data;
    return fileOf(chunks);
}

QImage qtDecode(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    return reader.read();
}

// What the template store makes of the bytes: its own decoder, else Qt's reader.
QImage storeDecode(const QByteArray &bytes)
{
    QImage image;
    return PngDecoder::Decode(bytes, image) ? image : qtDecode(bytes);
}

void compareImages(const QImage &ours, const QImage &expected)
{
    QCOMPARE(ours.format(), expected.format());
    QCOMPARE(ours.size(), expected.size());
    QCOMPARE(ours.dotsPerMeterX(), expected.dotsPerMeterX());
    QCOMPARE(ours.dotsPerMeterY(), expected.dotsPerMeterY());
    QVERIFY(ours == expected);
}

enum class Pixels { Noise, White, Scan };

QImage picture(QImage::Format format, int width, int height, Pixels pixels)
{
    QImage image(width, height, format);
    image.fill(Qt::white);
    QRandomGenerator random(quint32(width * 7919 + height * 31 + int(format)));
    for (int y = 0; y < height && pixels != Pixels::White; ++y) {
        uchar *line = image.scanLine(y);
        if (format == QImage::Format_Grayscale8) {
            for (int x = 0; x < width; ++x)
                line[x] = pixels == Pixels::Noise      ? uchar(random.bounded(256))
                          : (x % 50 < 2 || y % 40 < 2) ? uchar(20 + random.bounded(30))
                                                       : uchar(225 + random.bounded(30));
            continue;
        }
        auto *rgb = reinterpret_cast<QRgb *>(line);
        for (int x = 0; x < width; ++x) {
            const quint32 v = random.generate();
            const int grain = pixels == Pixels::Noise ? 256 : 16;
            rgb[x] = qRgba(int(v % grain) + (256 - grain), int(v >> 8) % 256, x * 255 / width,
                           format == QImage::Format_ARGB32 ? int(v >> 16) % 256 : 255);
        }
    }
    image.setDotsPerMeterX(11811);
    image.setDotsPerMeterY(5906);
    return image;
}

// Raw deflate of bytes in one call, as the last segment (finish) or not (a sync flush).
QByteArray rawDeflate(const QByteArray &bytes, bool finish)
{
    z_stream z{};
    deflateInit2(&z, 6, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    QByteArray out(bytes.size() * 2 + 64, '\0');
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(bytes.constData()));
    z.avail_in = uInt(bytes.size());
    z.next_out = reinterpret_cast<Bytef *>(out.data());
    z.avail_out = uInt(out.size());
    deflate(&z, finish ? Z_FINISH : Z_SYNC_FLUSH);
    out.truncate(qsizetype(z.total_out));
    deflateEnd(&z);
    return out;
}

// A segmented file written here row by row: every row unfiltered but the first row of the
// second segment, which is filtered against the row above when upFilter is set.
QByteArray segmentedByHand(const QImage &grey, int rowsPerSegment, bool upFilter)
{
    const int width = grey.width();
    QByteArray stream("\x78\x9c", 2);
    QByteArray all;
    Table table;
    for (int first = 0; first < grey.height(); first += rowsPerSegment) {
        const int end = std::min(grey.height(), first + rowsPerSegment);
        QByteArray rows;
        for (int y = first; y < end; ++y) {
            const bool up = upFilter && y == rowsPerSegment;
            rows += char(up ? 2 : 0);
            for (int x = 0; x < width; ++x)
                rows += char(grey.constScanLine(y)[x] - (up ? grey.constScanLine(y - 1)[x] : 0));
        }
        const QByteArray out = rawDeflate(rows, end == grey.height());
        table.append({quint32(end - first), quint32(stream.size()), quint32(out.size())});
        stream += out;
        all += rows;
    }
    QByteArray checksum(4, '\0');
    qToBigEndian(
        quint32(adler32(1, reinterpret_cast<const Bytef *>(all.constData()), uInt(all.size()))),
        checksum.data());
    QList<Chunk> chunks = chunksOf(PngEncoder::Encode(grey, rowsPerSegment));
    while (chunks.size() > 3) // the header, the resolution, the list
        chunks.removeLast();
    chunks.append({"IDAT", stream + checksum});
    chunks.append({"IEND", QByteArray()});
    return withTable(fileOf(chunks), table);
}

// A grey picture in two segments whose list and checksum fit, but whose first segment ends in
// a final stored block of five bytes: inflated on its own with the five-byte empty block a
// decoder may put after it, the segment gives its rows; in the one stream that final block
// takes the start of the second segment instead and the stream ends there.
QByteArray finalBlockInAFirstSegment(int width)
{
    QImage grey(width, 12, QImage::Format_Grayscale8);
    grey.fill(200);
    QByteArray first, second;
    for (int y = 0; y < grey.height(); ++y) {
        QByteArray &rows = y < 4 ? first : second;
        rows += '\0';
        rows += QByteArray(reinterpret_cast<const char *>(grey.constScanLine(y)), width);
    }
    const QByteArray marker("\x01\x00\x00\xff\xff", 5);
    first.replace(first.size() - marker.size(), marker.size(), marker);
    const auto stored = [](bool final, const QByteArray &data) {
        QByteArray block(1, char(final ? 1 : 0));
        block += char(data.size() & 0xff);
        block += char(data.size() >> 8);
        block += char(~data.size() & 0xff);
        block += char((~data.size() >> 8) & 0xff);
        return block + data;
    };
    const QByteArray one = stored(false, first.left(first.size() - marker.size())) +
                           stored(true, QByteArray(marker.size(), '\0')).left(5);
    const QByteArray two = rawDeflate(second, true);
    const QByteArray all = first + second;
    QByteArray checksum(4, '\0');
    qToBigEndian(
        quint32(adler32(1, reinterpret_cast<const Bytef *>(all.constData()), uInt(all.size()))),
        checksum.data());
    QList<Chunk> chunks = chunksOf(PngEncoder::Encode(grey, 4));
    while (chunks.size() > 3) // the header, the resolution, the list
        chunks.removeLast();
    chunks.append({"IDAT", QByteArray("\x78\x01", 2) + one + two + checksum});
    chunks.append({"IEND", QByteArray()});
    const Table table{{4, 2, quint32(one.size())},
                      {8, quint32(2 + one.size()), quint32(two.size())}};
    return withTable(fileOf(chunks), table);
}

} // namespace

class PngEncoderTest : public QObject
{
    Q_OBJECT

private slots:
    // Every picture the encoder writes is read by Qt's reader as the picture it was given, and
    // by the store's decoder the same way through its segments.
    void writesWhatEveryReaderReads_data()
    {
        QTest::addColumn<QImage>("image");
        QTest::addColumn<int>("rowsPerSegment");
        QTest::addColumn<int>("segments");
        const struct
        {
            const char *name;
            QImage::Format format;
        } formats[] = {{"grey", QImage::Format_Grayscale8},
                       {"RGB", QImage::Format_RGB32},
                       {"RGBA", QImage::Format_ARGB32}};
        for (const auto &f : formats) {
            const auto row = [&](const char *what, QImage image, int rows, int segments) {
                QTest::addRow("%s, %s", f.name, what) << image << rows << segments;
            };
            row("odd width", picture(f.format, 37, 23, Pixels::Scan), 5, 5);
            // Grey lines of a multiple of four pixels have no room for a filtered row.
            row("lines filled to the last byte", picture(f.format, 64, 50, Pixels::Scan), 7, 8);
            row("one row", picture(f.format, 41, 1, Pixels::Noise), 8, 1);
            row("one pixel", picture(f.format, 1, 1, Pixels::Noise), 0, 1);
            row("fewer rows than a segment", picture(f.format, 30, 3, Pixels::Scan), 10, 1);
            row("a row per segment", picture(f.format, 19, 64, Pixels::Noise), 1, 64);
            row("all white", picture(f.format, 203, 90, Pixels::White), 7, 13);
            row("noise", picture(f.format, 203, 90, Pixels::Noise), 16, 6);
            // 0: segments of the size the encoder chooses, several for this picture.
            row("segments of its own size", picture(f.format, 999, 301, Pixels::Scan), 0, 0);
        }
    }
    void writesWhatEveryReaderReads()
    {
        QFETCH(QImage, image);
        QFETCH(int, rowsPerSegment);
        QFETCH(int, segments);
        const QByteArray png = PngEncoder::Encode(image, rowsPerSegment);
        QVERIFY(!png.isEmpty());
        const Table table = tableOf(png);
        if (segments > 0)
            QCOMPARE(table.size(), segments);
        else
            QVERIFY(table.size() > 1);
        compareImages(qtDecode(png), image);
        QImage ours;
        bool inSegments = false;
        QVERIFY(PngDecoder::Decode(png, ours, &inSegments));
        QVERIFY(inSegments);
        compareImages(ours, image);
    }

    // About the size of what libpng writes for the same picture, and never much more.
    void sizeIsLikeQtsWriter()
    {
        const QImage scan = picture(QImage::Format_Grayscale8, 1240, 1754, Pixels::Scan);
        QByteArray qts;
        QBuffer buffer(&qts);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(QImageWriter(&buffer, "png").write(scan));
        const QByteArray ours = PngEncoder::Encode(scan);
        QVERIFY2(ours.size() < qts.size() * 21 / 20,
                 qPrintable(QStringLiteral("%1 against %2").arg(ours.size()).arg(qts.size())));
    }

    // A list that does not fit the data is passed over: the picture decodes as one stream, as
    // Qt's reader reads it, or goes to Qt's reader when the file is damaged.
    void fallsBackFromADamagedList_data()
    {
        QTest::addColumn<QByteArray>("png");
        QTest::addColumn<bool>("decodes"); // by the store's decoder, as one stream
        const QImage image = picture(QImage::Format_Grayscale8, 61, 40, Pixels::Scan);
        const QByteArray good = PngEncoder::Encode(image, 8);
        const Table table = tableOf(good);
        QCOMPARE(table.size(), 5);

        Table t = table;
        t[2][1] += 1000000;
        QTest::newRow("an offset past the end") << withTable(good, t) << true;
        t = table;
        t.last()[2] += 4;
        QTest::newRow("the last segment over the checksum") << withTable(good, t) << true;
        t = table;
        QVERIFY(t[1][2] != t[2][2]);
        std::swap(t[1][2], t[2][2]);
        t[2][1] = t[1][1] + t[1][2];
        QTest::newRow("two lengths swapped") << withTable(good, t) << true;
        t = table;
        t[1][0] += 1;
        QTest::newRow("a row too many") << withTable(good, t) << true;
        t = table;
        t[1][0] += 1;
        t[2][0] -= 1;
        QTest::newRow("a row moved to another segment") << withTable(good, t) << true;
        t = table;
        t[3][0] = 0;
        t[4][0] += 8;
        QTest::newRow("a segment without rows") << withTable(good, t) << true;
        QTest::newRow("more segments counted than listed") << withTable(good, table, 6) << true;
        QTest::newRow("fewer segments counted than listed") << withTable(good, table, 4) << true;
        t = table;
        t.removeLast();
        QTest::newRow("a segment missing") << withTable(good, t) << true;
        // A boundary inside a segment's data: both halves are cut short.
        t = table;
        t.insert(2, std::array<quint32, 3>{4, t[1][1] + t[1][2] / 2, t[1][2] - t[1][2] / 2});
        t[1][0] = 4;
        t[1][2] = t[1][2] / 2;
        QTest::newRow("a segment split in the middle") << withTable(good, t) << true;
        QTest::newRow("an empty list") << withTable(good, {}, 0) << true;

        QList<Chunk> chunks = chunksOf(good);
        const qsizetype at = indexOfChunk(chunks, "ovSG");
        const Chunk list = chunks.takeAt(at);
        QTest::newRow("the list dropped by another program") << fileOf(chunks) << true;
        chunks.insert(chunks.size() - 1, list);
        QTest::newRow("the list after the image data") << fileOf(chunks) << false;
        chunks = chunksOf(good);
        chunks.insert(at, list);
        QTest::newRow("the list twice") << fileOf(chunks) << false;

        // Damaged data: the segments do not decode, and neither does the one stream.
        chunks = chunksOf(good);
        const qsizetype data = indexOfChunk(chunks, "IDAT") + 2;
        chunks[data].data[chunks[data].data.size() / 2] ^= 0x5a;
        QTest::newRow("a segment's data damaged") << fileOf(chunks) << false;
        chunks = chunksOf(good);
        QByteArray &last = chunks[chunks.size() - 2].data;
        last[last.size() - 1] = char(last.at(last.size() - 1) ^ 1);
        QTest::newRow("the checksum of the whole wrong") << fileOf(chunks) << false;

        // Segments that inflate on their own to their rows, but not as the one stream does.
        QTest::newRow("a final block in the first segment")
            << finalBlockInAFirstSegment(61) << false;
    }
    void fallsBackFromADamagedList()
    {
        QFETCH(QByteArray, png);
        QFETCH(bool, decodes);
        QImage ours;
        bool inSegments = true;
        QCOMPARE(PngDecoder::Decode(png, ours, &inSegments), decodes);
        QVERIFY(!inSegments);
        const QImage qts = qtDecode(png);
        const QImage stored = storeDecode(png);
        QCOMPARE(stored.isNull(), qts.isNull());
        if (!qts.isNull())
            compareImages(stored, qts);
    }

    // A list of fewer, longer segments whose boundaries are some of the real ones is still
    // right: each longer segment is a run of whole ones.
    void takesCoarserSegments()
    {
        const QImage image = picture(QImage::Format_RGB32, 50, 30, Pixels::Noise);
        const QByteArray good = PngEncoder::Encode(image, 6);
        Table table = tableOf(good);
        QCOMPARE(table.size(), 5);
        table[1][0] += table[2][0];
        table[1][2] += table[2][2];
        table.removeAt(2);
        QImage ours;
        bool inSegments = false;
        QVERIFY(PngDecoder::Decode(withTable(good, table), ours, &inSegments));
        QVERIFY(inSegments);
        compareImages(ours, image);
    }

    // A segment whose first row is filtered against the row above cannot be undone on its
    // own: the picture is decoded as one stream instead, rightly.
    void decodesAsOneStreamWhenASegmentNeedsTheRowAbove_data()
    {
        QTest::addColumn<bool>("upFilter");
        QTest::newRow("first rows on their own") << false;
        QTest::newRow("a first row against the row above") << true;
    }
    void decodesAsOneStreamWhenASegmentNeedsTheRowAbove()
    {
        QFETCH(bool, upFilter);
        const QImage image = picture(QImage::Format_Grayscale8, 40, 12, Pixels::Noise);
        const QByteArray png = segmentedByHand(image, 4, upFilter);
        QCOMPARE(tableOf(png).size(), 3);
        compareImages(qtDecode(png), image);
        QImage ours;
        bool inSegments = false;
        QVERIFY(PngDecoder::Decode(png, ours, &inSegments));
        QCOMPARE(inSegments, !upFilter);
        compareImages(ours, image);
    }

    // What the encoder does not write the way Qt's writer would is left to Qt's writer, which
    // the store then uses: the picture comes back as Qt's writer and reader give it.
    void leavesOtherPicturesToQtsWriter_data()
    {
        QTest::addColumn<QImage>("image");
        QImage colour = picture(QImage::Format_RGB32, 23, 11, Pixels::Noise);
        QTest::newRow("palette") << colour.convertToFormat(QImage::Format_Indexed8);
        QTest::newRow("one bit") << colour.convertToFormat(QImage::Format_Mono);
        QTest::newRow("premultiplied") << picture(QImage::Format_ARGB32, 23, 11, Pixels::Noise)
                                              .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QImage texted = colour;
        texted.setText(QStringLiteral("Comment"), QStringLiteral("a scan"));
        QTest::newRow("a text") << texted;
        QImage profiled = colour;
        profiled.setColorSpace(QColorSpace::DisplayP3);
        QTest::newRow("a colour profile") << profiled;
        QImage moved = colour;
        moved.setOffset(QPoint(3, 4));
        QTest::newRow("an offset") << moved;
    }
    void leavesOtherPicturesToQtsWriter()
    {
        QFETCH(QImage, image);
        QVERIFY(PngEncoder::Encode(image).isEmpty());
        QByteArray qts;
        QBuffer buffer(&qts);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(QImageWriter(&buffer, "png").write(image));
        QCOMPARE(TemplateStore::EncodePng(image), qts);
    }

    // Every piece of work is done once, whichever thread takes it, also with more pieces than
    // threads and with one.
    void runsEveryTaskOnce_data()
    {
        QTest::addColumn<int>("count");
        QTest::newRow("one") << 1;
        QTest::newRow("as many as threads") << ParallelTasks::Threads();
        QTest::newRow("many") << 1000;
    }
    void runsEveryTaskOnce()
    {
        QFETCH(int, count);
        std::vector<std::atomic<int>> runs(static_cast<size_t>(count));
        for (int round = 0; round < 20; ++round)
            ParallelTasks::Run(count, [&](int i) { runs[size_t(i)].fetch_add(1); });
        for (int i = 0; i < count; ++i)
            QCOMPARE(runs[size_t(i)].load(), 20);
    }

    // A piece that throws (a picture's band running out of memory) neither ends the process
    // from a helper nor leaves pieces running after Run is left: its exception reaches the
    // caller once none is running.
    void passesAThrownExceptionOn_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("everyOne");
        QTest::newRow("every piece of many") << 1000 << true;
        QTest::newRow("the last piece of many") << 1000 << false;
        QTest::newRow("every piece, as many as threads") << ParallelTasks::Threads() << true;
    }
    void passesAThrownExceptionOn()
    {
        QFETCH(int, count);
        QFETCH(bool, everyOne);
        for (int round = 0; round < 20; ++round) {
            std::atomic<int> running{0}, begun{0};
            bool caught = false;
            try {
                ParallelTasks::Run(count, [&](int i) {
                    ++running;
                    ++begun;
                    std::this_thread::yield();
                    --running;
                    if (everyOne || i == count - 1)
                        throw std::runtime_error("no memory for the band");
                });
            } catch (const std::runtime_error &) {
                caught = true;
            }
            QVERIFY(caught);
            QCOMPARE(running.load(), 0);
            QVERIFY(begun.load() >= 1);
            QVERIFY(begun.load() <= count);
        }
    }
};

OVERPRINT_TEST(PngEncoderTest);
#include "tst_pngencoder.moc"
