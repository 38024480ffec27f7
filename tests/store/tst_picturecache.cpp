#include "App.h"
#include "PictureCache.h"
#include "PictureFormat.h"
#include "TemplateStore.h"
#include "TestDatabase.h"
#include "TestMain.h"
#include "WorkerConnection.h"

#include <QDir>
#include <QPainter>
#include <QSqlQuery>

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

// Shows key the way the window opens a document: prefetch, take, compose, recycle.
QImage show(PictureCache &cache, int key, const QString &database)
{
    cache.Prefetch(key, database);
    cache.TakePrefetched();
    const QImage picture = pictureOf(cache, key);
    cache.RecycleReleased();
    return picture;
}

} // namespace

class PictureCacheTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The third scan is decoded into the memory of the first, once nothing shows the first.
    void aReleasedScanGivesItsMemoryToTheNext_data()
    {
        QTest::addColumn<bool>("firstStillHeld");
        QTest::newRow("released") << false;
        QTest::newRow("still held elsewhere") << true;
    }
    void aReleasedScanGivesItsMemoryToTheNext()
    {
        QFETCH(bool, firstStillHeld);
        TestDatabase db;
        const int a = templateWith(scan(10)), b = templateWith(scan(90)),
                  c = templateWith(scan(170));
        PictureCache cache;
        QImage held = show(cache, a, db.path());
        QVERIFY(samePixels(held, scan(10)));
        const uchar *memory = held.constBits();
        const QImage heldBefore = firstStillHeld ? held.copy() : QImage();
        if (!firstStillHeld)
            held = QImage();
        QVERIFY(samePixels(show(cache, b, db.path()), scan(90)));
        // Memory let go of by then would go to this, not to the next scan.
        QImage other(320, 200, QImage::Format_RGB32);
        other.fill(Qt::white);
        const QImage third = show(cache, c, db.path());
        QVERIFY(samePixels(third, scan(170)));
        QCOMPARE(third.constBits() == memory, !firstStillHeld);
        if (firstStillHeld)
            QCOMPARE(held, heldBefore); // never written into while something shows it
        QCOMPARE(cache.CachedID(), c);
    }

    // Memory kept for the next decode only when that can use it: a scan of the size shown now.
    void aSpareIsKeptOnlyForTheSizeShownNow_data()
    {
        QTest::addColumn<QSize>("secondSize");
        QTest::addColumn<bool>("kept");
        QTest::newRow("same size") << QSize(320, 200) << true;
        QTest::newRow("smaller") << QSize(160, 100) << false;
        QTest::newRow("larger") << QSize(640, 400) << false;
    }
    void aSpareIsKeptOnlyForTheSizeShownNow()
    {
        QFETCH(QSize, secondSize);
        QFETCH(bool, kept);
        TestDatabase db;
        const int a = templateWith(scan(10)), b = templateWith(scan(90, secondSize));
        PictureCache cache;
        show(cache, a, db.path());
        QVERIFY(!cache.HoldsSpare());
        QVERIFY(samePixels(show(cache, b, db.path()), scan(90, secondSize)));
        QCOMPARE(cache.HoldsSpare(), kept);
    }

    // Kept memory that no prefetch takes goes after a while; one that comes in time takes it.
    void anUnusedSpareIsFreedAfterAWhile()
    {
        TestDatabase db;
        const int a = templateWith(scan(10)), b = templateWith(scan(90)),
                  c = templateWith(scan(170));
        PictureCache cache;
        cache.setSpareLifetime(std::chrono::milliseconds(50));
        show(cache, a, db.path());
        show(cache, b, db.path());
        QVERIFY(cache.HoldsSpare());
        QTRY_VERIFY(!cache.HoldsSpare());
        // Gone for good: the next scan is decoded into memory of its own, and correctly.
        QVERIFY(samePixels(show(cache, c, db.path()), scan(170)));
        QCOMPARE(cache.CachedID(), c);
        // A prefetch takes the memory before its time runs out, so no timer takes it from
        // the worker's decode.
        cache.setSpareLifetime(std::chrono::milliseconds(20));
        QVERIFY(cache.HoldsSpare());
        cache.Prefetch(a, db.path());
        QVERIFY(!cache.HoldsSpare());
        QTest::qWait(60);
        cache.TakePrefetched();
        QVERIFY(samePixels(pictureOf(cache, a), scan(10)));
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
