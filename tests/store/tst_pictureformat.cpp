#include "PictureCompaction.h"
#include "PictureFormat.h"
#include "TemplateStore.h"
#include "TestDatabase.h"
#include "TestMain.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QRandomGenerator>

namespace {

// A small scan of a grey form: white paper with grain, black boxes, anti-aliased captions.
QImage greyScan(QImage::Format format = QImage::Format_RGB32)
{
    QImage image(300, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Qt::black, 3));
        p.drawRect(20, 20, 260, 60);
        p.drawEllipse(QPointF(150, 140), 40, 30);
    }
    QRandomGenerator random(7);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int v = qMax(0, qGray(line[x]) - int(random.bounded(12)));
            line[x] = qRgb(v, v, v);
        }
    }
    return image.convertToFormat(format);
}

QImage colourScan()
{
    QImage image = greyScan();
    QPainter p(&image);
    p.fillRect(200, 150, 40, 20, QColor(200, 30, 40));
    return image;
}

int pngColourType(const QByteArray &png)
{
    return png.size() > 25 ? quint8(png.at(25)) : -1;
}

QImage decode(const QByteArray &bytes)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    return QImageReader(&buffer, "png").read();
}

// PNG bytes of image exactly as given, without the store's conversion: how pictures were kept
// before grey pictures were stored as grey.
QByteArray plainPng(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "png").write(image);
    return bytes;
}

bool samePixels(const QImage &a, const QImage &b)
{
    return a.size() == b.size() &&
           a.convertToFormat(QImage::Format_ARGB32) == b.convertToFormat(QImage::Format_ARGB32);
}

int addTemplate(int key, const QVariant &picture)
{
    TestDatabase::exec(
        QStringLiteral("INSERT INTO Template (DocumentID, CategoryID, DocumentName, "
                       "DocumentOrder, Width, Height, TemplatePictureFile, TemplatePicture) "
                       "VALUES (%1, 0, 'Form %1', 0, 210, 297, 'scan.png', %2)")
            .arg(key)
            .arg(picture.isNull() ? QStringLiteral("NULL")
                                  : QStringLiteral("X'%1'").arg(
                                        QString::fromLatin1(picture.toByteArray().toHex()))));
    return key;
}

QByteArray storedBytes(int key)
{
    return TestDatabase::scalar(
               QStringLiteral("SELECT TemplatePicture FROM Template WHERE DocumentID = %1")
                   .arg(key))
        .toByteArray();
}

// Saves as the template editor does when the user did not choose a new picture.
void saveUnchanged(int key)
{
    TemplateStore store;
    store.OpenByID(key);
    QVERIFY(store.Read());
    store.Save();
    store.Close();
}

} // namespace

class PictureFormatTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void storedFormatFollowsThePixels_data()
    {
        QTest::addColumn<QImage>("picture");
        QTest::addColumn<bool>("grey");
        QTest::newRow("grey scan in RGB") << greyScan() << true;
        QTest::newRow("grey scan with opaque alpha") << greyScan(QImage::Format_ARGB32) << true;
        QTest::newRow("grey scan with a palette") << greyScan(QImage::Format_Indexed8) << true;
        QTest::newRow("grey scan as RGBA bytes") << greyScan(QImage::Format_RGBA8888) << true;
        QTest::newRow("colour scan") << colourScan() << false;
        QImage offByOne = greyScan();
        offByOne.setPixel(299, 199, qRgb(128, 129, 128));
        QTest::newRow("one pixel not grey") << offByOne << false;
        QImage seeThrough = greyScan(QImage::Format_ARGB32);
        seeThrough.setPixel(0, 0, qRgba(255, 255, 255, 254));
        QTest::newRow("one pixel not opaque") << seeThrough << false;
    }
    void storedFormatFollowsThePixels()
    {
        QFETCH(QImage, picture);
        QFETCH(bool, grey);
        TestDatabase db;
        addTemplate(1, QVariant());
        {
            TemplateStore store;
            store.OpenByID(1);
            QVERIFY(store.Read());
            store.setTemplatePicture(picture);
            store.Save();
            store.Close();
        }
        const QByteArray stored = storedBytes(1);
        QCOMPARE(pngColourType(stored) == 0, grey);

        TemplateStore store;
        store.OpenByID(1);
        QVERIFY(store.Read());
        const QImage decoded = store.TemplatePicture();
        store.Close();
        QCOMPARE(decoded.format() == QImage::Format_Grayscale8, grey);
        QVERIFY(samePixels(decoded, picture));
    }

    // Templates saved before grey pictures were kept as grey change on their next save, and
    // only grey ones: a colour PNG goes back byte for byte.
    void nextSaveConvertsAGreyPictureStoredInColour_data()
    {
        QTest::addColumn<QImage>("picture");
        QTest::addColumn<bool>("converted");
        QTest::newRow("grey in colour") << greyScan() << true;
        QTest::newRow("colour") << colourScan() << false;
        QTest::newRow("already grey") << greyScan(QImage::Format_Grayscale8) << false;
    }
    void nextSaveConvertsAGreyPictureStoredInColour()
    {
        QFETCH(QImage, picture);
        QFETCH(bool, converted);
        TestDatabase db;
        const QByteArray before = plainPng(picture);
        addTemplate(1, before);
        saveUnchanged(1);
        const QByteArray after = storedBytes(1);
        QCOMPARE(after != before, converted);
        if (converted) {
            QCOMPARE(pngColourType(after), 0);
            QVERIFY(after.size() < before.size());
        }
        QVERIFY(samePixels(decode(after), picture));
    }

    // The window decodes a new scan into the memory of the one it stopped showing; a grey scan
    // must come out grey and whole whatever that memory held.
    void greyPictureDecodesIntoReusedMemory_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QImage::Format>("format");
        QTest::addColumn<bool>("sameMemory");
        QTest::newRow("grey of the same size")
            << QSize(300, 200) << QImage::Format_Grayscale8 << true;
        QTest::newRow("colour of the same size")
            << QSize(300, 200) << QImage::Format_RGB32 << false;
        QTest::newRow("grey of another size")
            << QSize(30, 20) << QImage::Format_Grayscale8 << false;
    }
    void greyPictureDecodesIntoReusedMemory()
    {
        QFETCH(QSize, size);
        QFETCH(QImage::Format, format);
        QFETCH(bool, sameMemory);
        QImage reuse(size, format);
        reuse.fill(Qt::black);
        TestDatabase db;
        addTemplate(1, TemplateStore::EncodePng(greyScan()));
        const uchar *memory = reuse.constBits();
        TemplateStore store;
        store.OpenByID(1);
        QVERIFY(store.Read());
        const QImage decoded = store.TemplatePicture(std::move(reuse));
        store.Close();
        QCOMPARE(decoded.format(), QImage::Format_Grayscale8);
        QVERIFY(samePixels(decoded, greyScan()));
        QCOMPARE(decoded.constBits() == memory, sameMemory);
    }

    // The preview's small copy of a grey scan averages the pixels each of its pixels covers.
    void shrunkGreyAveragesTheCoveredPixels_data()
    {
        QTest::addColumn<QSize>("from");
        QTest::addColumn<QSize>("to");
        QTest::newRow("halved") << QSize(300, 200) << QSize(150, 100);
        QTest::newRow("a third, unevenly") << QSize(301, 203) << QSize(100, 67);
        QTest::newRow("A4 scan to screen") << QSize(2480, 3508) << QSize(794, 1123);
        QTest::newRow("same size") << QSize(300, 200) << QSize(300, 200);
        QTest::newRow("a column of blocks") << QSize(301, 700) << QSize(1, 9);
        QTest::newRow("one pixel from a million") << QSize(1000, 1000) << QSize(1, 1);
    }
    void shrunkGreyAveragesTheCoveredPixels()
    {
        QFETCH(QSize, from);
        QFETCH(QSize, to);
        QImage picture(from, QImage::Format_Grayscale8);
        QRandomGenerator random(3);
        for (int y = 0; y < from.height(); ++y) {
            uchar *line = picture.scanLine(y);
            for (int x = 0; x < from.width(); ++x)
                line[x] = uchar((x / 7 + y / 5) % 2 ? 250 - random.bounded(10) : 20);
        }
        const QImage shrunk = PictureFormat::ShrunkGrey(picture, to);
        QCOMPARE(shrunk.size(), to);
        QCOMPARE(shrunk.format(), QImage::Format_Grayscale8);
        // Each pixel against the plain average of the source pixels whose centres it covers.
        for (int y = 0; y < to.height(); y += 13) {
            for (int x = 0; x < to.width(); x += 11) {
                double sum = 0;
                int count = 0;
                for (int sy = 0; sy < from.height(); ++sy) {
                    if (int((sy + 0.5) * to.height() / from.height()) != y)
                        continue;
                    for (int sx = 0; sx < from.width(); ++sx) {
                        if (int((sx + 0.5) * to.width() / from.width()) == x) {
                            sum += picture.constScanLine(sy)[sx];
                            ++count;
                        }
                    }
                }
                QVERIFY(count > 0);
                QVERIFY2(qAbs(shrunk.constScanLine(y)[x] - sum / count) <= 0.5,
                         qPrintable(QStringLiteral("at %1,%2").arg(x).arg(y)));
            }
        }
    }

    void shrunkGreyRefusesWhatItCannotShrink()
    {
        QImage grey(30, 20, QImage::Format_Grayscale8);
        grey.fill(0);
        QVERIFY(PictureFormat::ShrunkGrey(grey, QSize(31, 20)).isNull());
        QVERIFY(PictureFormat::ShrunkGrey(grey, QSize(0, 10)).isNull());
        QVERIFY(PictureFormat::ShrunkGrey(grey.convertToFormat(QImage::Format_RGB32), QSize(10, 10))
                    .isNull());
    }

    void compactionConvertsOnlyGreyPicturesStoredInColour()
    {
        TestDatabase db;
        const QByteArray greyInColour = plainPng(greyScan());
        const QByteArray colour = plainPng(colourScan());
        const QByteArray grey = TemplateStore::EncodePng(greyScan());
        addTemplate(1, greyInColour);
        addTemplate(2, colour);
        addTemplate(3, grey);
        addTemplate(4, QVariant());
        addTemplate(5, QByteArray("not a picture at all"));

        const PictureCompaction::Result result = PictureCompaction::Run(db.db());
        QCOMPARE(result.pictures, 4);
        QCOMPARE(result.converted, 1);
        QCOMPARE(result.bytesBefore, qint64(greyInColour.size() + colour.size() + grey.size() +
                                            int(qstrlen("not a picture at all"))));
        QCOMPARE(result.saved(), qint64(greyInColour.size() - storedBytes(1).size()));
        QVERIFY(result.saved() > 0);
        QCOMPARE(pngColourType(storedBytes(1)), 0);
        QVERIFY(samePixels(decode(storedBytes(1)), greyScan()));
        QCOMPARE(storedBytes(2), colour);
        QCOMPARE(storedBytes(3), grey);
        QVERIFY(TestDatabase::scalar(
                    QStringLiteral("SELECT TemplatePicture IS NULL FROM Template WHERE "
                                   "DocumentID = 4"))
                    .toBool());
        QCOMPARE(storedBytes(5), QByteArray("not a picture at all"));

        const PictureCompaction::Result again = PictureCompaction::Run(db.db());
        QCOMPARE(again.converted, 0);
        QCOMPARE(again.saved(), qint64(0));
    }
};

OVERPRINT_TEST(PictureFormatTest);
#include "tst_pictureformat.moc"
