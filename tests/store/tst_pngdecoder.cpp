#include "PngDecoder.h"
#include "TemplateStore.h"
#include "TestDatabase.h"
#include "TestMain.h"

#include <QBuffer>
#include <QColorSpace>
#include <QImageReader>
#include <QImageWriter>
#include <QRandomGenerator>
#include <QtEndian>
#include <cstdlib>
#include <libdeflate.h>

namespace {

// PNG files written here byte by byte, so that every filter, chunk layout and kind of damage
// can be chosen; Qt's reader (libpng) is the judge of what they hold.
struct Picture
{
    int channels = 1; // 1 grey, 2 grey and alpha, 3 RGB, 4 RGBA
    int width = 1;
    int height = 1;
    QByteArray filters = QByteArray(1, '\0'); // the filter of row y is filters[y % size]
    int dataChunks = 1;                       // the image data split into this many chunks
    bool emptyChunk = false;                  // a zero-length data chunk among them
    bool resolution = true;                   // a pHYs chunk in dots per metre
    int bitDepth = 8;
    int interlace = 0;
};

QByteArray be32(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

QByteArray chunk(const char *type, const QByteArray &data)
{
    const QByteArray typed = QByteArray(type, 4) + data;
    const quint32 crc = libdeflate_crc32(0, typed.constData(), size_t(typed.size()));
    return be32(quint32(data.size())) + typed + be32(crc);
}

QByteArray header(const Picture &p)
{
    static const int colourTypes[] = {0, 0, 4, 2, 6};
    QByteArray data = be32(quint32(p.width)) + be32(quint32(p.height));
    data += char(p.bitDepth);
    data += char(colourTypes[p.channels]);
    data += QByteArray(2, '\0');
    data += char(p.interlace);
    return data;
}

// Scanner-like pixels: a slow gradient with grain, so that every filter has work to do.
QByteArray rawRows(const Picture &p)
{
    const int rowBytes = p.width * p.channels;
    QByteArray raw(qsizetype(rowBytes) * p.height, '\0');
    QRandomGenerator random(quint32(p.width * 131 + p.height * 7 + p.channels));
    for (int y = 0; y < p.height; ++y)
        for (int i = 0; i < rowBytes; ++i)
            raw[y * rowBytes + i] = char((i * 3 + y * 5) / 2 + int(random.bounded(40)));
    return raw;
}

uchar paeth(int a, int b, int c)
{
    const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
    return uchar(pa <= pb && pa <= pc ? a : (pb <= pc ? b : c));
}

QByteArray filtered(const Picture &p, const QByteArray &raw)
{
    const int rowBytes = p.width * p.channels;
    const int bpp = p.channels;
    QByteArray out;
    for (int y = 0; y < p.height; ++y) {
        const int filter = p.filters.at(y % p.filters.size());
        out += char(filter);
        const auto at = [&](int row, int i) {
            return row < 0 || i < 0 ? 0 : int(uchar(raw.at(row * rowBytes + i)));
        };
        for (int i = 0; i < rowBytes; ++i) {
            const int x = at(y, i), a = at(y, i - bpp), b = at(y - 1, i), c = at(y - 1, i - bpp);
            const int predicted = filter == 1   ? a
                                  : filter == 2 ? b
                                  : filter == 3 ? (a + b) / 2
                                  : filter == 4 ? paeth(a, b, c)
                                                : 0;
            out += char(uchar(x - predicted));
        }
    }
    return out;
}

QByteArray zlibStream(const QByteArray &data)
{
    return qCompress(data).mid(4); // without Qt's length in front
}

QByteArray png(const Picture &p, const QByteArray &stream)
{
    QByteArray bytes("\x89PNG\r\n\x1a\n", 8);
    bytes += chunk("IHDR", header(p));
    if (p.resolution)
        bytes += chunk("pHYs", be32(11811) + be32(5906) + QByteArray(1, '\1'));
    const qsizetype part = stream.size() / p.dataChunks + 1;
    for (int i = 0; i < p.dataChunks; ++i) {
        bytes += chunk("IDAT", stream.mid(i * part, part));
        if (p.emptyChunk && i == 0)
            bytes += chunk("IDAT", QByteArray());
    }
    return bytes + chunk("IEND", QByteArray());
}

QByteArray png(const Picture &p)
{
    return png(p, zlibStream(filtered(p, rawRows(p))));
}

QImage qtDecode(const QByteArray &bytes, bool *ok = nullptr)
{
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    QImage image;
    const bool read = reader.read(&image);
    if (ok)
        *ok = read;
    return read ? image : QImage();
}

// Everything of a decoded picture that a caller sees.
void compareImages(const QImage &ours, const QImage &qts)
{
    QCOMPARE(ours.format(), qts.format());
    QCOMPARE(ours.size(), qts.size());
    QCOMPARE(ours.dotsPerMeterX(), qts.dotsPerMeterX());
    QCOMPARE(ours.dotsPerMeterY(), qts.dotsPerMeterY());
    QCOMPARE(ours.offset(), qts.offset());
    QCOMPARE(ours.colorSpace(), qts.colorSpace());
    QVERIFY(ours == qts);
}

// Rebuilds the file with the image data chunk's checksum set right after a change to it.
QByteArray withDataCrcFixed(QByteArray bytes)
{
    const qsizetype at = bytes.indexOf("IDAT") - 4;
    const quint32 length = qFromBigEndian<quint32>(bytes.constData() + at);
    const QByteArray typed = bytes.mid(at + 4, 4 + qsizetype(length));
    const quint32 crc = libdeflate_crc32(0, typed.constData(), size_t(typed.size()));
    qToBigEndian(crc, bytes.data() + at + 8 + length);
    return bytes;
}

QByteArray withStream(const Picture &p, const QByteArray &raw)
{
    return png(p, zlibStream(raw));
}

} // namespace

Q_DECLARE_METATYPE(Picture)

class PngDecoderTest : public QObject
{
    Q_OBJECT

private slots:
    void decodesAsQtsReaderDoes_data()
    {
        QTest::addColumn<Picture>("picture");
        const auto row = [](const char *name, int channels, int width, int height,
                            QByteArray filters) {
            Picture p;
            p.channels = channels;
            p.width = width;
            p.height = height;
            p.filters = filters;
            QTest::newRow(name) << p;
        };
        const QByteArray every("\0\1\2\3\4", 5);
        const char *names[3][5] = {
            {"grey, none", "grey, sub", "grey, up", "grey, average", "grey, paeth"},
            {"RGB, none", "RGB, sub", "RGB, up", "RGB, average", "RGB, paeth"},
            {"RGBA, none", "RGBA, sub", "RGBA, up", "RGBA, average", "RGBA, paeth"}};
        const int channels[3] = {1, 3, 4};
        for (int kind = 0; kind < 3; ++kind)
            for (int filter = 0; filter < 5; ++filter)
                row(names[kind][filter], channels[kind], 13, 7, QByteArray(1, char(filter)));
        row("grey, every filter in turn, odd width", 1, 37, 23, every);
        row("RGB, every filter in turn, odd width", 3, 37, 23, every);
        row("RGBA, every filter in turn, odd width", 4, 37, 23, every);
        // Rows of a multiple of four grey pixels fill the image's lines to the last byte,
        // so they cannot be inflated into its memory as other pictures are.
        row("grey, every filter in turn, whole lines", 1, 40, 23, every);
        row("grey, one pixel", 1, 1, 1, QByteArray(1, '\4'));
        row("RGB, one pixel", 3, 1, 1, QByteArray(1, '\3'));
        row("RGBA, one pixel", 4, 1, 1, QByteArray(1, '\1'));
        row("grey, a column", 1, 1, 301, every);
        row("RGB, tall and thin", 3, 2, 400, QByteArray("\4\2", 2));
        row("RGBA, a strip", 4, 999, 2, QByteArray("\3\4", 2));
        // The first row's row above counts as zeros for up, average and paeth.
        row("RGB, paeth first row", 3, 50, 1, QByteArray(1, '\4'));
        row("grey, average first row", 1, 50, 1, QByteArray(1, '\3'));

        Picture p;
        p.channels = 3;
        p.width = 61;
        p.height = 47;
        p.filters = every;
        p.dataChunks = 7;
        QTest::newRow("several data chunks") << p;
        p.emptyChunk = true;
        QTest::newRow("a zero-length data chunk among them") << p;
        p.dataChunks = 1;
        QTest::newRow("a zero-length data chunk after the only one") << p;
        p.emptyChunk = false;
        p.resolution = false;
        QTest::newRow("no resolution") << p;
    }
    void decodesAsQtsReaderDoes()
    {
        QFETCH(Picture, picture);
        const QByteArray bytes = png(picture);
        bool qtRead = false;
        const QImage qts = qtDecode(bytes, &qtRead);
        QVERIFY(qtRead);
        // Qt's reader agrees with what was written, so the file is what the row says it is.
        const QByteArray raw = rawRows(picture);
        const int rowBytes = picture.width * picture.channels;
        for (int y = 0; y < picture.height; y += 3) {
            for (int x = 0; x < picture.width; x += 2) {
                const auto *px = reinterpret_cast<const uchar *>(raw.constData()) + y * rowBytes +
                                 x * picture.channels;
                const QRgb expected = picture.channels == 1   ? qRgb(px[0], px[0], px[0])
                                      : picture.channels == 3 ? qRgb(px[0], px[1], px[2])
                                                              : qRgba(px[0], px[1], px[2], px[3]);
                QCOMPARE(qts.pixel(x, y), expected);
            }
        }
        QImage ours;
        QVERIFY(PngDecoder::Decode(bytes, ours));
        compareImages(ours, qts);
    }

    // The memory of an image of the right size and format that nothing else holds is reused,
    // and what the file does not set (its resolution) stays as Qt's reader leaves it.
    void reusesTheMemoryItIsGiven_data()
    {
        QTest::addColumn<int>("channels");
        QTest::addColumn<bool>("resolution");
        QTest::addColumn<bool>("shared");
        QTest::newRow("grey with a resolution") << 1 << true << false;
        QTest::newRow("RGB without a resolution") << 3 << false << false;
        QTest::newRow("RGBA held elsewhere") << 4 << true << true;
    }
    void reusesTheMemoryItIsGiven()
    {
        QFETCH(int, channels);
        QFETCH(bool, resolution);
        QFETCH(bool, shared);
        Picture p;
        p.channels = channels;
        p.width = 40;
        p.height = 30;
        p.filters = QByteArray("\4\1", 2);
        p.resolution = resolution;
        const QByteArray bytes = png(p);
        const QImage::Format format = channels == 1   ? QImage::Format_Grayscale8
                                      : channels == 3 ? QImage::Format_RGB32
                                                      : QImage::Format_ARGB32;
        const auto stale = [&] {
            QImage image(40, 30, format);
            image.fill(Qt::red);
            image.setDotsPerMeterX(1000);
            image.setDotsPerMeterY(2000);
            image.setOffset(QPoint(5, 6));
            return image;
        };
        QImage qts = stale();
        QBuffer buffer;
        buffer.setData(bytes);
        QVERIFY(QImageReader(&buffer).read(&qts));
        QImage ours = stale();
        const QImage other = shared ? ours : QImage();
        const uchar *memory = ours.constBits();
        QVERIFY(PngDecoder::Decode(bytes, ours));
        compareImages(ours, qts);
        QCOMPARE(ours.constBits() == memory, !shared);
        if (shared) // the other holder's pixels are left alone
            QCOMPARE(other.pixel(3, 3), qRgb(255, 0, 0));
    }

    // Damaged files and files of other kinds: the decoder leaves them alone, and the store
    // gives exactly what Qt's reader gives for them (a picture or none), without crashing.
    void leavesOtherFilesToQtsReader_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        Picture p;
        p.channels = 3;
        p.width = 29;
        p.height = 17;
        p.filters = QByteArray("\0\1\2\3\4", 5);
        const QByteArray good = png(p);
        const qsizetype data = good.indexOf("IDAT");
        const qsizetype end = good.indexOf("IEND");

        QTest::newRow("cut inside the image data") << good.left(data + 40);
        QTest::newRow("cut before the end chunk") << good.left(end - 4);
        QTest::newRow("cut inside the end chunk") << good.left(good.size() - 2);
        QTest::newRow("signature only") << good.left(8);
        QTest::newRow("empty") << QByteArray();
        QByteArray badCrc = good;
        badCrc[end - 5] = char(badCrc[end - 5] ^ 0x55);
        QTest::newRow("wrong checksum of the image data") << badCrc;
        QByteArray badHeaderCrc = good;
        badHeaderCrc[8 + 8 + 13] = char(badHeaderCrc[8 + 8 + 13] ^ 1);
        QTest::newRow("wrong checksum of the header") << badHeaderCrc;
        QByteArray badResolutionCrc = good;
        const qsizetype resolution = good.indexOf("pHYs");
        badResolutionCrc[resolution + 4 + 9] = char(badResolutionCrc[resolution + 4 + 9] ^ 1);
        QTest::newRow("wrong checksum of the resolution") << badResolutionCrc;
        QByteArray badAdler = good;
        badAdler[end - 9] = char(badAdler[end - 9] ^ 0x10); // the zlib checksum's last byte
        QTest::newRow("wrong zlib checksum") << withDataCrcFixed(badAdler);

        const QByteArray raw = filtered(p, rawRows(p));
        QTest::newRow("too little image data") << withStream(p, raw.left(raw.size() - 30));
        QTest::newRow("a row too few") << withStream(p, raw.left(raw.size() - 29 * 3 - 1));
        QTest::newRow("more image data than rows") << withStream(p, raw + QByteArray(88, '\0'));
        QByteArray badFilter = raw;
        badFilter[(29 * 3 + 1) * 5] = char(7);
        QTest::newRow("unknown filter") << withStream(p, badFilter);
        QTest::newRow("bytes after the zlib stream")
            << png(p, zlibStream(raw) + QByteArray("trailing", 8));

        Picture huge = p;
        huge.width = 200000;
        huge.height = 200000;
        QTest::newRow("huge declared size") << png(huge, zlibStream(raw));
        huge.width = 1000001;
        huge.height = 1;
        QTest::newRow("wider than libpng takes") << png(huge, zlibStream(raw));
        QByteArray hugeChunk = good;
        qToBigEndian(quint32(0x7ffffff0), hugeChunk.data() + data - 4);
        QTest::newRow("data chunk longer than the file") << hugeChunk;

        Picture other = p;
        other.bitDepth = 16;
        other.width = 10;
        QTest::newRow("16 bits") << png(other, zlibStream(QByteArray(17 * (1 + 10 * 6), '\0')));
        other = p;
        other.interlace = 1;
        QTest::newRow("interlaced") << png(other);
        other = p;
        other.channels = 2;
        QTest::newRow("grey and alpha") << png(other);

        // What Qt's writer makes of other pictures: a palette, 1 bit, a text, a colour space.
        const auto written = [](const QImage &image) {
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            QImageWriter(&buffer, "png").write(image);
            return bytes;
        };
        QImage picture(23, 11, QImage::Format_RGB32);
        picture.fill(QColor(10, 200, 30));
        QTest::newRow("palette") << written(picture.convertToFormat(QImage::Format_Indexed8));
        QTest::newRow("one bit") << written(picture.convertToFormat(QImage::Format_Mono));
        QImage texted = picture;
        texted.setText(QStringLiteral("Comment"), QStringLiteral("a scan"));
        QTest::newRow("a text") << written(texted);
        QImage profiled = picture;
        profiled.setColorSpace(QColorSpace::DisplayP3);
        QTest::newRow("a colour profile") << written(profiled);
        QByteArray reordered = good;
        reordered.insert(8, chunk("tIME", QByteArray(7, '\1')));
        QTest::newRow("a chunk before the header") << reordered;
    }
    void leavesOtherFilesToQtsReader()
    {
        QFETCH(QByteArray, bytes);
        QImage ours;
        QVERIFY(!PngDecoder::Decode(bytes, ours));

        TestDatabase db;
        TestDatabase::exec(
            QStringLiteral("INSERT INTO Template (DocumentID, CategoryID, DocumentName, "
                           "DocumentOrder, Width, Height, TemplatePictureFile, TemplatePicture) "
                           "VALUES (1, 0, 'Form', 0, 210, 297, 'scan.png', X'%1')")
                .arg(QString::fromLatin1(bytes.toHex())));
        TemplateStore store;
        store.OpenByID(1);
        QVERIFY(store.Read());
        const QImage stored = store.TemplatePicture();
        store.Close();
        const QImage qts = qtDecode(bytes);
        QCOMPARE(stored.isNull(), qts.isNull());
        if (!qts.isNull())
            compareImages(stored, qts);
    }
};

OVERPRINT_TEST(PngDecoderTest);
#include "tst_pngdecoder.moc"
