#include "FieldStore.h"
#include "PreviewCanvas.h"
#include "PreviewDrag.h"
#include "SlotInput.h"
#include "TemplateStore.h"
#include "TestDatabase.h"
#include "TestMain.h"
#include "TipCheck.h"
#include "WindowFixture.h"
#include "WordStore.h"
#include "ucDocument.h"
#include "ucFUW.h"
#include "ucField.h"
#include "ucTemplate.h"

#include <QAbstractItemView>
#include <QDockWidget>
#include <QDoubleSpinBox>
#include <QGraphicsView>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QScrollArea>
#include <QScrollBar>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolBox>

namespace {

// Words of a PDF with their boxes in points: "word xMin yMin".
QList<std::tuple<QString, double, double>> pdfWords(const QString &pdf)
{
    QProcess tool;
    tool.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    if (!tool.waitForFinished(20000) || tool.exitCode() != 0)
        qWarning("pdftotext failed: %s", tool.readAllStandardError().constData());
    const QString html = QString::fromUtf8(tool.readAllStandardOutput());
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\"[^>]*>([^<]*)</word>"));
    QList<std::tuple<QString, double, double>> words;
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        words.append({m.captured(3), m.captured(1).toDouble(), m.captured(2).toDouble()});
    }
    return words;
}

int pdfImageCount(const QString &pdf)
{
    QProcess tool;
    tool.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
    tool.waitForFinished(20000);
    // Two heading lines, then one line per image.
    return int(QString::fromUtf8(tool.readAllStandardOutput()).trimmed().split('\n').size()) - 2;
}

QDoubleSpinBox *spin(QWidget *panel, const char *name)
{
    return panel->findChild<QDoubleSpinBox *>(QString::fromLatin1(name));
}

QString templateName(int key)
{
    return TestDatabase::scalar(
               QStringLiteral("SELECT DocumentName FROM Template WHERE DocumentID = %1").arg(key))
        .toString();
}

// Drags with the left button on the preview from a to b, in page pixels.
void dragOnPreview(PreviewCanvas *canvas, QPointF a, QPointF b)
{
    QWidget *viewport = canvas->view()->viewport();
    const QPoint from = canvas->view()->mapFromScene(a);
    const QPoint to = canvas->view()->mapFromScene(b);
    dragAcross(viewport, from, to);
}

} // namespace

class WorkspaceTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void roadOfOneDocument()
    {
        WindowFixture f;
        f.selectTemplate(0);
        MainWindow &w = *f.window;
        QCOMPARE(w.activeWindowMode(), ActiveWindow::Document);
        ucDocument *doc = w.documentPanel();
        QVERIFY(doc);
        QCOMPARE(doc->slotLabel(3), QStringLiteral("Customer"));
        QVERIFY(previewTexts(w).contains(QStringLiteral("Harbour View Hotel")));

        doc->slotInput(3)->setText(QStringLiteral("ACME Trading Ltd"));
        QVERIFY(!previewTexts(w).contains(QStringLiteral("ACME Trading Ltd"))); // not before Apply
        f.trigger("bDocumentApply");
        QVERIFY(previewTexts(w).contains(QStringLiteral("ACME Trading Ltd")));
        QVERIFY(!w.dirty()); // document values are never saved

        // Print with a one-inch offset to the right into a PDF.
        Settings::instance().setOffsetX(96);
        Settings::instance().setOffsetY(0);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
        f.dialogs->printAnswers << true;
        // On A5 paper an inch to the right pushes the right-hand fields off it; print anyway.
        f.dialogs->questionAnswers << true;
        f.dialogs->onPrint = [&](QPrinter &printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
        };
        f.trigger("bPrintDocument");
        QCOMPARE(f.dialogs->count(QStringLiteral("print")), 1);
        QCOMPARE(f.dialogs->last(QStringLiteral("print"))->text, App::Title());
        const auto words = pdfWords(pdf);
        bool found = false;
        for (const auto &[text, x, y] : words) {
            if (text == QLatin1String("ACME")) {
                found = true;
                // Customer sits at Left 12 mm, Top 58 mm; plus one inch across.
                QVERIFY2(qAbs(x - (12.0 + 25.4) / 25.4 * 72) < 1.5, qPrintable(QString::number(x)));
                QVERIFY2(qAbs(y - 58.0 / 25.4 * 72) < 3.0, qPrintable(QString::number(y)));
            }
        }
        QVERIFY(found);
        QCOMPARE(pdfImageCount(pdf), 0); // the scan is never printed
    }

    // Switching documents must not carry anything of the last one into the next form: not its
    // values, choices, labels, hidden slots nor how far it was scrolled.
    void nextDocumentStartsFromAFreshForm()
    {
        WindowFixture f;
        TestDatabase::exec(QStringLiteral(
            "INSERT INTO Template (DocumentID, DocumentName, DocumentOrder, Width, Height) "
            "VALUES (2, 'Short form', 2, 148, 210)"));
        // Forty fields, so that this form scrolls too: the first with a default, none with a list.
        TestDatabase::exec(QStringLiteral(
            "INSERT INTO Field (FieldID, DocumentID, FieldName, Width, Height, DefaultValue, "
            "FontName, FontSize, ForeColor) "
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 40) "
            "SELECT i, 2, CASE i WHEN 1 THEN 'Reference' ELSE 'Line ' || i END, 40, 7, "
            "CASE i WHEN 1 THEN 'R-1' ELSE '' END, 'DejaVu Sans', 12, '#FF000000' FROM n"));
        MainWindow &w = *f.window;
        w.resize(1000, 700);
        w.LoadTemplateNav();
        f.selectTemplate(0);
        ucDocument *doc = w.documentPanel();
        QVERIFY(doc);
        const int carrier = 8;
        QCOMPARE(doc->slotLabel(carrier), QStringLiteral("Carrier"));
        QVERIFY(doc->slotInput(carrier)->words().size() > 0);
        doc->slotInput(1)->setText(QStringLiteral("typed"));
        doc->slotInput(2)->setText(QStringLiteral("typed too"));

        for (const char *route : {"next document", "after design"}) {
            if (qstrcmp(route, "after design") == 0) {
                f.selectTemplate(0);
                f.trigger("bTemplateEdit");
                QCOMPARE(w.activeWindowMode(), ActiveWindow::Template);
            }
            f.selectTemplate(1);
            ucDocument *next = w.documentPanel();
            QVERIFY2(next, route);
            QCOMPARE(next->slotLabel(1), QStringLiteral("Reference"));
            QCOMPARE(next->slotInput(1)->text(), QStringLiteral("R-1"));
            for (int slot = 2; slot <= 40; ++slot) {
                QCOMPARE(next->slotLabel(slot), QStringLiteral("Line %1").arg(slot));
                QVERIFY2(next->slotInput(slot)->text().isEmpty(), route);
            }
            for (int slot = 1; slot <= ucDocument::SlotCount; ++slot)
                QCOMPARE(next->slotInput(slot)->words().size(), 0);
            for (int slot = 41; slot <= ucDocument::SlotCount; ++slot) {
                QVERIFY2(next->slotLabel(slot).isEmpty(), route);
                QVERIFY2(next->slotInput(slot)->text().isEmpty(), route);
                QVERIFY2(next->slotVisibility(slot) != ucDocument::Visibility::Visible, route);
            }
            // Scrolled to the end, then the other document: it starts at the top.
            QScrollBar *bar = next->findChild<QScrollArea *>()->verticalScrollBar();
            QTRY_VERIFY(bar->maximum() > 0);
            bar->setValue(bar->maximum());
            f.selectTemplate(0);
            f.selectTemplate(1);
            QCOMPARE(w.documentPanel()->findChild<QScrollArea *>()->verticalScrollBar()->value(),
                     0);
            QCOMPARE(previewTexts(w), QStringList{QStringLiteral("R-1")});
        }
    }

    // The tips dock changes width with the workspace; each tip must still show whole in it.
    void everyTipFitsTheDockInEveryMode()
    {
        WindowFixture f;
        MainWindow &w = *f.window;
        w.resize(1200, 800);
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto *panel = w.findChild<ucAD *>();
        QVERIFY(panel);
        for (const char *mode : {"start", "document", "design"}) {
            if (qstrcmp(mode, "document") == 0)
                f.selectTemplate(0);
            if (qstrcmp(mode, "design") == 0)
                f.trigger("bTemplateEdit");
            for (int i = 0; i < ucAD::EntryCount; ++i) {
                panel->ShowNextAd();
                QTest::qWait(20);
                const QString fault = tipLayoutFault(*panel);
                QVERIFY2(fault.isEmpty(),
                         qPrintable(QLatin1String(mode) + QLatin1String(", ") + fault));
            }
        }
    }

    void designATemplateFromNothing()
    {
        WindowFixture f;
        MainWindow &w = *f.window;
        f.trigger("bTemplateNew");
        QCOMPARE(f.templates()->count(), 2);
        const int key = NavGroup::tagOf(f.templates()->item(1));
        QCOMPARE(key, 2);
        // The new template opens at once in the template editor.
        QVERIFY(f.templates()->item(1)->isSelected());
        QCOMPARE(w.activeWindowMode(), ActiveWindow::Template);
        QCOMPARE(w.currentTemplate(), key);
        QCOMPARE(w.workspace()->count(), 2);
        QVERIFY(!w.dirty());
        QVERIFY(!f.enabled("bDocumentSave"));
        spin(w.templatePanel(), "sptWidth")->setValue(210);
        spin(w.templatePanel(), "sptHeight")->setValue(297);
        QVERIFY(w.dirty());
        QVERIFY(w.isWindowModified());
        QVERIFY(f.enabled("bDocumentSave"));
        // Unsaved sizes do not show: the preview keeps the stored page.
        QCOMPARE(w.preview()->pageSize().width(), 100.0 / App::MMperPixel);

        // A drag on the template tab writes nothing; on the field tab it places the field.
        w.workspace()->setCurrentIndex(0);
        dragOnPreview(w.preview(), {200, 150}, {100, 50});
        QCOMPARE(spin(w.fieldPanel(), "sptLeft")->value(), 0.0);
        w.workspace()->setCurrentIndex(1);
        dragOnPreview(w.preview(), {200, 150}, {100, 50});
        QCOMPARE(spin(w.fieldPanel(), "sptLeft")->value(), 26.4583333333333);
        QCOMPARE(spin(w.fieldPanel(), "sptTop")->value(), 13.2291666666667);
        QCOMPARE(spin(w.fieldPanel(), "sptWidth")->value(), 26.4583333333333);
        QCOMPARE(spin(w.fieldPanel(), "sptHeight")->value(), 26.4583333333333);

        w.fieldPanel()
            ->findChild<QLineEdit *>(QStringLiteral("txtFieldName"))
            ->setText(QStringLiteral("Invoice no."));
        w.fieldPanel()->Add();
        QCOMPARE(ucField::FieldList().size(), 1);
        f.trigger("bDocumentSave");
        QVERIFY(!w.dirty());
        QVERIFY(f.dialogs->calls.isEmpty());

        QCOMPARE(
            TestDatabase::scalar(
                QStringLiteral("SELECT Width || 'x' || Height FROM Template WHERE DocumentID = 2"))
                .toString(),
            QStringLiteral("210.0x297.0"));
        // Reopen it: the field is there, placed by the drag.
        f.selectTemplate(0);
        f.selectTemplate(1);
        QCOMPARE(w.activeWindowMode(), ActiveWindow::Document);
        QCOMPARE(w.documentPanel()->slotLabel(1), QStringLiteral("Invoice no."));
        QCOMPARE(w.preview()->pageSize().width(), 210.0 / App::MMperPixel);
        f.trigger("bTemplateEdit");
        QCOMPARE(ucField::FieldList().size(), 1);
        QCOMPARE(ucField::FieldList()[0].Left, 26.4583333333333);
    }

    void savePrompt_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("yes saves") << true;
        QTest::newRow("no discards") << false;
    }
    void savePrompt()
    {
        QFETCH(bool, yes);
        WindowFixture f;
        MainWindow &w = *f.window;
        f.trigger("bTemplateNew");
        f.selectTemplate(0);
        f.trigger("bTemplateEdit");
        w.templatePanel()
            ->findChild<QLineEdit *>(QStringLiteral("txtTemplateName"))
            ->setText(QStringLiteral("Renamed note"));
        w.fieldPanel()
            ->findChild<QLineEdit *>(QStringLiteral("txtFieldName"))
            ->setText(QStringLiteral("Extra"));
        w.fieldPanel()->Add();
        QVERIFY(w.dirty());

        f.dialogs->questionAnswers << yes;
        f.selectTemplate(1);
        QCOMPARE(f.dialogs->count(QStringLiteral("question")), 1);
        QCOMPARE(w.activeWindowMode(), ActiveWindow::Document);
        QCOMPARE(w.currentTemplate(), 2);
        QVERIFY(!w.dirty());
        const int fields =
            TestDatabase::scalar(QStringLiteral("SELECT COUNT(*) FROM Field WHERE DocumentID = 1"))
                .toInt();
        if (yes) {
            QCOMPARE(templateName(1), QStringLiteral("Renamed note"));
            QCOMPARE(f.templates()->item(0)->text(), QStringLiteral("Renamed note"));
            QCOMPARE(fields, 12);
        } else {
            QCOMPARE(templateName(1), QStringLiteral("Delivery note (sample)"));
            QCOMPARE(fields, 11);
        }
    }

    void closingWithEditsAsksOnce()
    {
        WindowFixture f;
        f.selectTemplate(0);
        f.trigger("bTemplateEdit");
        spin(f.window->templatePanel(), "sptOrder")->setValue(55);
        f.dialogs->questionAnswers << true;
        f.window->close();
        QCOMPARE(f.dialogs->count(QStringLiteral("question")), 1);
        QVERIFY(!f.window->isVisible());
        App::OpenConnection(DatabasePath::FullPath());
        QCOMPARE(TestDatabase::scalar(QStringLiteral("SELECT DocumentOrder FROM Template")).toInt(),
                 55);
    }

    void focusedRowRedrawsWithoutDirtying()
    {
        WindowFixture f;
        f.selectTemplate(0);
        f.trigger("bTemplateEdit");
        MainWindow &w = *f.window;
        auto *grid = w.fieldPanel()->findChild<QAbstractItemView *>(QStringLiteral("gridField"));
        QVERIFY(grid);
        grid->setCurrentIndex(grid->model()->index(2, 0));
        QVERIFY(w.preview()->content().rectangle().has_value());
        QVERIFY(!w.dirty());
        QVERIFY(!f.enabled("bDocumentSave"));
    }

    void deletingTemplates()
    {
        WindowFixture f;
        MainWindow &w = *f.window;
        f.trigger("bTemplateNew");
        f.selectTemplate(1);
        f.dialogs->questionAnswers << false;
        f.trigger("bTemplateDelete");
        QCOMPARE(f.templates()->count(), 2); // No keeps it

        f.dialogs->questionAnswers << true;
        f.trigger("bTemplateDelete");
        QVERIFY(f.dialogs->last(QStringLiteral("question"))
                    ->text.contains(QStringLiteral("New template")));
        QCOMPARE(f.templates()->count(), 1);
        QCOMPARE(w.activeWindowMode(), ActiveWindow::Document); // the first remaining one opens
        QCOMPARE(w.currentTemplate(), 1);
        QVERIFY(f.templates()->item(0)->isSelected());

        f.dialogs->questionAnswers << true;
        f.trigger("bTemplateDelete");
        QCOMPARE(f.templates()->count(), 0);
        QCOMPARE(w.activeWindowMode(), ActiveWindow::None);
        QCOMPARE(w.workspace()->count(), 0);
        QVERIFY(w.previewPanel()->isHidden());
        QCOMPARE(TestDatabase::scalar(QStringLiteral("SELECT COUNT(*) FROM Field")).toInt(), 0);
        QVERIFY(f.enabled("bTemplateNew"));
        for (const char *name : {"bDocumentWrite", "bTemplateEdit", "bTemplateDelete"})
            QVERIFY2(!f.enabled(name), name);
    }

    // Enter answers a question with its safe answer: No where Yes deletes something, Yes where
    // it keeps the user's edits.
    void enterGivesTheSafeAnswer_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<Dialogs::Answer>("onEnter");
        QTest::newRow("delete a template") << "delete template" << Dialogs::Answer::No;
        QTest::newRow("delete a word list") << "delete list" << Dialogs::Answer::No;
        QTest::newRow("save before leaving") << "leave design" << Dialogs::Answer::Yes;
    }
    void enterGivesTheSafeAnswer()
    {
        QFETCH(QString, step);
        QFETCH(Dialogs::Answer, onEnter);
        WindowFixture f;
        if (step == QLatin1String("delete template")) {
            f.selectTemplate(0);
            f.trigger("bTemplateDelete");
        } else if (step == QLatin1String("delete list")) {
            f.selectList(0);
            f.trigger("bFUWDelete");
        } else {
            f.selectTemplate(0);
            f.trigger("bTemplateEdit");
            f.window->templatePanel()
                ->findChild<QLineEdit *>(QStringLiteral("txtTemplateName"))
                ->setText(QStringLiteral("Edited"));
            f.selectList(0);
        }
        QCOMPARE(f.dialogs->count(QStringLiteral("question")), 1);
        QCOMPARE(f.dialogs->last(QStringLiteral("question"))->onEnter, onEnter);
    }

    void wordListLifecycle()
    {
        WindowFixture f;
        MainWindow &w = *f.window;
        f.window->navigation()->setCurrentWidget(f.lists());
        QVERIFY(!f.enabled("bTemplateNew"));
        f.trigger("bFUWNew");
        QCOMPARE(f.lists()->count(), 2);
        QCOMPARE(f.lists()->item(1)->text(), QStringLiteral("New word list"));
        // Nothing opens for it; the status bar says where it went.
        QVERIFY(w.workspace()->count() == 0);
        QVERIFY2(w.statusText().contains(QStringLiteral("Added “New word list”")),
                 qPrintable(w.statusText()));
        f.selectList(1);
        QCOMPARE(w.activeWindowMode(), ActiveWindow::FUW);
        QVERIFY(w.previewPanel()->isHidden());
        ucFUW *editor = w.fuwPanel();
        editor->findChild<QLineEdit *>(QStringLiteral("txtFUWName"))
            ->setText(QStringLiteral("Sizes"));
        auto *word = editor->findChild<QLineEdit *>(QStringLiteral("txtWordText"));
        for (const char *text : {"Small", "Medium", "Large"}) {
            word->setText(QString::fromLatin1(text));
            editor->Add();
        }
        QVERIFY(w.dirty());
        f.trigger("bDocumentSave");
        QCOMPARE(f.lists()->item(1)->text(), QStringLiteral("Sizes"));
        QCOMPARE(w.workspace()->tabText(0), QStringLiteral("Sizes"));
        QCOMPARE(TestDatabase::scalar(
                     QStringLiteral("SELECT group_concat(WordText, ',') FROM (SELECT WordText "
                                    "FROM Word WHERE FUWID = 2 ORDER BY WordID)"))
                     .toString(),
                 QStringLiteral("Small,Medium,Large"));

        // A field that uses the list offers its words in the document.
        TestDatabase::exec(QStringLiteral("UPDATE Field SET FUWID = 2 WHERE FieldID = 7"));
        w.navigation()->setCurrentWidget(f.templates());
        f.selectTemplate(0);
        SlotInput *input = w.documentPanel()->slotInput(7);
        QCOMPARE(input->words().size(), 3);
        QCOMPARE(input->words().value(0), QStringLiteral("Small"));

        // Deleting it: the first remaining list opens; the field offers nothing any more.
        f.selectList(1);
        f.dialogs->questionAnswers << true;
        f.trigger("bFUWDelete");
        QCOMPARE(f.lists()->count(), 1);
        QCOMPARE(w.activeWindowMode(), ActiveWindow::FUW);
        QCOMPARE(w.currentFUW(), 1);
        QCOMPARE(TestDatabase::scalar(QStringLiteral("SELECT COUNT(*) FROM Word WHERE FUWID = 2"))
                     .toInt(),
                 0);
        w.navigation()->setCurrentWidget(f.templates());
        f.selectTemplate(0);
        f.trigger("bDocumentWrite");
        QCOMPARE(w.documentPanel()->slotInput(7)->words().size(), 0);
    }

    void enableRules_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QStringList>("on");
        QTest::newRow("no templates") << "empty" << QStringList{"bTemplateNew"};
        QTest::newRow("nothing selected") << "start" << QStringList{"bTemplateNew"};
        QTest::newRow("document open")
            << "document" << QStringList{"bDocumentWrite", "bDocumentApply", "bPrintDocument",
                                         "bTemplateNew",   "bTemplateEdit",  "bTemplateDelete"};
        QTest::newRow("design open")
            << "design"
            << QStringList{"bDocumentWrite", "bTemplateNew", "bTemplateEdit", "bTemplateDelete"};
        QTest::newRow("design changed")
            << "dirty"
            << QStringList{"bDocumentWrite", "bDocumentSave", "bTemplateNew", "bTemplateEdit",
                           "bTemplateDelete"};
        // The document stays open while the other group is looked at.
        QTest::newRow("word lists active")
            << "lists"
            << QStringList{"bDocumentWrite", "bDocumentApply", "bPrintDocument", "bFUWNew"};
        QTest::newRow("word list open")
            << "list" << QStringList{"bDocumentWrite", "bFUWNew", "bFUWDelete"};
    }
    void enableRules()
    {
        QFETCH(QString, state);
        QFETCH(QStringList, on);
        WindowFixture f(state != QLatin1String("empty"));
        MainWindow &w = *f.window;
        if (state != QLatin1String("empty") && state != QLatin1String("start"))
            f.selectTemplate(0);
        if (state == QLatin1String("design") || state == QLatin1String("dirty"))
            f.trigger("bTemplateEdit");
        if (state == QLatin1String("dirty"))
            spin(w.templatePanel(), "sptOrder")->setValue(3);
        if (state == QLatin1String("lists"))
            w.navigation()->setCurrentWidget(f.lists());
        if (state == QLatin1String("list"))
            f.selectList(0);
        for (const char *name :
             {"bDocumentWrite", "bDocumentApply", "bPrintDocument", "bDocumentSave", "bTemplateNew",
              "bTemplateEdit", "bTemplateDelete", "bFUWNew", "bFUWDelete"}) {
            QVERIFY2(w.action(QString::fromLatin1(name)), name);
            QCOMPARE(f.enabled(name), on.contains(QString::fromLatin1(name)));
        }
    }

    void storeFailureKeepsTheWindowUsable()
    {
        WindowFixture f;
        QSqlQuery(App::Connection()).exec(QStringLiteral("PRAGMA query_only = 1"));
        f.trigger("bTemplateNew");
        QCOMPARE(f.dialogs->kinds(), QStringList({"warning"}));
        QVERIFY2(f.dialogs->calls[0].text.contains(QStringLiteral("readonly")),
                 qPrintable(f.dialogs->calls[0].text));
        QCOMPARE(f.templates()->count(), 1);
        QSqlQuery(App::Connection()).exec(QStringLiteral("PRAGMA query_only = 0"));
        f.trigger("bTemplateNew");
        QCOMPARE(f.templates()->count(), 2);
    }

    // A design or word list that cannot be read (a server gone, a damaged file) leaves no
    // document behind: Print and Apply are off rather than on and doing nothing.
    void failedOpenLeavesNoDocumentCommands_data()
    {
        QTest::addColumn<QString>("open");
        QTest::addColumn<QString>("table");
        QTest::newRow("design") << "design"
                                << "Field";
        QTest::newRow("word list") << "list"
                                   << "Word";
    }
    void failedOpenLeavesNoDocumentCommands()
    {
        QFETCH(QString, open);
        QFETCH(QString, table);
        WindowFixture f;
        MainWindow &w = *f.window;
        f.selectTemplate(0);
        QVERIFY(f.enabled("bPrintDocument"));
        TestDatabase::exec(QStringLiteral("ALTER TABLE %1 RENAME TO Unreadable").arg(table));
        if (open == QLatin1String("design"))
            f.trigger("bTemplateEdit");
        else
            f.selectList(0);
        QCOMPARE(f.dialogs->kinds(), QStringList({"warning"}));
        QVERIFY(!w.documentPanel());
        for (const char *name : {"bDocumentApply", "bPrintDocument", "bDocumentTestPrint"})
            QVERIFY2(!f.enabled(name), name);
        // Once the table reads again, the template opens as a document as before.
        TestDatabase::exec(QStringLiteral("ALTER TABLE Unreadable RENAME TO %1").arg(table));
        w.navigation()->setCurrentWidget(f.templates());
        f.trigger("bDocumentWrite");
        QVERIFY(w.documentPanel());
        QVERIFY(f.enabled("bPrintDocument"));
    }

    // Opening a document again reuses the last form; when the fields cannot be read, the form
    // shown holds nothing of the document before, whose values would otherwise stand in it
    // without their labels.
    void failedReopenShowsNothingOfTheLastDocument()
    {
        WindowFixture f;
        MainWindow &w = *f.window;
        f.selectTemplate(0);
        QCOMPARE(w.documentPanel()->slotValue(1), QStringLiteral("DN-1187"));
        w.documentPanel()->DoSetData(QStringLiteral("Customer"), QStringLiteral("Typed before"));
        TestDatabase::exec(QStringLiteral("ALTER TABLE Field RENAME TO Unreadable"));
        f.trigger("bDocumentWrite");
        QCOMPARE(f.dialogs->kinds(), QStringList({"warning"}));
        if (ucDocument *form = w.documentPanel()) {
            for (int slot = 1; slot <= ucDocument::SlotCount; ++slot) {
                QVERIFY2(
                    form->slotValue(slot).isEmpty() || !form->slotInput(slot)->isVisible(),
                    qPrintable(QStringLiteral("slot %1: %2").arg(slot).arg(form->slotValue(slot))));
            }
        }
        TestDatabase::exec(QStringLiteral("ALTER TABLE Unreadable RENAME TO Field"));
        f.trigger("bDocumentWrite");
        QCOMPARE(w.documentPanel()->slotValue(1), QStringLiteral("DN-1187"));
        QCOMPARE(w.documentPanel()->slotValue(3), QStringLiteral("Harbour View Hotel"));
    }

    void unreadablePictureShowsTextsOnAnEmptyPage()
    {
        WindowFixture f;
        TestDatabase::exec(QStringLiteral("UPDATE Template SET TemplatePicture = X'0011223344'"));
        f.selectTemplate(0);
        QVERIFY2(f.window->statusText().contains(QStringLiteral("could not be read")),
                 qPrintable(f.window->statusText()));
        QVERIFY(previewTexts(*f.window).contains(QStringLiteral("DN-1187")));
        QCOMPARE(f.window->preview()->pageSize().width(), 148.0 / App::MMperPixel);
    }
};

OVERPRINT_TEST(WorkspaceTest);

#include "tst_workspace.moc"
