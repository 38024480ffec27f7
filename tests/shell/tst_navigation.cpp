/*
 * Drives a whole main window through its navigation lists, by click and by key, and checks which
 * panel the workspace opens, what is asked first and what is kept. Each test builds its own
 * WindowFixture and waits for the window to be exposed before it sends input. The fixture selects
 * entries to set up a starting state, pick() then repeats the user's action, and the checks read
 * the window's mode, its panels, the recorded dialogs and, for saved edits, the database.
 */
#include "SlotInput.h"
#include "TestDatabase.h"
#include "TestMain.h"
#include "WindowFixture.h"
#include "ucDocument.h"
#include "ucFUW.h"
#include "ucTemplate.h"

#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTabWidget>

#include <algorithm>
#include <tuple>

namespace {

// Picks the item as a user does: a click on it, or Enter on the list with it current.
void pick(NavGroup *group, int row, bool byKey)
{
    QListWidgetItem *item = group->item(row);
    if (byKey) {
        // NoUpdate moves only the current item and leaves the selection alone, so whatever opens
        // afterwards is the work of the Enter key and not of this call.
        group->setCurrentItem(item, QItemSelectionModel::NoUpdate);
        QTest::keyClick(group, Qt::Key_Return);
    } else {
        // visualItemRect() gives viewport coordinates, so the click has to go to the viewport;
        // sent to the list itself it would be off by the frame.
        QTest::mouseClick(group->viewport(), Qt::LeftButton, {},
                          group->visualItemRect(item).center());
    }
}

} // namespace

class NavigationTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The entry that is still selected opens again once the workspace has moved on, with the
    // save prompt first when there are unsaved edits.
    void selectedEntryOpensAgain_data()
    {
        QTest::addColumn<bool>("wordList");
        QTest::addColumn<bool>("byKey");
        QTest::addColumn<bool>("dirty");
        // The word list rows leave dirty false because their branch never reads it; only a
        // template's design is edited here.
        QTest::newRow("word list after a document, click") << true << false << false;
        QTest::newRow("word list after a document, Enter") << true << true << false;
        QTest::newRow("template after its design, click") << false << false << false;
        QTest::newRow("template after its design, Enter") << false << true << false;
        QTest::newRow("template after a changed design, click") << false << false << true;
        QTest::newRow("template after a changed design, Enter") << false << true << true;
    }
    void selectedEntryOpensAgain()
    {
        QFETCH(bool, wordList);
        QFETCH(bool, byKey);
        QFETCH(bool, dirty);
        WindowFixture f;
        MainWindow &w = *f.window;
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        if (wordList) {
            f.selectList(0);
            QCOMPARE(w.activeWindowMode(), ActiveWindow::FUW);
            // The other tab comes to the front before its list is used, as a click needs a visible
            // row.
            w.navigation()->setCurrentWidget(f.templates());
            f.selectTemplate(0);
            QCOMPARE(w.activeWindowMode(), ActiveWindow::Document);
            w.navigation()->setCurrentWidget(f.lists());
            // The precondition of the case: opening a document has left the word list's entry
            // selected, so the pick below changes no selection and must still open it.
            QVERIFY(f.lists()->item(0)->isSelected());
            pick(f.lists(), 0, byKey);
            QCOMPARE(w.activeWindowMode(), ActiveWindow::FUW);
            QVERIFY(w.fuwPanel());
            QCOMPARE(w.currentFUW(), NavGroup::tagOf(f.lists()->item(0)));
            QCOMPARE(w.workspace()->tabText(0), f.lists()->item(0)->text());
        } else {
            f.selectTemplate(0);
            // Switches the workspace to the design while the template stays selected in the list,
            // so picking it again is no selection change either.
            f.trigger("bTemplateEdit");
            QCOMPARE(w.activeWindowMode(), ActiveWindow::Template);
            if (dirty)
                w.templatePanel()
                    ->findChild<QDoubleSpinBox *>(QStringLiteral("sptOrder"))
                    ->setValue(7);
            // Queued before the pick, since the question comes up while the pick is being handled.
            // In the clean rows no question is expected and the answer stays unused.
            f.dialogs->questionAnswers << true;
            pick(f.templates(), 0, byKey);
            QCOMPARE(f.dialogs->count(QStringLiteral("question")), dirty ? 1 : 0);
            QCOMPARE(w.activeWindowMode(), ActiveWindow::Document);
            QVERIFY(w.documentPanel());
            QVERIFY(!w.dirty());
            QVERIFY(f.dialogs->count(QStringLiteral("warning")) == 0);
            // The 7 typed into the design has to be in the store, which shows that the yes saved
            // the edit and did not just drop it. The query has no WHERE clause and so counts on a
            // single template.
            if (dirty)
                QCOMPARE(TestDatabase::scalar(QStringLiteral("SELECT DocumentOrder FROM Template"))
                             .toInt(),
                         7);
        }
    }

    // Picking the entry that the workspace shows already keeps what was typed into it.
    void entryShownAlreadyStaysAsItIs_data()
    {
        QTest::addColumn<bool>("wordList");
        QTest::addColumn<bool>("byKey");
        QTest::newRow("document, click") << false << false;
        QTest::newRow("document, Enter") << false << true;
        QTest::newRow("word list, click") << true << false;
        QTest::newRow("word list, Enter") << true << true;
    }
    void entryShownAlreadyStaysAsItIs()
    {
        QFETCH(bool, wordList);
        QFETCH(bool, byKey);
        WindowFixture f;
        MainWindow &w = *f.window;
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QLineEdit *typed = nullptr;
        if (wordList) {
            f.selectList(0);
            typed = w.fuwPanel()->findChild<QLineEdit *>(QStringLiteral("txtFUWName"));
        } else {
            f.selectTemplate(0);
            typed = w.documentPanel()->slotInput(3)->lineEdit();
        }
        typed->setText(QStringLiteral("typed, not saved"));
        QWidget *panel = w.workspace()->widget(0);
        pick(wordList ? f.lists() : f.templates(), 0, byKey);
        // Compared first because a failed QCOMPARE leaves the test: if the panel had been
        // replaced, typed might point to a deleted line edit and must not be read.
        QCOMPARE(w.workspace()->widget(0), panel);
        QCOMPARE(typed->text(), QStringLiteral("typed, not saved"));
        QCOMPARE(f.dialogs->count(QStringLiteral("question")), 0);
    }

    // A long list, as start-up fills it: every template once, in the store's order (by
    // DocumentOrder, then key), each entry with its key as tag, its name as caption and
    // tooltip and the template icon; moving through it by keyboard asks before each change
    // and opens each entry reached.
    void longListFollowsTheStoreAndTheKeyboard()
    {
        WindowFixture f;
        MainWindow &w = *f.window;
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Orders with many ties, so that the key has to break them; the sample is in it too.
        std::vector<std::tuple<int, int, QString>> expected; // order, key, name
        // Read before the inserts, while the sample is the only template: the query names no key,
        // and the list's row 0 is still the sample.
        expected.emplace_back(
            TestDatabase::scalar(QStringLiteral("SELECT DocumentOrder FROM Template")).toInt(), 1,
            f.templates()->item(0)->text());
        for (int i = 1; i <= 200; ++i) {
            // Keys run from 2 to 201, as the sample holds key 1.
            const int key = 1 + i;
            // Spreads 200 rows over the orders 0 to 22. For example i = 1 and i = 24 both give 14,
            // so keys 2 and 25 tie.
            const int order = (i * 37) % 23;
            // Names count down while keys count up, from Form 200 at key 2 to Form 1 at key 201,
            // so a list sorted by name would not pass.
            const QString name = QStringLiteral("Form %1").arg(201 - i);
            TestDatabase::exec(QStringLiteral("INSERT INTO Template (DocumentID, CategoryID, "
                                              "DocumentName, DocumentOrder, Width, Height, "
                                              "TemplatePictureFile) VALUES (%1, 0, '%2', %3, "
                                              "100, 100, '')")
                                   .arg(key)
                                   .arg(name)
                                   .arg(order));
            expected.emplace_back(order, key, name);
        }
        // Tuples compare from left to right: order first, then key. Keys are unique, so the name
        // never decides.
        std::sort(expected.begin(), expected.end());
        // The rows went in by SQL behind the window's back, so the list has to be filled again.
        w.RefreshNavigation();

        NavGroup *list = f.templates();
        // Also guards the loop, which indexes expected by the list's rows.
        QCOMPARE(list->count(), int(expected.size()));
        for (int row = 0; row < list->count(); ++row) {
            const QListWidgetItem *item = list->item(row);
            QCOMPARE(item->text(), std::get<2>(expected[row]));
            QCOMPARE(NavGroup::tagOf(item), std::get<1>(expected[row]));
            QCOMPARE(item->toolTip(), item->text());
            QVERIFY(!item->icon().isNull());
        }
        QCOMPARE(list->itemWithTag(std::get<1>(expected[150])), list->item(150));

        int asked = 0;
        const std::function<bool()> ask = list->onSelecting;
        // Wraps the window's own callback to count the calls and passes its answer on, so
        // selecting works as before. Installed after the refill, so that only the key moves count.
        list->onSelecting = [&] {
            ++asked;
            return ask();
        };
        QSignalSpy selected(list, &NavGroup::selectedItemChanged);
        list->setFocus();
        // Gives the keys a starting row without selecting it; a selection here would add to the
        // counts checked at the end.
        list->setCurrentItem(list->item(0), QItemSelectionModel::NoUpdate);
        // With 201 entries these reach rows 200, 199 and 0. Each differs from the row before, so
        // each key is a real change.
        const std::vector<std::pair<Qt::Key, int>> moves = {
            {Qt::Key_End, list->count() - 1}, {Qt::Key_Up, list->count() - 2}, {Qt::Key_Home, 0}};
        for (const auto &[key, row] : moves) {
            QTest::keyClick(list, key);
            QCOMPARE(list->selectedItem(), list->item(row));
            QCOMPARE(w.currentTemplate(), std::get<1>(expected[row]));
            QCOMPARE(w.activeWindowMode(), ActiveWindow::Document);
            QVERIFY(w.documentPanel());
        }
        QCOMPARE(asked, int(moves.size()));
        QCOMPARE(selected.count(), int(moves.size()));
        // Nothing was edited, so being asked on each move must not bring up a dialog.
        QCOMPARE(f.dialogs->calls.size(), 0);
    }

    // Enter on an entry that is current but not selected selects it, as a click would.
    void enterSelectsTheCurrentEntry()
    {
        WindowFixture f;
        MainWindow &w = *f.window;
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Nothing may be selected at the start, or the check after Enter would prove nothing.
        QCOMPARE(f.templates()->selectedItem(), nullptr);
        pick(f.templates(), 0, true);
        QVERIFY(f.templates()->item(0)->isSelected());
        QCOMPARE(w.activeWindowMode(), ActiveWindow::Document);
    }
};

OVERPRINT_TEST(NavigationTest);

#include "tst_navigation.moc"
