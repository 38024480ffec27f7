/*
 * Drives the main window through one story: a note number that its barcode cannot hold is applied,
 * both print commands refuse, and a corrected number prints. The preview's shapes and texts show
 * whether the barcode was drawn, and the fixture's dialogs object counts the print dialogs and
 * warnings. Those counts add up over the whole test, so the order of the steps matters.
 */
#include "EnglishTexts.h"
#include "PreviewCanvas.h"
#include "SlotInput.h"
#include "TestMain.h"
#include "WindowFixture.h"
#include "ucDocument.h"

#include <QPrinter>
#include <QTemporaryDir>

namespace {

// The sample's fields: the note number is slot 1, its barcode slot 11.
constexpr int kNoteNumber = 1;
constexpr int kNoteBarcode = 11;

// Looks for a shape that carries modules. A barcode replaced by a message leaves shapes without
// them, so the answer is then false.
bool previewHasSymbol(MainWindow &window)
{
    for (const Drawing::Shape &shape : window.preview()->content().shapes()) {
        if (shape.modules)
            return true;
    }
    return false;
}

} // namespace

class WindowBarcodeTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The refusal counts its barcodes in the program's English texts.
    void initTestCase() { EnglishTexts::install(); }
    void cleanupTestCase() { EnglishTexts::remove(); }

    void printRefusesABarcodeThatCannotHoldItsValue()
    {
        WindowFixture f;
        MainWindow &w = *f.window;
        f.selectTemplate(0);
        ucDocument *doc = w.documentPanel();
        QVERIFY(doc);
        // The barcode prints the note number; it has no entry of its own.
        QCOMPARE(doc->slotVisibility(kNoteBarcode), ucDocument::Visibility::Collapsed);
        QVERIFY(previewHasSymbol(w));
        QVERIFY(previewTexts(w).contains(QStringLiteral("DN-1187")));

        // An en dash stands in place of the hyphen, and an ä is added.
        doc->slotInput(kNoteNumber)->setText(QStringLiteral("DN–1187 ä"));
        f.trigger("bDocumentApply");
        // The preview marks the box with the reason instead of drawing bars.
        QVERIFY(!previewHasSymbol(w));
        const QStringList texts = previewTexts(w);
        QVERIFY2(std::any_of(texts.cbegin(), texts.cend(),
                             [](const QString &t) {
                                 return t.startsWith(QStringLiteral("Code 128 cannot be printed"));
                             }),
                 qPrintable(texts.join(QLatin1Char('|'))));

        // This answer is not used up here, as no print dialog may open; it is still queued for the
        // print at the end.
        f.dialogs->printAnswers << true;
        f.trigger("bPrintDocument");
        QCOMPARE(f.dialogs->count(QStringLiteral("print")), 0);
        QCOMPARE(f.dialogs->count(QStringLiteral("warning")), 1);
        const QString warning = f.dialogs->last(QStringLiteral("warning"))->text;
        QVERIFY2(warning.contains(QStringLiteral("Note barcode: Code 128 holds only")),
                 qPrintable(warning));
        QVERIFY2(warning.startsWith(
                     QStringLiteral("Nothing was printed: 1 barcode cannot hold its value.")),
                 qPrintable(warning));
        // The test print must refuse in the same way, which brings the warnings to two.
        f.trigger("bDocumentTestPrint");
        QCOMPARE(f.dialogs->count(QStringLiteral("print")), 0);
        QCOMPARE(f.dialogs->count(QStringLiteral("warning")), 2);

        // Corrected, it prints.
        doc->slotInput(kNoteNumber)->setText(QStringLiteral("DN-1188"));
        f.trigger("bDocumentApply");
        QVERIFY(previewHasSymbol(w));
        QTemporaryDir dir;
        f.dialogs->questionAnswers << true; // should a field reach off the paper
        f.dialogs->onPrint = [&](QPrinter &printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(dir.filePath(QStringLiteral("note.pdf")));
        };
        f.trigger("bPrintDocument");
        QCOMPARE(f.dialogs->count(QStringLiteral("print")), 1);
        // Still the two warnings from before: the corrected value added none.
        QCOMPARE(f.dialogs->count(QStringLiteral("warning")), 2);
    }
};

OVERPRINT_TEST(WindowBarcodeTest);
#include "tst_window_barcode.moc"
