#include "TestDatabase.h"
#include "TestMain.h"
#include "WindowFixture.h"
#include "ucFUW.h"
#include "ucField.h"
#include "ucTemplate.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTimer>

namespace {

QLineEdit *lineEdit(QWidget *panel, const char *name)
{
    return panel ? panel->findChild<QLineEdit *>(QString::fromLatin1(name)) : nullptr;
}

// Unsaved edits in one of the two editors that can hold them, and how to tell they survived.
struct EditState
{
    // Opens the editor and makes the edits.
    std::function<void(WindowFixture &)> enter;
    // Empty when the edits are still in the editor, else what is missing.
    std::function<QString(WindowFixture &)> lost;
};

EditState templateDesign()
{
    return {[](WindowFixture &f) {
                f.selectTemplate(0);
                f.trigger("bTemplateEdit");
                lineEdit(f.window->templatePanel(), "txtTemplateName")
                    ->setText(QStringLiteral("Renamed note"));
                lineEdit(f.window->fieldPanel(), "txtFieldName")->setText(QStringLiteral("Extra"));
                f.window->fieldPanel()->Add();
            },
            [](WindowFixture &f) -> QString {
                QLineEdit *name = lineEdit(f.window->templatePanel(), "txtTemplateName");
                if (!name || name->text() != QLatin1String("Renamed note"))
                    return QStringLiteral("the template name");
                // The sample's eleven fields and the one added.
                if (ucField::FieldList().size() != 12 ||
                    ucField::FieldList().constLast().FieldName != QLatin1String("Extra"))
                    return QStringLiteral("the added field");
                return QString();
            }};
}

EditState wordList()
{
    return {[](WindowFixture &f) {
                // A template stays selected behind the list, so that Open document can run.
                f.selectTemplate(0);
                f.selectList(0);
                ucFUW *editor = f.window->fuwPanel();
                lineEdit(editor, "txtFUWName")->setText(QStringLiteral("Sizes"));
                lineEdit(editor, "txtWordText")->setText(QStringLiteral("Extra large"));
                editor->Add();
            },
            [](WindowFixture &f) -> QString {
                QLineEdit *name = lineEdit(f.window->fuwPanel(), "txtFUWName");
                if (!name || name->text() != QLatin1String("Sizes"))
                    return QStringLiteral("the list name");
                if (ucFUW::WordList().isEmpty() ||
                    ucFUW::WordList().constLast().WordText != QLatin1String("Extra large"))
                    return QStringLiteral("the added word");
                return QString();
            }};
}

// Closes whatever modal dialog a command opens (options, about), once it runs its loop.
void closeModalOnceShown()
{
    QTimer::singleShot(0, qApp, [] {
        if (QWidget *modal = QApplication::activeModalWidget())
            modal->close();
    });
}

} // namespace

class GuardTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Every command of the window, run while the database refuses every write and unsaved
    // edits are open: those that write (directly or by the save prompt, answered Yes) warn,
    // none ends the program, the window stays open and the edits stay in the editor.
    void everyCommandSurvivesARefusedWrite_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<QStringList>("warns");
        QTest::newRow("template design")
            << 0 << QStringList{"bDocumentWrite",      "bDocumentSave",  "bDocumentExit",
                                "bDocumentImportData", "bTemplateNew",   "bTemplateEdit",
                                "bTemplateDelete",     "bTemplateExport"};
        QTest::newRow("word list")
            << 1 << QStringList{"bDocumentWrite",      "bDocumentSave", "bDocumentExit",
                                "bDocumentImportData", "bFUWNew",       "bFUWDelete"};
    }
    void everyCommandSurvivesARefusedWrite()
    {
        QFETCH(int, state);
        QFETCH(QStringList, warns);
        const EditState edits = state == 0 ? templateDesign() : wordList();
        WindowFixture f;
        MainWindow &w = *f.window;
        edits.enter(f);
        QVERIFY(w.dirty());
        const ActiveWindow mode = w.activeWindowMode();
        const QString storedNames =
            TestDatabase::scalar(
                QStringLiteral("SELECT (SELECT group_concat(DocumentName) FROM Template) || '|' || "
                               "(SELECT group_concat(FUWName) FROM FUW)"))
                .toString();
        QVERIFY(QSqlQuery(App::Connection()).exec(QStringLiteral("PRAGMA query_only = 1")));

        QStringList ran;
        const QList<QAction *> actions = w.findChildren<QAction *>(Qt::FindDirectChildrenOnly);
        for (QAction *action : actions) {
            const QString name = action->objectName();
            if (!name.startsWith(QLatin1Char('b')) || !action->isEnabled())
                continue;
            // Undo takes an edit back by design; it writes nothing that could be refused.
            if (name.startsWith(QLatin1String("bEdit")))
                continue;
            ran << name;
            f.dialogs->calls.clear();
            f.dialogs->questionAnswers = QQueue<bool>({true, true, true});
            closeModalOnceShown();
            action->trigger();
            QCoreApplication::processEvents();

            QVERIFY2(w.isVisible(), qPrintable(name));
            QCOMPARE(w.activeWindowMode(), mode);
            QVERIFY2(w.dirty(), qPrintable(name));
            const QString lost = edits.lost(f);
            QVERIFY2(lost.isEmpty(), qPrintable(name + QLatin1String(" lost ") + lost));
            const ScriptedDialogs::Call *warning = f.dialogs->last(QStringLiteral("warning"));
            if (warns.contains(name)) {
                QVERIFY2(warning, qPrintable(name + QLatin1String(" did not warn")));
                QVERIFY2(warning->text.contains(QStringLiteral("readonly")),
                         qPrintable(name + QLatin1String(": ") + warning->text));
            } else {
                QVERIFY2(!warning, qPrintable(name + QLatin1String(": ") +
                                              (warning ? warning->text : QString())));
            }
        }
        // Each command that should have warned was there and enabled, and so were the others of
        // the menus: a command table that lost entries would pass this test too easily.
        for (const QString &name : std::as_const(warns))
            QVERIFY2(ran.contains(name), qPrintable(name));
        QVERIFY2(ran.size() >= warns.size() + 8, qPrintable(ran.join(QLatin1Char(' '))));

        QVERIFY(QSqlQuery(App::Connection()).exec(QStringLiteral("PRAGMA query_only = 0")));
        QCOMPARE(TestDatabase::scalar(
                     QStringLiteral("SELECT (SELECT group_concat(DocumentName) FROM Template) || "
                                    "'|' || (SELECT group_concat(FUWName) FROM FUW)"))
                     .toString(),
                 storedNames);
        // Once the database takes writes again, the same edits save.
        f.trigger("bDocumentSave");
        QVERIFY(!w.dirty());
        QVERIFY(
            TestDatabase::scalar(
                QStringLiteral("SELECT (SELECT group_concat(DocumentName) FROM Template) || "
                               "'|' || (SELECT group_concat(FUWName) FROM FUW)"))
                .toString()
                .contains(state == 0 ? QStringLiteral("Renamed note") : QStringLiteral("Sizes")));
    }

    // The keyboard shortcut reaches the command through the event loop, not through a call.
    void saveByShortcutWarnsInsteadOfEnding()
    {
        WindowFixture f;
        MainWindow &w = *f.window;
        templateDesign().enter(f);
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QVERIFY(QSqlQuery(App::Connection()).exec(QStringLiteral("PRAGMA query_only = 1")));
        QTest::keyClick(&w, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(f.dialogs->kinds(), QStringList{QStringLiteral("warning")});
        QVERIFY(w.dirty());
        QVERIFY(templateDesign().lost(f).isEmpty());
    }
};

OVERPRINT_TEST(GuardTest);

#include "tst_guard.moc"
