#include "FieldStore.h"
#include "FieldTableModel.h"
#include "PreviewCanvas.h"
#include "SlotInput.h"
#include "SlotLinesPopup.h"
#include "TestMain.h"
#include "WindowFixture.h"
#include "ucDocument.h"
#include "ucField.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>

namespace {

// The first page's words with the top of their boxes, in points.
QList<std::pair<QString, double>> pdfWordTops(const QString &pdf)
{
    QProcess tool;
    tool.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    if (!tool.waitForFinished(20000) || tool.exitCode() != 0)
        qWarning("pdftotext failed: %s", tool.readAllStandardError().constData());
    const QString html = QString::fromUtf8(tool.readAllStandardOutput());
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"[0-9.]+\" yMin=\"([0-9.]+)\"[^>]*>([^<]*)</word>"));
    QList<std::pair<QString, double>> words;
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        words.append({m.captured(2), m.captured(1).toDouble()});
    }
    return words;
}

double topOf(const QList<std::pair<QString, double>> &words, const QString &text)
{
    for (const auto &[w, y] : words)
        if (w == text)
            return y;
    return -1;
}

const Drawing::Text *previewText(MainWindow &w, const QString &start)
{
    for (const Drawing::Text &t : w.preview()->content().texts())
        if (t.text.startsWith(start))
            return &t;
    return nullptr;
}

} // namespace

class WindowLinesTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // An address typed into a slot with Shift+Return (or Ctrl+Return) between its lines is
    // one value of three lines: on the preview and in the printed PDF, one line under another.
    void addressTypedOnThreeLines_data()
    {
        // A real keyboard delivers keys to the window's focus widget (the slot's line edit, which
        // the input has as focus proxy); keys may also be sent to the line edit itself.
        QTest::addColumn<Qt::KeyboardModifier>("modifier");
        QTest::addColumn<bool>("toFocusWidget");
        QTest::newRow("Shift+Return, focus widget") << Qt::ShiftModifier << true;
        QTest::newRow("Ctrl+Return, focus widget") << Qt::ControlModifier << true;
        QTest::newRow("Shift+Return, line edit") << Qt::ShiftModifier << false;
        QTest::newRow("Ctrl+Return, line edit") << Qt::ControlModifier << false;
    }
    void addressTypedOnThreeLines()
    {
        QFETCH(Qt::KeyboardModifier, modifier);
        QFETCH(bool, toFocusWidget);
        WindowFixture f;
        f.selectTemplate(0);
        MainWindow &w = *f.window;
        ucDocument *doc = w.documentPanel();
        QCOMPARE(doc->slotLabel(3), QStringLiteral("Customer"));
        SlotInput *input = doc->slotInput(3);
        input->setFocus();
        input->lineEdit()->selectAll();
        QSignalSpy changed(doc, &ucDocument::DataChanged);

        QWidget *typedInto = toFocusWidget ? input->window()->focusWidget() : input->lineEdit();
        QVERIFY(typedInto);
        QTest::keyClicks(typedInto, QStringLiteral("Flat 2"));
        QTest::keyClick(typedInto, Qt::Key_Return, modifier);
        QPlainTextEdit *lines = doc->linesPopup()->editor();
        QVERIFY(doc->linesPopup()->isVisible());
        // The popup shows the break that opened it, with the cursor on the new line.
        QCOMPARE(lines->toPlainText(), QStringLiteral("Flat 2\n"));
        QTest::keyClicks(lines, QStringLiteral("Quay Street"));
        QTest::keyClick(lines, Qt::Key_Return, Qt::ShiftModifier);
        QTest::keyClicks(lines, QStringLiteral("Southsea"));
        QTest::keyClick(lines, Qt::Key_Return, Qt::ControlModifier);
        QVERIFY(!doc->linesPopup()->isVisible());

        const QString address = QStringLiteral("Flat 2\nQuay Street\nSouthsea");
        QCOMPARE(doc->slotValue(3), address);
        QVERIFY(changed.count() > 0);
        f.trigger("bDocumentApply");
        const Drawing::Text *shown = previewText(w, QStringLiteral("Flat 2"));
        QVERIFY(shown);
        QCOMPARE(shown->layout->lineCount(), 3);
        QCOMPARE(shown->text.split(QChar::LineSeparator),
                 QStringList({"Flat 2", "Quay Street", "Southsea"}));

        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("lines.pdf"));
        f.dialogs->printAnswers << true;
        f.dialogs->onPrint = [&](QPrinter &printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
        };
        f.trigger("bPrintDocument");
        const auto words = pdfWordTops(pdf);
        const double first = topOf(words, QStringLiteral("Flat"));
        const double second = topOf(words, QStringLiteral("Quay"));
        const double third = topOf(words, QStringLiteral("Southsea"));
        QVERIFY2(first > 0 && second > first + 5 && third > second + 5,
                 qPrintable(QStringLiteral("%1 %2 %3").arg(first).arg(second).arg(third)));
    }

    // The button beside a slot opens the same editor; Escape puts the value back as it was.
    void linesButtonAndEscape()
    {
        WindowFixture f;
        f.selectTemplate(0);
        ucDocument *doc = f.window->documentPanel();
        const QString was = doc->slotValue(3);
        QVERIFY(!doc->slotLinesButton(3)->isHidden());
        QTest::mouseClick(doc->slotLinesButton(3), Qt::LeftButton);
        QPlainTextEdit *lines = doc->linesPopup()->editor();
        QVERIFY(doc->linesPopup()->isVisible());
        QCOMPARE(lines->toPlainText(), was);
        QTest::keyClick(lines, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(lines, Qt::Key_Return);
        QTest::keyClicks(lines, QStringLiteral("Annex"));
        QCOMPARE(doc->slotValue(3), was + QStringLiteral("\nAnnex"));
        QTest::keyClick(lines, Qt::Key_Escape);
        QVERIFY(!doc->linesPopup()->isVisible());
        QCOMPARE(doc->slotValue(3), was);
        // Tab still goes from input to input.
        QCOMPARE(doc->slotInput(3)->nextInFocusChain()->parentWidget() == doc->slotLinesButton(3),
                 false);
    }

    // The field editor's default value takes several lines; Ctrl+Return still applies, and a
    // fresh form starts with the lines.
    void multiLineDefaultValue()
    {
        WindowFixture f;
        MainWindow &w = *f.window;
        f.selectTemplate(0);
        f.trigger("bTemplateEdit");
        QTabBar *bar = w.workspace()->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
        auto *grid = w.fieldPanel()->findChild<QTableView *>(QStringLiteral("gridField"));
        const QRect cell = grid->visualRect(grid->model()->index(2, FieldTableModel::colFieldName));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(w.fieldPanel()->focusedRow(), 2);
        auto *value =
            w.fieldPanel()->findChild<QPlainTextEdit *>(QStringLiteral("txtDefaultValue"));
        QVERIFY(value);
        value->setFocus();
        value->selectAll();
        QTest::keyClicks(value, QStringLiteral("Unit 4"));
        QTest::keyClick(value, Qt::Key_Return, Qt::ShiftModifier);
        QTest::keyClicks(value, QStringLiteral("Dock Road"));
        QTest::keyClick(value, Qt::Key_Return);
        QTest::keyClicks(value, QStringLiteral("Gosport"));
        QVERIFY(w.fieldPanel()->hasUnappliedChanges());
        QTest::keyClick(value, Qt::Key_Return, Qt::ControlModifier);
        QVERIFY(!w.fieldPanel()->hasUnappliedChanges());
        const QString lines = QStringLiteral("Unit 4\nDock Road\nGosport");
        QCOMPARE(ucField::FieldList().at(2).DefaultValue, lines);
        QCOMPARE(value->toPlainText(), lines);
    }
};

OVERPRINT_TEST(WindowLinesTest);
#include "tst_window_lines.moc"
