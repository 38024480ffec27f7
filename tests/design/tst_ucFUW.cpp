/*
 * Tests ucFUW, the editor of one word list, against a test database that is created anew for each
 * run of a test function. Most tests store list 1, load it into an editor, focus a grid row, then
 * call a command or press keys. They check the result in ucFUW::WordList(), in the count of
 * DataChanged signals and in the dialogs that ScriptedDialogs recorded; saving is checked by
 * reading the database back. WordList() is reached without an editor object, so its content is
 * shared between editors and outlives them, and it has to be emptied between tests.
 */
#include "App.h"
#include "ScriptedDialogs.h"
#include "StoreError.h"
#include "TestDatabase.h"
#include "TestMain.h"
#include "WordListStore.h"
#include "WordStore.h"
#include "ucFUW.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableView>
#include <memory>

namespace {

// Stores list 1 "Carriers" with count words W1..Wn.
void storeList(int count)
{
    TestDatabase::exec(QStringLiteral("INSERT INTO FUW (FUWID, FUWName) VALUES (1, 'Carriers')"));
    WordDataList words;
    // IDs start at 1 and rows at 0, so row 10 holds the word with ID 11 and text W11.
    for (int i = 1; i <= count; ++i)
        words << WordData{i, QStringLiteral("W%1").arg(i)};
    WordStore::ReplaceListWords(1, words);
}

// Stores before it loads, because DoGetFUW(1) fills the shared list from the database. No row is
// focused afterwards, so focusedRow() is -1 until a test calls focus().
std::unique_ptr<ucFUW> editorWith(int count)
{
    storeList(count);
    auto editor = std::make_unique<ucFUW>();
    editor->DoGetFUW(1);
    return editor;
}

// Changes the grid's current index, which is what makes the editor show another word. The row must
// exist in the loaded list.
void focus(ucFUW &editor, int row)
{
    auto *grid = editor.findChild<QTableView *>(QStringLiteral("gridWord"));
    grid->setCurrentIndex(grid->model()->index(row, 1));
}

QLineEdit *wordText(ucFUW &editor)
{
    return editor.findChild<QLineEdit *>(QStringLiteral("txtWordText"));
}

QStringList texts()
{
    QStringList result;
    for (const WordData &w : ucFUW::WordList())
        result << w.WordText;
    return result;
}

// Reads the IDs in list order, so comparing them with 1, 2, 3 proves that the numbering follows
// the position.
QList<int> ids()
{
    QList<int> result;
    for (const WordData &w : ucFUW::WordList())
        result << w.WordID;
    return result;
}

// Reads list 1 from the database, not from the shared list. A word with empty text shows as its ID
// and a colon, such as "2:".
QStringList storedTexts()
{
    QStringList result;
    for (const WordData &w : WordStore::ReadListWords(1))
        result << QStringLiteral("%1:%2").arg(w.WordID).arg(w.WordText);
    return result;
}

} // namespace

// Qt Test runs init before and cleanup after every test function, and again for each data row, so
// no test may build on what another one left.
class TestWordListEditor : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestDatabase> db_;
    // Not freed here. The dialog counts below rely on init fetching one with nothing recorded yet.
    ScriptedDialogs *dialogs_ = nullptr;

private Q_SLOTS:
    void init()
    {
        db_ = std::make_unique<TestDatabase>();
        dialogs_ = ScriptedDialogs::installNew();
    }
    // The editors are local to the tests and gone by now, but their words are not: without the
    // clear they would still be in the list for the next test.
    void cleanup()
    {
        ucFUW::WordList().clear();
        db_.reset();
    }

    void availability_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("enabled");
        QTest::newRow("empty") << 0 << -1 << "Add";
        QTest::newRow("first") << 3 << 0 << "Add Delete MoveDown Copy Apply";
        QTest::newRow("last") << 3 << 2 << "Add Delete MoveUp Copy Apply";
        QTest::newRow("99 words") << 99 << 5 << "Add Delete MoveUp MoveDown Copy Apply";
        // At 100 words Add is switched off while Copy stays on, here and at 101. In the field
        // editor both end at 100.
        QTest::newRow("100 words") << 100 << 99 << "Delete MoveUp Copy Apply";
        QTest::newRow("101 words") << 101 << 50 << "Delete MoveUp MoveDown Copy Apply";
    }
    // Joins the names of the enabled actions in the fixed order of the loop, so one string
    // compares all six states. The strings in the data rows must keep that order.
    void availability()
    {
        QFETCH(int, count);
        QFETCH(int, row);
        QFETCH(QString, enabled);
        auto editor = editorWith(count);
        if (row >= 0)
            focus(*editor, row);
        QStringList actual;
        for (const char *name : {"Add", "Delete", "MoveUp", "MoveDown", "Copy", "Apply"}) {
            auto *action = editor->findChild<QAction *>(QLatin1String(name) + QLatin1String("Cmd"));
            QVERIFY(action);
            if (action->isEnabled())
                actual << QLatin1String(name);
        }
        QCOMPARE(actual.join(QLatin1Char(' ')), enabled);
    }

    // Calls the methods directly, so the limit must hold in Add itself and not just in its action.
    // Copy takes the word as the list holds it: row 10 gives W11 although the box says "typed".
    void copyGoesPastTheLimitAddDoesNot()
    {
        auto editor = editorWith(100);
        focus(*editor, 10);
        wordText(*editor)->setText(QStringLiteral("typed"));
        editor->Add();
        QCOMPARE(ucFUW::WordList().size(), 100);
        editor->Copy();
        QCOMPARE(ucFUW::WordList().size(), 101);
        QCOMPARE(ucFUW::WordList().last().WordID, 101);
        QCOMPARE(ucFUW::WordList().last().WordText, QStringLiteral("W11")); // not the typed text
        QCOMPARE(editor->focusedRow(), 10);
    }

    void addAppendsAndFocusesTheNewWord_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("added");
        // Only the empty text is refused; blanks alone and a text that is already in the list are
        // accepted.
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("spaces") << QStringLiteral("  ") << true;
        QTest::newRow("duplicate") << QStringLiteral("W1") << true;
    }
    void addAppendsAndFocusesTheNewWord()
    {
        QFETCH(QString, text);
        QFETCH(bool, added);
        auto editor = editorWith(2);
        QSignalSpy changed(editor.get(), &ucFUW::DataChanged);
        wordText(*editor)->setText(text);
        editor->Add();
        QCOMPARE(ucFUW::WordList().size(), added ? 3 : 2);
        QCOMPARE(changed.count(), added ? 1 : 0);
        QCOMPARE(dialogs_->count(QStringLiteral("warning")), added ? 0 : 1);
        // Two words fill rows 0 and 1, so the added one is focused at row 2 with ID 3. A refused
        // Add leaves the editor without focus, as it was loaded.
        QCOMPARE(editor->focusedRow(), added ? 2 : -1);
        if (added)
            QCOMPARE(ucFUW::WordList().last(), (WordData{3, text}));
    }

    void deleteRenumbers_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<QStringList>("after");
        QTest::newRow("first of three") << 0 << true << QStringList{"W2", "W3"};
        QTest::newRow("middle") << 1 << true << QStringList{"W1", "W3"};
        QTest::newRow("answered no") << 0 << false << QStringList{"W1", "W2", "W3"};
    }
    // The answer is queued before Delete is called, because the question is asked and answered
    // within that call.
    void deleteRenumbers()
    {
        QFETCH(int, row);
        QFETCH(bool, confirm);
        QFETCH(QStringList, after);
        auto editor = editorWith(3);
        focus(*editor, row);
        QSignalSpy changed(editor.get(), &ucFUW::DataChanged);
        dialogs_->questionAnswers.enqueue(confirm);
        editor->Delete();
        // Enter keeps the word.
        QCOMPARE(dialogs_->last(QStringLiteral("question"))->onEnter, Dialogs::Answer::No);
        QCOMPARE(texts(), after);
        QList<int> expected;
        for (int i = 1; i <= after.size(); ++i)
            expected << i;
        // The IDs close up after a deletion: without the middle word, W1 and W3 carry 1 and 2.
        QCOMPARE(ids(), expected);
        QCOMPARE(changed.count(), confirm ? 1 : 0);
    }

    void moves_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<QString>("message");
        // The last column holds the kinds of all dialogs joined together, so an empty string means
        // that none appeared.
        QTest::newRow("up") << 1 << "MoveUp" << QStringList{"W2", "W1", "W3"} << "";
        QTest::newRow("down") << 1 << "MoveDown" << QStringList{"W1", "W3", "W2"} << "";
        QTest::newRow("up at first")
            << 0 << "MoveUp" << QStringList{"W1", "W2", "W3"} << "information";
        QTest::newRow("down at last")
            << 2 << "MoveDown" << QStringList{"W1", "W2", "W3"} << "information";
        QTest::newRow("no focus") << -1 << "MoveUp" << QStringList{"W1", "W2", "W3"}
                                  << "information";
    }
    void moves()
    {
        QFETCH(int, row);
        QFETCH(QString, command);
        QFETCH(QStringList, after);
        QFETCH(QString, message);
        auto editor = editorWith(3);
        if (row >= 0)
            focus(*editor, row);
        QSignalSpy changed(editor.get(), &ucFUW::DataChanged);
        // The command is looked up by name among the editor's invokable methods; an unknown name
        // returns false and fails here.
        QVERIFY(QMetaObject::invokeMethod(editor.get(), qPrintable(command)));
        QCOMPARE(texts(), after);
        QCOMPARE(ids(), (QList<int>{1, 2, 3}));
        QCOMPARE(dialogs_->kinds().join(QString()), message);
        QCOMPARE(changed.count(), message.isEmpty() ? 1 : 0);
        // The focus stays on the index and does not follow the word: after moving W2 up from row
        // 1, row 1 holds W1 and is still focused.
        QCOMPARE(editor->focusedRow(), row);
    }

    // Apply accepts an empty text, which Add refuses, and the empty word is also saved.
    void applyStoresTheTextEvenEmpty()
    {
        auto editor = editorWith(2);
        focus(*editor, 1);
        wordText(*editor)->clear();
        editor->Apply();
        QCOMPARE(texts(), (QStringList{"W1", ""}));
        editor->DoSaveFUW(1);
        QCOMPARE(storedTexts(), (QStringList{"1:W1", "2:"}));
    }

    void typedTextIsDiscardedOnFocusChange()
    {
        auto editor = editorWith(2);
        focus(*editor, 0);
        QSignalSpy changed(editor.get(), &ucFUW::DataChanged);
        wordText(*editor)->setText(QStringLiteral("typed"));
        // Leaving the row and coming back reloads the box from the list, which drops the typed
        // text without a signal.
        focus(*editor, 1);
        focus(*editor, 0);
        QCOMPARE(wordText(*editor)->text(), QStringLiteral("W1"));
        QCOMPARE(texts(), (QStringList{"W1", "W2"}));
        QCOMPARE(changed.count(), 0);
    }

    void nameChangesAreReportedAlsoWhileLoading()
    {
        // The spy must be connected before the load, so editorWith cannot be used: loading sets
        // the name and that already counts as the first change.
        storeList(1);
        ucFUW editor;
        QSignalSpy changed(&editor, &ucFUW::DataChanged);
        editor.DoGetFUW(1);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(editor.listName(), QStringLiteral("Carriers"));
        auto *name = editor.findChild<QLineEdit *>(QStringLiteral("txtFUWName"));
        name->clear();
        QCOMPARE(changed.count(), 2);
        auto *message = editor.findChild<QLabel *>(QStringLiteral("msgFUWName"));
        // isVisibleTo tells whether the label would show if the editor did, so the window need not
        // be opened.
        QVERIFY(message->isVisibleTo(&editor));
        QCOMPARE(message->text(), ucFUW::NameMessage(QStringLiteral("")));
        // A null and an empty QString compare equal, yet NameMessage must tell them apart. A
        // single blank counts as a name and gives no message.
        QVERIFY(ucFUW::NameMessage(QString()) != ucFUW::NameMessage(QStringLiteral("")));
        QVERIFY(ucFUW::NameMessage(QStringLiteral(" ")).isEmpty());
    }

    void saveWritesTheNameAndRenumbers()
    {
        auto editor = editorWith(3);
        // Replaces the three words by two with gaps in their IDs. Loading keeps 5 and 9; saving
        // numbers them 1 and 2.
        TestDatabase::exec(QStringLiteral("DELETE FROM Word"));
        TestDatabase::exec(QStringLiteral(
            "INSERT INTO Word (WordID, FUWID, WordText) VALUES (5, 1, 'A'), (9, 1, 'B')"));
        editor->DoGetFUW(1);
        QCOMPARE(ids(), (QList<int>{5, 9}));
        editor->findChild<QLineEdit *>(QStringLiteral("txtFUWName"))->setText("Couriers");
        editor->DoSaveFUW(1);
        QCOMPARE(WordListStore::NameOf(1), QStringLiteral("Couriers"));
        QCOMPARE(storedTexts(), (QStringList{"1:A", "2:B"}));
    }

    void wordsAreWrittenEvenWithoutAList()
    {
        // The database has no row for list 1 here, and DoSaveFUW still stores its words.
        ucFUW editor;
        ucFUW::WordList() = {WordData{1, QStringLiteral("orphan")}};
        editor.DoSaveFUW(1);
        QCOMPARE(storedTexts(), QStringList{"1:orphan"});
    }

    void failedSaveKeepsNameAndWords()
    {
        auto editor = editorWith(3);
        editor->findChild<QLineEdit *>(QStringLiteral("txtFUWName"))->setText("Renamed");
        ucFUW::WordList() = {WordData{1, "X"}, WordData{2, "Y"}, WordData{3, "Z"}};
        // RAISE(ABORT) undoes just the failing statement in SQLite, so the save itself has to roll
        // back the rest for the old words and the old name to survive together.
        TestDatabase::exec(
            QStringLiteral("CREATE TRIGGER fail_second BEFORE INSERT ON Word WHEN NEW.WordID = 2 "
                           "BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
        QVERIFY_THROWS_EXCEPTION(StoreError, editor->DoSaveFUW(1));
        QCOMPARE(storedTexts(), (QStringList{"1:W1", "2:W2", "3:W3"}));
        QCOMPARE(WordListStore::NameOf(1), QStringLiteral("Carriers"));
    }

    // Return in the word box: a new word is added, and the box is ready for the next one; a
    // word picked from the list and changed is written back into that word.
    void returnInTheWordBox_data()
    {
        // A pickRow of -1 leaves the grid without focus, so Return adds a word; any other row is
        // picked first and gets changed.
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("pickRow");
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<int>("warnings");
        QTest::newRow("first word of an empty list")
            << 0 << -1 << QStringList{"DPD"} << QStringList{"DPD"} << 0;
        QTest::newRow("word, Return, word, Return")
            << 1 << -1 << QStringList{"DPD", "UPS"} << QStringList{"W1", "DPD", "UPS"} << 0;
        QTest::newRow("picked word is changed, not added")
            << 3 << 1 << QStringList{"Courier"} << QStringList{"W1", "Courier", "W3"} << 0;
        QTest::newRow("empty box warns") << 1 << -1 << QStringList{""} << QStringList{"W1"} << 1;
    }
    void returnInTheWordBox()
    {
        QFETCH(int, stored);
        QFETCH(int, pickRow);
        QFETCH(QStringList, typed);
        QFETCH(QStringList, expected);
        QFETCH(int, warnings);
        auto editor = editorWith(stored);
        editor->show();
        if (pickRow >= 0)
            focus(*editor, pickRow);
        QSignalSpy changed(editor.get(), &ucFUW::DataChanged);
        for (const QString &word : typed) {
            // Selecting everything and pressing Backspace empties the box first, so a picked word
            // is replaced and not extended. For the row with an empty word nothing is typed and
            // Return meets an empty box.
            wordText(*editor)->selectAll();
            QTest::keyClick(wordText(*editor), Qt::Key_Backspace);
            QTest::keyClicks(wordText(*editor), word);
            QTest::keyClick(wordText(*editor), Qt::Key_Return);
        }
        QCOMPARE(texts(), expected);
        QCOMPARE(ids().size(), expected.size());
        QCOMPARE(dialogs_->count(QStringLiteral("warning")), warnings);
        // Each accepted word gives one signal, so typing DPD and UPS gives two.
        QCOMPARE(changed.count(), warnings ? 0 : typed.size());
        if (pickRow < 0 && !warnings)
            QCOMPARE(wordText(*editor)->text(), QString());
    }
};

// The moc output is included below the class because a Q_OBJECT class defined in a .cpp file needs
// its generated code compiled where the class is known.
OVERPRINT_TEST(TestWordListEditor);
#include "tst_ucFUW.moc"
