#include "App.h"
#include "GlibcHeap.h"
#include "PictureCache.h"
#include "PictureFormat.h"
#include "TemplateStore.h"
#include "TestDatabase.h"
#include "TestMain.h"
#include "WorkerConnection.h"

#include <QBuffer>
#include <QDir>
#include <QImageWriter>
#include <QPainter>
#include <QSqlQuery>
#include <cstdlib>

Q_DECLARE_METATYPE(WorkerConnection)

namespace {

// A picture that differs from the others made with another shade.
QImage scan(int shade, QSize size = QSize(320, 200))
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(shade, 255 - shade, 128));
    QPainter p(&image);
    p.fillRect(20 + shade % 100, 30, 60, 40, Qt::black);
    return image;
}

bool samePixels(const QImage &a, const QImage &b)
{
    return a.convertToFormat(QImage::Format_RGB32) == b.convertToFormat(QImage::Format_RGB32);
}

// A greyish scan with grain, so that scaling it has pixels of every shade to average.
QImage grainyScan(bool grey)
{
    QImage image(320, 200, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const int v = (x * 7 + y * 13 + (x * y) % 23) % 256;
            image.setPixel(x, y, grey ? qRgb(v, v, v) : qRgb(v, 255 - v, (v * 3) % 256));
        }
    return image;
}

// Paper of the blank template's size unless paperMM is given.
int templateWith(const QImage &picture, QSizeF paperMM = QSizeF())
{
    const int key = TemplateStore::CreateBlank(QStringLiteral("Form"), 0);
    TemplateStore store;
    store.OpenByID(key);
    store.Read();
    store.Close();
    if (!paperMM.isEmpty()) {
        store.Width = paperMM.width();
        store.Height = paperMM.height();
    }
    store.TemplatePictureFile = QStringLiteral("scan.png");
    store.setTemplatePicture(picture);
    store.Save();
    return key;
}

// Asks the cache for the picture of key as the preview does: with the template's row read.
QImage pictureOf(PictureCache &cache, int key)
{
    TemplateStore store;
    store.OpenByID(key);
    if (!store.Read())
        return QImage();
    const QImage picture = cache.PictureFor(store);
    store.Close();
    return picture;
}

// Shows key the way the window opens a document: prefetch, take, compose.
QImage show(PictureCache &cache, int key, const QString &database)
{
    cache.Prefetch(key, database);
    cache.TakePrefetched();
    return pictureOf(cache, key);
}

#if defined(__GLIBC__)
// The memory of one picture: where it is, whether it has been freed, and how much glibc had
// mapped for large blocks at that moment.
struct FreeWatch
{
    uchar *memory = nullptr;
    bool freed = false;
    size_t mappedWhenFreed = 0;
};

// Makes key's cached picture a white RGB32 image of that size in memory that watch follows,
// cached as the cache caches any picture a store hands it.
void cacheWatched(PictureCache &cache, int key, FreeWatch &watch, QSize size)
{
    const qsizetype bytesPerLine = qsizetype(size.width()) * 4;
    watch.memory = static_cast<uchar *>(std::malloc(size_t(bytesPerLine) * size.height()));
    QImage picture(
        watch.memory, size.width(), size.height(), bytesPerLine, QImage::Format_RGB32,
        [](void *info) {
            auto *w = static_cast<FreeWatch *>(info);
            w->mappedWhenFreed = mallinfo2().hblkhd;
            w->freed = true;
            std::free(w->memory);
        },
        &watch);
    picture.fill(Qt::white);
    TemplateStore store;
    store.OpenByID(key);
    store.Read();
    store.Close();
    store.setTemplatePicture(std::exchange(picture, QImage()));
    cache.PictureFor(store);
}
#endif

} // namespace

class PictureCacheTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Switching A, B, A decodes each scan into the memory of the one before, once nothing else
    // shows it: the cache never holds more than the scan shown.
    void theNextScanIsDecodedIntoTheMemoryOfTheShownOne_data()
    {
        QTest::addColumn<bool>("stillHeld");
        QTest::newRow("let go of") << false;
        QTest::newRow("still held elsewhere") << true;
    }
    void theNextScanIsDecodedIntoTheMemoryOfTheShownOne()
    {
        QFETCH(bool, stillHeld);
        TestDatabase db;
        const int a = templateWith(scan(10)), b = templateWith(scan(90));
        PictureCache cache;
        QImage shown = show(cache, a, db.path());
        QVERIFY(samePixels(shown, scan(10)));
        const uchar *memory = shown.constBits();
        const QImage held = stillHeld ? shown : QImage();
        for (int key : {b, a, b}) {
            shown = QImage();
            shown = show(cache, key, db.path());
            QVERIFY(samePixels(shown, scan(key == a ? 10 : 90)));
            QCOMPARE(cache.CachedID(), key);
            QCOMPARE(cache.PictureBytes(), shown.sizeInBytes());
            if (!stillHeld)
                QCOMPARE(shown.constBits(), memory);
            else
                QVERIFY(shown.constBits() != memory);
        }
        // Never written into while something else shows it.
        if (stillHeld)
            QVERIFY(samePixels(held, scan(10)));
    }

    // A scan of another size or format cannot use the memory shown before: that is freed
    // before the new one is made, so the two are never held at once.
    void anotherSizeOrFormatIsMadeOnceTheOldIsFreed_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("grey");
        QTest::addColumn<bool>("reused");
        QTest::newRow("same size and format") << QSize(1600, 1000) << false << true;
        QTest::newRow("same size, grey") << QSize(1600, 1000) << true << false;
        QTest::newRow("smaller") << QSize(800, 500) << false << false;
        QTest::newRow("larger") << QSize(2000, 1250) << false << false;
    }
    void anotherSizeOrFormatIsMadeOnceTheOldIsFreed()
    {
#if !defined(__GLIBC__)
        QSKIP("glibc's allocator only");
#elif defined(OVERPRINT_ASAN)
        QSKIP("the address sanitizer replaces glibc's allocator");
#else
        QFETCH(QSize, size);
        QFETCH(bool, grey);
        QFETCH(bool, reused);
        TestDatabase db;
        QImage second(size, grey ? QImage::Format_Grayscale8 : QImage::Format_RGB32);
        second.fill(grey ? QColor(90, 90, 90) : QColor(200, 40, 90));
        const int a = templateWith(scan(10)), b = templateWith(second);
        // The watch outlives the cache, whose picture may be the watched memory to the end.
        FreeWatch watch;
        PictureCache cache;
        cacheWatched(cache, a, watch, QSize(1600, 1000));
        const size_t mappedBefore = mallinfo2().hblkhd;
        cache.Prefetch(b, db.path());
        cache.TakePrefetched();
        const QImage picture = pictureOf(cache, b);
        QVERIFY(samePixels(picture, second));
        QCOMPARE(cache.PictureBytes(), picture.sizeInBytes());
        QCOMPARE(picture.constBits() == watch.memory, reused);
        QCOMPARE(watch.freed, !reused);
        if (!reused) {
            // Nothing of the new picture's size was mapped yet when the old one went.
            QVERIFY2(watch.mappedWhenFreed < mappedBefore + size_t(picture.sizeInBytes()),
                     qPrintable(QStringLiteral("%1 more bytes mapped")
                                    .arg(qint64(watch.mappedWhenFreed - mappedBefore))));
        }
#endif
    }

    // A scan that does not decode, or a template without one, leaves no picture, and the
    // memory of the one shown before goes.
    void aFailedDecodeLeavesNoPicture_data()
    {
        QTest::addColumn<QByteArray>("stored"); // empty: no picture
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter(&buffer, "png").write(grainyScan(false).scaled(1600, 1000));
        QTest::newRow("cut short after a good header") << png.left(png.size() / 2);
        QTest::newRow("no header") << QByteArray("\x89PNG\r\n\x1a\n\0\0", 10);
        QTest::newRow("no picture") << QByteArray();
    }
    void aFailedDecodeLeavesNoPicture()
    {
#if !defined(__GLIBC__)
        QSKIP("glibc's allocator only");
#elif defined(OVERPRINT_ASAN)
        QSKIP("the address sanitizer replaces glibc's allocator");
#else
        QFETCH(QByteArray, stored);
        TestDatabase db;
        const int a = templateWith(scan(10)), b = templateWith(scan(90));
        QSqlQuery q(App::Connection());
        q.prepare(QStringLiteral("UPDATE Template SET TemplatePicture = ? WHERE DocumentID = ?"));
        q.addBindValue(stored.isEmpty() ? QVariant(QMetaType::fromType<QByteArray>()) : stored);
        q.addBindValue(b);
        QVERIFY(q.exec());
        FreeWatch watch;
        PictureCache cache;
        cacheWatched(cache, a, watch, QSize(1600, 1000));
        const size_t mappedBefore = mallinfo2().hblkhd;
        cache.Prefetch(b, db.path());
        cache.TakePrefetched();
        QVERIFY(pictureOf(cache, b).isNull());
        QCOMPARE(cache.IsUnreadable(), !stored.isEmpty());
        QCOMPARE(cache.CachedID(), b);
        QCOMPARE(cache.PictureBytes(), 0);
        QVERIFY(watch.freed);
        QVERIFY(mallinfo2().hblkhd < mappedBefore);
#endif
    }

    // A prefetch that reads nothing (the row is gone) gives the cached picture back as it
    // was, unless that template was forgotten meanwhile.
    void aPrefetchThatReadsNothingGivesThePictureBack_data()
    {
        QTest::addColumn<bool>("forgotten");
        QTest::newRow("kept") << false;
        QTest::newRow("forgotten meanwhile") << true;
    }
    void aPrefetchThatReadsNothingGivesThePictureBack()
    {
        QFETCH(bool, forgotten);
        TestDatabase db;
        const int a = templateWith(scan(10)), gone = templateWith(scan(90));
        TestDatabase::exec(QStringLiteral("DELETE FROM Template WHERE DocumentID = %1").arg(gone));
        PictureCache cache;
        const uchar *memory = show(cache, a, db.path()).constBits();
        cache.Prefetch(gone, db.path());
        if (forgotten)
            cache.Forget(a);
        cache.TakePrefetched();
        QCOMPARE(cache.CachedID(), forgotten ? 0 : a);
        QCOMPARE(cache.Holds(a), !forgotten);
        if (!forgotten) {
            const QImage back = pictureOf(cache, a);
            QCOMPARE(back.constBits(), memory);
            QVERIFY(samePixels(back, scan(10)));
        }
    }

    // Switching on before the last decode was taken: every prefetch waits for the one before,
    // and the picture asked for last is the one handed out, in the memory of the first.
    void quickSwitchesEndWithThePictureAskedFor_data()
    {
        QTest::addColumn<QList<int>>("order"); // indexes into the three templates
        QTest::newRow("there and back") << QList<int>{1, 0};
        QTest::newRow("back and forth") << QList<int>{1, 0, 1, 0, 1};
        QTest::newRow("through all") << QList<int>{1, 2, 0, 2};
        QTest::newRow("the same twice") << QList<int>{1, 1, 2};
    }
    void quickSwitchesEndWithThePictureAskedFor()
    {
        QFETCH(QList<int>, order);
        TestDatabase db;
        const int keys[] = {templateWith(scan(10)), templateWith(scan(90)),
                            templateWith(scan(170))};
        PictureCache cache;
        const uchar *memory = show(cache, keys[0], db.path()).constBits();
        for (int i : order)
            cache.Prefetch(keys[i], db.path(), PictureCache::View{0.5, 1.0});
        const int last = order.last();
        QVERIFY(cache.Holds(keys[last]));
        const QImage picture = pictureOf(cache, keys[last]);
        QVERIFY(samePixels(picture, scan(10 + 80 * last)));
        QCOMPARE(picture.constBits(), memory);
        QCOMPARE(cache.PictureBytes(), picture.sizeInBytes());
        QVERIFY(!cache.TakeShownCopy().isNull());
    }

    // Told how the preview shows it, the worker also makes the copy the preview paints: at
    // the size the page covers on screen, with the pixels the preview would make of it.
    void theShownCopyIsMadeBesideTheDecode_data()
    {
        QTest::addColumn<bool>("grey");
        QTest::addColumn<bool>("withView");
        QTest::addColumn<double>("zoom");
        QTest::addColumn<double>("ratio");
        QTest::addColumn<QSize>("size"); // 0 x 0: no copy
        // 100 x 50 mm are 377.95 x 188.98 page pixels.
        QTest::newRow("grey, half size") << true << true << 0.5 << 1.0 << QSize(189, 94);
        QTest::newRow("colour, half size") << false << true << 0.5 << 1.0 << QSize(189, 94);
        QTest::newRow("grey, quarter on a screen of ratio 2")
            << true << true << 0.25 << 2.0 << QSize(189, 94);
        QTest::newRow("shown larger than the scan") << true << true << 1.0 << 1.0 << QSize(0, 0);
        QTest::newRow("not told the view") << true << false << 0.5 << 1.0 << QSize(0, 0);
    }
    void theShownCopyIsMadeBesideTheDecode()
    {
        QFETCH(bool, grey);
        QFETCH(bool, withView);
        QFETCH(double, zoom);
        QFETCH(double, ratio);
        QFETCH(QSize, size);
        TestDatabase db;
        const int key = templateWith(grainyScan(grey), QSizeF(100, 50));
        PictureCache cache;
        cache.Prefetch(key, db.path(),
                       withView ? std::optional(PictureCache::View{zoom, ratio}) : std::nullopt);
        cache.TakePrefetched();
        const QImage picture = pictureOf(cache, key);
        QVERIFY(samePixels(picture, grainyScan(grey)));
        QCOMPARE(picture.format(), grey ? QImage::Format_Grayscale8 : QImage::Format_RGB32);
        const QImage shown = cache.TakeShownCopy();
        QCOMPARE(shown.size(), size);
        if (!size.isEmpty()) {
            // What the preview made of the picture when it first painted it.
            QImage expected =
                grey ? PictureFormat::ShrunkGrey(picture, size)
                     : picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                           .convertToFormat(QImage::Format_ARGB32_Premultiplied);
            expected.setDevicePixelRatio(ratio);
            QCOMPARE(shown.format(), expected.format());
            QCOMPARE(shown, expected);
        }
        // Handed over once: the preview keeps it, or drops it after a zoom change.
        QVERIFY(cache.TakeShownCopy().isNull());
    }

    // A copy belongs to the picture it was made from: none is handed out for another one.
    void theShownCopyGoesWithItsPicture()
    {
        TestDatabase db;
        const PictureCache::View view{0.5, 1.0};
        const int a = templateWith(grainyScan(true), QSizeF(100, 50)),
                  b = templateWith(grainyScan(false), QSizeF(100, 50));
        PictureCache cache;
        cache.Prefetch(a, db.path(), view);
        cache.TakePrefetched();
        cache.Forget(a);
        QVERIFY(cache.TakeShownCopy().isNull());
        // Decoded on request, without the worker: the preview makes its own.
        cache.Prefetch(b, db.path(), view);
        cache.TakePrefetched();
        QVERIFY(!pictureOf(cache, a).isNull());
        QVERIFY(cache.TakeShownCopy().isNull());
        // The next prefetch makes one again, for the picture it decodes.
        cache.Prefetch(b, db.path(), view);
        QVERIFY(samePixels(pictureOf(cache, b), grainyScan(false)));
        QCOMPARE(cache.TakeShownCopy().size(), QSize(189, 94));
    }

    void theCachedPictureIsNotDecodedAgain()
    {
        TestDatabase db;
        const int key = templateWith(scan(40));
        PictureCache cache;
        const QImage first = show(cache, key, db.path());
        // Changed behind the cache's back: the cached picture stands until it is forgotten.
        TestDatabase::exec(QStringLiteral("UPDATE Template SET TemplatePicture = NULL"));
        QCOMPARE(pictureOf(cache, key).constBits(), first.constBits());
        cache.Prefetch(key, db.path());
        QVERIFY(!cache.IsDecoding());
        cache.Forget(key);
        QVERIFY(pictureOf(cache, key).isNull());
    }

    void forgettingDropsAPrefetchUnderWay()
    {
        TestDatabase db;
        const int key = templateWith(scan(40));
        PictureCache cache;
        cache.Prefetch(key, db.path());
        cache.Forget(key);
        TemplateStore store;
        store.OpenByID(key);
        QVERIFY(store.Read());
        store.Close();
        store.setTemplatePicture(scan(200));
        store.Save();
        QVERIFY(samePixels(pictureOf(cache, key), scan(200)));
    }

    void withoutADatabaseFileThePictureIsReadOnRequest()
    {
        TestDatabase db;
        const int key = templateWith(scan(60));
        PictureCache cache;
        cache.Prefetch(key, db.path() + QStringLiteral(".missing"));
        QVERIFY(!cache.IsDecoding());
        cache.TakePrefetched();
        QCOMPARE(cache.CachedID(), 0);
        QVERIFY(samePixels(pictureOf(cache, key), scan(60)));
        QVERIFY(!cache.IsUnreadable());
    }

    void bytesThatDoNotDecodeAreUnreadable_data()
    {
        QTest::addColumn<bool>("prefetched");
        QTest::newRow("prefetched") << true;
        QTest::newRow("on request") << false;
    }
    void bytesThatDoNotDecodeAreUnreadable()
    {
        QFETCH(bool, prefetched);
        TestDatabase db;
        const int key = templateWith(scan(60));
        TestDatabase::exec(
            QStringLiteral("UPDATE Template SET TemplatePicture = X'89504E470D0A1A0A0000'"));
        PictureCache cache;
        if (prefetched)
            cache.Prefetch(key, db.path());
        QVERIFY(pictureOf(cache, key).isNull());
        QVERIFY(cache.IsUnreadable());
        QCOMPARE(cache.CachedID(), key);
    }
};

OVERPRINT_TEST(PictureCacheTest);

// The prefetch on whatever the window is connected to: the file or a server.
class PictureCacheConnectionTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init() { OVERPRINT_REQUIRE_BACKEND(); }

    void prefetchReadsThroughAConnectionOfItsOwn()
    {
        TestDatabase db;
        const int key = templateWith(scan(90, QSize(640, 400)));
        const QStringList connections = QSqlDatabase::connectionNames();
        {
            PictureCache cache;
            cache.Prefetch(key, WorkerConnection::Like(App::Connection()));
            cache.TakePrefetched();
            // Taken from the worker before anything asked the cache with a row of the window's.
            QCOMPARE(cache.CachedID(), key);
            QVERIFY(samePixels(pictureOf(cache, key), scan(90, QSize(640, 400))));
            QVERIFY(!cache.IsUnreadable());
            // A server's connection is kept for the next prefetch; the file's is closed.
            QCOMPARE(QSqlDatabase::connectionNames().size(),
                     connections.size() + (TestDatabase::onServer() ? 1 : 0));
        }
        QCOMPARE(QSqlDatabase::connectionNames(), connections);
    }

    void workerConnectionIsAnotherAndReadOnly()
    {
        TestDatabase db;
        const int key = templateWith(scan(30));
        QString name;
        QString read;
        bool wrote = true;
        const bool ran = WorkerConnection::Like(App::Connection()).Run([&](const QSqlDatabase &c) {
            name = c.connectionName();
            QSqlQuery q(c);
            if (q.exec(QStringLiteral("SELECT DocumentName FROM Template WHERE DocumentID = %1")
                           .arg(key)) &&
                q.next())
                read = q.value(0).toString();
            wrote = q.exec(QStringLiteral("UPDATE Template SET DocumentName = 'Changed'"));
        });
        QVERIFY(ran);
        QVERIFY(name != QLatin1String(App::ConnectionName));
        QCOMPARE(read, QStringLiteral("Form"));
        QVERIFY(!wrote);
        QCOMPARE(TestDatabase::scalar(QStringLiteral("SELECT DocumentName FROM Template")),
                 QVariant(QStringLiteral("Form")));
        // Gone again once the job is done.
        QVERIFY(!QSqlDatabase::connectionNames().contains(name));
    }

    void nothingToReachRunsNoJob_data()
    {
        QTest::addColumn<WorkerConnection>("connection");
        QTest::newRow("none") << WorkerConnection();
        QTest::newRow("missing file")
            << WorkerConnection::ForFile(QDir::temp().filePath(QStringLiteral("no-such.db")));
    }
    void nothingToReachRunsNoJob()
    {
        QFETCH(WorkerConnection, connection);
        TestDatabase db;
        const int key = templateWith(scan(50));
        bool ran = false;
        QVERIFY(!connection.IsUsable());
        QVERIFY(!connection.Run([&](const QSqlDatabase &) { ran = true; }));
        QVERIFY(!ran);
        PictureCache cache;
        cache.Prefetch(key, connection);
        QVERIFY(!cache.IsDecoding());
        QCOMPARE(cache.CachedID(), 0);
        QVERIFY(samePixels(pictureOf(cache, key), scan(50)));
    }

    void serverThatRefusesLeavesThePictureToTheWindow()
    {
        if (!TestDatabase::onServer())
            QSKIP("only a server can refuse a connection");
        TestDatabase db;
        const int key = templateWith(scan(70));
        // The same address with a role the server does not know.
        QSqlDatabase stranger =
            QSqlDatabase::cloneDatabase(App::Connection(), QStringLiteral("stranger"));
        stranger.setUserName(QStringLiteral("nobody_known_here"));
        const WorkerConnection connection = WorkerConnection::Like(stranger);
        stranger = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("stranger"));
        QVERIFY(connection.IsUsable());
        PictureCache cache;
        cache.Prefetch(key, connection);
        cache.TakePrefetched();
        QCOMPARE(cache.CachedID(), 0);
        QVERIFY(samePixels(pictureOf(cache, key), scan(70)));
    }
};

OVERPRINT_BACKEND_TEST(PictureCacheConnectionTest);
#include "tst_picturecache.moc"
