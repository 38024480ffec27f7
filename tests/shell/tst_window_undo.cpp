/*
 * Drives the main window through real key presses, mouse actions and commands, and checks that
 * edits of a design or word list can be undone and redone. The helpers turn millimetres into
 * viewport points, reach widgets by object name and copy the visible state into a Snapshot. A
 * table test supplies an opening step, an acting step and the expected step name; one common body
 * then compares snapshots before, after, undone and redone. Other tests cover the saved state, tab
 * switching, edits not yet applied and keyboard focus. The field and word lists are static, so
 * they outlive each window and are emptied between tests.
 */
#include "DesignHistory.h"
#include "FieldTableModel.h"
#include "PreviewDrag.h"
#include "TestMain.h"
#include "WindowFixture.h"
#include "WordTableModel.h"
#include "ucFUW.h"
#include "ucField.h"
#include "ucTemplate.h"

#include <QAction>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGraphicsView>
#include <QImage>
#include <QLineEdit>
#include <QListWidgetItem>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>
#include <functional>

namespace {

using Step = std::function<void(WindowFixture &)>;

// Rows in the field list as designSample opens it, counted from zero. They hold only until a step
// reorders the list: after one move down the customer is at Customer + 1.
constexpr int Customer = 2;
constexpr int Packages = 8;
constexpr int Remarks = 9; // 12, 168 mm, 124 x 12 mm in the sample

// Searches all descendants by object name and type; a null parent counts as not found. Callers use
// the result directly, so the warning puts the missing name in the test log first.
template <class T> T *child(QWidget *parent, const char *name)
{
    T *found = parent ? parent->findChild<T *>(QString::fromLatin1(name)) : nullptr;
    if (!found)
        qWarning("no %s", name);
    return found;
}

QWidget *viewport(WindowFixture &f)
{
    return f.window->preview()->view()->viewport();
}

// The scene is measured in pixels, so millimetres are divided by MMperPixel before the view maps
// them. The result depends on the current zoom and scroll position, so work it out just before use
// instead of keeping it.
QPoint viewPoint(WindowFixture &f, QPointF mm)
{
    return f.window->preview()->view()->mapFromScene(mm / App::MMperPixel);
}

void clickAt(WindowFixture &f, QPointF mm)
{
    QTest::mousePress(viewport(f), Qt::LeftButton, {}, viewPoint(f, mm));
    QTest::mouseRelease(viewport(f), Qt::LeftButton, {}, viewPoint(f, mm));
}

// byMM is an offset, not a target: from (136, 180) by (5, 3) the drag ends at (141, 183). Both
// ends are mapped before the button goes down, so nothing the view does during the drag can shift
// the target.
void dragOnPreview(WindowFixture &f, QPointF fromMM, QPointF byMM)
{
    const QPoint from = viewPoint(f, fromMM);
    const QPoint to = viewPoint(f, fromMM + byMM);
    dragAcross(viewport(f), from, to);
}

// Goes through the view's current index, as a user's choice of a cell does, so the panel hears of
// the change and follows it.
void focusRow(QWidget *panel, const char *grid, int row)
{
    auto *view = child<QTableView>(panel, grid);
    view->setCurrentIndex(view->model()->index(row, 1));
}

void click(QWidget *panel, const char *button)
{
    QTest::mouseClick(child<QToolButton>(panel, button), Qt::LeftButton);
}

// With everything selected, the first key replaces the old text. Real keys are used because
// QLineEdit::setText() does not emit textEdited and clears the editor's own undo history. An empty
// text sends no keys and would leave the old text in place.
void typeOver(QLineEdit *edit, const QString &text)
{
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

// The sample delivery note open for design on its field tab, the customer field focused.
void designSample(WindowFixture &f)
{
    f.selectTemplate(0);
    f.trigger("bTemplateEdit");
    // Tab 0 holds the template panel and tab 1 the field panel. The panels are reached only after
    // bTemplateEdit has opened the design.
    f.window->workspace()->setCurrentIndex(1);
    focusRow(f.window->fieldPanel(), "gridField", Customer);
}

// The sample's word list of carriers open, its second word focused.
void openCarriers(WindowFixture &f)
{
    // A list is open for editing as soon as it is selected; unlike a template it needs no further
    // command.
    f.selectList(0);
    focusRow(f.window->fuwPanel(), "gridWord", 1);
}

// Everything a step can change, as the editors and lists show it.
struct Snapshot
{
    FieldDataList fields;
    WordDataList words;
    QString templateName;
    double paperWidth = 0;
    QString picture;
    QString chosenPicture;
    QString listName;
    // Compares member by member, so a member added above joins every undo and redo check by
    // itself. The paper width is compared exactly, without a tolerance.
    bool operator==(const Snapshot &) const = default;
};

// Copies the state, so later edits do not reach a snapshot already taken. Members of a panel that
// is not open keep their defaults; the static lists are read only when their panel exists, so
// leftovers cannot slip in.
Snapshot take(WindowFixture &f)
{
    Snapshot s;
    if (f.window->fieldPanel())
        s.fields = ucField::FieldList();
    if (ucTemplate *t = f.window->templatePanel()) {
        s.templateName = t->templateName();
        s.paperWidth = child<QDoubleSpinBox>(t, "sptWidth")->value();
        s.picture = child<QLineEdit>(t, "txtTemplateBackPicture")->text();
        s.chosenPicture = t->chosenPicturePath();
    }
    if (ucFUW *l = f.window->fuwPanel()) {
        s.words = ucFUW::WordList();
        s.listName = l->listName();
    }
    return s;
}

// The tab and the window title name the design or list as its editor holds it; the navigation
// keeps the stored name until a save.
void checkNamesShown(WindowFixture &f, const QString &stored)
{
    // A failed check leaves only this helper by default: the test is marked as failed, but its
    // caller carries on.
    const Snapshot s = take(f);
    // An open word list panel decides which name counts; without one the template's name is
    // expected.
    const bool list = f.window->fuwPanel() != nullptr;
    const QString name = list ? s.listName : s.templateName;
    QCOMPARE(f.window->workspace()->tabText(0), name);
    // windowTitle() returns the text with its [*] placeholder, which Qt replaces by the modified
    // mark only on display. The same check therefore holds for a clean and a changed window.
    QVERIFY2(f.window->windowTitle().startsWith(name + QStringLiteral("[*] — ")),
             qPrintable(f.window->windowTitle()));
    const QListWidgetItem *entry = (list ? f.lists() : f.templates())->selectedItem();
    QVERIFY(entry);
    QCOMPARE(entry->text(), stored);
}

// The text includes the ampersand of the menu shortcut, so expected values start with “&Undo” or
// “&Redo”.
QString actionText(WindowFixture &f, const char *name)
{
    return f.window->action(QString::fromLatin1(name))->text();
}

// The editors show the focused field as the list holds it: an undo leaves nothing pending.
void checkEditorsShowFocusedField(WindowFixture &f)
{
    ucField *fields = f.window->fieldPanel();
    // With a word list open, or no row focused (a negative row), there is nothing to compare and
    // the check passes.
    if (!fields || fields->focusedRow() < 0)
        return;
    const FieldData &shown = ucField::FieldList().at(fields->focusedRow());
    QCOMPARE(child<QLineEdit>(fields, "txtFieldName")->text(), shown.FieldName);
    QCOMPARE(child<QDoubleSpinBox>(fields, "sptLeft")->value(), shown.Left);
    QVERIFY(!fields->hasUnappliedChanges());
}

const Step nothing = [](WindowFixture &) {};

QString writePicture(const QString &folder)
{
    QImage scan(300, 400, QImage::Format_RGB32);
    // A new QImage has undefined pixels until it is filled.
    scan.fill(Qt::white);
    const QString path = folder + QStringLiteral("/scan.png");
    scan.save(path);
    return path;
}

} // namespace

// Lets QTest carry a std::function as a table column. The macro has to stand at global scope and
// before the first use of Step as a column, hence its place right after the anonymous namespace.
Q_DECLARE_METATYPE(Step)

class WindowUndoTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // QTest calls this after each test function and each table row. The row's own window is gone
    // by then, but the static lists are not.
    void cleanup()
    {
        ucField::FieldList().clear();
        ucFUW::WordList().clear();
    }
    void everyStepUndoesAndRedoes_data();
    void everyStepUndoesAndRedoes();
    void markerFollowsTheSavedState();
    void nudgesThereAndBackLeaveNothingToUndo();
    void undoShowsThePanelOfTheStep();
    void undoSettlesUnappliedEdits_data();
    void undoSettlesUnappliedEdits();
    void focusedTextEditorKeepsItsOwnUndo_data();
    void focusedTextEditorKeepsItsOwnUndo();
};

void WindowUndoTest::everyStepUndoesAndRedoes_data()
{
    QTest::addColumn<Step>("open");
    QTest::addColumn<Step>("act");
    QTest::addColumn<QString>("stepName");
    // A table cell must have exactly its column's type, so functions and lambdas are turned into a
    // Step before they are streamed in.
    const Step design = designSample;
    const Step carriers = openCarriers;
    // The panels are looked up when a step runs, since no window exists while the table is built.
    // The steps capture these helpers by value because they outlive this function.
    const auto fields = [](WindowFixture &f) { return f.window->fieldPanel(); };
    const auto words = [](WindowFixture &f) { return f.window->fuwPanel(); };

    QTest::newRow("add") << design << Step([=](WindowFixture &f) {
        typeOver(child<QLineEdit>(fields(f), "txtFieldName"), QStringLiteral("Extra"));
        click(fields(f), "cmdAdd");
    }) << QStringLiteral("adding “Extra”");
    QTest::newRow("delete") << design << Step([=](WindowFixture &f) {
        // The click itself asks the question, so the answer has to be in the queue beforehand.
        f.dialogs->questionAnswers.enqueue(true);
        click(fields(f), "cmdDelete");
    }) << QStringLiteral("deleting “Customer”");
    QTest::newRow("up") << design << Step([=](WindowFixture &f) { click(fields(f), "cmdUp"); })
                        << QStringLiteral("moving “Customer” up");
    QTest::newRow("down") << design << Step([=](WindowFixture &f) { click(fields(f), "cmdDown"); })
                          << QStringLiteral("moving “Customer” down");
    QTest::newRow("copy") << design << Step([=](WindowFixture &f) { click(fields(f), "cmdCopy"); })
                          << QStringLiteral("copying “Customer”");
    // Two editors change but one Apply makes one step, and it is named after the new name, not
    // after “Customer”.
    QTest::newRow("apply") << design << Step([=](WindowFixture &f) {
        typeOver(child<QLineEdit>(fields(f), "txtFieldName"), QStringLiteral("Client"));
        child<QDoubleSpinBox>(fields(f), "sptTop")->setValue(61.25);
        click(fields(f), "cmdApply");
    }) << QStringLiteral("changes to “Client”");

    // The click lands in the middle of the remarks box: 12 + 124 / 2 = 74 and 168 + 12 / 2 = 174.
    // It moves the focus from the customer to the remarks.
    const Step remarks = [](WindowFixture &f) {
        designSample(f);
        clickAt(f, QPointF(74, 174));
    };
    // Starts inside the box, 28 mm from its left edge and half-way down, so the drag moves the
    // field and does not resize it.
    QTest::newRow("move") << remarks << Step([](WindowFixture &f) {
        dragOnPreview(f, QPointF(40, 174), QPointF(7.3, -4.6));
    }) << QStringLiteral("move of “Remarks”");
    // Starts on the bottom right corner: 12 + 124 = 136 and 168 + 12 = 180.
    QTest::newRow("resize") << remarks << Step([](WindowFixture &f) {
        dragOnPreview(f, QPointF(136, 180), QPointF(5, 3));
    }) << QStringLiteral("resize of “Remarks”");
    // Four key presses in two directions must merge into one step, as a single undo has to bring
    // back the opening state.
    QTest::newRow("nudge run") << remarks << Step([](WindowFixture &f) {
        for (Qt::Key key : {Qt::Key_Right, Qt::Key_Right, Qt::Key_Down, Qt::Key_Right})
            QTest::keyClick(f.window->preview()->view(), key);
    }) << QStringLiteral("nudge of “Remarks”");
    // The double-click places the field that is focused in the list, so Packages takes the focus
    // that designSample gave to the customer.
    QTest::newRow("box placement") << Step([=](WindowFixture &f) {
        designSample(f);
        focusRow(fields(f), "gridField", Packages);
    }) << Step([](WindowFixture &f) {
        QTest::mouseDClick(viewport(f), Qt::LeftButton, {}, viewPoint(f, QPointF(71, 125)));
    }) << QStringLiteral("placing “Packages” on a box");

    const Step templateTab = [](WindowFixture &f) {
        designSample(f);
        f.window->workspace()->setCurrentIndex(0);
    };
    const auto templ = [](WindowFixture &f) { return f.window->templatePanel(); };
    // There is no Apply here: each key changes the name at once, and the seven letters of
    // “Invoice” must still form one step.
    QTest::newRow("template name") << templateTab << Step([=](WindowFixture &f) {
        typeOver(child<QLineEdit>(templ(f), "txtTemplateName"), QStringLiteral("Invoice"));
    }) << QStringLiteral("renaming the template");
    // Both presses of the Up key must end up in one step.
    QTest::newRow("paper size") << templateTab << Step([=](WindowFixture &f) {
        auto *width = child<QDoubleSpinBox>(templ(f), "sptWidth");
        QTest::keyClick(width, Qt::Key_Up);
        QTest::keyClick(width, Qt::Key_Up);
    }) << QStringLiteral("changing the paper size");
    QTest::newRow("picture") << templateTab << Step([=](WindowFixture &f) {
        // Static, so that the picture still exists when undo and redo run, long after this step
        // has returned.
        static QTemporaryDir folder;
        f.dialogs->fileAnswers.enqueue(writePicture(folder.path()));
        click(templ(f), "cmdBrowseTemplatePicture");
    }) << QStringLiteral("changing the picture");

    QTest::newRow("word add") << carriers << Step([=](WindowFixture &f) {
        typeOver(child<QLineEdit>(words(f), "txtWordText"), QStringLiteral("FedEx"));
        click(words(f), "cmdAdd");
    }) << QStringLiteral("adding the word “FedEx”");
    QTest::newRow("word delete") << carriers << Step([=](WindowFixture &f) {
        f.dialogs->questionAnswers.enqueue(true);
        click(words(f), "cmdDelete");
    }) << QStringLiteral("deleting the word “UPS Standard”");
    QTest::newRow("word up") << carriers
                             << Step([=](WindowFixture &f) { click(words(f), "cmdUp"); })
                             << QStringLiteral("moving the word “UPS Standard” up");
    QTest::newRow("word down") << carriers
                               << Step([=](WindowFixture &f) { click(words(f), "cmdDown"); })
                               << QStringLiteral("moving the word “UPS Standard” down");
    QTest::newRow("word copy") << carriers
                               << Step([=](WindowFixture &f) { click(words(f), "cmdCopy"); })
                               << QStringLiteral("copying the word “UPS Standard”");
    // As with fields, the step carries the new text, while the other word rows name the focused
    // word, “UPS Standard”.
    QTest::newRow("word apply") << carriers << Step([=](WindowFixture &f) {
        typeOver(child<QLineEdit>(words(f), "txtWordText"), QStringLiteral("UPS Express"));
        click(words(f), "cmdApply");
    }) << QStringLiteral("changing the word to “UPS Express”");
    QTest::newRow("list name") << carriers << Step([=](WindowFixture &f) {
        typeOver(child<QLineEdit>(words(f), "txtFUWName"), QStringLiteral("Couriers"));
    }) << QStringLiteral("renaming the list");
}

// Starts from a clean window with an empty history, so after one undo any step left over would
// show as an enabled Undo.
void WindowUndoTest::everyStepUndoesAndRedoes()
{
    QFETCH(Step, open);
    QFETCH(Step, act);
    QFETCH(QString, stepName);
    WindowFixture f;
    open(f);
    QVERIFY(!f.window->dirty());
    QVERIFY(!f.enabled("bEditUndo"));
    QCOMPARE(actionText(f, "bEditUndo"), QStringLiteral("&Undo"));
    const Snapshot before = take(f);
    // Taken before the step: a rename changes the editor, the tab and the title, while the
    // navigation must go on showing this name.
    const QString stored = f.window->fuwPanel() ? before.listName : before.templateName;
    checkNamesShown(f, stored);

    act(f);
    const Snapshot after = take(f);
    // Without a real change the comparisons after undo and redo would prove nothing.
    QVERIFY(!(after == before));
    checkNamesShown(f, stored);
    QVERIFY(f.window->dirty());
    QCOMPARE(actionText(f, "bEditUndo"), QStringLiteral("&Undo ") + stepName);
    QVERIFY(!f.enabled("bEditRedo"));

    f.trigger("bEditUndo");
    QVERIFY(take(f) == before);
    QCOMPARE(f.window->statusText(), QStringLiteral("Undone: %1.").arg(stepName));
    checkEditorsShowFocusedField(f);
    checkNamesShown(f, stored);
    // The whole step went in one undo, and the history is back at the state it was opened in.
    QVERIFY(!f.enabled("bEditUndo"));
    QVERIFY(!f.window->dirty());
    QVERIFY(!f.enabled("bDocumentSave"));
    QCOMPARE(actionText(f, "bEditRedo"), QStringLiteral("&Redo ") + stepName);

    f.trigger("bEditRedo");
    QVERIFY(take(f) == after);
    QCOMPARE(f.window->statusText(), QStringLiteral("Done again: %1.").arg(stepName));
    checkEditorsShowFocusedField(f);
    checkNamesShown(f, stored);
    QVERIFY(f.window->dirty());
    QVERIFY(!f.enabled("bEditRedo"));
    // Covers the whole row: no warning may have appeared while opening, acting, undoing or
    // redoing.
    QVERIFY(f.dialogs->last(QStringLiteral("warning")) == nullptr);
}

// Dirty means different from the saved state, not merely edited: two steps need two undos before
// the marker goes out.
void WindowUndoTest::markerFollowsTheSavedState()
{
    WindowFixture f;
    designSample(f);
    ucField *fields = f.window->fieldPanel();
    const FieldDataList opened = ucField::FieldList();
    QTest::keyClick(f.window->preview()->view(), Qt::Key_Right); // the customer, nudged
    click(fields, "cmdDown");
    QVERIFY(f.window->dirty());
    f.trigger("bEditUndo");
    QVERIFY(f.window->dirty()); // the nudge is still there
    f.trigger("bEditUndo");
    QVERIFY(!f.window->dirty());
    QCOMPARE(ucField::FieldList(), opened);
    f.trigger("bEditRedo");
    f.trigger("bEditRedo");
    QVERIFY(f.window->dirty());

    f.trigger("bDocumentSave");
    QVERIFY(!f.window->dirty());
    // The history starts again at the saved state: nothing before it can be undone.
    QVERIFY(!f.enabled("bEditUndo"));
    QVERIFY(!f.enabled("bEditRedo"));
    const FieldDataList saved = ucField::FieldList();
    // Both redone steps were saved, so the customer is one row lower, at 2 + 1 = 3.
    QCOMPARE(saved.at(Customer + 1).FieldName, QStringLiteral("Customer"));

    QTest::keyClick(f.window->preview()->view(), Qt::Key_Left);
    QVERIFY(f.window->dirty());
    f.trigger("bEditUndo");
    QVERIFY(!f.window->dirty());
    QCOMPARE(ucField::FieldList(), saved);
    // Closing the design forgets its history too.
    f.trigger("bEditRedo");
    // The redo has made the design differ from the saved state again, so closing it asks, and the
    // answer must already be queued.
    f.dialogs->questionAnswers.enqueue(false); // do not save
    f.trigger("bDocumentWrite");
    QVERIFY(!f.enabled("bEditUndo"));
    QVERIFY(!f.enabled("bEditRedo"));
    QVERIFY(!f.window->dirty());
}

// The two nudges are equal and opposite. They merge into a step that changes nothing, which must
// vanish from the history instead of staying as an empty undo.
void WindowUndoTest::nudgesThereAndBackLeaveNothingToUndo()
{
    WindowFixture f;
    designSample(f);
    const FieldDataList opened = ucField::FieldList();
    QTest::keyClick(f.window->preview()->view(), Qt::Key_Right, Qt::ShiftModifier);
    QVERIFY(f.window->dirty());
    QTest::keyClick(f.window->preview()->view(), Qt::Key_Left, Qt::ShiftModifier);
    QCOMPARE(ucField::FieldList(), opened);
    QVERIFY(!f.window->dirty());
    QVERIFY(!f.enabled("bEditUndo"));
}

// Makes one step on each tab, then returns to the field tab, so the first undo has to switch to
// tab 0 and the second back to tab 1.
void WindowUndoTest::undoShowsThePanelOfTheStep()
{
    WindowFixture f;
    designSample(f);
    QTabWidget *tabs = f.window->workspace();
    QTest::keyClick(f.window->preview()->view(), Qt::Key_Up); // on the field tab
    tabs->setCurrentIndex(0);
    const QString name = f.window->templatePanel()->templateName();
    typeOver(child<QLineEdit>(f.window->templatePanel(), "txtTemplateName"),
             QStringLiteral("Invoice"));
    tabs->setCurrentIndex(1);
    f.trigger("bEditUndo");
    QCOMPARE(tabs->currentIndex(), 0);
    QCOMPARE(f.window->templatePanel()->templateName(), name);
    f.trigger("bEditUndo");
    QCOMPARE(tabs->currentIndex(), 1);
    QVERIFY(!f.window->dirty());
}

void WindowUndoTest::undoSettlesUnappliedEdits_data()
{
    QTest::addColumn<bool>("apply");
    QTest::newRow("apply them: that is the step") << true;
    QTest::newRow("drop them, then undo") << false;
}

// Undo with text still waiting in the editors asks first. If the answer is yes, the text is
// applied as a new step and nothing is undone; if no, the text is dropped and the last step, the
// nudge, is undone.
void WindowUndoTest::undoSettlesUnappliedEdits()
{
    QFETCH(bool, apply);
    WindowFixture f;
    designSample(f);
    ucField *fields = f.window->fieldPanel();
    const FieldData customer = ucField::FieldList().at(Customer);
    typeOver(child<QLineEdit>(fields, "txtFieldName"), QStringLiteral("Client"));
    // Edits still in the editors are no change of the design yet: nothing to save or undo.
    QVERIFY(fields->hasUnappliedChanges());
    QVERIFY(!f.window->dirty());
    QVERIFY(!f.enabled("bDocumentSave"));
    QVERIFY(!f.enabled("bEditUndo"));
    // A nudge moves the field and leaves the name waiting in the editors.
    QTest::keyClick(f.window->preview()->view(), Qt::Key_Down);
    // The nudge changed the position only; the typed name has not reached the list.
    const FieldData nudged = ucField::FieldList().at(Customer);
    QCOMPARE(nudged.FieldName, QStringLiteral("Customer"));
    QVERIFY(fields->hasUnappliedChanges());
    QCOMPARE(actionText(f, "bEditUndo"), QStringLiteral("&Undo nudge of “Customer”"));
    f.dialogs->questionAnswers.enqueue(apply);
    f.trigger("bEditUndo");
    QVERIFY(f.dialogs->last(QStringLiteral("question")));
    QVERIFY(!fields->hasUnappliedChanges());
    const FieldData now = ucField::FieldList().at(Customer);
    if (apply) {
        QCOMPARE(now.FieldName, QStringLiteral("Client"));
        // The nudge survives, which shows that the command stopped after applying the text.
        QCOMPARE(now.Top, nudged.Top);
        QCOMPARE(actionText(f, "bEditUndo"), QStringLiteral("&Undo changes to “Client”"));
    } else {
        // Both the typed name and the nudge are gone, so the field equals the copy taken before
        // them.
        QCOMPARE(now, customer);
        QVERIFY(!f.window->dirty());
    }
    checkEditorsShowFocusedField(f);
}

// One row for each kind of editor that the text lambda below can read: line edit, plain text edit
// and combo box.
void WindowUndoTest::focusedTextEditorKeepsItsOwnUndo_data()
{
    QTest::addColumn<QString>("editor");
    QTest::newRow("field name") << QStringLiteral("txtFieldName");
    QTest::newRow("default value") << QStringLiteral("txtDefaultValue");
    QTest::newRow("font name") << QStringLiteral("cmbFontName");
}

void WindowUndoTest::focusedTextEditorKeepsItsOwnUndo()
{
    QFETCH(QString, editor);
    WindowFixture f;
    designSample(f);
    f.window->activateWindow();
    // Keyboard focus takes effect only in an active window, and the rest of the test depends on
    // where the focus is.
    QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
    ucField *fields = f.window->fieldPanel();
    // Gives the design a step of its own, which would be lost if Ctrl+Z reached the window instead
    // of the editor.
    QTest::keyClick(f.window->preview()->view(), Qt::Key_Right);
    const FieldData nudged = ucField::FieldList().at(Customer);

    auto *widget = fields->findChild<QWidget *>(editor);
    QVERIFY(widget);
    const auto text = [widget] {
        if (auto *line = qobject_cast<QLineEdit *>(widget))
            return line->text();
        if (auto *plain = qobject_cast<QPlainTextEdit *>(widget))
            return plain->toPlainText();
        return qobject_cast<QComboBox *>(widget)->currentText();
    };
    const QString shown = text();
    widget->setFocus();
    // A widget may hand its focus to a proxy, so the keys go to whichever widget really has it.
    QWidget *typed = QApplication::focusWidget();
    QVERIFY(typed);
    // Drops any selection and puts the cursor behind the text, so that the typing is appended.
    QTest::keyClick(typed, Qt::Key_End);
    QTest::keyClicks(typed, QStringLiteral("xyz"));
    QCOMPARE(text(), shown + QStringLiteral("xyz"));
    // One press must take back all three letters, as the editor joins continuous typing into one
    // undo.
    QTest::keyClick(typed, Qt::Key_Z, Qt::ControlModifier);
    // The typing went; the design's own step is still there.
    QCOMPARE(text(), shown);
    QCOMPARE(ucField::FieldList().at(Customer), nudged);
    QVERIFY(f.enabled("bEditUndo"));

    // With the focus on the preview, the same keys undo the design's step.
    f.window->preview()->view()->setFocus();
    QTest::keyClick(f.window->preview()->view(), Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(!(ucField::FieldList().at(Customer) == nudged));
    QVERIFY(!f.window->dirty());
    QTest::keyClick(f.window->preview()->view(), Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(ucField::FieldList().at(Customer), nudged);
    // Ctrl+Shift+Z is tried when there is nothing left to redo. If it acted as an undo, the nudge
    // would disappear and the window would be clean.
    QTest::keyClick(f.window->preview()->view(), Qt::Key_Z,
                    Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(ucField::FieldList().at(Customer), nudged); // nothing more to redo
    QVERIFY(f.window->dirty());
}

OVERPRINT_TEST(WindowUndoTest);
#include "tst_window_undo.moc"
