#include "App.h"
#include "DatePlaceholders.h"
#include "FieldStore.h"
#include "FieldTextRule.h"
#include "PdfProbe.h"
#include "Printing.h"
#include "SampleData.h"
#include "ScriptedDialogs.h"
#include "TestDatabase.h"
#include "TestForms.h"
#include "TestMain.h"
#include "ucDocument.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGlyphRun>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>

namespace {

constexpr double kPointInMM = 25.4 / 72.0;
constexpr double kToleranceMM = 0.05;

struct PdfWord
{
    QString text;
    double left, top, right, bottom; // millimetres from the page's top-left corner
};

using TestForms::runTool;

// Every word pdftotext finds on the first page, with its box.
QList<PdfWord> wordsOf(const QString &pdf)
{
    QList<PdfWord> words;
    QXmlStreamReader xml(
        runTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")}));
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != u"word")
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        PdfWord word;
        word.left = a.value(QLatin1String("xMin")).toDouble() * kPointInMM;
        word.top = a.value(QLatin1String("yMin")).toDouble() * kPointInMM;
        word.right = a.value(QLatin1String("xMax")).toDouble() * kPointInMM;
        word.bottom = a.value(QLatin1String("yMax")).toDouble() * kPointInMM;
        word.text = xml.readElementText();
        words << word;
    }
    return words;
}

QList<PdfWord> named(const QList<PdfWord> &words, const QString &text)
{
    QList<PdfWord> found;
    for (const PdfWord &word : words) {
        if (word.text == text)
            found << word;
    }
    return found;
}

// The words of each line as the layout of t broke them.
QList<QStringList> layoutLines(const Drawing::Text &t)
{
    QList<QStringList> lines;
    for (int i = 0; i < t.layout->lineCount(); ++i) {
        const QTextLine line = t.layout->lineAt(i);
        lines << t.text.mid(line.textStart(), line.textLength()).split(u' ', Qt::SkipEmptyParts);
    }
    return lines;
}

// The words printed inside [left, right] mm, grouped into lines by their tops.
QList<QStringList> printedLines(const QList<PdfWord> &words, double left, double right, double top)
{
    QMap<qint64, QStringList> byTop;
    for (const PdfWord &word : words) {
        if (word.left >= left - kToleranceMM && word.left <= right && word.top >= top - 1)
            byTop[qRound64(word.top * 100)] << word.text;
    }
    return byTop.values();
}

using TestForms::field;
using TestForms::newTemplate;

// Fields whose first words are unique, in several fonts, sizes and styles, one of them wrapped.
FieldDataList mixedFields()
{
    FieldDataList fields;
    fields << field(QStringLiteral("Number"), 10, 20, 40, QStringLiteral("Alpha-1187"));
    FieldData serif = field(QStringLiteral("Name"), 90.5, 43.25, 46, QStringLiteral("Bravo Hotel"));
    serif.FontName = QStringLiteral("Liberation Serif");
    serif.FontSize = 10.5;
    fields << serif;
    FieldData bold = field(QStringLiteral("Total"), 120, 250.75, 40, QStringLiteral("Charlie 40"));
    bold.FontBold = true;
    bold.FontItalic = true;
    bold.FontName = QStringLiteral("DejaVu Sans");
    bold.FontSize = 22;
    fields << bold;
    FieldData wrapped =
        field(QStringLiteral("Remarks"), 12, 168, 50,
              QStringLiteral("Delta please deliver to the rear entrance between nine and five "
                             "and ring twice for the porter"));
    wrapped.WordWrap = true;
    fields << wrapped;
    fields << field(QStringLiteral("Corner"), 0.5, 0.5, 20, QStringLiteral("Echo"));
    return fields;
}

// The smallest rectangle that holds every dark pixel of image.
QRect inkOf(const QImage &image)
{
    QRect ink;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(row[x]) < 128)
                ink |= QRect(x, y, 1, 1);
        }
    }
    return ink;
}

// area (page pixels) of drawing painted the way the preview paints it, at dpi.
QImage previewOf(const Drawing &drawing, const QRectF &area, int dpi)
{
    const double scale = dpi / 96.0;
    QImage image((area.size() * scale).toSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    painter.scale(scale, scale);
    painter.translate(-area.topLeft());
    drawing.paint(painter);
    return image;
}

// area (page pixels) of the first page of pdf, rasterised at dpi.
QImage printedOf(const QString &pdf, const QRectF &area, int dpi)
{
    const double scale = dpi / 96.0;
    const QRect crop(QPointF(area.topLeft() * scale).toPoint(), (area.size() * scale).toSize());
    const QString base = QFileInfo(pdf).dir().filePath(QStringLiteral("raster"));
    runTool(QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"),
             QStringLiteral("-singlefile"), QStringLiteral("-x"), QString::number(crop.x()),
             QStringLiteral("-y"), QString::number(crop.y()), QStringLiteral("-W"),
             QString::number(crop.width()), QStringLiteral("-H"), QString::number(crop.height()),
             pdf, base});
    return QImage(base + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

struct PrintRun
{
    QTemporaryDir dir;
    QString pdf = dir.filePath(QStringLiteral("page.pdf"));
    ScriptedDialogs *dialogs = ScriptedDialogs::installNew();
    bool fullPageAtDialog = false;

    explicit PrintRun(int resolution = 1200, bool confirm = true)
    {
        dialogs->printAnswers.enqueue(confirm);
        dialogs->onPrint = [this, resolution](QPrinter &printer) {
            fullPageAtDialog = printer.fullPage();
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            printer.setResolution(resolution);
        };
    }
};

} // namespace

class PrintingTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // The checks read the printed PDF back; without poppler-utils they cannot be made.
        for (const char *tool : {"pdftotext", "pdfimages", "pdfinfo"})
            QVERIFY2(!QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty(),
                     qPrintable(QStringLiteral("%1 is missing: install poppler-utils")
                                    .arg(QLatin1String(tool))));
    }
    void cleanup() { DatePlaceholders::PinClock({}); }

    void textsLandAtTheirPlacePlusOffsets_data()
    {
        QTest::addColumn<int>("resolution");
        QTest::addColumn<double>("offsetX");
        QTest::addColumn<double>("offsetY");
        for (int resolution : {300, 1200}) {
            QTest::addRow("%d dpi, no offsets", resolution) << resolution << 0.0 << 0.0;
            QTest::addRow("%d dpi, 10 right 5 up", resolution) << resolution << 10.0 << -5.0;
            QTest::addRow("%d dpi, fractional", resolution) << resolution << -2.5 << 37.25;
        }
    }
    void textsLandAtTheirPlacePlusOffsets()
    {
        QFETCH(int, resolution);
        QFETCH(double, offsetX);
        QFETCH(double, offsetY);
        TestDatabase db;
        ucDocument doc;
        doc.DoGetDocumentField(newTemplate(mixedFields()));
        PrintRun print(resolution);
        const Drawing drawing = doc.DoDrawField(offsetX, offsetY);
        QVERIFY(Printing::PrintDrawing(&doc, drawing));

        const QList<PdfWord> words = wordsOf(print.pdf);
        QVERIFY(!words.isEmpty());
        for (int i = 0; i < drawing.texts().size(); ++i) {
            const FieldData &f = ucDocument::FieldList().at(i);
            const Drawing::Text &t = drawing.texts().at(i);
            const QString first = t.text.section(u' ', 0, 0);
            const QList<PdfWord> found = named(words, first);
            QCOMPARE(found.size(), 1);
            const PdfWord &word = found.first();
            const double left = f.Left + offsetX * App::MMperPixel;
            const double top = f.Top + offsetY * App::MMperPixel;
            QVERIFY2(std::abs(word.left - left) < kToleranceMM,
                     qPrintable(QStringLiteral("%1: left %2 mm, expected %3")
                                    .arg(first)
                                    .arg(word.left)
                                    .arg(left)));
            QVERIFY2(std::abs(word.top - top) < kToleranceMM,
                     qPrintable(QStringLiteral("%1: top %2 mm, expected %3")
                                    .arg(first)
                                    .arg(word.top)
                                    .arg(top)));
            // pdftotext's box is the font's ascent plus descent; matching the first line's
            // height shows that its top is the top of the laid-out line, not some other edge.
            const QTextLine line = t.layout->lineAt(0);
            const double lineHeight = (line.ascent() + line.descent()) / t.scale * App::MMperPixel;
            QVERIFY2(std::abs((word.bottom - word.top) - lineHeight) < kToleranceMM,
                     qPrintable(QStringLiteral("%1: box %2 mm high, line %3")
                                    .arg(first)
                                    .arg(word.bottom - word.top)
                                    .arg(lineHeight)));
        }
    }

    // What the user picks in the print dialog is the page the job prints on, and the form's
    // origin stays the paper's corner whatever margins the chosen printer has.
    void thePaperChosenInTheDialogIsThePrintedPage_data()
    {
        QTest::addColumn<QPageSize>("paper");
        QTest::addColumn<QPageLayout::Orientation>("orientation");
        QTest::newRow("A5") << QPageSize(QPageSize::A5) << QPageLayout::Portrait;
        QTest::newRow("Letter") << QPageSize(QPageSize::Letter) << QPageLayout::Portrait;
        QTest::newRow("A5 landscape") << QPageSize(QPageSize::A5) << QPageLayout::Landscape;
        QTest::newRow("custom 100 x 150 mm")
            << QPageSize(QSizeF(100, 150), QPageSize::Millimeter) << QPageLayout::Portrait;
    }
    void thePaperChosenInTheDialogIsThePrintedPage()
    {
        QFETCH(QPageSize, paper);
        QFETCH(QPageLayout::Orientation, orientation);
        TestDatabase db;
        ucDocument doc;
        doc.DoGetDocumentField(newTemplate(
            {field(QStringLiteral("Number"), 10, 20, 40, QStringLiteral("Alpha-1187"))}));
        PrintRun print;
        auto pointAtPdf = print.dialogs->onPrint;
        // The dialog hands back the chosen paper in the printer's own page mode, with margins.
        print.dialogs->onPrint = [&](QPrinter &printer) {
            pointAtPdf(printer);
            QVERIFY(printer.setPageLayout(
                QPageLayout(paper, orientation, QMarginsF(12, 12, 12, 12), QPageLayout::Point)));
        };
        QVERIFY(Printing::PrintDrawing(&doc, doc.DoDrawField(0, 0)));
        // Handed over in full-page mode, a printer with margins would drop the choice.
        QVERIFY(!print.fullPageAtDialog);

        const QString info = runTool(QStringLiteral("pdfinfo"), {print.pdf});
        const QRegularExpressionMatch size =
            QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts"))
                .match(info);
        QVERIFY2(size.hasMatch(), qPrintable(info));
        QSizeF expected = paper.sizePoints();
        if (orientation == QPageLayout::Landscape)
            expected.transpose();
        QVERIFY2(std::abs(size.captured(1).toDouble() - expected.width()) < 1 &&
                     std::abs(size.captured(2).toDouble() - expected.height()) < 1,
                 qPrintable(info));
        const QList<PdfWord> found = named(wordsOf(print.pdf), QStringLiteral("Alpha-1187"));
        QCOMPARE(found.size(), 1);
        QVERIFY2(
            std::abs(found.first().left - 10) < kToleranceMM &&
                std::abs(found.first().top - 20) < kToleranceMM,
            qPrintable(
                QStringLiteral("at %1, %2 mm").arg(found.first().left).arg(found.first().top)));
    }

    // Without a printer the dialog can only write a PDF file, and the user just names the file:
    // the page is then the form's own paper, as overprint-print writes it, not the A4 or Letter
    // a new printer object starts with.
    void aPdfFileIsOnTheFormsPaper_data()
    {
        QTest::addColumn<QSizeF>("paperMM");
        QTest::newRow("A5") << QSizeF(148, 210);
        QTest::newRow("A5 landscape") << QSizeF(210, 148);
        QTest::newRow("custom 100 x 150 mm") << QSizeF(100, 150);
        QTest::newRow("long envelope on its side") << QSizeF(229, 114);
    }
    void aPdfFileIsOnTheFormsPaper()
    {
        QFETCH(QSizeF, paperMM);
        if (!QPrinterInfo::defaultPrinter().isNull())
            QSKIP("a printer is set up here, so the dialog does not start on a PDF file");
        TestDatabase db;
        ucDocument doc;
        doc.DoGetDocumentField(newTemplate(
            {field(QStringLiteral("Number"), 10, 20, 40, QStringLiteral("Alpha-1187"))}, paperMM));
        PrintRun print;
        print.dialogs->onPrint = [&](QPrinter &printer) {
            // Qt's dialog with no printer: the output stays a PDF, only its file is named.
            QCOMPARE(printer.outputFormat(), QPrinter::PdfFormat);
            printer.setOutputFileName(print.pdf);
        };
        Printing::Job job;
        job.paperMM = paperMM;
        QVERIFY(Printing::PrintDrawing(&doc, doc.DoDrawField(0, 0), job));

        // Qt writes a standard paper at its rounded size in points: within a millimetre.
        const QSizeF page = PdfProbe::pageSizeMM(print.pdf);
        QVERIFY2(std::abs(page.width() - paperMM.width()) < 1 &&
                     std::abs(page.height() - paperMM.height()) < 1,
                 qPrintable(QStringLiteral("%1 x %2 mm").arg(page.width()).arg(page.height())));
        const QList<PdfWord> found = named(wordsOf(print.pdf), QStringLiteral("Alpha-1187"));
        QCOMPARE(found.size(), 1);
        QVERIFY(std::abs(found.first().left - 10) < kToleranceMM &&
                std::abs(found.first().top - 20) < kToleranceMM);
    }

    void wrapsIntoTheSameLinesAsThePreview_data()
    {
        QTest::addColumn<int>("resolution");
        QTest::newRow("300 dpi") << 300;
        QTest::newRow("1200 dpi") << 1200;
    }
    void wrapsIntoTheSameLinesAsThePreview()
    {
        QFETCH(int, resolution);
        TestDatabase db;
        ucDocument doc;
        doc.DoGetDocumentField(newTemplate(mixedFields()));
        const Drawing preview = doc.DoDrawField(0, 0);
        const Drawing printed = doc.DoDrawField(10, -5);
        PrintRun print(resolution);
        QVERIFY(Printing::PrintDrawing(&doc, printed));

        const int wrapped = 3;
        const FieldData &f = ucDocument::FieldList().at(wrapped);
        QVERIFY(f.WordWrap);
        const QList<QStringList> previewLines = layoutLines(preview.texts().at(wrapped));
        QVERIFY(previewLines.size() >= 3);
        QCOMPARE(layoutLines(printed.texts().at(wrapped)), previewLines);
        const double left = f.Left + 10 * App::MMperPixel;
        const double top = f.Top - 5 * App::MMperPixel;
        QCOMPARE(printedLines(wordsOf(print.pdf), left, left + f.Width, top), previewLines);
    }

    // A family without the asked-for slant or weight gets a face the font engine makes up, and
    // the PDF writer makes it up its own way (a steeper slant, a doubled stroke): the printed
    // text must still be the one the preview shows, on the laid-out line.
    void madeUpFacesPrintAsThePreviewShowsThem_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<bool>("italic");
        QTest::addColumn<int>("resolution");
        for (int resolution : {300, 1200}) {
            // Z003 has only a medium italic face, URW Gothic's heaviest is a demibold, and
            // DejaVu Math TeX Gyre has one upright regular face.
            QTest::addRow("bold from medium, %d dpi", resolution)
                << QStringLiteral("Z003") << true << false << resolution;
            QTest::addRow("bold from demibold, %d dpi", resolution)
                << QStringLiteral("URW Gothic") << true << false << resolution;
            QTest::addRow("bold italic from upright regular, %d dpi", resolution)
                << QStringLiteral("DejaVu Math TeX Gyre") << true << true << resolution;
            QTest::addRow("italic from upright regular, %d dpi", resolution)
                << QStringLiteral("DejaVu Math TeX Gyre") << false << true << resolution;
        }
    }
    void madeUpFacesPrintAsThePreviewShowsThem()
    {
        QFETCH(QString, family);
        QFETCH(bool, bold);
        QFETCH(bool, italic);
        QFETCH(int, resolution);
        TestDatabase db;
        FieldData f =
            field(QStringLiteral("Total"), 120.25, 250.75, 60, QStringLiteral("Charlie 40"));
        f.FontName = family;
        f.FontBold = bold;
        f.FontItalic = italic;
        f.FontSize = 22;
        ucDocument doc;
        doc.DoGetDocumentField(newTemplate({f}));
        const double offsetX = 10, offsetY = -5;
        const Drawing drawing = doc.DoDrawField(offsetX, offsetY);
        QCOMPARE(drawing.texts().size(), 1);
        const Drawing::Text &text = drawing.texts().first();
        const QList<QGlyphRun> runs = text.layout->glyphRuns();
        QVERIFY(!runs.isEmpty());
        QVERIFY2(FieldTextRule::IsMadeUpFace(runs.first().rawFont()),
                 qPrintable(QStringLiteral("%1 has a real face of this style here")
                                .arg(runs.first().rawFont().styleName())));

        PrintRun print(resolution);
        QVERIFY(Printing::PrintDrawing(&doc, drawing));

        const int dpi = 600; // a pixel is 0.04 mm
        const QRectF area = text.inkBounds();
        const QRect shown = inkOf(previewOf(drawing, area, dpi));
        const QRect printed = inkOf(printedOf(print.pdf, area, dpi));
        QVERIFY(!shown.isEmpty());
        QVERIFY(!printed.isEmpty());
        const auto edges = [](const QRect &r) {
            return QList<int>{r.left(), r.top(), r.right(), r.bottom()};
        };
        const QList<int> a = edges(shown), b = edges(printed);
        for (int i = 0; i < 4; ++i) {
            QVERIFY2(std::abs(a.at(i) - b.at(i)) <= 1,
                     qPrintable(QStringLiteral("printed ink %1 mm away from the preview's "
                                               "(edge %2)")
                                    .arg((b.at(i) - a.at(i)) * 25.4 / dpi)
                                    .arg(i)));
        }
        // And the ink sits on the laid-out line, at the field's place plus the offsets.
        const double mmPerDot = 25.4 / dpi;
        const QTextLine line = text.layout->lineAt(0);
        const double lineTop = f.Top + offsetY * App::MMperPixel;
        const double lineBottom = lineTop + line.height() / text.scale * App::MMperPixel;
        const double inkTop = area.top() * App::MMperPixel + printed.top() * mmPerDot;
        const double inkBottom = area.top() * App::MMperPixel + (printed.bottom() + 1) * mmPerDot;
        const double inkLeft = area.left() * App::MMperPixel + printed.left() * mmPerDot;
        QVERIFY2(inkTop >= lineTop && inkBottom <= lineBottom,
                 qPrintable(QStringLiteral("ink %1 to %2 mm, line %3 to %4 mm")
                                .arg(inkTop)
                                .arg(inkBottom)
                                .arg(lineTop)
                                .arg(lineBottom)));
        QVERIFY2(std::abs(inkLeft - (f.Left + offsetX * App::MMperPixel)) < 1.0,
                 qPrintable(QStringLiteral("ink starts at %1 mm").arg(inkLeft)));
    }

    void thePictureIsNeverPrinted()
    {
        TestDatabase db;
        SampleData::Add();
        ucDocument doc;
        doc.DoGetDocumentField(1);
        PrintRun print;
        QVERIFY(Printing::PrintDrawing(&doc, doc.DoDrawField(10, -5)));
        const QStringList images =
            runTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), print.pdf})
                .split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(images.size(), 2); // the two heading lines of the list, no image
        QFile file(print.pdf);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(!QString::fromLatin1(file.readAll())
                     .contains(QRegularExpression(QStringLiteral("/Subtype\\s*/Image"))));
        // The values are there; the form's own printing is not.
        const QList<PdfWord> words = wordsOf(print.pdf);
        QCOMPARE(named(words, QStringLiteral("DN-1187")).size(), 1);
        QVERIFY(named(words, QStringLiteral("DELIVERY")).isEmpty());
    }

    void oneJobNamedAfterTheProgram()
    {
        TestDatabase db;
        ucDocument doc;
        doc.DoGetDocumentField(newTemplate(mixedFields()));
        PrintRun print;
        QVERIFY(Printing::PrintDrawing(&doc, doc.DoDrawField(0, 0)));
        QCOMPARE(print.dialogs->kinds(), QStringList{QStringLiteral("print")});
        QCOMPARE(print.dialogs->last("print")->text, App::Title());
        const QString info = runTool(QStringLiteral("pdfinfo"), {print.pdf});
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))),
                 qPrintable(info));
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Title:\\s+") + App::Title())),
                 qPrintable(info));
    }

    void cancelPrintsNothingAndSaysNothing()
    {
        TestDatabase db;
        ucDocument doc;
        doc.DoGetDocumentField(newTemplate(mixedFields()));
        PrintRun print(1200, false);
        QVERIFY(!Printing::PrintDrawing(&doc, doc.DoDrawField(0, 0)));
        QVERIFY(!QFile::exists(print.pdf));
        QCOMPARE(print.dialogs->kinds(), QStringList{QStringLiteral("print")});
    }

    void emptyDocumentPrintsAnEmptyPage()
    {
        TestDatabase db;
        ucDocument doc;
        doc.DoGetDocumentField(newTemplate({field(QStringLiteral("A"), 10, 10, 40, QString())}));
        PrintRun print;
        QVERIFY(Printing::PrintDrawing(&doc, doc.DoDrawField(0, 0)));
        QVERIFY(wordsOf(print.pdf).isEmpty());
        QVERIFY(runTool(QStringLiteral("pdfinfo"), {print.pdf}).contains(QStringLiteral("Pages:")));
    }

    void printsTheTimeThePrintCommandStarted()
    {
        TestDatabase db;
        QDateTime now(QDate(2026, 3, 3), QTime(0, 5, 9));
        DatePlaceholders::PinClock([&now] { return now; });
        ucDocument doc;
        doc.DoGetDocumentField(newTemplate(
            {field(QStringLiteral("Stamp"), 10, 10, 80, QStringLiteral("at {hh}:{nn}:{ss}"))}));
        PrintRun print;
        auto pointAtPdf = print.dialogs->onPrint;
        // The user takes twenty seconds in the dialog.
        print.dialogs->onPrint = [&](QPrinter &printer) {
            now = now.addSecs(20);
            pointAtPdf(printer);
        };
        QVERIFY(Printing::PrintDrawing(&doc, doc.DoDrawField(0, 0)));
        QCOMPARE(named(wordsOf(print.pdf), QStringLiteral("00:05:09")).size(), 1);
    }

    void aRefusedJobIsReported()
    {
        TestDatabase db;
        ucDocument doc;
        doc.DoGetDocumentField(newTemplate(mixedFields()));
        PrintRun print;
        print.pdf = print.dir.filePath(QStringLiteral("no/such/folder/page.pdf"));
        QTest::ignoreMessage(QtWarningMsg, "QPainter::begin(): Returned false");
        QVERIFY(!Printing::PrintDrawing(&doc, doc.DoDrawField(0, 0)));
        QCOMPARE(print.dialogs->kinds(),
                 QStringList({QStringLiteral("print"), QStringLiteral("warning")}));
    }
};

OVERPRINT_TEST(PrintingTest);
#include "tst_printing.moc"
