/*
 * Checks the path a template's picture takes from a file to the database: a PDF page or an image
 * is chosen in the template editor, its size and tilt are worked out, the user is asked, and the
 * result is saved. The helpers at the top make the input by drawing shapes at known places, and
 * measure pictures by looking for those shapes again. Some tests call the PDF, paper size,
 * resolution and deskew code directly; the others drive an editor whose dialogs are answered from
 * lists filled beforehand. In those, the answers must be queued before the browse or straighten
 * call, and a picture reaches the database only with the save that follows. Each test row starts
 * on a new database holding one template without a picture.
 */
#include "Deskew.h"
#include "PaperSizes.h"
#include "PdfPage.h"
#include "PictureResolution.h"
#include "ScriptedDialogs.h"
#include "TemplateStore.h"
#include "TestDatabase.h"
#include "TestMain.h"
#include "ucTemplate.h"

#include <QBuffer>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QImageWriter>
#include <QLineEdit>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtEndian>
#include <cmath>

namespace {

// Pictures of PDF pages are expected at this resolution, so an A4 page of 210 x 297 mm has to come
// out as 2480 x 3508 pixels.
constexpr double kDpi = 300.0;

int px(double mm)
{
    return int(std::lround(mm / 25.4 * kDpi));
}

// Boxes in millimetres, drawn filled so their edges are easy to find again.
const QList<QRectF> kBoxes = {{20, 30, 80, 15}, {120, 30, 70, 40}, {20, 250, 170, 30}};

// A PDF of the given pages, each with kBoxes on it; page n (from 1) also gets a box of n * 10
// mm square at (20, 100), so the pages can be told apart.
void writePdf(const QString &path, const QList<QPageLayout::Orientation> &pages)
{
    // 1200 dots per inch make about 47.2 dots to the millimetre, four times finer than the picture
    // made from the page, so the drawn edges add next to no error of their own.
    QPdfWriter writer(path);
    writer.setResolution(1200);
    // The first page exists as soon as the painter begins, so its layout has to be set before
    // that. For an empty list value(0) gives the default orientation instead of failing.
    writer.setPageLayout(
        QPageLayout(QPageSize(QPageSize::A4), pages.value(0), QMarginsF(0, 0, 0, 0)));
    QPainter painter(&writer);
    const double scale = 1200 / 25.4;
    for (int n = 0; n < pages.size(); ++n) {
        if (n > 0) {
            // A new layout holds from the next page on, so it is set before newPage(). The other
            // way round, each page would get the orientation of the one before it.
            writer.setPageLayout(
                QPageLayout(QPageSize(QPageSize::A4), pages[n], QMarginsF(0, 0, 0, 0)));
            writer.newPage();
        }
        for (const QRectF &box : kBoxes) {
            painter.fillRect(
                QRectF(box.x() * scale, box.y() * scale, box.width() * scale, box.height() * scale),
                Qt::black);
        }
        // The loop counts from 0, hence n + 1: the first page gets a square of 10 mm, the second
        // one of 20 mm. Its right edge, at 30 or 40 mm, is what severalPagesAskWhichOne looks for.
        painter.fillRect(
            QRectF(20 * scale, 100 * scale, (n + 1) * 10 * scale, (n + 1) * 10 * scale), Qt::black);
    }
}

// A PDF of upright A4 sheets, written by hand as scanners and other programs write them, each
// with one box drawn 20 mm from its left and 30 mm from its top (80 x 15 mm) and turned by its
// /Rotate entry. With damaged set, the last page's content is missing from the file: a reader
// has to rebuild the file's index and finds nothing to draw on that page.
void writeMinimalPdf(const QString &path, int rotate, int pages = 1, bool damaged = false)
{
    // PDF measures in points of 1/72 inch from the bottom left corner. 20 mm is 56.693 and 80 mm
    // is 226.772. The lower edge of the box lies 30 + 15 = 45 mm below the top, which is 841.890 -
    // 127.559 = 714.331 from the bottom.
    const QByteArray content = "0 0 0 rg 56.693 714.331 226.772 42.520 re f\n";
    QByteArray kids;
    for (int n = 0; n < pages; ++n)
        kids += QByteArray::number(3 + 2 * n) + " 0 R ";
    // An object's number is its place in this list plus one: 1 is the catalog, 2 the page tree,
    // and page n (from 0) takes 3 + 2n for itself and 4 + 2n for its content. The references are
    // written from these formulas, so an object added in between would break them.
    QList<QByteArray> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(pages) + " >>",
    };
    for (int n = 0; n < pages; ++n) {
        objects << "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595.276 841.890] /Rotate " +
                       QByteArray::number(rotate) + " /Contents " + QByteArray::number(4 + 2 * n) +
                       " 0 R >>";
        objects << "<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content +
                       "endstream";
    }
    QByteArray out = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    for (int i = 0; i < objects.size(); ++i) {
        // The last object is the content of the last page. When it is left out, the index still
        // has an entry for it, pointing to offset 0, while the page goes on referring to it.
        // Earlier pages stay whole, which the sound page row relies on.
        const bool left = damaged && i == objects.size() - 1;
        offsets << (left ? 0 : out.size());
        if (!left)
            out += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    // The position is taken before the table is appended, because startxref has to name the byte
    // at which the word xref begins.
    const qsizetype xref = out.size();
    out += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    // Every entry has to be exactly 20 bytes long, as readers find entries by multiplying: ten
    // digits, then ten more characters including the space before the line end.
    for (qsizetype offset : offsets)
        out += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    out += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) +
           " /Root 1 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(out);
}

// The first dark pixel from `from` in steps of `step` along a row or column.
int firstDark(const QImage &grey, QPoint from, QPoint step, int limit = 400)
{
    // Returns the number of steps taken, not a coordinate, so callers start a known distance
    // outside an edge and expect that distance back. Leaving the picture or reaching the limit
    // gives -1, which no caller can mistake for a hit: with 20 expected, -1 is 21 away and fails.
    QPoint p = from;
    for (int i = 0; i < limit; ++i, p += step) {
        if (p.x() < 0 || p.y() < 0 || p.x() >= grey.width() || p.y() >= grey.height())
            break;
        if (qGray(grey.pixel(p)) < 128)
            return i;
    }
    return -1;
}

// A blank A4 form at 300 dpi, grey: long boxes with captions, as the deskew must level.
QImage straightForm()
{
    // An A4 sheet at 300 dpi. The top edge of row r lies at 300 + 150 * r, so row 10 is at 1800
    // and row 19, the last, at 3150. The tests use these numbers directly, so they have to change
    // together with this drawing.
    QImage image(2480, 3508, QImage::Format_Grayscale8);
    image.fill(255);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 4));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(36);
    p.setFont(font);
    for (int row = 0; row < 20; ++row) {
        p.drawRect(200, 300 + row * 150, 2080, 110);
        p.drawText(1100, 340 + row * 150, QStringLiteral("Box %1 caption").arg(row + 1));
    }
    return image;
}

// Turns the form about its centre, clockwise for a positive angle because y grows downwards. The
// size stays the same, so corners of the form are cut off and the uncovered ones stay white, as
// paper would.
QImage turned(const QImage &form, double angle)
{
    QImage result(form.size(), QImage::Format_Grayscale8);
    result.fill(255);
    QPainter p(&result);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // The painter applies the last transformation first: the form's centre is moved to the origin,
    // turned there and moved back. Without the two shifts it would turn about its top left corner,
    // and the boxes would move away from where edgeAt looks.
    p.translate(form.width() / 2.0, form.height() / 2.0);
    p.rotate(angle);
    p.translate(-form.width() / 2.0, -form.height() / 2.0);
    p.drawImage(0, 0, form);
    return result;
}

// Where the top edge of the box whose edge lies near y is found in column x: the centre of
// the darkness within 25 pixels, to a fraction of a pixel. Columns kLeft and kRight lie left
// and right on the page, clear of the captions.
constexpr int kLeft = 230;
// The boxes reach from x = 200 to x = 2280, so both columns lie 30 pixels inside them and a
// slightly turned side line does not come near.
constexpr int kRight = 2250;
double edgeAt(const QImage &image, int x, int y)
{
    // A mean of the rows weighted by darkness, which places a smoothed line between two pixels.
    // The window of 25 pixels each way holds one edge only: on the straight form the box above
    // ends 40 pixels higher and this box ends 110 lower. A column that is white throughout gives
    // -1.
    double sum = 0, weight = 0;
    for (int dy = -25; dy <= 25; ++dy) {
        const double dark = 255 - qGray(image.pixel(x, y + dy));
        sum += dark * (y + dy);
        weight += dark;
    }
    return weight > 0 ? sum / weight : -1;
}

// Reads the picture back through a store of its own, so it shows what was saved and not what an
// editor still holds. The image is null when the record cannot be read.
QImage storedPicture(int id)
{
    TemplateStore store;
    store.OpenByID(id);
    QImage image;
    if (store.Read())
        image = store.TemplatePicture();
    store.Close();
    return image;
}

// Reads the column itself, without the store in between, so a test can tell a template that has no
// picture (a null array) from one whose picture fails to load, and can look at the format of the
// bytes.
QByteArray storedBytes(int id)
{
    return TestDatabase::scalar(
               QStringLiteral("SELECT TemplatePicture FROM Template WHERE DocumentID = %1").arg(id))
        .toByteArray();
}

// The record with ID 1 that every editor test opens. Its paper size of 100 x 100 is what the tests
// expect to find again when an offered size is declined or none is offered; it matches no named
// paper.
void addTemplate()
{
    TemplateStore store;
    store.IsNew = true;
    store.DocumentID = 1;
    store.DocumentName = QStringLiteral("Form");
    store.Width = 100;
    store.Height = 100;
    store.Save();
}

// PNG bytes without their pHYs chunk: Qt writes one into every PNG, scanners' programs not
// always.
QByteArray withoutPhys(const QByteArray &png)
{
    // The first 8 bytes are the PNG signature. After it each chunk has 4 bytes of length, 4 of
    // type, its data and 4 of checksum, so the next one starts 12 + length further on. The
    // checksum covers its own chunk only, so one can be dropped without touching the others.
    QByteArray out = png.left(8);
    qsizetype at = 8;
    while (at + 8 <= png.size()) {
        const qsizetype length = qFromBigEndian<quint32>(png.constData() + at);
        if (png.mid(at + 4, 4) != "pHYs")
            out += png.mid(at, 12 + length);
        at += 12 + length;
    }
    return out;
}

// A JPEG whose only resolution is in an Exif block, inserted after the start marker.
QByteArray jpegWithExif(double dpi, quint16 unit)
{
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(Qt::white);
    image.setDotsPerMeterX(0);
    image.setDotsPerMeterY(0);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "jpeg").write(image);
    // Qt states a resolution in the JFIF block of every JPEG; it is made "aspect only" here.
    const qsizetype jfif = jpeg.indexOf(QByteArray("JFIF\0", 5));
    if (jfif < 0)
        qFatal("no JFIF block");
    // The unit byte follows the five bytes of the name and two of the version, hence offset 7.
    // With 0 there, the two densities are only a ratio, and the Exif block is left as the one
    // source of a resolution.
    jpeg[jfif + 7] = 0;

    // Little-endian TIFF: header, one directory of three entries, then two rationals.
    QByteArray tiff("II*\0\x08\0\0\0", 8);
    auto u16 = [&](quint16 v) {
        char b[2];
        qToLittleEndian(v, b);
        tiff.append(b, 2);
    };
    auto u32 = [&](quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        tiff.append(b, 4);
    };
    // Where the first rational starts, counted from the TIFF header: 8 bytes of header, 2 for the
    // entry count, three entries of 12 and 4 for the link to a next directory make 50. The second
    // follows 8 bytes later, at 58. Another entry would change the 3 here and in the count written
    // next.
    const quint32 rationals = 8 + 2 + 3 * 12 + 4;
    u16(3);
    u16(0x011A), u16(5), u32(1), u32(rationals);
    u16(0x011B), u16(5), u32(1), u32(rationals + 8);
    // A short value sits in the first two bytes of the four-byte value field, so a zero fills the
    // rest. The two entries before it hold offsets instead, because a rational takes 8 bytes and
    // does not fit.
    u16(0x0128), u16(3), u32(1), u16(unit), u16(0);
    u32(0);
    // Each rational is numerator over denominator. The factor of 10 keeps one decimal: 118.0 is
    // written as 1180 / 10.
    u32(quint32(dpi * 10)), u32(10);
    u32(quint32(dpi * 10)), u32(10);
    const QByteArray body = QByteArray("Exif\0\0", 6) + tiff;
    QByteArray segment("\xFF\xE1", 2);
    char length[2];
    // JPEG lengths are big-endian, whatever byte order the TIFF inside uses, and count their own
    // two bytes but not the marker. Here the body has 6 + 66 = 72 bytes, so 74 is written.
    qToBigEndian(quint16(body.size() + 2), length);
    segment.append(length, 2);
    segment.append(body);
    return jpeg.left(2) + segment + jpeg.mid(2);
}

} // namespace

// Qt Test calls each private slot once for every row of the slot with the same name and _data,
// with init() before and cleanup() after each row. No row can therefore rely on what another one
// stored or answered.
class PictureImportTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestDatabase> db_;
    // Stands in for the user. A test queues answers by kind (file, item, question) before it acts,
    // and afterwards reads from the recorded calls which dialogs came, in what order and with what
    // text.
    ScriptedDialogs *dialogs_ = nullptr;
    // One folder for the whole run, removed with the test object. Rows that use the same file name
    // overwrite each other's file, which does no harm since each row writes its own before use.
    QTemporaryDir files_;

    QString file(const QString &name) const { return files_.filePath(name); }

    // dotsPerMeter 0 writes a file that states no resolution.
    QString writeImage(const QString &name, const QImage &image, const char *format = "png",
                       int dotsPerMeter = -1)
    {
        const QString path = file(name);
        // Works on a copy so the caller's image keeps its resolution. A positive value is set on
        // the copy, and the default of -1 leaves whatever the image already states, as
        // declinedSizeKeepsTheTypedOne needs.
        QImage copy = image;
        if (dotsPerMeter > 0) {
            copy.setDotsPerMeterX(dotsPerMeter);
            copy.setDotsPerMeterY(dotsPerMeter);
        }
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (!QImageWriter(&buffer, format).write(copy))
            qFatal("cannot write %s", qPrintable(path));
        // Goes through the bytes as PNG chunks, so 0 may be passed for the png format only.
        if (dotsPerMeter == 0)
            bytes = withoutPhys(bytes);
        QFile out(path);
        // A short write counts as a failure too. qFatal ends the run here, as a test reading an
        // incomplete file would fail for a misleading reason.
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

private Q_SLOTS:
    void init()
    {
        db_ = std::make_unique<TestDatabase>();
        // New dialogs for each row, because the tests compare the complete list of calls: an
        // answer or a call left from an earlier row would upset them.
        dialogs_ = ScriptedDialogs::installNew();
        addTemplate();
    }
    // Lets go of the database before the next init() runs. Assigning in init() alone would build
    // the new one while the old one still existed.
    void cleanup() { db_.reset(); }

    void paperSizesAreNamed_data()
    {
        QTest::addColumn<QSizeF>("mm");
        QTest::addColumn<QString>("name");
        QTest::newRow("A4") << QSizeF(210, 297) << "A4 portrait";
        QTest::newRow("A4 turned") << QSizeF(297, 210) << "A4 landscape";
        // Both sides are 1.9 mm off A4, one longer and one shorter, and still count. The next row
        // is 2.1 mm off on one side only and gets no name, so the limit is held from both
        // directions.
        QTest::newRow("A4 within 2 mm") << QSizeF(211.9, 295.1) << "A4 portrait";
        QTest::newRow("beyond 2 mm") << QSizeF(212.1, 297) << "";
        QTest::newRow("A3") << QSizeF(297, 420) << "A3 portrait";
        QTest::newRow("A5 landscape") << QSizeF(210, 148) << "A5 landscape";
        QTest::newRow("A6") << QSizeF(105, 148) << "A6 portrait";
        QTest::newRow("B4") << QSizeF(250, 353) << "B4 portrait";
        QTest::newRow("B5") << QSizeF(176, 250) << "B5 portrait";
        QTest::newRow("US Letter") << QSizeF(215.9, 279.4) << "US Letter portrait";
        QTest::newRow("US Legal landscape") << QSizeF(355.6, 215.9) << "US Legal landscape";
        QTest::newRow("a label") << QSizeF(100, 100) << "";
    }
    void paperSizesAreNamed()
    {
        QFETCH(QSizeF, mm);
        QFETCH(QString, name);
        QCOMPARE(PaperSizes::Name(mm), name);
    }

    void pdfPageBecomesAPictureOfItsSize_data()
    {
        QTest::addColumn<QPageLayout::Orientation>("orientation");
        QTest::addColumn<QSize>("pixels");
        QTest::addColumn<QSizeF>("mm");
        QTest::newRow("portrait") << QPageLayout::Portrait << QSize(2480, 3508) << QSizeF(210, 297);
        QTest::newRow("landscape")
            << QPageLayout::Landscape << QSize(3508, 2480) << QSizeF(297, 210);
    }
    void pdfPageBecomesAPictureOfItsSize()
    {
        QFETCH(QPageLayout::Orientation, orientation);
        QFETCH(QSize, pixels);
        QFETCH(QSizeF, mm);
        const QString path = file(QStringLiteral("form.pdf"));
        writePdf(path, {orientation});
        const PdfPage pdf(path);
        QVERIFY2(pdf.isOpen(), qPrintable(pdf.error()));
        QCOMPARE(pdf.pageCount(), 1);
        QCOMPARE(pdf.pageSizeMM(0), mm);
        const QImage page = pdf.render(0);
        QCOMPARE(page.size(), pixels);
        QCOMPARE(page.format(), QImage::Format_Grayscale8);
        for (const QRectF &box : kBoxes) {
            // The third box reaches down to 280 mm, which is off a landscape page of 210 mm
            // height, so only the two upper boxes are looked for there.
            if (!QRectF(QPointF(0, 0), mm).contains(box))
                continue;
            // From outside each box towards it, along its middle: the edge is within a pixel.
            const int midY = px(box.center().y());
            const int midX = px(box.center().x());
            const int left = px(box.left()) - 20;
            const int top = px(box.top()) - 20;
            const int right = px(box.right()) + 20;
            const int bottom = px(box.bottom()) + 20;
            QVERIFY(qAbs(firstDark(page, {left, midY}, {1, 0}) - 20) <= 1);
            QVERIFY(qAbs(firstDark(page, {midX, top}, {0, 1}) - 20) <= 1);
            // px(box.right()) is the first light pixel behind the box and the last dark one is
            // just before it. Starting one pixel nearer makes the expected count 20 here as well;
            // the bottom edge is treated alike.
            QVERIFY(qAbs(firstDark(page, {right - 1, midY}, {-1, 0}) - 20) <= 1);
            QVERIFY(qAbs(firstDark(page, {midX, bottom - 1}, {0, -1}) - 20) <= 1);
        }
    }

    // A page turned by the PDF's own /Rotate entry is the picture as a viewer shows it: the
    // page of an upright A4 sheet turned a quarter becomes an A4 landscape picture, its box
    // turned with it.
    void turnedPdfPageIsShownAsAViewerShowsIt_data()
    {
        QTest::addColumn<int>("rotate");
        QTest::addColumn<QSizeF>("mm");
        QTest::addColumn<QRectF>("box"); // where the box lands, in millimetres
        // The box is drawn 20 mm from the left and 30 mm from the top of the upright page,
        // 80 x 15 mm.
        QTest::newRow("upright") << 0 << QSizeF(210, 297) << QRectF(20, 30, 80, 15);
        // A quarter clockwise, what was the distance from the bottom becomes the distance from the
        // left: 297 - 30 - 15 = 252. The distance from the left, 20, becomes the one from the top,
        // and width and height change places. Turned upside down, the box starts at 210 - 20 - 80
        // = 110 and 297 - 30 - 15 = 252.
        QTest::newRow("a quarter clockwise") << 90 << QSizeF(297, 210) << QRectF(252, 20, 15, 80);
        QTest::newRow("upside down") << 180 << QSizeF(210, 297) << QRectF(110, 252, 80, 15);
        QTest::newRow("a quarter anticlockwise")
            << 270 << QSizeF(297, 210) << QRectF(30, 110, 15, 80);
    }
    void turnedPdfPageIsShownAsAViewerShowsIt()
    {
        QFETCH(int, rotate);
        QFETCH(QSizeF, mm);
        QFETCH(QRectF, box);
        const QString path = file(QStringLiteral("turned.pdf"));
        writeMinimalPdf(path, rotate);
        const PdfPage pdf(path);
        QVERIFY2(pdf.isOpen(), qPrintable(pdf.error()));
        // The sizes have to agree almost to the last digit, though the page's 595.276 points are
        // 210.0001 mm. pageSizeMM therefore has to give a rounded size; a plain conversion would
        // fail here.
        QCOMPARE(pdf.pageSizeMM(0), mm);
        const QImage page = pdf.render(0);
        QCOMPARE(page.size(), QSize(px(mm.width()), px(mm.height())));
        // From 5 mm outside each edge of the box towards it, along its middle.
        const int midX = px(box.center().x());
        const int midY = px(box.center().y());
        const int margin = px(5);
        QVERIFY(qAbs(firstDark(page, {px(box.left()) - margin, midY}, {1, 0}) - margin) <= 2);
        QVERIFY(qAbs(firstDark(page, {midX, px(box.top()) - margin}, {0, 1}) - margin) <= 2);
        // This search starts a full margin beyond the edge, without the correction by one pixel,
        // so a perfect page gives margin + 1. That is why 2 pixels are allowed here.
        QVERIFY(qAbs(firstDark(page, {px(box.right()) + margin, midY}, {-1, 0}) - margin) <= 2);
        QVERIFY(qAbs(firstDark(page, {midX, px(box.bottom()) + margin}, {0, -1}) - margin) <= 2);
    }

    // A page whose content cannot be read renders as white paper; it becomes the picture only
    // when the user says so, after being told the page is damaged. Its sound page is taken
    // without a word about damage.
    void damagedPdfPageIsTakenOnlyWhenAccepted_data()
    {
        QTest::addColumn<int>("page");     // from 0
        QTest::addColumn<bool>("damaged"); // whether the damage question comes
        QTest::addColumn<bool>("accept");
        QTest::newRow("damaged page, declined") << 1 << true << false;
        QTest::newRow("damaged page, accepted") << 1 << true << true;
        // No damage question comes for this page, so accept stands only for the outcome: the page
        // does become the picture.
        QTest::newRow("sound page of the same file") << 0 << false << true;
    }
    void damagedPdfPageIsTakenOnlyWhenAccepted()
    {
        QFETCH(int, page);
        QFETCH(bool, damaged);
        QFETCH(bool, accept);
        const QString path = file(QStringLiteral("damaged.pdf"));
        writeMinimalPdf(path, 0, 2, true);
        ucTemplate editor;
        editor.DoGetTemplate(1);
        dialogs_->fileAnswers << path;
        dialogs_->itemAnswers << page;
        // Answers are taken in the order they are queued, so the one about damage has to go in
        // before the one about the paper size. When the damaged page is declined, the second
        // answer stays unused.
        if (damaged)
            dialogs_->questionAnswers << accept;
        dialogs_->questionAnswers << false; // keeps the typed paper size
        editor.BrowsePicture();
        QStringList expected{"open", "choose"};
        if (damaged)
            expected << "question";
        // The paper size question comes only once a page has been taken. A declined page thus ends
        // with one question, an accepted damaged page with two and the sound page with one.
        if (accept)
            expected << "question";
        QCOMPARE(dialogs_->kinds(), expected);
        if (damaged) {
            // Call 2 is the third dialog, after the file and the page were chosen, so it is the
            // damage question and not the later one about the size. Its text counts pages from 1,
            // while the queued answer counts from 0.
            const QString asked = dialogs_->calls.at(2).text;
            QVERIFY2(asked.startsWith(ucTemplate::tr("Page %1 of \"%2\" is damaged")
                                          .arg(page + 1)
                                          .arg(QDir::toNativeSeparators(path))),
                     qPrintable(asked));
            // The reader's own words say what it missed.
            QVERIFY2(asked.contains(QStringLiteral("not found")), qPrintable(asked));
            QVERIFY2(!asked.contains(QStringLiteral("Error")), qPrintable(asked));
        }
        QCOMPARE(editor.findChild<QLineEdit *>("txtTemplateBackPicture")->text(),
                 accept ? QStringLiteral("damaged.pdf") : QString());
        editor.DoSaveTemplate(1);
        // Saving after a declined page must leave the column empty, so white paper does not get
        // into the database unnoticed.
        QCOMPARE(storedBytes(1).isNull(), !accept);
    }

    // A PDF that needs a password to open is named as such; one whose password only guards
    // editing opens like any other.
    void passwordProtectedPdf_data()
    {
        QTest::addColumn<QStringList>("passwords");
        QTest::addColumn<bool>("opens");
        QTest::newRow("to open") << QStringList{"-sOwnerPassword=owner", "-sUserPassword=secret"}
                                 << false;
        QTest::newRow("to change only")
            << QStringList{"-sOwnerPassword=owner", "-dPermissions=-44"} << true;
    }
    void passwordProtectedPdf()
    {
        QFETCH(QStringList, passwords);
        QFETCH(bool, opens);
        // Without the gs program both rows are skipped rather than failed, so a run on such a
        // machine says nothing about protected PDFs.
        if (QStandardPaths::findExecutable(QStringLiteral("gs")).isEmpty())
            QSKIP("Ghostscript (gs) is needed to encrypt a PDF");
        const QString plain = file(QStringLiteral("plain.pdf"));
        writePdf(plain, {QPageLayout::Portrait});
        const QString path = file(QStringLiteral("protected.pdf"));
        QProcess gs;
        // The passwords stand before the input file because gs works through its arguments in
        // order, and settings given after the file would come too late for it.
        gs.start(QStringLiteral("gs"),
                 QStringList{"-q", "-dNOPAUSE", "-dBATCH", "-sDEVICE=pdfwrite", "-o", path}
                     << passwords << plain);
        // Also false when gs could not be started at all, or is still running after a minute.
        QVERIFY(gs.waitForFinished(60000));
        QCOMPARE(gs.exitCode(), 0);

        ucTemplate editor;
        editor.DoGetTemplate(1);
        dialogs_->fileAnswers << path;
        dialogs_->questionAnswers << false; // keeps the typed paper size
        editor.BrowsePicture();
        if (opens) {
            QCOMPARE(dialogs_->kinds(), QStringList({"open", "question"}));
            QCOMPARE(editor.findChild<QLineEdit *>("txtTemplateBackPicture")->text(),
                     QStringLiteral("protected.pdf"));
            return;
        }
        QCOMPARE(dialogs_->kinds(), QStringList({"open", "warning"}));
        // The general warning would appear for any unreadable file, so the reason is checked too,
        // in the translation context of PdfPage from which the message comes.
        QVERIFY2(dialogs_->last("warning")->text.contains(QCoreApplication::translate(
                     "PdfPage", "The PDF document is protected by a password.")),
                 qPrintable(dialogs_->last("warning")->text));
        QCOMPARE(editor.findChild<QLineEdit *>("txtTemplateBackPicture")->text(), QString());
    }

    void brokenPdfIsRefusedWithAWarning_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("cut short") << QByteArray("%PDF-1.4\n1 0 obj\n<< /Type /Catalog");
        QTest::newRow("garbage after the signature") << QByteArray("%PDF-\x01\x02\x03");
    }
    void brokenPdfIsRefusedWithAWarning()
    {
        QFETCH(QByteArray, bytes);
        const QString path = file(QStringLiteral("broken.pdf"));
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        // Closed before the editor reads it, since the bytes may still be in the file's buffer
        // until then.
        out.close();
        ucTemplate editor;
        editor.DoGetTemplate(1);
        dialogs_->fileAnswers << path;
        editor.BrowsePicture();
        QCOMPARE(dialogs_->kinds(), QStringList({"open", "warning"}));
        // After a refusal the editor must hold neither the path nor the name, or the next save
        // would go by a file that could not be read.
        QCOMPARE(editor.chosenPicturePath(), QString());
        QCOMPARE(editor.findChild<QLineEdit *>("txtTemplateBackPicture")->text(), QString());
    }

    // Through the editor's browse button: the page becomes the picture and its size is offered.
    void browsingAPdfOffersItsSizeAndStoresThePage()
    {
        const QString path = file(QStringLiteral("customs.pdf"));
        writePdf(path, {QPageLayout::Portrait});
        ucTemplate editor;
        editor.DoGetTemplate(1);
        // Attached after the template is loaded, so signals sent while loading do not count as a
        // change made by browsing.
        QSignalSpy changed(&editor, &ucTemplate::DataChanged);
        dialogs_->fileAnswers << path;
        dialogs_->questionAnswers << true;
        // Clicks the button itself, which covers its connection to the browse command too; the
        // other browsing tests call BrowsePicture() directly. A button that is not found makes
        // invokeMethod return false and fails the check.
        QVERIFY(QMetaObject::invokeMethod(
            editor.findChild<QToolButton *>("cmdBrowseTemplatePicture"), "click"));
        QCOMPARE(dialogs_->kinds(), QStringList({"open", "question"}));
        QCOMPARE(dialogs_->last("question")->text,
                 ucTemplate::tr("Set the paper size to %1 from the picture?")
                     .arg(QStringLiteral("210 x 297 mm (A4 portrait)")));
        QVERIFY(dialogs_->last("open")->text.contains(QStringLiteral("*.pdf")));
        QCOMPARE(editor.findChild<QDoubleSpinBox *>("sptWidth")->value(), 210.0);
        QCOMPARE(editor.findChild<QDoubleSpinBox *>("sptHeight")->value(), 297.0);
        QCOMPARE(editor.findChild<QLineEdit *>("txtTemplateBackPicture")->text(),
                 QStringLiteral("customs.pdf"));
        QVERIFY(changed.count() > 0);

        editor.DoSaveTemplate(1);
        const QByteArray stored = storedBytes(1);
        QVERIFY(TemplateStore::IsPng(stored));
        const QImage picture = storedPicture(1);
        QCOMPARE(picture.size(), QSize(2480, 3508));
        QCOMPARE(picture.format(), QImage::Format_Grayscale8);
        // The row at 37.5 mm runs through the middle of the first box, whose left edge is at pixel
        // 236. The search starts at 216 and must find it after exactly 20 steps, so the saved
        // picture is neither scaled nor shifted.
        QCOMPARE(firstDark(picture, {px(20) - 20, px(37.5)}, {1, 0}), 20);
    }

    void severalPagesAskWhichOne_data()
    {
        QTest::addColumn<QList<int>>("answer");
        QTest::addColumn<int>("storedPage"); // from 1; 0 for none
        QTest::newRow("second page") << QList<int>{1} << 2;
        // An empty list queues no answer for the page choice, which stands for cancelling it.
        QTest::newRow("cancelled") << QList<int>{} << 0;
    }
    void severalPagesAskWhichOne()
    {
        QFETCH(QList<int>, answer);
        QFETCH(int, storedPage);
        const QString path = file(QStringLiteral("two.pdf"));
        writePdf(path, {QPageLayout::Portrait, QPageLayout::Landscape});
        ucTemplate editor;
        editor.DoGetTemplate(1);
        dialogs_->fileAnswers << path;
        dialogs_->itemAnswers.append(answer);
        editor.BrowsePicture();
        const ScriptedDialogs::Call *choose = dialogs_->last("choose");
        QVERIFY(choose);
        // The recorded text has the prompt in its first line and one choice in each line after it,
        // so the first line is dropped. Both sizes have to be listed before a page is chosen.
        QCOMPARE(choose->text.split(QLatin1Char('\n')).mid(1),
                 QStringList({ucTemplate::tr("Page %1 (%2)")
                                  .arg(1)
                                  .arg(QStringLiteral("210 x 297 mm (A4 portrait)")),
                              ucTemplate::tr("Page %1 (%2)")
                                  .arg(2)
                                  .arg(QStringLiteral("297 x 210 mm (A4 landscape)"))}));
        editor.DoSaveTemplate(1);
        if (storedPage == 0) {
            QCOMPARE(editor.findChild<QLineEdit *>("txtTemplateBackPicture")->text(), QString());
            QVERIFY(storedBytes(1).isNull());
            return;
        }
        const QImage picture = storedPicture(1);
        QCOMPARE(picture.size(), QSize(3508, 2480));
        // The page's own square, n * 10 mm wide, tells which page it is.
        const int y = px(100) + 5;
        // Searches leftwards from 10 pixels beyond the square's right edge. For page 2 the edge is
        // at 40 mm, pixel 472, and the search starts at 482. The square of page 1 would end at
        // pixel 354, 128 steps away, and fail.
        QVERIFY(qAbs(firstDark(picture, {px(20 + storedPage * 10) + 10, y}, {-1, 0}) - 10) <= 1);
    }

    void resolutionOfTheFileGivesTheSize_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<int>("dotsPerMeter"); // 0: the file states none
        QTest::addColumn<QSize>("pixels");
        QTest::addColumn<QSizeF>("mm"); // empty: no size offered
        // 150 dpi is 5905.5 dots per metre and files hold whole numbers, hence 5906. 1240 pixels
        // then make 209.96 mm, which is why the test allows 0.06 mm.
        QTest::newRow("PNG 150 dpi")
            << "a.png" << QByteArray("png") << 5906 << QSize(1240, 1754) << QSizeF(210, 297);
        QTest::newRow("PNG 300 dpi US Letter")
            << "b.png" << QByteArray("png") << 11811 << QSize(2550, 3300) << QSizeF(215.9, 279.4);
        QTest::newRow("PNG 200 dpi odd size")
            << "c.png" << QByteArray("png") << 7874 << QSize(800, 400) << QSizeF(101.6, 50.8);
        QTest::newRow("PNG without")
            << "d.png" << QByteArray("png") << 0 << QSize(1240, 1754) << QSizeF();
        QTest::newRow("JPEG 150 dpi")
            << "e.jpg" << QByteArray("jpeg") << 5906 << QSize(1240, 1754) << QSizeF(210, 297);
        QTest::newRow("TIFF 150 dpi")
            << "f.tif" << QByteArray("tiff") << 5906 << QSize(1240, 1754) << QSizeF(210, 297);
    }
    void resolutionOfTheFileGivesTheSize()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, format);
        QFETCH(int, dotsPerMeter);
        QFETCH(QSize, pixels);
        QFETCH(QSizeF, mm);
        QImage image(pixels, QImage::Format_Grayscale8);
        // A blank page has no lines to measure, so no question about straightening may come and
        // the count below is that of the size question alone.
        image.fill(255);
        const QString path = writeImage(name, image, format.constData(), dotsPerMeter);

        ucTemplate editor;
        editor.DoGetTemplate(1);
        dialogs_->fileAnswers << path;
        dialogs_->questionAnswers << true;
        editor.BrowsePicture();
        auto *width = editor.findChild<QDoubleSpinBox *>("sptWidth");
        auto *height = editor.findChild<QDoubleSpinBox *>("sptHeight");
        // A default QSizeF counts as empty, which marks the rows without a resolution. For them
        // the typed 100 must stay although the queued answer would have accepted a size.
        if (mm.isEmpty()) {
            QCOMPARE(dialogs_->count("question"), 0);
            QCOMPARE(width->value(), 100.0);
            return;
        }
        QCOMPARE(dialogs_->count("question"), 1);
        QVERIFY2(qAbs(width->value() - mm.width()) < 0.06,
                 qPrintable(QString::number(width->value())));
        QVERIFY(qAbs(height->value() - mm.height()) < 0.06);
    }

    void declinedSizeKeepsTheTypedOne()
    {
        QImage image(1240, 1754, QImage::Format_Grayscale8);
        image.fill(255);
        image.setDotsPerMeterX(5906);
        image.setDotsPerMeterY(5906);
        ucTemplate editor;
        editor.DoGetTemplate(1);
        dialogs_->fileAnswers << writeImage(QStringLiteral("scan.png"), image);
        dialogs_->questionAnswers << false;
        editor.BrowsePicture();
        QCOMPARE(dialogs_->last("question")->text,
                 ucTemplate::tr("Set the paper size to %1 from the picture?")
                     .arg(QStringLiteral("210 x 297 mm (A4 portrait)")));
        QCOMPARE(editor.findChild<QDoubleSpinBox *>("sptWidth")->value(), 100.0);
        QCOMPARE(editor.findChild<QDoubleSpinBox *>("sptHeight")->value(), 100.0);
    }

    void exifResolutionIsRead_data()
    {
        QTest::addColumn<double>("dpi");
        QTest::addColumn<int>("unit");
        QTest::addColumn<double>("expected"); // 0: none
        QTest::newRow("inches") << 200.0 << 2 << 200.0;
        // 118 dots per centimetre are 118 * 2.54 = 299.72 per inch, so the result is in dots per
        // inch whatever unit the file uses. In this row the dpi column holds dots per centimetre.
        QTest::newRow("centimetres") << 118.0 << 3 << 299.72;
        QTest::newRow("no unit") << 200.0 << 1 << 0.0;
        // One dot per inch is well-formed but says nothing about a real scan, so it must be
        // treated as if no resolution were given.
        QTest::newRow("a placeholder of 1") << 1.0 << 2 << 0.0;
    }
    void exifResolutionIsRead()
    {
        QFETCH(double, dpi);
        QFETCH(int, unit);
        QFETCH(double, expected);
        const std::optional<QPointF> found =
            PictureResolution::FromBytes(jpegWithExif(dpi, quint16(unit)));
        QCOMPARE(found.has_value(), expected > 0);
        if (found)
            QVERIFY(qAbs(found->x() - expected) < 0.01);
    }

    void turnOfAScanIsMeasured_data()
    {
        QTest::addColumn<double>("angle");
        QTest::addColumn<bool>("inverted"); // white print on black: nearly every pixel dark
        QTest::newRow("0.7 clockwise") << 0.7 << false;
        QTest::newRow("1.9 anticlockwise") << -1.9 << false;
        QTest::newRow("straight") << 0.0 << false;
        QTest::newRow("4.2 clockwise") << 4.2 << false;
        QTest::newRow("1.2 clockwise, mostly dark") << 1.2 << true;
    }
    void turnOfAScanIsMeasured()
    {
        QFETCH(double, angle);
        QFETCH(bool, inverted);
        QImage form = straightForm();
        // Inverted before turning, so the corners that the turn uncovers stay white around a dark
        // sheet.
        if (inverted)
            form.invertPixels();
        // The result is in degrees with the sign that turned() uses, positive for clockwise. A
        // measured 0.7 therefore means the form was turned by 0.7, not that it has to be.
        const double measured = Deskew::MeasureAngle(turned(form, angle));
        QVERIFY2(qAbs(measured - angle) <= 0.05, qPrintable(QString::number(measured)));
    }

    // The straightened scan's box edges run level across the page: the top edge of a box is
    // at the same height, within a pixel, near its left and its right end.
    void straightenedScanIsLevel_data()
    {
        QTest::addColumn<double>("angle");
        QTest::newRow("0.7") << 0.7;
        QTest::newRow("-1.9") << -1.9;
    }
    void straightenedScanIsLevel()
    {
        QFETCH(double, angle);
        const QImage crooked = turned(straightForm(), angle);
        // Unstraightened, the edges are far from level, so the check below means something.
        QVERIFY(qAbs(edgeAt(crooked, kLeft, 1800) - edgeAt(crooked, kRight, 1800)) > 15);
        // Uses the measured angle rather than the known one, so an error in measuring shows here
        // as well. Over 2020 pixels the allowed difference of 1 pixel leaves less than 0.03
        // degrees.
        const QImage straight = Deskew::Straighten(crooked, Deskew::MeasureAngle(crooked));
        QCOMPARE(straight.size(), crooked.size());
        QCOMPARE(straight.format(), QImage::Format_Grayscale8);
        // The first, a middle and the last row, since a picture that was bent or scaled instead of
        // turned could still be level in one place.
        for (int row : {0, 10, 19}) {
            const int y = 300 + row * 150;
            const double left = edgeAt(straight, kLeft, y);
            const double right = edgeAt(straight, kRight, y);
            QVERIFY2(qAbs(left - right) <= 1.0,
                     qPrintable(QStringLiteral("row %1: %2 vs %3").arg(row).arg(left).arg(right)));
        }
        // Corners the turn uncovered are paper, not black.
        QCOMPARE(qGray(straight.pixel(0, 0)), 255);
        QCOMPARE(qGray(straight.pixel(2479, 3507)), 255);
    }

    void browsingACrookedScanOffersToStraightenIt_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::newRow("straightened") << true;
        QTest::newRow("kept as it is") << false;
    }
    void browsingACrookedScanOffersToStraightenIt()
    {
        QFETCH(bool, accept);
        const QImage crooked = turned(straightForm(), 0.7);
        ucTemplate editor;
        editor.DoGetTemplate(1);
        // No resolution in the file, so no size question first.
        dialogs_->fileAnswers << writeImage(QStringLiteral("crooked.png"), crooked, "png", 0);
        dialogs_->questionAnswers << accept;
        editor.BrowsePicture();
        QCOMPARE(dialogs_->kinds(), QStringList({"open", "question"}));
        // The angle is shown with two decimals and the decimal mark of the user's locale. The
        // measured value has to round to 0.70, which is stricter than the 0.05 degrees allowed in
        // turnOfAScanIsMeasured.
        QCOMPARE(dialogs_->last("question")->text,
                 ucTemplate::tr("The picture is turned %1° clockwise. Straighten it?")
                     .arg(QLocale().toString(0.70, 'f', 2)));
        editor.DoSaveTemplate(1);
        const QImage stored = storedPicture(1);
        const double tilt = edgeAt(stored, kLeft, 1800) - edgeAt(stored, kRight, 1800);
        // Works in both directions: the stored picture must be level when the offer was accepted
        // and must still be tilted when it was declined.
        QCOMPARE(qAbs(tilt) <= 1.0, accept);
        if (!accept)
            QCOMPARE(stored, crooked.convertToFormat(QImage::Format_Grayscale8));
    }

    // Later, from the editor's button: the stored picture is measured and, when the user
    // agrees, straightened on the next save.
    void straightenCommandWorksOnTheStoredPicture_data()
    {
        QTest::addColumn<double>("angle");
        QTest::addColumn<QStringList>("dialogs");
        QTest::newRow("crooked") << -1.9 << QStringList({"question"});
        QTest::newRow("straight") << 0.0 << QStringList({"information"});
    }
    void straightenCommandWorksOnTheStoredPicture()
    {
        QFETCH(double, angle);
        QFETCH(QStringList, dialogs);
        {
            // The block puts a picture into the record and ends the store's life before the editor
            // loads it, so the editor starts from saved data as it would on a later day.
            TemplateStore store;
            store.OpenByID(1);
            QVERIFY(store.Read());
            store.TemplatePictureFile = QStringLiteral("scan.png");
            store.setTemplatePicture(turned(straightForm(), angle));
            store.Save();
            store.Close();
        }
        ucTemplate editor;
        editor.DoGetTemplate(1);
        QSignalSpy changed(&editor, &ucTemplate::DataChanged);
        // For the straight picture nothing is asked and this answer stays unused; the user is only
        // told, and no change is signalled.
        dialogs_->questionAnswers << true;
        QVERIFY(QMetaObject::invokeMethod(editor.findChild<QToolButton *>("cmdStraightenPicture"),
                                          "click"));
        QCOMPARE(dialogs_->kinds(), dialogs);
        QCOMPARE(changed.count(), angle != 0.0 ? 1 : 0);
        editor.DoSaveTemplate(1);
        const QImage stored = storedPicture(1);
        // Holds for both rows: the crooked picture was straightened by the save, and the straight
        // one was not made worse by it.
        QVERIFY(qAbs(edgeAt(stored, kLeft, 1800) - edgeAt(stored, kRight, 1800)) <= 1.0);
    }

    void straightenWithoutAPictureSaysSo()
    {
        ucTemplate editor;
        editor.DoGetTemplate(1);
        // The template from init() has no picture, so the command has to stop at a message and
        // prepare nothing for the next save.
        editor.StraightenPicture();
        QCOMPARE(dialogs_->kinds(), QStringList({"information"}));
        QVERIFY(editor.preparedPicture().isNull());
    }
};

// The class has Q_OBJECT and is defined in a .cpp file, so its generated meta-object code is
// included below, where the class is already known. Without it the program would not link.
OVERPRINT_TEST(PictureImportTest);
#include "tst_pictureimport.moc"
