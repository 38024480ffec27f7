#include "StartupPreload.h"
#include "TestMain.h"

#include <QBuffer>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QTest>

class StartupPreloadTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void picturesAndFontsWorkWhileAndAfterItRuns_data()
    {
        QTest::addColumn<QByteArray>("format");
        // Formats of plugins, which the preload loads on its own thread, and one Qt reads itself.
        QTest::newRow("tiff") << QByteArray("tiff");
        QTest::newRow("webp") << QByteArray("webp");
        QTest::newRow("jpeg") << QByteArray("jpeg");
        QTest::newRow("png") << QByteArray("png");
    }

    // The window thread measures texts and reads pictures while the preload is still at work,
    // and after it: neither waits for ever nor finds a plugin it cannot use.
    void picturesAndFontsWorkWhileAndAfterItRuns()
    {
        QFETCH(QByteArray, format);
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(QColor(0x20, 0x60, 0xa0));
        QByteArray bytes;
        {
            QBuffer out(&bytes);
            QVERIFY(out.open(QIODevice::WriteOnly));
            QImageWriter writer(&out, format);
            QVERIFY2(writer.write(picture), qPrintable(writer.errorString()));
        }
        for (const bool waitFirst : {false, true}) {
            StartupPreload preload;
            if (waitFirst)
                preload.wait();
            QVERIFY(QFontMetrics(QFont()).height() > 0);
            QBuffer in(&bytes);
            QVERIFY(in.open(QIODevice::ReadOnly));
            QImageReader reader(&in); // no format given: every plugin is asked
            QCOMPARE(reader.format(), format);
            const QImage read = reader.read();
            QVERIFY2(!read.isNull(), qPrintable(reader.errorString()));
            QCOMPARE(read.size(), picture.size());
            QVERIFY(!QFontDatabase::families().isEmpty());
        }
    }
};

OVERPRINT_TEST(StartupPreloadTest);

#include "tst_startuppreload.moc"
