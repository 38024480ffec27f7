/*
 * Plays a user's editing in the main window and checks the result in the panels, the lists in
 * memory and the database. Each test makes a new WindowFixture, selects an entry, works with
 * clicks, keys and triggered commands, and reads back what the window asked through the fixture's
 * dialogs object. Answers to dialogs have to be queued before the command that brings them up. The
 * field list is shared by the whole program, so it is emptied after each test.
 */
#include "FieldTableModel.h"
#include "PreviewDrag.h"
#include "TestDatabase.h"
#include "TestMain.h"
#include "WindowFixture.h"
#include "ucFUW.h"
#include "ucField.h"
#include "ucTemplate.h"

#include <QDir>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QGraphicsView>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>

namespace {

// Reads from the database, not from the list in memory, so a change shows up here once it has
// really been saved. The field is looked up in document 1.
QString storedFieldName(int fieldID)
{
    return TestDatabase::scalar(
               QStringLiteral("SELECT FieldName FROM Field WHERE DocumentID = 1 AND FieldID = %1")
                   .arg(fieldID))
        .toString();
}

double storedFieldLeft(int fieldID)
{
    // Left is a keyword in SQL, so the column's name has to stand in quotes.
    return TestDatabase::scalar(
               QStringLiteral("SELECT \"Left\" FROM Field WHERE DocumentID = 1 AND FieldID = %1")
                   .arg(fieldID))
        .toDouble();
}

// The window gets the keys as a user's would: it must be the active one.
void activate(MainWindow &w)
{
    w.activateWindow();
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
}

// Clicks as a user would, so that the panel's question about unapplied changes can come up. Mouse
// events of a table go to its viewport, and the row must be in view to have a rectangle to click.
void clickRow(QTableView *grid, int row)
{
    const QRect cell = grid->visualRect(grid->model()->index(row, FieldTableModel::colFieldName));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
}

// A real click on the tab instead of a call that sets the index, so that leaving the page takes
// the user's path.
void clickTab(QTabWidget *tabs, int index)
{
    QTabBar *bar = tabs->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
}

// Drags with the left button on the preview from a to b, in page pixels.
void dragOnPreview(PreviewCanvas *canvas, QPointF a, QPointF b)
{
    // Where a page point lies in the viewport depends on zoom and scrolling. Mapping through the
    // view lets the tests name places on the page whatever the view shows.
    QWidget *viewport = canvas->view()->viewport();
    const QPoint from = canvas->view()->mapFromScene(a);
    const QPoint to = canvas->view()->mapFromScene(b);
    dragAcross(viewport, from, to);
}

} // namespace

// The tests share the static lists of the panels, but each builds its own window.
class WindowEditingTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs after each data row too, so no row starts with the fields of the one before.
    void cleanup() { ucField::FieldList().clear(); }

    // A change typed into the field editors (or a box dragged on the preview) and not applied
    // is asked about when the user leaves the field, whichever way: Yes keeps it, No drops it.
    void leavingAChangedFieldAsks_data()
    {
        QTest::addColumn<QString>("leave");
        QTest::addColumn<QString>("edit");
        QTest::addColumn<bool>("yes");
        // Four ways to leave, two kinds of edit and two answers make 16 rows.
        for (const char *leave : {"another row", "another tab", "save", "open the document"}) {
            for (const char *edit : {"typed name", "dragged box"}) {
                for (bool yes : {true, false})
                    QTest::addRow("%s, %s, %s", leave, edit, yes ? "yes" : "no")
                        << leave << edit << yes;
            }
        }
    }
    void leavingAChangedFieldAsks()
    {
        QFETCH(QString, leave);
        QFETCH(QString, edit);
        QFETCH(bool, yes);
        WindowFixture f;
        MainWindow &w = *f.window;
        f.selectTemplate(0);
        f.trigger("bTemplateEdit");
        if (leave == QLatin1String("save")) // Save needs a saved-worthy change first
            w.templatePanel()->findChild<QDoubleSpinBox *>(QStringLiteral("sptOrder"))->setValue(7);
        clickTab(w.workspace(), 1);
        auto *grid = w.fieldPanel()->findChild<QTableView *>(QStringLiteral("gridField"));
        // Rows count from 0 and the sample's field IDs from 1, so this row is the field read below
        // as FieldID 3 and as entry 2 of the field list.
        clickRow(grid, 2);
        QCOMPARE(w.fieldPanel()->focusedRow(), 2);
        auto *apply = w.fieldPanel()->findChild<QWidget *>(QStringLiteral("cmdApply"));
        QVERIFY(!apply->property("unapplied").toBool());

        const QString name = QStringLiteral("Customer");
        if (edit == QLatin1String("typed name")) {
            auto *text = w.fieldPanel()->findChild<QLineEdit *>(QStringLiteral("txtFieldName"));
            text->setFocus();
            text->selectAll();
            QTest::keyClicks(text, QStringLiteral("Client"));
        } else {
            // Drawn up and to the left, so the box's left edge is the smaller x, 100. The Left
            // expected below, 26.4583, equals 100 * 25.4 / 96: that edge in millimetres at 96
            // pixels to the inch.
            dragOnPreview(w.preview(), {200, 150}, {100, 50});
        }
        QVERIFY(w.fieldPanel()->hasUnappliedChanges());
        QVERIFY(apply->property("unapplied").toBool());
        // The list must keep showing the old name as long as the change has not been applied. The
        // cell holds more text after the name, hence the space.
        QVERIFY(grid->model()
                    ->index(2, FieldTableModel::colFieldName)
                    .data()
                    .toString()
                    .startsWith(name + QStringLiteral(" ")));

        // The second answer stays unused where no save prompt follows.
        f.dialogs->questionAnswers << yes << true; // the apply question, then the save prompt
        if (leave == QLatin1String("another row"))
            clickRow(grid, 4);
        else if (leave == QLatin1String("another tab"))
            clickTab(w.workspace(), 0);
        else if (leave == QLatin1String("save"))
            f.trigger("bDocumentSave");
        else
            f.trigger("bDocumentWrite");

        QVERIFY(f.dialogs->count(QStringLiteral("question")) >= 1);
        // The first dialog of all must be the question about the field, and it names the field by
        // its old name because the new one is not applied yet.
        const auto &asked = f.dialogs->calls.first();
        QCOMPARE(asked.kind, QStringLiteral("question"));
        QVERIFY2(asked.text.contains(QStringLiteral("“%1”").arg(name)), qPrintable(asked.text));

        // These two ways end in a save or a save prompt, so the database is checked. The other two
        // stay within the editor, where the change has reached just the list in memory.
        const bool stored =
            leave == QLatin1String("save") || leave == QLatin1String("open the document");
        if (stored) {
            // Yes went to the database with the save; No left the field as it was stored.
            const bool changed = yes;
            if (edit == QLatin1String("typed name"))
                QCOMPARE(storedFieldName(3), changed ? QStringLiteral("Client") : name);
            else
                QCOMPARE(storedFieldLeft(3), changed ? 26.4583333333333 : 12.0);
            if (leave == QLatin1String("open the document")) {
                QCOMPARE(w.activeWindowMode(), ActiveWindow::Document);
                // The save prompt came only when Yes had made something to save.
                QCOMPARE(f.dialogs->count(QStringLiteral("question")), yes ? 2 : 1);
            }
        } else {
            const FieldData &field = ucField::FieldList().at(2);
            if (edit == QLatin1String("typed name"))
                QCOMPARE(field.FieldName, yes ? QStringLiteral("Client") : name);
            else
                QCOMPARE(field.Left, yes ? 26.4583333333333 : 12.0);
            // After No there is nothing left to save, so the design must not count as changed.
            QCOMPARE(w.dirty(), yes);
            QCOMPARE(f.dialogs->count(QStringLiteral("question")), 1);
            QVERIFY(!w.fieldPanel()->hasUnappliedChanges());
            QVERIFY(!apply->property("unapplied").toBool());
        }
    }

    void returnAddsAWord()
    {
        WindowFixture f;
        MainWindow &w = *f.window;
        f.selectList(0);
        QCOMPARE(w.activeWindowMode(), ActiveWindow::FUW);
        // The size before is kept because the checks below build on it: with 5 words in the list,
        // the new one makes 6 and is looked up under WordID 6. This relies on the sample's IDs
        // running from 1 without gaps.
        const qsizetype before = ucFUW::WordList().size();
        auto *word = w.fuwPanel()->findChild<QLineEdit *>(QStringLiteral("txtWordText"));
        word->setFocus();
        word->clear();
        QTest::keyClicks(word, QStringLiteral("Royal Mail"));
        QTest::keyClick(word, Qt::Key_Return);
        QCOMPARE(ucFUW::WordList().size(), before + 1);
        QCOMPARE(ucFUW::WordList().last().WordText, QStringLiteral("Royal Mail"));
        // The box is empty again, ready for the next word.
        QCOMPARE(word->text(), QString());
        QVERIFY(w.dirty());
        f.dialogs->questionAnswers << true;
        f.trigger("bDocumentSave");
        QCOMPARE(TestDatabase::scalar(
                     QStringLiteral("SELECT WordText FROM Word WHERE WordID = %1").arg(before + 1))
                     .toString(),
                 QStringLiteral("Royal Mail"));
    }

    // A paper size of 0 mm (or one beyond any printer) is marked on its editor and the design
    // is not saved; the edits stay for the user to correct.
    void paperSizeOutOfRangeIsNotSaved_data()
    {
        // The last row is large but still allowed, and shows that the limit lies somewhere between
        // 2000 and 99999.
        QTest::addColumn<QString>("editor");
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("saved");
        QTest::newRow("width 0") << "sptWidth" << 0.0 << false;
        QTest::newRow("height 0") << "sptHeight" << 0.0 << false;
        QTest::newRow("width 99999") << "sptWidth" << 99999.0 << false;
        QTest::newRow("width 2000") << "sptWidth" << 2000.0 << true;
    }
    void paperSizeOutOfRangeIsNotSaved()
    {
        QFETCH(QString, editor);
        QFETCH(double, value);
        QFETCH(bool, saved);
        WindowFixture f;
        MainWindow &w = *f.window;
        f.selectTemplate(0);
        f.trigger("bTemplateEdit");
        const QString column = editor == QLatin1String("sptWidth") ? QStringLiteral("Width")
                                                                   : QStringLiteral("Height");
        // A column name cannot be a bound value, so it is put into the text of the query. The
        // sample has one template, so no condition is needed to find its row.
        const double before =
            TestDatabase::scalar(QStringLiteral("SELECT %1 FROM Template").arg(column)).toDouble();
        auto *spin = w.templatePanel()->findChild<QDoubleSpinBox *>(editor);
        spin->setFocus();
        spin->selectAll();
        // The number is written the way the user's locale writes it, since the spin box reads
        // typed text by that locale's decimal sign.
        QTest::keyClicks(spin, QLocale().toString(value, 'f', 2));
        // Tab leaves the editor, which ends the input as it would for a user.
        QTest::keyClick(spin, Qt::Key_Tab);
        QCOMPARE(spin->value(), value);
        auto *message = w.templatePanel()->findChild<QLabel *>(editor == QLatin1String("sptWidth")
                                                                   ? QStringLiteral("msgWidth")
                                                                   : QStringLiteral("msgHeight"));
        QCOMPARE(message->isVisible(), !saved);
        QVERIFY(w.dirty());
        f.trigger("bDocumentSave");
        const double after =
            TestDatabase::scalar(QStringLiteral("SELECT %1 FROM Template").arg(column)).toDouble();
        // A refused save must leave the old size in the database, not a part of the edits.
        QCOMPARE(after, saved ? value : before);
        QCOMPARE(w.dirty(), !saved);
        QCOMPARE(f.dialogs->count(QStringLiteral("warning")), saved ? 0 : 1);
        if (!saved) {
            // The save prompt on leaving keeps the edits too when the save is refused.
            f.dialogs->questionAnswers << true;
            // Yes to the prompt starts a save that is refused again, so the window must stay in
            // the template editor with the typed value still there.
            f.trigger("bDocumentWrite");
            QCOMPARE(w.activeWindowMode(), ActiveWindow::Template);
            QCOMPARE(spin->value(), value);
        }
    }

    // New template opens the new template in the template editor with its name selected, so
    // that typing names it.
    void newTemplateOpensReadyToName()
    {
        WindowFixture f;
        MainWindow &w = *f.window;
        f.selectTemplate(0);
        // The focus checks and the typing below need the window to be the active one.
        activate(w);
        f.trigger("bTemplateNew");
        QCOMPARE(f.templates()->count(), 2);
        QCOMPARE(w.activeWindowMode(), ActiveWindow::Template);
        QCOMPARE(w.currentTemplate(), NavGroup::tagOf(f.templates()->item(1)));
        QVERIFY(f.templates()->item(1)->isSelected());
        QCOMPARE(w.workspace()->currentIndex(), 0);
        auto *name = w.templatePanel()->findChild<QLineEdit *>(QStringLiteral("txtTemplateName"));
        QCOMPARE(w.focusWidget(), name);
        QCOMPARE(name->selectedText(), name->text());
        // The keys go to whichever widget has the focus, not to the name box by name. As its text
        // is selected, the typing replaces it instead of adding to it.
        QTest::keyClicks(w.focusWidget(), QStringLiteral("Gift voucher"));
        QCOMPARE(name->text(), QStringLiteral("Gift voucher"));
        f.trigger("bDocumentSave");
        QCOMPARE(f.templates()->item(1)->text(), QStringLiteral("Gift voucher"));
        // From the new template to the save, no dialog may have come up.
        QVERIFY(f.dialogs->calls.isEmpty());
    }

    // The status bar says what happened: where a PDF went, which values came in from which
    // file, which template is gone.
    void statusSaysWhatHappened_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("print to a PDF") << "bPrintDocument";
        QTest::newRow("import values") << "bDocumentImportData";
        QTest::newRow("delete a template") << "bTemplateDelete";
    }
    void statusSaysWhatHappened()
    {
        QFETCH(QString, command);
        WindowFixture f;
        MainWindow &w = *f.window;
        f.selectTemplate(0);
        const QString name = f.templates()->item(0)->text();
        QTemporaryDir dir;
        QString expected;
        if (command == QLatin1String("bPrintDocument")) {
            const QString pdf = dir.filePath(QStringLiteral("note.pdf"));
            f.dialogs->printAnswers << true;
            // Takes the place of the user's choice in the print dialog and sends the output to a
            // file.
            f.dialogs->onPrint = [&](QPrinter &printer) {
                printer.setOutputFormat(QPrinter::PdfFormat);
                printer.setOutputFileName(pdf);
            };
            expected = QDir::toNativeSeparators(pdf);
        } else if (command == QLatin1String("bDocumentImportData")) {
            const QString path = dir.filePath(QStringLiteral("values.xml"));
            // The values are exported first, so that the import has a file to read. Each command
            // asks for a file once, so the path is queued a second time.
            f.dialogs->fileAnswers << path;
            f.trigger("bDocumentExportData");
            f.dialogs->fileAnswers << path;
            expected = QDir::toNativeSeparators(path);
        } else {
            // A second template is added, so one remains after the deletion. The first is then
            // selected again, because its name is what the status must show.
            f.trigger("bTemplateNew");
            f.selectTemplate(0);
            f.dialogs->questionAnswers << true;
        }
        // Wipes what the commands above left in the status bar, or an old message could pass for
        // the new one.
        w.statusBar()->findChild<QLabel *>(QStringLiteral("bStatusGeneral"))->clear();
        f.trigger(qPrintable(command));
        QVERIFY2(w.statusText().contains(name), qPrintable(w.statusText()));
        // A deletion involves no file, so for it just the template's name is checked.
        if (!expected.isEmpty())
            QVERIFY2(w.statusText().contains(expected), qPrintable(w.statusText()));
        if (command == QLatin1String("bPrintDocument"))
            QVERIFY(QFileInfo(expected).size() > 0);
        QVERIFY(!w.statusText().contains(QStringLiteral("printer")));
    }

    // In every theme the enabled Apply reads as enabled: a coloured tick, where the disabled
    // one is grey; and the field list shows its switches as a tick or nothing, never as a box
    // that could look ticked.
    void applyAndSwitchesReadInEveryTheme_data()
    {
        QTest::addColumn<QString>("theme");
        QTest::newRow("black") << "bToolsThemesBlack";
        QTest::newRow("blue") << "bToolsThemesBlue";
        QTest::newRow("silver") << "bToolsThemesSilver";
    }
    void applyAndSwitchesReadInEveryTheme()
    {
        QFETCH(QString, theme);
        WindowFixture f;
        MainWindow &w = *f.window;
        // The theme is changed through the window's own command, before the field editor is
        // opened.
        w.action(theme)->trigger();
        f.selectTemplate(0);
        f.trigger("bTemplateEdit");
        clickTab(w.workspace(), 1);
        auto *grid = w.fieldPanel()->findChild<QTableView *>(QStringLiteral("gridField"));
        clickRow(grid, 0);
        auto *apply = w.fieldPanel()->findChild<QToolButton *>(QStringLiteral("cmdApply"));
        QVERIFY(apply->isEnabled());
        // The share of the icon's solid pixels that are clearly coloured.
        const auto coloured = [](const QPixmap &pixmap) {
            const QImage image = pixmap.toImage();
            int solid = 0;
            int strong = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) {
                    const QColor c = image.pixelColor(x, y);
                    if (c.alpha() > 200) {
                        ++solid;
                        strong += c.hsvSaturationF() > 0.5 && c.valueF() > 0.3;
                    }
                }
            return solid ? double(strong) / solid : 0.0;
        };
        const QIcon icon = apply->icon();
        QVERIFY(coloured(icon.pixmap(20, 20, QIcon::Normal)) > 0.25);
        // Exactly zero: not one solid pixel of the disabled icon may be clearly coloured.
        QCOMPARE(coloured(icon.pixmap(20, 20, QIcon::Disabled)), 0.0);
        // Field 1 of the sample is neither bold nor italic nor wrapping; the address wraps.
        QAbstractItemModel *model = grid->model();
        // A switch that is off gives an empty text and no check state at all. Any valid check
        // state, even an unchecked one, would make the table draw a box.
        for (int column : {FieldTableModel::colFontBold, FieldTableModel::colFontItalic,
                           FieldTableModel::colWordWrap, FieldTableModel::colEditHidden}) {
            QCOMPARE(model->index(0, column).data().toString(), QString());
            QVERIFY(!model->index(0, column).data(Qt::CheckStateRole).isValid());
        }
        // Row 3 is the address field; its switch is on and reads as a tick character in the cell's
        // text.
        QCOMPARE(model->index(3, FieldTableModel::colWordWrap).data().toString(),
                 QStringLiteral("\u2714"));
    }
};

OVERPRINT_TEST(WindowEditingTest);
#include "tst_window_editing.moc"
