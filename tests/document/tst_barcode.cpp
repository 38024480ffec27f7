/*
 * Prints barcode fields to a PDF, turns the page back into pixels and decodes them with zxing-cpp,
 * so the text and format a scanner would see can be compared with the value that went in. A
 * read-back runs from barcodeField through Document, printToPdf and rasterOf to barcodesIn. The
 * refusal tests stop before the printer: they ask BarcodeProblems for the reason and look at what
 * Compose draws instead. Tests build their own Document and share no state beyond the helpers.
 * Fields go into a document before their values, and the temporary folder has to live until the
 * PDF has been rasterised.
 */
#include "App.h"
#include "DatePlaceholders.h"
#include "Document.h"
#include "FieldStore.h"
#include "Printing.h"
#include "TestDatabase.h"
#include "TestMain.h"

#include <QImage>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#define ZX_USE_UTF8 // Result::text() as UTF-8
#include <ZXing/ReadBarcode.h>

namespace {

// Positions and sizes are millimetres from the corner of the paper. The field always gets FieldID
// 1 at 20, 30, so a test that puts a second field into the same document by hand has to give that
// one its own ID and Top.
FieldData barcodeField(const QString &name, BarcodeKind kind, double width, double height)
{
    FieldData f;
    f.FieldID = 1;
    f.FieldName = name;
    f.Left = 20;
    f.Top = 30;
    f.Width = width;
    f.Height = height;
    f.FontName = QStringLiteral("Liberation Sans");
    f.FontSize = 12;
    f.ForeColor = QStringLiteral("#FF000000");
    f.Barcode.Kind = kind;
    // The default depends on the kind, so it is looked up here rather than fixed for the whole
    // suite.
    f.Barcode.ErrorCorrection = BarcodeKinds::DefaultErrorCorrection(kind);
    return f;
}

// The area of the first page of pdf around box (millimetres, with a margin of 10 mm) as
// pdftoppm rasterises it at dpi, in memory. zxing-cpp 1.4 overlooks a small Data Matrix on a
// whole page, and a whole page at 600 dpi is more than QImage's allocation limit.
QImage rasterOf(const QString &pdf, int dpi, const QRectF &box = QRectF(0, 0, 130, 120))
{
    // The margin keeps white space around the symbol, which readers need to find its edges. The
    // intersection with A4 stops the crop from starting at a negative offset: the default box
    // grows to -10..140 by -10..130 and is cut to 0..140 by 0..130.
    const QRectF area = box.adjusted(-10, -10, 10, 10) & QRectF(0, 0, 210, 297);
    // An inch is 25.4 mm, so the 10 mm margin is 118 pixels at 300 dpi and 236 at 600.
    const auto px = [dpi](double mm) { return QString::number(qRound(mm / 25.4 * dpi)); };
    QProcess process;
    process.start(QStringLiteral("pdftoppm"),
                  {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"),
                   QStringLiteral("-singlefile"), QStringLiteral("-gray"), QStringLiteral("-x"),
                   px(area.left()), QStringLiteral("-y"), px(area.top()), QStringLiteral("-W"),
                   px(area.width()), QStringLiteral("-H"), px(area.height()), pdf});
    // A pdftoppm that cannot be started, takes over a minute or reports an error gives a null
    // image.
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QImage();
    // No output name was passed, so pdftoppm writes the PNG to standard output. The conversion
    // guarantees one byte per pixel, the layout barcodesIn declares to zxing. Data that is not a
    // PNG also ends as a null image.
    return QImage::fromData(process.readAllStandardOutput(), "PNG")
        .convertToFormat(QImage::Format_Grayscale8);
}

// What the tests compare of one decoded symbol.
struct Read
{
    QString text;
    ZXing::BarcodeFormat format = ZXing::BarcodeFormat::None;
};

QList<Read> barcodesIn(const QImage &grey)
{
    // The view borrows the pixels of grey without copying them, so grey has to outlive the
    // decoding. The line length is passed because QImage pads lines to four bytes: a crop 709
    // pixels wide has lines of 712 bytes, and assuming 709 would skew the picture.
    const ZXing::ImageView view(grey.constBits(), grey.width(), grey.height(),
                                ZXing::ImageFormat::Lum, int(grey.bytesPerLine()));
    ZXing::DecodeHints hints;
    // Spends more time per image for a more thorough search.
    hints.setTryHarder(true);
    // The page is upright. Debian's zxing-cpp 1.4 also asserts while merging a linear code
    // found both upright and turned, so it is not asked to turn the page.
    hints.setTryRotate(false);
    hints.setTryDownscale(false);
    QList<Read> found;
    // fromStdString expects UTF-8, which is what ZX_USE_UTF8 makes text() return; otherwise values
    // such as "Größe" would not compare equal.
    for (const ZXing::Result &result : ZXing::ReadBarcodes(view, hints))
        found.append({QString::fromStdString(result.text()), result.format()});
    return found;
}

// Prints document's page into a PDF as the window's Print does, at the resolution a PDF gets.
QString printToPdf(const QTemporaryDir &dir, const Document &document)
{
    // The name is fixed, so a second print into the same folder replaces the first. The returned
    // path is good only while dir exists, because QTemporaryDir deletes its folder when it goes.
    const QString pdf = dir.filePath(QStringLiteral("page.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    // Puts the origin at the corner of the paper instead of inside the printer's margins. rasterOf
    // crops by the field's own millimetres and would otherwise look in a shifted place.
    printer.setFullPage(true);
    // The same 210 by 297 mm that rasterOf clips to.
    printer.setPageSize(QPageSize(QPageSize::A4));
    Printing::PaintPage(printer, document.Compose());
    return pdf;
}

// Modules are what tells a symbol from other shapes: the box that marks a refused value is a shape
// too, but has none.
bool hasSymbol(const Drawing &drawing)
{
    const auto &shapes = drawing.shapes();
    return std::any_of(shapes.cbegin(), shapes.cend(),
                       [](const Drawing::Shape &s) { return s.modules != nullptr; });
}

} // namespace

class BarcodeReadBackTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // QtTest runs this once before the tests, and a failure here keeps them from running, so a
    // missing tool is reported once and not as a row of unreadable pages.
    void initTestCase()
    {
        QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty(),
                 "pdftoppm is missing: install poppler-utils");
    }

    void printedSymbolReadsBack_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("value");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        // Can differ from value: for the twelve digits 400638133393 the sum with weights 1 and 3
        // is 89, so the symbol carries a thirteenth digit, 1, to reach 90.
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("format");
        struct Row
        {
            BarcodeKind kind;
            const char *value;
            double width, height;
            const char *expected;
            ZXing::BarcodeFormat format;
        };
        const Row rows[] = {
            {BarcodeKind::Code128, "DN-2026-00417", 60, 18, "DN-2026-00417",
             ZXing::BarcodeFormat::Code128},
            {BarcodeKind::Code39, "PART-42 A", 70, 18, "PART-42 A", ZXing::BarcodeFormat::Code39},
            {BarcodeKind::EAN13, "4006381333931", 40, 22, "4006381333931",
             ZXing::BarcodeFormat::EAN13},
            // Without its check digit: the symbol carries the right one.
            {BarcodeKind::EAN13, "400638133393", 40, 22, "4006381333931",
             ZXing::BarcodeFormat::EAN13},
            {BarcodeKind::EAN8, "96385074", 30, 20, "96385074", ZXing::BarcodeFormat::EAN8},
            {BarcodeKind::UPCA, "036000291452", 40, 22, "036000291452", ZXing::BarcodeFormat::UPCA},
            {BarcodeKind::ITF, "00012345678905", 60, 18, "00012345678905",
             ZXing::BarcodeFormat::ITF},
            {BarcodeKind::QRCode, "https://example.org/track/DN-2026-00417", 30, 30,
             "https://example.org/track/DN-2026-00417", ZXing::BarcodeFormat::QRCode},
            {BarcodeKind::QRCode, "Lieferschein Nr. 417 – Größe M", 30, 30,
             "Lieferschein Nr. 417 – Größe M", ZXing::BarcodeFormat::QRCode},
            {BarcodeKind::DataMatrix, "DN-2026-00417/3", 20, 20, "DN-2026-00417/3",
             ZXing::BarcodeFormat::DataMatrix},
            // Every character of ISO 8859-1 is Data Matrix's own, not only ASCII.
            {BarcodeKind::DataMatrix, "Größe M ½ ©", 20, 20, "Größe M ½ ©",
             ZXing::BarcodeFormat::DataMatrix},
            {BarcodeKind::PDF417, "Delivery note DN-2026-00417", 90, 30,
             "Delivery note DN-2026-00417", ZXing::BarcodeFormat::PDF417},
        };
        // Twelve rows at two resolutions make 24 tests, and the dpi in the tag keeps the two runs
        // of a value apart.
        for (int dpi : {300, 600}) {
            for (const Row &row : rows)
                QTest::addRow("%s %s at %d dpi", qPrintable(BarcodeKinds::DisplayName(row.kind)),
                              row.value, dpi)
                    << int(row.kind) << QString::fromUtf8(row.value) << row.width << row.height
                    << QString::fromUtf8(row.expected) << int(row.format);
        }
    }
    void printedSymbolReadsBack()
    {
        QFETCH(int, kind);
        QFETCH(QString, value);
        QFETCH(double, width);
        QFETCH(double, height);
        QFETCH(QString, expected);
        QFETCH(int, format);
        const int dpi = QByteArray(QTest::currentDataTag()).contains("600") ? 600 : 300;

        Document document;
        document.SetFields(
            {barcodeField(QStringLiteral("Code"), BarcodeKind(kind), width, height)});
        // The 1 is the FieldID that barcodeField gives.
        document.SetValue(1, value);
        // Checked before printing, so a refused value fails with that cause and not later as a
        // symbol nobody could find.
        QVERIFY(document.BarcodeProblems(DatePlaceholders::Now()).isEmpty());
        QTemporaryDir dir;
        const FieldData &f = document.Fields().at(0);
        const QImage page =
            rasterOf(printToPdf(dir, document), dpi, QRectF(f.Left, f.Top, f.Width, f.Height));
        // Separates a failed pdftoppm from a page on which no barcode was read.
        QVERIFY(!page.isNull());
        const QList<Read> found = barcodesIn(page);
        // A second, false find fails as well as none. QCOMPARE leaves the function on failure,
        // which also guards the at(0) calls below.
        QCOMPARE(found.size(), 1);
        QCOMPARE(found.at(0).text, expected);
        // The right text alone would not prove that the right kind of symbol was drawn.
        QCOMPARE(int(found.at(0).format), format);
    }

    void unencodableValueIsRefusedBeforePrinting_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("value");
        // A fragment the message has to contain, not the whole message.
        QTest::addColumn<QString>("reason");
        QTest::addRow("Code 128, not ASCII")
            << int(BarcodeKind::Code128) << QStringLiteral("Größe") << QStringLiteral("ASCII");
        // Sixty letters at 11 modules each, plus start, check and stop, are 695 modules. In the 40
        // mm box that leaves under 0.06 mm for each.
        QTest::addRow("Code 128, too long for the box")
            << int(BarcodeKind::Code128) << QString(60, QLatin1Char('A'))
            << QStringLiteral("too long for the box");
        // The whole emoji is named, not half of its surrogate pair.
        QTest::addRow("Code 128, an emoji")
            << int(BarcodeKind::Code128) << QStringLiteral("DN-\U0001F600-1")
            << QStringLiteral("\"\U0001F600\" is not one");
        QTest::addRow("Code 39, small letters")
            << int(BarcodeKind::Code39) << QStringLiteral("part-42") << QStringLiteral("capital");
        QTest::addRow("EAN-13, letters")
            << int(BarcodeKind::EAN13) << QStringLiteral("40063813339A")
            << QStringLiteral("digits only");
        // The digits before it call for a 1, as in the read-back rows, so the 2 is refused and not
        // silently corrected.
        QTest::addRow("EAN-13, wrong check digit")
            << int(BarcodeKind::EAN13) << QStringLiteral("4006381333932")
            << QStringLiteral("check digit");
        QTest::addRow("EAN-13, too few digits")
            << int(BarcodeKind::EAN13) << QStringLiteral("40063813") << QStringLiteral("13");
        // With weights 3 and 1 the first seven digits sum to 86, so only a 4 completes 9638507.
        QTest::addRow("EAN-8, wrong check digit")
            << int(BarcodeKind::EAN8) << QStringLiteral("96385075")
            << QStringLiteral("check digit");
        QTest::addRow("UPC-A, letters") << int(BarcodeKind::UPCA) << QStringLiteral("03600029145X")
                                        << QStringLiteral("digits only");
        // ITF encodes digits in pairs, so seven leave one over.
        QTest::addRow("ITF, odd count")
            << int(BarcodeKind::ITF) << QStringLiteral("1234567") << QStringLiteral("even number");
        // zxing's own refusal here called the value too long.
        QTest::addRow("Data Matrix, beyond ISO 8859-1")
            << int(BarcodeKind::DataMatrix) << QStringLiteral("Größe 5 €")
            << QStringLiteral("ISO 8859-1); \"€\" is not one");
        QTest::addRow("Data Matrix, Japanese")
            << int(BarcodeKind::DataMatrix) << QStringLiteral("東京")
            << QStringLiteral("\"東\" is not one");
        // Small letters need byte mode, and 400 bytes take at least 69 modules a side. The square
        // symbol is bounded by the box's 20 mm height, which leaves under 0.3 mm a module.
        QTest::addRow("QR Code, too long for the box")
            << int(BarcodeKind::QRCode) << QString(400, QLatin1Char('x'))
            << QStringLiteral("too long for the box");
    }
    void unencodableValueIsRefusedBeforePrinting()
    {
        QFETCH(int, kind);
        QFETCH(QString, value);
        QFETCH(QString, reason);
        Document document;
        // The rows share this 40 by 20 mm box, and the two "too long" rows depend on its size.
        document.SetFields({barcodeField(QStringLiteral("Article"), BarcodeKind(kind), 40, 20)});
        document.SetValue(1, value);
        const QStringList problems = document.BarcodeProblems(DatePlaceholders::Now());
        QCOMPARE(problems.size(), 1);
        // The field's name comes first, so on a page with several barcodes the user knows which
        // one is meant.
        QVERIFY2(problems.at(0).startsWith(QStringLiteral("Article: ")),
                 qPrintable(problems.at(0)));
        QVERIFY2(problems.at(0).contains(reason), qPrintable(problems.at(0)));
        // The preview marks the box with the reason rather than drawing bars that scan wrongly.
        const Drawing drawing = document.Compose();
        QVERIFY(!hasSymbol(drawing));
        QCOMPARE(drawing.shapes().size(), 1);
        // Fields are placed in millimetres and drawings in pixels, hence the division. The mark
        // has to sit where the symbol would have been.
        QCOMPARE(drawing.shapes().at(0).rect.topLeft(),
                 QPointF(20 / App::MMperPixel, 30 / App::MMperPixel));
        QCOMPARE(drawing.texts().size(), 1);
        QVERIFY2(drawing.texts().at(0).text.contains(reason),
                 qPrintable(drawing.texts().at(0).text));
    }

    // Bars that would be too low to scan are refused with the height the box needs, and at
    // that height the same barcode prints.
    void tooLowBoxNamesTheHeightItNeeds_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("value");
        // QtTest checks a value's type against its column, so the rows write 40.0 and not 40.
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::addColumn<bool>("showText");
        // Digits printed with the bars take part of the height, so the rows with text are already
        // too low at 5 or 6 mm, while those without need 2 mm or less to be refused.
        QTest::newRow("EAN-13 with its digits")
            << int(BarcodeKind::EAN13) << QStringLiteral("400638133393") << 40.0 << 6.0 << true;
        QTest::newRow("EAN-13 alone")
            << int(BarcodeKind::EAN13) << QStringLiteral("400638133393") << 40.0 << 2.0 << false;
        QTest::newRow("Code 128, long and low")
            << int(BarcodeKind::Code128) << QStringLiteral("DN-2026-1") << 60.0 << 5.0 << true;
        QTest::newRow("ITF, short and low")
            << int(BarcodeKind::ITF) << QStringLiteral("123456") << 20.0 << 1.5 << false;
    }
    void tooLowBoxNamesTheHeightItNeeds()
    {
        QFETCH(int, kind);
        QFETCH(QString, value);
        QFETCH(double, width);
        QFETCH(double, height);
        QFETCH(bool, showText);
        FieldData field = barcodeField(QStringLiteral("Code"), BarcodeKind(kind), width, height);
        field.Barcode.ShowText = showText;
        Document document;
        document.SetFields({field});
        document.SetValue(1, value);
        const QStringList problems = document.BarcodeProblems(DatePlaceholders::Now());
        QCOMPARE(problems.size(), 1);
        const QRegularExpressionMatch named =
            QRegularExpression(QStringLiteral("too low for the bars: it needs to be at least "
                                              "([0-9.]+) mm high"))
                .match(problems.at(0));
        QVERIFY2(named.hasMatch(), qPrintable(problems.at(0)));
        const double needed = named.captured(1).toDouble();
        QVERIFY2(needed > height, qPrintable(problems.at(0)));

        // Uses the number just as the user reads it, so a message that rounded the height down
        // would fail below.
        field.Height = needed;
        // The list holds a copy of field, so a changed height reaches the document only through
        // another SetFields.
        document.SetFields({field});
        document.SetValue(1, value);
        QVERIFY2(document.BarcodeProblems(DatePlaceholders::Now()).isEmpty(),
                 qPrintable(document.BarcodeProblems(DatePlaceholders::Now()).join(u'\n')));
        QVERIFY(hasSymbol(document.Compose()));
        // A little lower, and it is refused again: the height named is the lowest that works.
        field.Height = needed - 0.15;
        // The step has to be larger than what rounding up in the message can add. If a limit of
        // 7.31 were named as 7.4, the box would now be 7.25 and still too low.
        document.SetFields({field});
        document.SetValue(1, value);
        QCOMPARE(document.BarcodeProblems(DatePlaceholders::Now()).size(), 1);
    }

    // An empty value is neither encoded nor refused, although EAN-13 wants a fixed number of
    // digits: no symbol, no marked box, and nothing to stop the print.
    void emptyValueDrawsNothingAndPrints()
    {
        Document document;
        document.SetFields({barcodeField(QStringLiteral("Code"), BarcodeKind::EAN13, 40, 20)});
        QVERIFY(document.Compose().isEmpty());
        QVERIFY(document.BarcodeProblems(DatePlaceholders::Now()).isEmpty());
    }

    void valueFromAnotherFieldPrintsAsTextAndBarcode()
    {
        // Kind None makes this a plain text field, the one that owns the value.
        FieldData number = barcodeField(QStringLiteral("Note number"), BarcodeKind::None, 40, 8);
        FieldData code = barcodeField(QStringLiteral("Note barcode"), BarcodeKind::Code128, 60, 18);
        code.FieldID = 2;
        // Clears the text field, which ends at 38 mm, and stays inside the default crop of
        // rasterOf.
        code.Top = 60;
        // Shows up in the decoded text if the link to the source field were ignored.
        code.DefaultValue = QStringLiteral("its own value, never printed");
        // With its own text off, the single text in the drawing can only come from the number
        // field.
        code.Barcode.ShowText = false;
        code.Barcode.SourceFieldID = 1;
        Document document;
        document.SetFields({number, code});
        QVERIFY(!document.IsHidden(1));
        QVERIFY(document.IsHidden(2)); // no slot of its own to fill
        // The barcode is filled through field 1, so setting the note number by name is enough for
        // both.
        QCOMPARE(document.ValueSlotOf(2), 1);
        QCOMPARE(document.DoSetData(QStringLiteral("Note number"), QStringLiteral("DN-1")), 1);

        const Drawing drawing = document.Compose();
        QCOMPARE(drawing.texts().size(), 1);
        QCOMPARE(drawing.texts().at(0).text, QStringLiteral("DN-1"));
        QVERIFY(hasSymbol(drawing));
        QTemporaryDir dir;
        // Two fields are on the page, so the default crop is used. It still finds one symbol,
        // because the other field prints only text.
        const QList<Read> found = barcodesIn(rasterOf(printToPdf(dir, document), 300));
        QCOMPARE(found.size(), 1);
        QCOMPARE(found.at(0).text, QStringLiteral("DN-1"));

        // A source that is not a field of the template prints the field's own value.
        code.Barcode.SourceFieldID = 7;
        // With no field 7 to follow, the barcode becomes a field to fill in again, with its own
        // slot.
        document.SetFields({number, code});
        QVERIFY(!document.IsHidden(2));
        QCOMPARE(document.ValueSlotOf(2), 2);
    }

    void storedBarcodesComposeFromTheDatabase()
    {
        TestDatabase database;
        // The form is stored first, since the fields below are saved under its ID and Load reads
        // it by the same number.
        TestDatabase::exec(QStringLiteral("INSERT INTO Template (DocumentID, DocumentName, Width, "
                                          "Height) VALUES (1, 'Form', 210, 297)"));
        FieldData number = barcodeField(QStringLiteral("Note number"), BarcodeKind::None, 40, 8);
        FieldData code = barcodeField(QStringLiteral("Note barcode"), BarcodeKind::Code128, 60, 18);
        code.Top = 60;
        code.Barcode.SourceFieldID = 1;
        FieldStore::ReplaceTemplateFields(App::Connection(), 1, {number, code});
        // A fresh document, so the kind and the link to the source field can only come from what
        // was stored.
        Document document;
        document.Load(App::Connection(), 1);
        document.DoSetData(QStringLiteral("Note number"), QStringLiteral("DN-1"));
        QTemporaryDir dir;
        const QList<Read> found = barcodesIn(rasterOf(printToPdf(dir, document), 300));
        QCOMPARE(found.size(), 1);
        QCOMPARE(found.at(0).text, QStringLiteral("DN-1"));
        // Shows that the stored kind survived, which the text alone would not.
        QCOMPARE(found.at(0).format, ZXing::BarcodeFormat::Code128);
    }
};

OVERPRINT_TEST(BarcodeReadBackTest);
#include "tst_barcode.moc"
