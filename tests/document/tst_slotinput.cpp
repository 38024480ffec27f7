#include "SlotInput.h"
#include "TestMain.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStringListModel>

namespace {

const QStringList kWords{QStringLiteral("first"), QStringLiteral("second"),
                         QStringLiteral("third")};

// An input with the words and the value, shown in a window of its own, with the focus.
struct Shown
{
    QWidget window;
    SlotInput *input;

    Shown(const QStringList &words, const QString &value)
    {
        input = new SlotInput(&window);
        input->setWords(words);
        input->setText(value);
        input->setGeometry(10, 10, 240, input->sizeHint().height());
        window.resize(300, 300);
        window.show();
        QApplication::setActiveWindow(&window);
        input->setFocus();
    }
    bool ready() { return QTest::qWaitForWindowActive(&window) && input->lineEdit()->hasFocus(); }
    // Where the drop-down button is: the right end of the input.
    QPoint button() const { return QPoint(input->width() - 4, input->height() / 2); }
};

QStringList itemsOf(const QListWidget *list)
{
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->item(i)->text();
    return items;
}

} // namespace

class SlotInputTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The list and its scroll bars are made only when the user opens it, by any of its ways.
    void wordListIsMadeWhenOpened_data()
    {
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("opens");
        QTest::newRow("F4") << kWords << "F4" << true;
        QTest::newRow("Alt+Down") << kWords << "Alt+Down" << true;
        QTest::newRow("click on the button") << kWords << "click" << true;
        QTest::newRow("no words, F4") << QStringList() << "F4" << false;
        QTest::newRow("no words, click") << QStringList() << "click" << false;
    }
    void wordListIsMadeWhenOpened()
    {
        QFETCH(QStringList, words);
        QFETCH(QString, how);
        QFETCH(bool, opens);
        Shown shown(words, QStringLiteral("second"));
        QVERIFY(shown.ready());
        SlotInput *input = shown.input;
        QCOMPARE(input->popup(), nullptr);
        QVERIFY(input->findChildren<QAbstractItemView *>().isEmpty());
        QVERIFY(input->findChildren<QScrollBar *>().isEmpty());

        if (how == "F4")
            QTest::keyClick(input->lineEdit(), Qt::Key_F4);
        else if (how == "Alt+Down")
            QTest::keyClick(input->lineEdit(), Qt::Key_Down, Qt::AltModifier);
        else
            QTest::mouseClick(input, Qt::LeftButton, {}, shown.button());

        QCOMPARE(input->isPopupVisible(), opens);
        // Opening never changes the value.
        QCOMPARE(input->text(), QStringLiteral("second"));
        if (!opens) {
            QCOMPARE(input->popup(), nullptr);
            return;
        }
        QListWidget *list = input->popup();
        QCOMPARE(itemsOf(list), words);
        // The value's word is the current one, and the list hangs under the input.
        QCOMPARE(list->currentRow(), 1);
        QCOMPARE(list->geometry().top(), input->mapToGlobal(QPoint(0, input->height())).y());
        QCOMPARE(list->width(), input->width());
    }

    // Choosing from the list by mouse or keys makes the word the value, once; Escape or a
    // second click on the button close it and keep the value.
    void choosingFromTheList_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("value");
        QTest::newRow("click on a word") << "click third"
                                         << "third";
        QTest::newRow("Down, Return") << "down return"
                                      << "third";
        QTest::newRow("Return on the current word") << "return"
                                                    << "second";
        QTest::newRow("Escape") << "escape"
                                << "second";
        QTest::newRow("button again") << "button"
                                      << "second";
        QTest::newRow("click elsewhere") << "elsewhere"
                                         << "second";
    }
    void choosingFromTheList()
    {
        QFETCH(QString, how);
        QFETCH(QString, value);
        Shown shown(kWords, QStringLiteral("second"));
        QVERIFY(shown.ready());
        SlotInput *input = shown.input;
        QSignalSpy changed(input, &SlotInput::textChanged);
        QTest::mouseClick(input, Qt::LeftButton, {}, shown.button());
        QListWidget *list = input->popup();
        QVERIFY(list && list->isVisible());

        if (how == "click third") {
            const QPoint at = list->visualItemRect(list->item(2)).center();
            QTest::mouseMove(list->viewport(), at);
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        } else if (how == "down return") {
            QTest::keyClick(list, Qt::Key_Down);
            QTest::keyClick(list, Qt::Key_Return);
        } else if (how == "return") {
            QTest::keyClick(list, Qt::Key_Return);
        } else if (how == "escape") {
            QTest::keyClick(list, Qt::Key_Escape);
        } else if (how == "elsewhere") {
            // What a click outside the list is: a press the list gets at a point not on it.
            QTest::mouseClick(list, Qt::LeftButton, {}, QPoint(list->width() / 2, -40));
        } else {
            QTest::mouseClick(input, Qt::LeftButton, {}, shown.button());
        }
        QVERIFY(!list->isVisible());
        QCOMPARE(input->text(), value);
        QCOMPARE(changed.count(), value == QLatin1String("second") ? 0 : 1);
    }

    // Up and Down in the input step through the words as in a combo box, without the list.
    void upAndDownStepThroughTheWords_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("expected");
        QTest::newRow("Down from a typed value") << "typed" << int(Qt::Key_Down) << "first";
        QTest::newRow("Up from a typed value") << "typed" << int(Qt::Key_Up) << "typed";
        QTest::newRow("Down") << "first" << int(Qt::Key_Down) << "second";
        QTest::newRow("Up") << "second" << int(Qt::Key_Up) << "first";
        QTest::newRow("Down at the last word") << "third" << int(Qt::Key_Down) << "third";
        QTest::newRow("Up at the first word") << "first" << int(Qt::Key_Up) << "first";
    }
    void upAndDownStepThroughTheWords()
    {
        QFETCH(QString, value);
        QFETCH(int, key);
        QFETCH(QString, expected);
        SlotInput input;
        input.setWords(kWords);
        input.setText(value);
        QTest::keyClick(input.lineEdit(), Qt::Key(key));
        QCOMPARE(input.text(), expected);
        QCOMPARE(input.popup(), nullptr);
    }

    // Typing offers the words that contain what was typed, whatever its case, in a list under
    // the input; nothing is put into the value that the user did not type.
    void typingSuggestsMatchingWords()
    {
        Shown shown(kWords, QString());
        QVERIFY(shown.ready());
        QTest::keyClicks(shown.input->lineEdit(), QStringLiteral("IR"));
        QCOMPARE(shown.input->text(), QStringLiteral("IR"));
        QCompleter *completer = shown.input->lineEdit()->completer();
        QVERIFY(completer);
        QStringList offered;
        for (int row = 0; row < completer->completionModel()->rowCount(); ++row)
            offered << completer->completionModel()->index(row, 0).data().toString();
        QCOMPARE(offered, QStringList({"first", "third"}));
        QVERIFY(completer->popup()->isVisible());
        // New words replace the old ones in the suggestions too.
        shown.input->setWords({QStringLiteral("Irvine")});
        QCOMPARE(qobject_cast<QStringListModel *>(completer->model())->stringList(),
                 QStringList({"Irvine"}));
    }
};

OVERPRINT_TEST(SlotInputTest);
#include "tst_slotinput.moc"
