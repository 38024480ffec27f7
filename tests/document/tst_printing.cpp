#include "App.h"
#include "DatePlaceholders.h"
#include "FieldStore.h"
#include "Printing.h"
#include "SampleData.h"
#include "ScriptedDialogs.h"
#include "TestDatabase.h"
#include "TestMain.h"
#include "ucDocument.h"

#include <QFile>
#include <QPrinter>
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

QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Every word pdftotext finds on the first page, with its box.
QList<PdfWord> wordsOf(const QString &pdf)
{
    QList<PdfWord> words;
    QXmlStreamReader xml(
        run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")}));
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

FieldData field(const QString &name, double left, double top, double width, const QString &value)
{
    FieldData f;
    f.FieldName = name;
    f.Left = left;
    f.Top = top;
    f.Width = width;
    f.Height = 7;
    f.DefaultValue = value;
    f.FontName = QStringLiteral("Liberation Sans");
    f.FontSize = 14;
    f.ForeColor = QStringLiteral("#FF000000");
    return f;
}

int newTemplate(const FieldDataList &fields)
{
    TestDatabase::exec(QStringLiteral("INSERT INTO Template (DocumentID, DocumentName, Width, "
                                      "Height) VALUES (1, 'Form', 210, 297)"));
    FieldStore::ReplaceTemplateFields(App::Connection(), 1, fields);
    return 1;
}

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
        QVERIFY(print.fullPageAtDialog);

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

    void thePictureIsNeverPrinted()
    {
        TestDatabase db;
        SampleData::Add();
        ucDocument doc;
        doc.DoGetDocumentField(1);
        PrintRun print;
        QVERIFY(Printing::PrintDrawing(&doc, doc.DoDrawField(10, -5)));
        const QStringList images =
            run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), print.pdf})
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
        const QString info = run(QStringLiteral("pdfinfo"), {print.pdf});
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
        QVERIFY(run(QStringLiteral("pdfinfo"), {print.pdf}).contains(QStringLiteral("Pages:")));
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
