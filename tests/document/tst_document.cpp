#include "App.h"
#include "DatePlaceholders.h"
#include "FieldStore.h"
#include "SlotInput.h"
#include "StoreError.h"
#include "TemplateStore.h"
#include "TestDatabase.h"
#include "TestMain.h"
#include "WordListStore.h"
#include "WordStore.h"
#include "ucDocument.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

using Visibility = ucDocument::Visibility;
Q_DECLARE_METATYPE(Visibility)

namespace {

int newTemplate()
{
    TemplateStore store;
    const int key = store.GetMaxID() + 1;
    store.IsNew = true;
    store.DocumentID = key;
    store.DocumentName = QStringLiteral("Form %1").arg(key);
    store.DocumentOrder = key;
    store.Width = 148;
    store.Height = 210;
    store.Save();
    return key;
}

FieldData field(int n, const std::optional<QString> &value = std::nullopt)
{
    FieldData f;
    f.FieldName = QStringLiteral("Field %1").arg(n);
    f.Left = 10;
    f.Top = 10 + 8 * (n - 1);
    f.Width = 60;
    f.Height = 7;
    f.DefaultValue = value ? *value : QStringLiteral("value %1").arg(n);
    f.FontName = QStringLiteral("Liberation Sans");
    f.FontSize = 14;
    f.ForeColor = QStringLiteral("#FF000000");
    return f;
}

int templateWith(const FieldDataList &fields)
{
    const int key = newTemplate();
    FieldStore::ReplaceTemplateFields(App::Connection(), key, fields);
    return key;
}

// n fields named "Field 1".., those in hiddenFromEntry hidden from data entry.
int templateOf(int n, const QList<int> &hiddenFromEntry = {})
{
    FieldDataList fields;
    for (int i = 1; i <= n; ++i) {
        FieldData f = field(i);
        f.EditHidden = hiddenFromEntry.contains(i);
        fields << f;
    }
    return templateWith(fields);
}

int listOf(const QStringList &words)
{
    WordListStore list;
    const int key = list.GetMaxID() + 1;
    list.IsNew = true;
    list.FUWID = key;
    list.FUWName = QStringLiteral("List %1").arg(key);
    list.Save();
    WordDataList data;
    for (const QString &word : words)
        data << WordData{0, word};
    WordStore::ReplaceListWords(key, data);
    return key;
}

// The words the input's drop-down list offers, read from the list itself (F4 opens it). The
// list is closed again, and the words the input keeps must be the same.
QStringList choicesOf(SlotInput *input)
{
    QTest::keyClick(input->lineEdit(), Qt::Key_F4);
    QStringList items;
    if (QListWidget *list = input->popup(); list && list->isVisible()) {
        for (int i = 0; i < list->count(); ++i)
            items << list->item(i)->text();
        QTest::keyClick(list, Qt::Key_Escape);
        if (list->isVisible())
            return {QStringLiteral("the list did not close")};
    }
    if (items != input->words())
        return {QStringLiteral("the list and the words differ")};
    return items;
}

QList<int> range(int from, int to)
{
    QList<int> numbers;
    for (int i = from; i <= to; ++i)
        numbers << i;
    return numbers;
}

// Loads template key into doc and shows it active at size, as the window's panel would be.
bool showActive(ucDocument &doc, int key, QSize size)
{
    doc.resize(size);
    doc.DoGetDocumentField(key);
    doc.show();
    QApplication::setActiveWindow(&doc);
    return QTest::qWaitForWindowActive(&doc);
}

// The slot whose input has the focus, or 0; looked up by name, so no row is made for it.
int focusedSlot(const ucDocument &doc)
{
    for (int slot = 1; slot <= ucDocument::SlotCount; ++slot)
        if (const auto *input = doc.findChild<SlotInput *>(QStringLiteral("cbe%1").arg(slot));
            input && input->hasFocus())
            return slot;
    return 0;
}

QString name(Visibility v)
{
    return v == Visibility::Visible  ? QStringLiteral("visible")
           : v == Visibility::Hidden ? QStringLiteral("hidden")
                                     : QStringLiteral("collapsed");
}

} // namespace

class DocumentFormTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void freshForm()
    {
        ucDocument doc;
        for (int pair = 1; pair <= ucDocument::PairCount; ++pair) {
            QCOMPARE(doc.pairVisibility(pair), Visibility::Collapsed);
            QCOMPARE(doc.pairGroup(pair)->objectName(), QStringLiteral("lgp%1").arg(pair));
        }
        for (int slot = 1; slot <= ucDocument::SlotCount; ++slot) {
            QCOMPARE(doc.slotVisibility(slot), Visibility::Visible);
            QVERIFY(doc.slotValue(slot).isEmpty());
            QVERIFY(!doc.slotInput(slot)->lineEdit()->isReadOnly());
            QCOMPARE(doc.slotInput(slot)->objectName(), QStringLiteral("cbe%1").arg(slot));
            QCOMPARE(doc.slotGroup(slot)->objectName(), QStringLiteral("lg%1").arg(slot));
            // Slot N sits in pair group (N + 1) / 2.
            QCOMPARE(doc.slotGroup(slot)->parentWidget(), doc.pairGroup((slot + 1) / 2));
        }
        QVERIFY(doc.findChild<QWidget *>(QStringLiteral("tb42")));
        QCOMPARE(doc.slotInput(0), nullptr);
        QCOMPARE(doc.slotInput(101), nullptr);
        QCOMPARE(doc.pairGroup(51), nullptr);
        QVERIFY(doc.slotLabel(101).isEmpty());
    }

    // A row is made when it is needed; once a slot is reached by number, its widgets are also
    // found by name, in a form that is placed and shown.
    void shownFormFindsEverySlotByName()
    {
        QWidget window;
        auto *doc = new ucDocument;
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(doc);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        for (int slot = 1; slot <= ucDocument::SlotCount; ++slot) {
            SlotInput *byNumber = doc->slotInput(slot);
            QVERIFY(byNumber);
            QCOMPARE(doc->findChild<SlotInput *>(QStringLiteral("cbe%1").arg(slot)), byNumber);
            QCOMPARE(doc->findChild<QWidget *>(QStringLiteral("lg%1").arg(slot)),
                     doc->slotGroup(slot));
        }
    }

    void visibility_data()
    {
        QTest::addColumn<int>("fields");
        QTest::addColumn<QList<int>>("hiddenFromEntry");
        QTest::addColumn<QList<int>>("visiblePairs");
        QTest::addColumn<QList<int>>("visibleSlots");
        QTest::addColumn<QList<int>>("collapsedSlots");
        // Every slot neither visible nor collapsed is hidden (keeps its place).
        QTest::newRow("3 fields") << 3 << QList<int>{} << QList<int>{1, 2} << QList<int>{1, 2, 3}
                                  << QList<int>{};
        QTest::newRow("hidden middle field")
            << 3 << QList<int>{2} << QList<int>{1, 2} << QList<int>{1, 3} << QList<int>{2};
        QTest::newRow("two fields, both hidden")
            << 2 << QList<int>{1, 2} << QList<int>{} << QList<int>{} << QList<int>{1, 2};
        QTest::newRow("no fields")
            << 0 << QList<int>{} << QList<int>{} << QList<int>{1} << QList<int>{};
        QTest::newRow("100 fields")
            << 100 << QList<int>{} << range(1, 50) << range(1, 100) << QList<int>{};
        QTest::newRow("99 fields")
            << 99 << QList<int>{} << range(1, 50) << range(1, 99) << QList<int>{};
        QTest::newRow("pair of hidden fields")
            << 4 << QList<int>{3, 4} << QList<int>{1} << QList<int>{1, 2} << QList<int>{3, 4};
    }
    void visibility()
    {
        QFETCH(int, fields);
        QFETCH(QList<int>, hiddenFromEntry);
        QFETCH(QList<int>, visiblePairs);
        QFETCH(QList<int>, visibleSlots);
        QFETCH(QList<int>, collapsedSlots);
        TestDatabase db;
        const int key = templateOf(fields, hiddenFromEntry);
        ucDocument doc;
        doc.DoGetDocumentField(key);

        for (int pair = 1; pair <= ucDocument::PairCount; ++pair) {
            const Visibility expected =
                visiblePairs.contains(pair) ? Visibility::Visible : Visibility::Collapsed;
            QVERIFY2(
                doc.pairVisibility(pair) == expected,
                qPrintable(
                    QStringLiteral("pair %1 is %2").arg(pair).arg(name(doc.pairVisibility(pair)))));
        }
        for (int slot = 1; slot <= ucDocument::SlotCount; ++slot) {
            const Visibility expected = visibleSlots.contains(slot)     ? Visibility::Visible
                                        : collapsedSlots.contains(slot) ? Visibility::Collapsed
                                                                        : Visibility::Hidden;
            QVERIFY2(
                doc.slotVisibility(slot) == expected,
                qPrintable(
                    QStringLiteral("slot %1 is %2").arg(slot).arg(name(doc.slotVisibility(slot)))));
        }

        const FieldDataList &list = ucDocument::FieldList();
        QCOMPARE(list.size(), fields);
        for (int i = 0; i < fields; ++i) {
            QCOMPARE(list.at(i).FieldID, i + 1);
            QCOMPARE(list.at(i).EditHidden, hiddenFromEntry.contains(i + 1));
            QCOMPARE(doc.slotLabel(i + 1), QStringLiteral("Field %1").arg(i + 1));
            // Hidden from entry or not, the slot holds the default value.
            QCOMPARE(doc.slotValue(i + 1), QStringLiteral("value %1").arg(i + 1));
        }
        // Every field is drawn, hidden from entry or not.
        QCOMPARE(doc.DoDrawField(0, 0).texts().size(), fields);
        // Free slots keep the label and value of a fresh form.
        if (fields < 100) {
            QVERIFY(doc.slotLabel(fields + 1).isEmpty());
            QVERIFY(doc.slotValue(fields + 1).isEmpty());
        }
    }

    // What hidden and collapsed mean on the screen: a hidden slot keeps its half of the row, a
    // collapsed one gives it to its partner.
    void hiddenKeepsItsPlaceCollapsedGivesItUp()
    {
        TestDatabase db;
        const int key = templateOf(3, {2});
        ucDocument doc;
        doc.resize(600, 400);
        doc.DoGetDocumentField(key);
        doc.show();
        QVERIFY(QTest::qWaitForWindowExposed(&doc));
        const int row = doc.pairGroup(1)->width();
        QVERIFY(doc.slotGroup(1)->isVisible());
        QVERIFY(!doc.slotGroup(2)->isVisible());
        QCOMPARE(doc.slotGroup(1)->width(), row); // slot 2 collapsed: slot 1 takes the row
        QVERIFY(doc.slotGroup(3)->isVisible());
        QVERIFY(!doc.slotGroup(4)->isVisible());
        QVERIFY(doc.slotGroup(3)->width() < row * 0.6); // slot 4 hidden: slot 3 keeps its half
        QVERIFY(doc.slotGroup(3)->width() > row * 0.4);
        QVERIFY(!doc.pairGroup(3)->isVisible());
    }

    void wordsAreOfferedInWordIdOrder()
    {
        TestDatabase db;
        const int abc = listOf({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
        // Stored out of order: the choices follow WordID, not the order of the rows.
        const int shuffled = listOf({});
        for (const auto &[id, text] : {std::pair{3, "third"}, {1, "first"}, {2, "second"}})
            TestDatabase::exec(QStringLiteral("INSERT INTO Word (WordID, FUWID, WordText) "
                                              "VALUES (%1, %2, '%3')")
                                   .arg(id)
                                   .arg(shuffled)
                                   .arg(QLatin1String(text)));
        const int deleted = listOf({QStringLiteral("gone")});
        WordListStore().Delete(deleted);
        WordStore().DeleteByList(deleted);

        FieldDataList fields{field(1), field(2), field(3), field(4), field(5, QString())};
        fields[0].FUWID = abc;
        fields[1].FUWID = shuffled;
        fields[2].FUWID = deleted;
        fields[4].FUWID = abc;
        ucDocument doc;
        doc.DoGetDocumentField(templateWith(fields));
        QCOMPARE(choicesOf(doc.slotInput(1)), QStringList({"A", "B", "C"}));
        QCOMPARE(choicesOf(doc.slotInput(2)), QStringList({"first", "second", "third"}));
        QVERIFY(choicesOf(doc.slotInput(3)).isEmpty());
        QVERIFY(choicesOf(doc.slotInput(4)).isEmpty()); // no list
        // Offering words never picks one: the value is the default, even an empty one.
        QCOMPARE(doc.slotValue(1), QStringLiteral("value 1"));
        QCOMPARE(doc.slotValue(5), QString());

        // Choosing a word makes it the value; typing any other text is allowed too.
        QSignalSpy changed(&doc, &ucDocument::DataChanged);
        QTest::keyClick(doc.slotInput(1)->lineEdit(), Qt::Key_F4);
        QListWidget *list = doc.slotInput(1)->popup();
        QVERIFY(list && list->isVisible());
        list->setCurrentRow(1);
        QTest::keyClick(list, Qt::Key_Return);
        QVERIFY(!list->isVisible());
        QCOMPARE(doc.slotValue(1), QStringLiteral("B"));
        QCOMPARE(changed.count(), 1);
        doc.slotInput(1)->setText(QStringLiteral("not in the list"));
        QCOMPARE(doc.slotValue(1), QStringLiteral("not in the list"));
        QCOMPARE(changed.count(), 2);
        // Enter does not add the typed text to the choices.
        QTest::keyClick(doc.slotInput(1)->lineEdit(), Qt::Key_Return);
        QCOMPARE(choicesOf(doc.slotInput(1)), QStringList({"A", "B", "C"}));
    }

    void fillSlotWordsReplacesTheChoicesOnly()
    {
        TestDatabase db;
        const int abc = listOf({QStringLiteral("A"), QStringLiteral("B")});
        const int xyz = listOf({QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Z")});
        FieldData f = field(1, QStringLiteral("typed"));
        f.FUWID = abc;
        ucDocument doc;
        doc.DoGetDocumentField(templateWith({f}));
        QSignalSpy changed(&doc, &ucDocument::DataChanged);
        doc.FillSlotWords(xyz, 1);
        QCOMPARE(choicesOf(doc.slotInput(1)), QStringList({"X", "Y", "Z"}));
        QCOMPARE(doc.slotValue(1), QStringLiteral("typed"));
        doc.FillSlotWords(999, 1);
        QVERIFY(choicesOf(doc.slotInput(1)).isEmpty());
        QCOMPARE(doc.slotValue(1), QStringLiteral("typed"));
        QCOMPARE(changed.count(), 0);
        doc.FillSlotWords(xyz, 0); // no such slot: nothing happens
        doc.FillSlotWords(xyz, 101);
    }

    void setDataByName_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QList<int>>("changedSlots");
        QTest::newRow("field 3") << "Field 3" << QList<int>{3};
        QTest::newRow("shared name: first only") << "Twin" << QList<int>{2};
        QTest::newRow("unknown name") << "Field 99" << QList<int>{};
        QTest::newRow("case matters") << "field 3" << QList<int>{};
        QTest::newRow("hidden from entry") << "Secret" << QList<int>{5};
    }
    void setDataByName()
    {
        QFETCH(QString, key);
        QFETCH(QList<int>, changedSlots);
        TestDatabase db;
        FieldDataList fields{field(1), field(2), field(3), field(4), field(5)};
        fields[1].FieldName = fields[3].FieldName = QStringLiteral("Twin");
        fields[4].FieldName = QStringLiteral("Secret");
        fields[4].EditHidden = true;
        ucDocument doc;
        doc.DoGetDocumentField(templateWith(fields));
        QSignalSpy changed(&doc, &ucDocument::DataChanged);
        doc.DoSetData(key, QStringLiteral("new"));
        for (int slot = 1; slot <= 5; ++slot) {
            const QString expected = changedSlots.contains(slot)
                                         ? QStringLiteral("new")
                                         : QStringLiteral("value %1").arg(slot);
            QCOMPARE(doc.slotValue(slot), expected);
        }
        QCOMPARE(changed.count(), int(changedSlots.size()));
        // What was set is what is drawn and printed.
        QStringList drawn;
        const Drawing drawing = doc.DoDrawField(0, 0);
        for (const Drawing::Text &t : drawing.texts())
            drawn << t.text;
        QCOMPARE(int(drawn.count(QStringLiteral("new"))), int(changedSlots.size()));
    }

    void dataChangedOncePerRealChange()
    {
        TestDatabase db;
        const int key = templateWith(
            {field(1, QStringLiteral("a")), field(2, QString()), field(3, QStringLiteral("c"))});
        ucDocument doc;
        QSignalSpy changed(&doc, &ucDocument::DataChanged);
        doc.DoGetDocumentField(key);
        QCOMPARE(changed.count(), 2); // the empty default equals the fresh input

        changed.clear();
        doc.DoSetData(QStringLiteral("Field 1"), QStringLiteral("a")); // equal
        QCOMPARE(changed.count(), 0);
        doc.DoSetData(QStringLiteral("Field 1"), QStringLiteral("b"));
        QCOMPARE(changed.count(), 1);
        doc.DoSetData(QStringLiteral("Field 1"), QStringLiteral("b"));
        QCOMPARE(changed.count(), 1);

        // Typing: one notice per keystroke, each a real change.
        changed.clear();
        QTest::keyClicks(doc.slotInput(2)->lineEdit(), QStringLiteral("xyz"));
        QCOMPARE(doc.slotValue(2), QStringLiteral("xyz"));
        QCOMPARE(changed.count(), 3);
    }

    void loadingErrorKeepsWhatWasFilled()
    {
        TestDatabase db;
        const int list = listOf({QStringLiteral("A")});
        FieldData second = field(2);
        second.FUWID = list;
        const int key = templateWith({field(1), second, field(3)});
        TestDatabase::exec(QStringLiteral("DROP TABLE Word"));
        ucDocument doc;
        QVERIFY_THROWS_EXCEPTION(StoreError, doc.DoGetDocumentField(key));
        QCOMPARE(doc.slotLabel(1), QStringLiteral("Field 1"));
        QCOMPARE(doc.slotValue(1), QStringLiteral("value 1"));
        QCOMPARE(doc.pairVisibility(1), Visibility::Visible);
        QVERIFY(doc.slotLabel(3).isEmpty());
    }

    void tabMovesInSlotOrder()
    {
        TestDatabase db;
        const int key = templateOf(6, {4});
        ucDocument doc;
        QVERIFY(showActive(doc, key, {500, 400}));
        doc.slotInput(1)->setFocus();
        QList<int> visited{1};
        for (int i = 0; i < 4; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited << focusedSlot(doc);
        }
        QCOMPARE(visited, QList<int>({1, 2, 3, 5, 6})); // slot 4 is hidden from entry
    }

    void tallFormScrollsToTheFocusedSlot()
    {
        TestDatabase db;
        const int key = templateOf(100);
        ucDocument doc;
        QVERIFY(showActive(doc, key, {500, 300}));
        auto *area = doc.findChild<QScrollArea *>();
        QVERIFY(area);
        QVERIFY(area->verticalScrollBar()->maximum() > 0);
        QCOMPARE(area->verticalScrollBar()->value(), 0);
        doc.slotInput(97)->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); // to slot 98, in view
        QVERIFY(doc.slotInput(98)->hasFocus());
        QVERIFY(area->verticalScrollBar()->value() > 0);
        const QRect shown = area->viewport()->rect();
        const QRect input(doc.slotInput(98)->mapTo(area->viewport(), QPoint(0, 0)),
                          doc.slotInput(98)->size());
        QVERIFY(shown.contains(input));
        // The form fits its panel's width: no sideways scrolling.
        QVERIFY(!area->horizontalScrollBar()->isVisible());
    }

    void wheelScrollsTheFormNotTheValue()
    {
        TestDatabase db;
        FieldDataList fields;
        const int list = listOf({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
        for (int i = 1; i <= 40; ++i) {
            fields << field(i, QStringLiteral("A"));
            fields.last().FUWID = list;
        }
        ucDocument doc;
        doc.resize(500, 300);
        doc.DoGetDocumentField(templateWith(fields));
        doc.show();
        QVERIFY(QTest::qWaitForWindowExposed(&doc));
        auto *area = doc.findChild<QScrollArea *>();
        SlotInput *input = doc.slotInput(3);
        const QPoint at = input->rect().center();
        QWheelEvent wheel(at, input->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(input, &wheel);
        QCOMPARE(doc.slotValue(3), QStringLiteral("A"));
        QVERIFY(area->verticalScrollBar()->value() > 0);
    }
};

// The rows of a tall form are made as they come into view; until then a slot is only its state,
// which must reach the user unchanged when the row is made.
class DocumentRowsTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The rows in view offer their words, but no row makes its word list (a list view with its
    // scroll bars) until the user opens it; then that one slot has one.
    void wordListsAreMadeOnlyWhenOpened()
    {
        TestDatabase db;
        const int list = listOf({QStringLiteral("north"), QStringLiteral("south")});
        FieldDataList fields;
        for (int i = 1; i <= 20; ++i) {
            fields << field(i);
            fields.last().FUWID = list;
        }
        ucDocument doc;
        QVERIFY(showActive(doc, templateWith(fields), {500, 600}));
        const QList<SlotInput *> made = doc.findChildren<SlotInput *>();
        QVERIFY(made.size() >= 10);
        for (SlotInput *input : made)
            QCOMPARE(input->words(), QStringList({"north", "south"}));
        QVERIFY(doc.findChildren<QAbstractItemView *>().isEmpty());
        QVERIFY(doc.findChildren<QScrollBar *>().size() <= 2); // the form's own

        QTest::keyClick(doc.slotInput(3)->lineEdit(), Qt::Key_F4);
        QVERIFY(doc.slotInput(3)->isPopupVisible());
        const QList<QAbstractItemView *> lists = doc.findChildren<QAbstractItemView *>();
        QCOMPARE(lists.size(), 1);
        QCOMPARE(lists.first(), doc.slotInput(3)->popup());
        QTest::keyClick(lists.first(), Qt::Key_Down);
        QTest::keyClick(lists.first(), Qt::Key_Return);
        QCOMPARE(doc.slotValue(3), QStringLiteral("south"));
        QCOMPARE(doc.document().Value(3), QStringLiteral("south"));
    }

    void rowOutOfViewIsMadeWithWhatItHolds_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("scrolled to the end") << "scroll";
        QTest::newRow("wheel over the form") << "wheel";
        QTest::newRow("panel grown") << "grow";
        QTest::newRow("asked for by number") << "number";
    }

    void rowOutOfViewIsMadeWithWhatItHolds()
    {
        QFETCH(QString, how);
        TestDatabase db;
        FieldDataList fields;
        for (int i = 1; i <= 100; ++i)
            fields << field(i);
        fields[94].FUWID = listOf({QStringLiteral("north"), QStringLiteral("south")});
        ucDocument doc;
        doc.resize(500, 300);
        doc.DoGetDocumentField(templateWith(fields));
        doc.show();
        QVERIFY(QTest::qWaitForWindowExposed(&doc));
        // Only the rows near the view are made.
        QVERIFY(doc.findChildren<SlotInput *>().size() < 40);
        QVERIFY(!doc.findChild<SlotInput *>(QStringLiteral("cbe95")));
        QCOMPARE(doc.slotLabel(95), QStringLiteral("Field 95"));
        QCOMPARE(doc.slotValue(95), QStringLiteral("value 95"));

        // Set before the row is made: one notice, and the value is drawn.
        QSignalSpy changed(&doc, &ucDocument::DataChanged);
        doc.DoSetData(QStringLiteral("Field 95"), QStringLiteral("set early"));
        doc.DoSetData(QStringLiteral("Field 95"), QStringLiteral("set early"));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(doc.slotValue(95), QStringLiteral("set early"));
        const QList<Drawing::Text> texts = doc.DoDrawField(0, 0).texts();
        QVERIFY(std::any_of(texts.cbegin(), texts.cend(),
                            [](const Drawing::Text &t) { return t.text == "set early"; }));

        auto *area = doc.findChild<QScrollArea *>();
        QScrollBar *bar = area->verticalScrollBar();
        if (how == "scroll") {
            bar->setValue(bar->maximum());
        } else if (how == "wheel") {
            const QPoint at = area->viewport()->rect().center();
            for (int step = 0; step < 200 && bar->value() < bar->maximum(); ++step) {
                QWheelEvent wheel(at, area->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120),
                                  Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
                QApplication::sendEvent(area->viewport(), &wheel);
            }
        } else if (how == "grow") {
            doc.resize(500, 6000);
        } else {
            QVERIFY(doc.slotInput(95));
        }
        QApplication::processEvents();

        auto *input = doc.findChild<SlotInput *>(QStringLiteral("cbe95"));
        QVERIFY(input);
        QCOMPARE(input, doc.slotInput(95));
        QCOMPARE(input->text(), QStringLiteral("set early"));
        QCOMPARE(choicesOf(input), QStringList({"north", "south"}));
        QCOMPARE(doc.findChild<QLabel *>(QStringLiteral("tb95"))->text(),
                 QStringLiteral("Field 95"));
        QCOMPARE(changed.count(), 1); // making the row is no change
        if (how != "number") {
            QVERIFY(input->isVisible());
            // The rows made hold the place the others held: the last one is in view.
            doc.slotInput(100);
            bar->setValue(bar->maximum());
            QApplication::processEvents();
            const QRect shown = area->viewport()->rect();
            const QRect last(doc.slotInput(100)->mapTo(area->viewport(), QPoint(0, 0)),
                             doc.slotInput(100)->size());
            QVERIFY(shown.contains(last));
        }
        // The user's typing in a made row is a change like any other.
        QTest::keyClick(input->lineEdit(), Qt::Key_End);
        QTest::keyClicks(input->lineEdit(), QStringLiteral("!"));
        QCOMPARE(doc.slotValue(95), QStringLiteral("set early!"));
        QCOMPARE(changed.count(), 2);
    }

    void tabReachesEveryRowInOrder_data()
    {
        QTest::addColumn<bool>("forward");
        QTest::addColumn<int>("start");     // asked for by number and given the focus
        QTest::addColumn<int>("madeFirst"); // a slot asked for by number before that, or 0
        QTest::newRow("forward from the first") << true << 1 << 0;
        QTest::newRow("backward from the last") << false << 100 << 0;
        QTest::newRow("forward past a row made out of turn") << true << 1 << 61;
        QTest::newRow("forward from a row made out of turn") << true << 61 << 0;
        QTest::newRow("backward from a row made out of turn") << false << 61 << 0;
    }

    void tabReachesEveryRowInOrder()
    {
        QFETCH(bool, forward);
        QFETCH(int, start);
        QFETCH(int, madeFirst);
        TestDatabase db;
        const QList<int> hidden{30, 71, 72};
        const int key = templateOf(100, hidden);
        ucDocument doc;
        QVERIFY(showActive(doc, key, {500, 300}));
        if (madeFirst)
            QVERIFY(doc.slotInput(madeFirst));
        QList<int> expected;
        for (int slot = start; slot >= 1 && slot <= 100; slot += forward ? 1 : -1)
            if (!hidden.contains(slot))
                expected << slot;
        doc.slotInput(start)->setFocus();
        QList<int> visited;
        for (int step = 0; step < expected.size(); ++step) {
            visited << focusedSlot(doc);
            QTest::keyClick(QApplication::focusWidget(), forward ? Qt::Key_Tab : Qt::Key_Backtab);
        }
        QCOMPARE(visited, expected);
    }

    // A refilled form (the window keeps it for the next document) shows the new fields on the
    // rows it made for the old ones and on those it makes later.
    void refilledFormShowsTheNewFields()
    {
        TestDatabase db;
        const int first = templateOf(100);
        FieldDataList fields;
        for (int i = 1; i <= 60; ++i) {
            fields << field(i, QStringLiteral("new %1").arg(i));
            fields.last().FieldName = QStringLiteral("New %1").arg(i);
        }
        fields[0].DefaultValue = QStringLiteral("value 1"); // as the first template has it
        const int second = templateWith(fields);
        ucDocument doc;
        doc.resize(500, 300);
        doc.DoGetDocumentField(first);
        doc.show();
        QVERIFY(QTest::qWaitForWindowExposed(&doc));
        QVERIFY(doc.slotInput(80)); // a row made for the old fields only
        doc.slotInput(1)->lineEdit()->setCursorPosition(3);
        const int made = int(doc.findChildren<SlotInput *>().size());
        doc.DoGetDocumentField(second);
        // Rows out of view are let go of, and made again when needed.
        QVERIFY(!doc.findChild<SlotInput *>(QStringLiteral("cbe80")));
        QCOMPARE(doc.findChildren<SlotInput *>().size(), made - 2);
        for (int slot : {1, 40, 60}) {
            QCOMPARE(doc.slotInput(slot)->text(), fields.at(slot - 1).DefaultValue);
            QCOMPARE(doc.findChild<QLabel *>(QStringLiteral("tb%1").arg(slot))->text(),
                     QStringLiteral("New %1").arg(slot));
        }
        // A long value shows from its start, also one the last document had in the same slot.
        QCOMPARE(doc.slotInput(1)->lineEdit()->cursorPosition(), 0);
        QVERIFY(doc.slotInput(80)->text().isEmpty());
        QCOMPARE(doc.slotVisibility(80), Visibility::Hidden);
        QCOMPARE(doc.pairVisibility(40), Visibility::Collapsed);
        QVERIFY(doc.findChild<QLabel *>(QStringLiteral("tb80"))->text().isEmpty());
    }
};

class DocumentRenderingTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { DatePlaceholders::PinClock({}); }

    void drawsEachSlotsCurrentValue()
    {
        TestDatabase db;
        FieldDataList fields{field(1), field(2, QString()), field(3)};
        fields[0].Left = 10;
        fields[0].Top = 20;
        fields[2].EditHidden = true;
        ucDocument doc;
        doc.DoGetDocumentField(templateWith(fields));
        doc.slotInput(1)->setText(QStringLiteral("typed"));

        const Drawing preview = doc.DoDrawField(0, 0);
        QCOMPARE(preview.texts().size(), 2); // the empty value draws nothing
        QCOMPARE(preview.texts().at(0).text, QStringLiteral("typed"));
        QCOMPARE(preview.texts().at(0).topLeft, QPointF(37.79527559055118, 75.59055118110236));
        QCOMPARE(preview.texts().at(1).text, QStringLiteral("value 3")); // hidden from entry

        const Drawing printed = doc.DoDrawField(10, -5);
        QCOMPARE(printed.texts().at(0).topLeft,
                 QPointF(37.79527559055118 + 10, 75.59055118110236 - 5));
        // The stored default is untouched by what the user typed.
        QCOMPARE(ucDocument::FieldList().at(0).DefaultValue, QStringLiteral("value 1"));
    }

    void allEmptyDrawsNothing()
    {
        TestDatabase db;
        ucDocument doc;
        doc.DoGetDocumentField(templateWith({field(1, QString()), field(2, QString())}));
        QVERIFY(doc.DoDrawField(3, 4).isEmpty());
    }

    void laterFieldIsOnTop()
    {
        TestDatabase db;
        FieldDataList fields{field(1, QString(u'\u2588')), field(2, QString(u'\u2588'))};
        for (FieldData &f : fields) {
            f.Left = 10;
            f.Top = 10;
            f.FontName = QStringLiteral("DejaVu Sans");
            f.FontSize = 40;
        }
        fields[0].ForeColor = QStringLiteral("#FFFF0000");
        fields[1].ForeColor = QStringLiteral("#FF0000FF");
        ucDocument doc;
        doc.DoGetDocumentField(templateWith(fields));
        const Drawing drawing = doc.DoDrawField(0, 0);
        QImage image(200, 200, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        drawing.paint(painter);
        painter.end();
        QCOMPARE(image.pixelColor(drawing.texts().at(0).bounds().center().toPoint()),
                 QColor(Qt::blue));
    }

    void placeholdersExpandAtEachCallAndStayInTheSlot()
    {
        TestDatabase db;
        QDateTime now(QDate(2026, 3, 3), QTime(0, 5, 9));
        DatePlaceholders::PinClock([&now] { return now; });
        ucDocument doc;
        doc.DoGetDocumentField(templateWith({field(1, QStringLiteral("{dd}.{mm}. {hh}:{nn}"))}));
        QCOMPARE(doc.DoDrawField(0, 0).texts().first().text, QStringLiteral("03.03. 00:05"));
        now = now.addSecs(60);
        QCOMPARE(doc.DoDrawField(0, 0).texts().first().text, QStringLiteral("03.03. 00:06"));
        QCOMPARE(doc.slotValue(1), QStringLiteral("{dd}.{mm}. {hh}:{nn}"));
    }

    void damagedFieldIdsDrawWhatTheSlotShows()
    {
        TestDatabase db;
        const int key = templateOf(2);
        // A third field numbered 5 by something other than the field store.
        TestDatabase::exec(
            QStringLiteral(
                "INSERT INTO Field (FieldID, DocumentID, FieldName, \"Left\", Top, Width, Height, "
                "DefaultValue, FontName, FontSize, ForeColor) VALUES (5, %1, 'Odd', 10, 50, 40, 7, "
                "'odd value', 'Liberation Sans', 14, '#FF000000')")
                .arg(key));
        ucDocument doc;
        doc.DoGetDocumentField(key);
        QCOMPARE(doc.slotLabel(3), QStringLiteral("Odd"));
        doc.DoSetData(QStringLiteral("Odd"), QStringLiteral("shown and printed"));
        QCOMPARE(doc.DoDrawField(0, 0).texts().at(2).text, QStringLiteral("shown and printed"));
        // Records beyond the slots are never drawn.
        ucDocument::FieldList().append(field(101));
        QCOMPARE(doc.DoDrawField(0, 0).texts().size(), 3);
    }
};

OVERPRINT_TEST(DocumentFormTest);
OVERPRINT_TEST(DocumentRenderingTest);
OVERPRINT_TEST(DocumentRowsTest);
#include "tst_document.moc"
