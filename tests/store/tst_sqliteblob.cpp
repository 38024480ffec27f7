#include "App.h"
#include "SqliteBlob.h"
#include "StoredBytes.h"
#include "TemplateStore.h"
#include "TestDatabase.h"
#include "TestMain.h"

#include <QImage>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>

namespace {

using StoredBytes::Noise;
using StoredBytes::TemplateHolding;

QVariant storedByQuery(int key)
{
    QSqlQuery q(App::Connection());
    q.prepare(QStringLiteral("SELECT TemplatePicture FROM Template WHERE DocumentID = ?"));
    q.addBindValue(key);
    if (!q.exec() || !q.next())
        return QVariant();
    return q.value(0);
}

} // namespace

// The template picture read straight from the file's pages, against the query it replaces.
class SqliteBlobTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init() { OVERPRINT_REQUIRE_BACKEND(); }

    void readsTheStoredBytesExactly_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("hasPicture");
        QTest::newRow("empty") << QVariant(QByteArray("")) << true;
        QTest::newRow("tiny") << QVariant(QByteArray("\x89P\0", 3)) << true;
        QTest::newRow("one page") << QVariant(Noise(4096, 1)) << true;
        QTest::newRow("several MB") << QVariant(Noise(6 * 1024 * 1024 + 123, 2)) << true;
        QTest::newRow("no picture") << QVariant(QMetaType(QMetaType::QByteArray)) << false;
    }
    void readsTheStoredBytesExactly()
    {
        QFETCH(QVariant, stored);
        QFETCH(bool, hasPicture);
        TestDatabase db;
        const int key = TemplateHolding(stored);
        const QVariant byQuery = storedByQuery(key);
        const std::optional<QByteArray> read =
            SqliteBlob::Read(App::Connection(), "Template", "TemplatePicture", key);
        if (TestDatabase::onServer() || !hasPicture) {
            QVERIFY(!read);
        } else {
            QVERIFY(read);
            QCOMPARE(read->size(), stored.toByteArray().size());
            QVERIFY(*read == stored.toByteArray());
            QVERIFY(*read == byQuery.toByteArray());
        }

        // The store gives what the query gives, whichever way it reads.
        TemplateStore store;
        store.OpenByID(key);
        QVERIFY(store.Read());
        store.Close();
        QCOMPARE(store.HasPictureData(), hasPicture);
        QVERIFY(store.TemplatePicture().isNull());
        QCOMPARE(store.HasPictureData(), hasPicture);
    }

    void aChangedRowReadsAsByTheQuery_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("pictureData");
        QTest::newRow("missing template")
            << QStringLiteral("DELETE FROM Template WHERE DocumentID = %1") << false;
        QTest::newRow("picture taken away")
            << QStringLiteral("UPDATE Template SET TemplatePicture = NULL WHERE DocumentID = %1")
            << false;
        // SQLite reads text as its bytes, which is what the query hands out for it too.
        QTest::newRow("text instead of bytes")
            << QStringLiteral("UPDATE Template SET TemplatePicture = 'kein Bild, nur Text äöü' "
                              "WHERE DocumentID = %1")
            << true;
    }
    void aChangedRowReadsAsByTheQuery()
    {
        QFETCH(QString, change);
        QFETCH(bool, pictureData);
        TestDatabase db;
        const int key = TemplateHolding(Noise(5000, 3));
        TemplateStore store;
        store.OpenByID(key);
        QVERIFY(store.Read());
        store.Close();
        QVERIFY(store.HasPictureData());
        // Between listing the template and fetching its picture.
        TestDatabase::exec(change.arg(key));
        const std::optional<QByteArray> read =
            SqliteBlob::Read(App::Connection(), "Template", "TemplatePicture", key);
        QCOMPARE(bool(read), pictureData && !TestDatabase::onServer());
        if (read)
            QVERIFY(*read == storedByQuery(key).toByteArray());
        QVERIFY(store.TemplatePicture().isNull());
        QCOMPARE(store.HasPictureData(), pictureData);
    }

    void aPictureRoundTripsThroughTheStore()
    {
        TestDatabase db;
        QImage picture(1200, 900, QImage::Format_Grayscale8);
        QRandomGenerator random(4);
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                picture.scanLine(y)[x] = uchar(random.generate() & 0xff);
        const QByteArray png = TemplateStore::EncodePng(picture);
        QVERIFY(png.size() > 1024 * 1024);
        const int key = TemplateHolding(png);
        TemplateStore store;
        store.OpenByID(key);
        QVERIFY(store.Read());
        store.Close();
        const QImage read = store.TemplatePicture();
        QCOMPARE(read.size(), picture.size());
        QVERIFY(read.convertToFormat(QImage::Format_Grayscale8) == picture);
    }
};

OVERPRINT_BACKEND_TEST(SqliteBlobTest);

#include "tst_sqliteblob.moc"
