#include "PictureCommands.h"
#include "PreviewCanvas.h"
#include "TemplateStore.h"
#include "TestDatabase.h"
#include "TestMain.h"
#include "WindowFixture.h"
#include "ucTemplate.h"

#include <QBuffer>
#include <QDoubleSpinBox>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QImageWriter>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QToolButton>

namespace {

// A two-page PDF: an A4 portrait page, and an A5 landscape page with a black box at
// (20, 20) mm of 50 x 30 mm.
void writeTwoPagePdf(const QString &path)
{
    QPdfWriter writer(path);
    writer.setResolution(1200);
    writer.setPageLayout(
        QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    QPainter painter(&writer);
    const double scale = 1200 / 25.4;
    painter.drawText(QPointF(20 * scale, 20 * scale), QStringLiteral("first page"));
    writer.setPageLayout(
        QPageLayout(QPageSize(QPageSize::A5), QPageLayout::Landscape, QMarginsF(0, 0, 0, 0)));
    writer.newPage();
    painter.fillRect(QRectF(20 * scale, 20 * scale, 50 * scale, 30 * scale), Qt::black);
}

// The preview's page as the user sees it at zoom 1, in page pixels.
QImage previewShot(PreviewCanvas *preview)
{
    const QSizeF page = preview->pageSize();
    QImage shot(page.toSize(), QImage::Format_RGB32);
    shot.fill(Qt::magenta);
    QPainter painter(&shot);
    preview->view()->scene()->render(&painter, QRectF(QPointF(0, 0), page),
                                     QRectF(QPointF(0, 0), page));
    return shot;
}

QPoint pagePixel(double xMM, double yMM)
{
    return QPointF(xMM / App::MMperPixel, yMM / App::MMperPixel).toPoint();
}

// A grey scan stored in colour, as versions before kept every picture.
QByteArray greyScanInColour()
{
    QImage image(620, 877, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        p.fillRect(100, 100, 300, 80, QColor(40, 40, 40));
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "png").write(image);
    return bytes;
}

qint64 pictureBytes()
{
    return TestDatabase::scalar(QStringLiteral("SELECT SUM(length(TemplatePicture)) FROM Template"))
        .toLongLong();
}

} // namespace

class WindowPicturesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The user designs the sample template, browses to a two-page PDF, picks the second page,
    // takes its size and saves: the preview shows that page at its size.
    void pdfPageBecomesTheTemplatesBackground()
    {
        WindowFixture f;
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("delivery.pdf"));
        writeTwoPagePdf(pdf);
        f.selectTemplate(0);
        f.trigger("bTemplateEdit");
        MainWindow &w = *f.window;
        QVERIFY(w.templatePanel());
        f.dialogs->fileAnswers << pdf;
        f.dialogs->itemAnswers << 1;
        f.dialogs->questionAnswers << true;
        QVERIFY(QMetaObject::invokeMethod(
            w.templatePanel()->findChild<QToolButton *>(QStringLiteral("cmdBrowseTemplatePicture")),
            "click"));
        QCOMPARE(f.dialogs->kinds(), QStringList({"open", "choose", "question"}));
        QVERIFY(f.dialogs->last("question")->text.contains(QStringLiteral("A5 landscape")));
        QVERIFY(w.dirty());
        f.trigger("bDocumentSave");
        QVERIFY(!w.dirty());

        QCOMPARE(w.preview()->pageSize(), QSizeF(210 / App::MMperPixel, 148 / App::MMperPixel));
        const QImage shot = previewShot(w.preview());
        QCOMPARE(qGray(shot.pixel(pagePixel(45, 35))), 0);     // inside the box
        QCOMPARE(qGray(shot.pixel(pagePixel(100, 100))), 255); // white paper
        QCOMPARE(qGray(shot.pixel(pagePixel(19, 35))), 255);   // just left of the box

        TemplateStore store;
        store.OpenByID(1);
        QVERIFY(store.Read());
        const QImage stored = store.TemplatePicture();
        store.Close();
        QCOMPARE(stored.size(), QSize(2480, 1748));
        QCOMPARE(stored.format(), QImage::Format_Grayscale8);
    }

    void compactPicturesSaysWhatItSaved()
    {
        WindowFixture f;
        TestDatabase::exec(
            QStringLiteral("INSERT INTO Template (DocumentID, CategoryID, DocumentName, "
                           "DocumentOrder, Width, Height, TemplatePictureFile, TemplatePicture) "
                           "VALUES (2, 0, 'Grey form', 200, 210, 297, 'grey.png', X'%1')")
                .arg(QString::fromLatin1(greyScanInColour().toHex())));
        const QByteArray sample =
            TestDatabase::scalar(
                QStringLiteral("SELECT TemplatePicture FROM Template WHERE DocumentID = 1"))
                .toByteArray();
        const qint64 before = pictureBytes();
        f.trigger("bToolsCompactPictures");
        const qint64 after = pictureBytes();
        QVERIFY(after < before);
        QCOMPARE(f.dialogs->kinds(), QStringList({"information"}));
        QCOMPARE(f.dialogs->last("information")->text,
                 PictureCommands::Report(2, 1, before, before - after));
        // The sample's picture is in colour and stays as it was.
        QCOMPARE(TestDatabase::scalar(
                     QStringLiteral("SELECT TemplatePicture FROM Template WHERE DocumentID = 1"))
                     .toByteArray(),
                 sample);

        f.trigger("bToolsCompactPictures");
        QCOMPARE(f.dialogs->last("information")->text, PictureCommands::Report(2, 0, after, 0));
    }

    void compactReport_data()
    {
        QTest::addColumn<int>("pictures");
        QTest::addColumn<int>("converted");
        QTest::addColumn<QString>("contains");
        QTest::newRow("no pictures") << 0 << 0 << "nothing to compact";
        QTest::newRow("none grey") << 3 << 0 << "nothing changed";
        QTest::newRow("some grey") << 3 << 2 << "2 grey pictures were";
    }
    void compactReport()
    {
        QFETCH(int, pictures);
        QFETCH(int, converted);
        QFETCH(QString, contains);
        const QString text = PictureCommands::Report(pictures, converted, 3'000'000, 2'000'000);
        QVERIFY2(text.contains(contains), qPrintable(text));
        if (converted > 0) {
            const QLocale locale;
            QVERIFY(text.contains(locale.formattedDataSize(2'000'000)));
            QVERIFY(text.contains(locale.formattedDataSize(1'000'000)));
        }
    }
};

OVERPRINT_TEST(WindowPicturesTest);
#include "tst_window_pictures.moc"
