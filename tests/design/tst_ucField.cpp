/*
 * Tests ucField, the editor for the fields of a template, against a new test database for each run
 * of a test function. Tests store fields through FieldStore, load them with DoGetTemplateField,
 * focus a grid row, change child widgets found by object name and run a command. Edits stay
 * pending in the widgets until Apply or Add takes them or a question settles them when the focus
 * leaves the row, and many tests follow that path. Results are read from ucField::FieldList(),
 * which editors share and which outlives them, and from signals, recorded dialogs, stored rows and
 * the drawing that DoDrawField returns.
 */
#include "App.h"
#include "ColorButton.h"
#include "FieldStore.h"
#include "FieldTableModel.h"
#include "RecordLimits.h"
#include "SampleData.h"
#include "ScriptedDialogs.h"
#include "StoreError.h"
#include "TestDatabase.h"
#include "TestMain.h"
#include "WordListStore.h"
#include "ucField.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QWheelEvent>
#include <functional>
#include <memory>

namespace {

// Derives the position and the default value from the ID so that tests can tell fields apart:
// field 2 has Left 20, Top 10 and "value 2". Box size, font, font size and colour are the same for
// every field, and tests compare with these numbers directly.
FieldData makeField(int id, const QString &name)
{
    FieldData f;
    f.FieldID = id;
    f.FieldName = name;
    f.Left = 10 * id;
    f.Top = 5 * id;
    f.Width = 40;
    f.Height = 7;
    f.FontName = QStringLiteral("Liberation Sans");
    f.FontSize = 12;
    f.ForeColor = QStringLiteral("#FF000000");
    f.DefaultValue = QStringLiteral("value %1").arg(id);
    return f;
}

// Stores count fields named F1..Fn under template 1 and loads them into a fresh editor.
std::unique_ptr<ucField> editorWith(int count)
{
    // The fields go through the database and not straight into FieldList(), so the load is
    // exercised as well. Row r holds field r + 1, and no row is focused after loading.
    FieldDataList fields;
    for (int i = 1; i <= count; ++i)
        fields << makeField(i, QStringLiteral("F%1").arg(i));
    FieldStore::ReplaceTemplateFields(App::Connection(), 1, fields);
    auto editor = std::make_unique<ucField>();
    editor->DoGetTemplateField(1);
    return editor;
}

// A negative row clears the current index, which the editor reports as focusedRow() -1. Leaving a
// row with pending edits makes the editor ask about them, so answers must be queued before this
// call.
void focus(ucField &editor, int row)
{
    auto *grid = editor.findChild<QTableView *>(QStringLiteral("gridField"));
    if (row < 0)
        grid->selectionModel()->clearCurrentIndex();
    else
        grid->setCurrentIndex(grid->model()->index(row, 1));
}

// The type and the object name must both match. A miss ends the whole test program through qFatal,
// so callers can use the result without a null check.
template <typename T> T *child(QWidget &parent, const char *name)
{
    T *found = parent.findChild<T *>(QLatin1String(name));
    if (!found)
        qFatal("no child %s", name);
    return found;
}

// Turns the wheel one notch down over widget, as the pointer resting on it does.
void turnWheel(QWidget *widget)
{
    // The event is aimed at the middle of the widget. An angle delta of 120 is one notch, and the
    // minus sign turns it towards the user, which scrolls down. A wheel event that the widget
    // ignores goes on to its parent, so a surrounding scroll area can take it.
    const QPointF at(widget->width() / 2.0, widget->height() / 2.0);
    QWheelEvent event(at, widget->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(widget, &event);
}

// What an editor shows: a combo box's text or a spin box's.
QString shownBy(QWidget *widget)
{
    // Pass a combo box or a spin box only: whatever is not a combo box is taken for a spin box
    // without a check.
    if (auto *combo = qobject_cast<QComboBox *>(widget))
        return combo->currentText();
    return qobject_cast<QAbstractSpinBox *>(widget)->text();
}

QStringList names()
{
    QStringList result;
    for (const FieldData &f : ucField::FieldList())
        result << f.FieldName;
    return result;
}

// Reads the IDs in list order; after a change to the list they are expected to count up from 1
// again.
QList<int> ids()
{
    QList<int> result;
    for (const FieldData &f : ucField::FieldList())
        result << f.FieldID;
    return result;
}

// Reads from the database, so it shows what a save really wrote and not what the shared list
// holds.
QList<int> storedIDs(int templateID)
{
    QList<int> result;
    for (const FieldData &f : FieldStore::ReadTemplateFields(App::Connection(), templateID))
        result << f.FieldID;
    return result;
}

} // namespace

// As in the word list tests, every data row gets its own init and cleanup, so each starts with a
// new database and an empty field list.
class TestFieldEditor : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestDatabase> db_;
    // Fetched again by init for each run; tests that compare the full list of dialogs depend on it
    // starting without any.
    ScriptedDialogs *dialogs_ = nullptr;

private Q_SLOTS:
    void init()
    {
        db_ = std::make_unique<TestDatabase>();
        dialogs_ = ScriptedDialogs::installNew();
        // The editor reads and shows font sizes in the default locale. Setting it here makes
        // "10.5" mean the same on every computer, and undoes the German locale that one test sets.
        QLocale::setDefault(QLocale::c());
    }
    void cleanup()
    {
        // The list is not part of any editor, so it must be emptied by hand or the next test would
        // see these fields.
        ucField::FieldList().clear();
        db_.reset();
    }

    void availability_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("enabled"); // the commands that are available, in order
        QTest::newRow("empty") << 0 << -1 << "Add";
        // Without a focused row only Add is left, however many fields there are.
        QTest::newRow("no focus") << 5 << -1 << "Add";
        QTest::newRow("first") << 5 << 0 << "Add Delete MoveDown Copy Apply";
        QTest::newRow("middle") << 5 << 2 << "Add Delete MoveUp MoveDown Copy Apply";
        QTest::newRow("last") << 5 << 4 << "Add Delete MoveUp Copy Apply";
        // The only field is first and last at once, so both moves are off.
        QTest::newRow("single") << 1 << 0 << "Add Delete Copy Apply";
        QTest::newRow("99 fields") << 99 << 98 << "Add Delete MoveUp Copy Apply";
        // With 100 fields both Add and Copy are off, since either would make the list longer.
        // Moving, deleting and applying do not, and stay available.
        QTest::newRow("100 fields") << 100 << 99 << "Delete MoveUp Apply";
        QTest::newRow("100, first") << 100 << 0 << "Delete MoveDown Apply";
    }
    void availability()
    {
        QFETCH(int, count);
        QFETCH(int, row);
        QFETCH(QString, enabled);
        auto editor = editorWith(count);
        focus(*editor, row);
        QCOMPARE(editor->focusedRow(), row);
        QStringList actual;
        // The names are collected in this fixed order, and the strings in the data rows must list
        // them in the same order.
        for (const char *name : {"Add", "Delete", "MoveUp", "MoveDown", "Copy", "Apply"}) {
            auto *action = editor->findChild<QAction *>(QLatin1String(name) + QLatin1String("Cmd"));
            QVERIFY(action);
            if (action->isEnabled())
                actual << QLatin1String(name);
        }
        QCOMPARE(actual.join(QLatin1Char(' ')), enabled);
    }

    // Starts at 98 so that two copies reach the limit: at 99 both actions are still on, at 100
    // both are off. The actions must therefore be updated after each change to the list, not just
    // when the focus moves.
    void availabilityFollowsAddAndCopy()
    {
        auto editor = editorWith(98);
        focus(*editor, 0);
        auto *add = child<QAction>(*editor, "AddCmd");
        auto *copy = child<QAction>(*editor, "CopyCmd");
        copy->trigger();
        QCOMPARE(ucField::FieldList().size(), 99);
        QVERIFY(add->isEnabled() && copy->isEnabled());
        copy->trigger();
        QCOMPARE(ucField::FieldList().size(), 100);
        QVERIFY(!add->isEnabled());
        QVERIFY(!copy->isEnabled());
        // QAction ignores trigger() while it is disabled.
        copy->trigger(); // unavailable: nothing happens
        QCOMPARE(ucField::FieldList().size(), 100);
    }

    // Calls Add directly, since its action is disabled with 100 fields. The name is a valid one,
    // which leaves the full list as the reason for the warning.
    void addOnFullListWarns()
    {
        auto editor = editorWith(100);
        QSignalSpy changed(editor.get(), &ucField::DataChanged);
        child<QLineEdit>(*editor, "txtFieldName")->setText(QStringLiteral("One more"));
        editor->Add();
        QCOMPARE(ucField::FieldList().size(), 100);
        QCOMPARE(dialogs_->kinds(), QStringList{QStringLiteral("warning")});
        QCOMPARE(changed.count(), 0);
    }

    void addName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("added");
        QTest::newRow("empty") << QString(QLatin1String("")) << false;
        // Blanks are not trimmed away: a name of three spaces is accepted and stored as it is.
        QTest::newRow("spaces") << QStringLiteral("   ") << true;
        QTest::newRow("text") << QStringLiteral("Total") << true;
    }
    void addName()
    {
        QFETCH(QString, name);
        QFETCH(bool, added);
        auto editor = editorWith(2);
        QSignalSpy changed(editor.get(), &ucField::DataChanged);
        child<QLineEdit>(*editor, "txtFieldName")->setText(name);
        editor->Add();
        QCOMPARE(ucField::FieldList().size(), added ? 3 : 2);
        QCOMPARE(changed.count(), added ? 1 : 0);
        // A refused name gives exactly one warning dialog and no signal; an accepted one gives a
        // signal and no warning.
        QCOMPARE(dialogs_->count(QStringLiteral("warning")), added ? 0 : 1);
        if (added)
            QCOMPARE(ucField::FieldList().last().FieldName, name);
        // The name editor marks an empty name, also when Add refuses it.
        QCOMPARE(child<QLabel>(*editor, "msgFieldName")->isVisibleTo(editor.get()), name.isEmpty());
    }

    void addTakesTheEditorsAndThePlacement()
    {
        auto editor = editorWith(2);
        // Focusing row 0 fills the widgets from field 1. Add reads the widgets, so what the test
        // does not change, such as the default value, comes from that field.
        focus(*editor, 0);
        QSignalSpy changed(editor.get(), &ucField::DataChanged);
        QSignalSpy focusChanged(editor.get(), &ucField::FocusedRowChanged);
        // The drag selection writes the placement; that alone changes nothing.
        editor->setPlacement(26.46, 13.23, 30.5, 6.25);
        QCOMPARE(changed.count(), 0);
        QCOMPARE(ucField::FieldList().at(0).Left, 10.0);
        child<QLineEdit>(*editor, "txtFieldName")->setText(QStringLiteral("Signature"));
        child<QComboBox>(*editor, "cmbFontSize")->setEditText(QStringLiteral("10.5"));
        child<QCheckBox>(*editor, "chkBold")->setChecked(true);
        // setProperty returns true only for a property the class declares, so this also catches a
        // widget without a "color" property. The last argument of QColor is the alpha value, which
        // ends up in front: 12 AB CD with alpha 80 becomes #8012ABCD.
        QVERIFY(child<QWidget>(*editor, "pupForeColor")
                    ->setProperty("color", QColor(0x12, 0xab, 0xcd, 0x80)));
        editor->Add();

        QCOMPARE(ucField::FieldList().size(), 3);
        const FieldData &f = ucField::FieldList().last();
        QCOMPARE(f.FieldID, 3);
        QCOMPARE(f.FieldName, QStringLiteral("Signature"));
        QCOMPARE(f.Left, 26.46);
        QCOMPARE(f.Top, 13.23);
        QCOMPARE(f.Width, 30.5);
        QCOMPARE(f.Height, 6.25);
        QCOMPARE(f.FontSize, 10.5);
        QVERIFY(f.FontBold);
        QCOMPARE(f.ForeColor, QStringLiteral("#8012ABCD"));
        // A field made by Add starts without a bond and with both spacings at zero; only Copy sets
        // a bond.
        QCOMPARE(f.BondFieldID, 0);
        QCOMPARE(f.WordSpacing, 0.0);
        QCOMPARE(f.RowSpacing, 0.0);
        QCOMPARE(f.DefaultValue, QStringLiteral("value 1")); // from the editors, i.e. field 1
        // The new field is the third, so the focus moves from row 0 to row 2, and this must be
        // reported once and not once per step.
        QCOMPARE(editor->focusedRow(), 2);
        QCOMPARE(focusChanged.count(), 1);
        QCOMPARE(changed.count(), 1);
    }

    void colourIsWrittenAsEightUpperCaseDigits_data()
    {
        QTest::addColumn<QColor>("color");
        QTest::addColumn<QString>("text");
        QTest::newRow("opaque black") << QColor(Qt::black) << "#FF000000";
        QTest::newRow("translucent") << QColor(0x12, 0xab, 0xcd, 0x80) << "#8012ABCD";
        QTest::newRow("white") << QColor(Qt::white) << "#FFFFFFFF";
    }
    // Checks the conversion alone first, then the whole way from the colour button through Apply
    // into the list.
    void colourIsWrittenAsEightUpperCaseDigits()
    {
        QFETCH(QColor, color);
        QFETCH(QString, text);
        QCOMPARE(ucField::ColorText(color), text);
        auto editor = editorWith(1);
        focus(*editor, 0);
        QVERIFY(child<QWidget>(*editor, "pupForeColor")->setProperty("color", color));
        editor->Apply();
        QCOMPARE(ucField::FieldList().at(0).ForeColor, text);
    }

    void sizeRule_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("result");
        QTest::addColumn<double>("value");
        // The results are kept as int because the data column has that type; sizeRule converts the
        // check's result in the same way.
        const int valid = ucField::SizeCheck::Valid, small = ucField::SizeCheck::TooSmall,
                  nan = ucField::SizeCheck::NotANumber, empty = ucField::SizeCheck::Empty,
                  large = ucField::SizeCheck::TooLarge;
        // The editor takes what the renderer draws and a package may hold, no more.
        const double largest = RecordLimits::LargestFontSize;
        QTest::newRow("12") << "C"
                            << "12" << valid << 12.0;
        QTest::newRow("1") << "C"
                           << "1" << valid << 1.0;
        QTest::newRow("10.5") << "C"
                              << "10.5" << valid << 10.5;
        QTest::newRow("0.5") << "C"
                             << "0.5" << small << 0.0;
        QTest::newRow("0") << "C"
                           << "0" << small << 0.0;
        QTest::newRow("negative") << "C"
                                  << "-3" << small << 0.0;
        QTest::newRow("letters") << "C"
                                 << "abc" << nan << 0.0;
        // The number is too big for a double, so it is reported as not a number and not as too
        // large.
        QTest::newRow("1e400") << "C"
                               << "1e400" << nan << 0.0;
        QTest::newRow("NaN") << "C"
                             << "NaN" << nan << 0.0;
        QTest::newRow("inf") << "C"
                             << "inf" << nan << 0.0;
        // Empty is a result of its own: it is no valid size, but it is no mistake to complain
        // about either.
        QTest::newRow("empty") << "C"
                               << "" << empty << 0.0;
        // The same text is read by the rules of the given locale, where the comma separates the
        // decimals: "12,5" gives 12.5.
        QTest::newRow("German comma") << "de_DE"
                                      << "12,5" << valid << 12.5;
        QTest::newRow("German 0,5") << "de_DE"
                                    << "0,5" << small << 0.0;
        // The limit itself is still valid, and half a unit above it is already too large.
        QTest::newRow("the largest") << "C" << QString::number(largest) << valid << largest;
        QTest::newRow("just above the largest")
            << "C" << QString::number(largest + 0.5) << large << 0.0;
        QTest::newRow("a million") << "C"
                                   << "1000000" << large << 0.0;
        // The number is written with the German locale because it will be read with it; a decimal
        // point would not mean the same there.
        QTest::newRow("German, above the largest")
            << "de_DE" << QLocale(QStringLiteral("de_DE")).toString(largest + 0.25) << large << 0.0;
    }
    void sizeRule()
    {
        QFETCH(QString, locale);
        QFETCH(QString, text);
        QFETCH(int, result);
        QFETCH(double, value);
        const ucField::SizeCheck check = ucField::CheckFontSize(text, QLocale(locale));
        QCOMPARE(int(check.result), result);
        // The value is compared only for a valid size, so the 0.0 in the other rows is never
        // looked at.
        if (result == ucField::SizeCheck::Valid)
            QCOMPARE(check.value, value);
        // A message is expected for everything but a valid and an empty size.
        QCOMPARE(ucField::SizeMessage(check.result).isEmpty(),
                 result == ucField::SizeCheck::Valid || result == ucField::SizeCheck::Empty);
    }

    // The size passes through the locale both ways: 10.5 is shown as "10,5", and a typed "11,25"
    // is stored as 11.25.
    void sizeShownInTheUsersFormat()
    {
        // Has to come before the editor is built and loaded, and replaces the C locale that init
        // has set.
        QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
        FieldDataList fields{makeField(1, QStringLiteral("A"))};
        fields[0].FontSize = 10.5;
        FieldStore::ReplaceTemplateFields(App::Connection(), 1, fields);
        ucField editor;
        editor.DoGetTemplateField(1);
        focus(editor, 0);
        auto *size = child<QComboBox>(editor, "cmbFontSize");
        QCOMPARE(size->currentText(), QStringLiteral("10,5"));
        size->setEditText(QStringLiteral("11,25"));
        editor.Apply();
        QCOMPARE(ucField::FieldList().at(0).FontSize, 11.25);
    }

    void sizeBlocksAddAndApply_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<double>("appliedSize"); // size of field 1 after Apply
        QTest::newRow("0.5") << "0.5" << false << 12.0;
        QTest::newRow("letters") << "abc" << false << 12.0;
        QTest::newRow("1e400") << "1e400" << false << 12.0;
        QTest::newRow("above the largest")
            << QString::number(RecordLimits::LargestFontSize + 1) << false << 12.0;
        QTest::newRow("1") << "1" << true << 1.0;
        QTest::newRow("the largest") << QString::number(RecordLimits::LargestFontSize) << true
                                     << RecordLimits::LargestFontSize;
        // An empty size does not block Apply; the field simply keeps its 12.
        QTest::newRow("empty keeps the size") << "" << true << 12.0;
    }
    // A refused size must hold back the complete Apply, so the new name is not written either.
    void sizeBlocksAddAndApply()
    {
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        QFETCH(double, appliedSize);
        auto editor = editorWith(2);
        focus(*editor, 0);
        QSignalSpy changed(editor.get(), &ucField::DataChanged);
        child<QLineEdit>(*editor, "txtFieldName")->setText(QStringLiteral("Renamed"));
        child<QComboBox>(*editor, "cmbFontSize")->setEditText(text);
        // The label below the size follows the text while it is edited, before any command runs.
        QCOMPARE(child<QLabel>(*editor, "msgFontSize")->isVisibleTo(editor.get()), !accepted);

        editor->Apply();
        QCOMPARE(ucField::FieldList().at(0).FieldName,
                 accepted ? QStringLiteral("Renamed") : QStringLiteral("F1"));
        QCOMPARE(ucField::FieldList().at(0).FontSize, appliedSize);

        // Row 0 is current already, so this moves no focus and raises no question. The text is set
        // again so that Add starts from the same input as Apply did.
        focus(*editor, 0);
        child<QComboBox>(*editor, "cmbFontSize")->setEditText(text);
        editor->Add();
        QCOMPARE(ucField::FieldList().size(), accepted ? 3 : 2);
        if (accepted) // an empty size gives the new field the size last shown
            QCOMPARE(ucField::FieldList().last().FontSize, appliedSize);
        // One signal comes from Apply and one from Add, or none when both are refused.
        QCOMPARE(changed.count(), accepted ? 2 : 0);
        // A refused size is explained by the label alone. A refused box size, in contrast, also
        // brings up a warning dialog.
        QCOMPARE(dialogs_->calls.size(), 0);
    }

    // A template made on another computer may name a font this one lacks; the field then
    // prints in another family, with other widths, and the editor says which.
    void missingFontIsNamedWithItsStandIn_data()
    {
        QTest::addColumn<QString>("stored"); // the font the field is loaded with
        QTest::addColumn<QString>("typed");  // then typed into the font editor; empty: none
        QTest::addColumn<QString>("missing");
        QTest::newRow("installed") << "Liberation Sans"
                                   << ""
                                   << "";
        QTest::newRow("from another computer") << "Frutiger Nonesuch"
                                               << ""
                                               << "Frutiger Nonesuch";
        QTest::newRow("typed") << "Liberation Sans"
                               << "Garamond Imaginary"
                               << "Garamond Imaginary";
        // The message must go away as soon as the typed family is an installed one.
        QTest::newRow("typed back to an installed one") << "Frutiger Nonesuch"
                                                        << "DejaVu Serif"
                                                        << "";
        // Family names are matched without regard to case, so this counts as installed.
        QTest::newRow("in other capitals") << "liberation serif"
                                           << ""
                                           << "";
    }
    void missingFontIsNamedWithItsStandIn()
    {
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        QFETCH(QString, missing);
        FieldData field = makeField(1, QStringLiteral("Customer"));
        field.FontName = stored;
        // The font name is stored without the editor, as it would arrive from another computer;
        // the editor first sees it on loading.
        FieldStore::ReplaceTemplateFields(App::Connection(), 1, {field});
        ucField editor;
        editor.DoGetTemplateField(1);
        focus(editor, 0);
        if (!typed.isEmpty())
            child<QComboBox>(editor, "cmbFontName")->setEditText(typed);
        auto *message = child<QLabel>(editor, "msgFontName");
        QCOMPARE(message->isVisibleTo(&editor), !missing.isEmpty());
        if (missing.isEmpty())
            return;
        // The message names the missing family and the installed one that stands in for it.
        const QString text = message->text();
        QVERIFY2(text.startsWith(QStringLiteral("“%1” is not installed").arg(missing)),
                 qPrintable(text));
        const qsizetype open = text.lastIndexOf(QStringLiteral("“"));
        const QString standIn =
            text.mid(open + 1, text.lastIndexOf(QStringLiteral("”")) - open - 1);
        QVERIFY2(QFontDatabase::hasFamily(standIn), qPrintable(text));
        QVERIFY2(standIn != missing, qPrintable(text));
    }

    void boxWithoutInsideIsRefused_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::addColumn<QString>("wrong"); // the editor marked: "sptWidth", "sptHeight", none
        // Zero counts as wrong just like a negative length, and 0.01 in both directions is already
        // accepted.
        QTest::newRow("no width") << 0.0 << 7.0 << "sptWidth";
        QTest::newRow("negative width") << -12.5 << 7.0 << "sptWidth";
        QTest::newRow("no height") << 40.0 << 0.0 << "sptHeight";
        QTest::newRow("negative height") << 40.0 << -0.01 << "sptHeight";
        QTest::newRow("a hundredth each way") << 0.01 << 0.01 << "";
    }
    void boxWithoutInsideIsRefused()
    {
        QFETCH(double, width);
        QFETCH(double, height);
        QFETCH(QString, wrong);
        const bool accepted = wrong.isEmpty();
        auto editor = editorWith(2);
        focus(*editor, 0);
        QSignalSpy changed(editor.get(), &ucField::DataChanged);
        child<QLineEdit>(*editor, "txtFieldName")->setText(QStringLiteral("Renamed"));
        auto *widthEditor = child<QDoubleSpinBox>(*editor, "sptWidth");
        auto *heightEditor = child<QDoubleSpinBox>(*editor, "sptHeight");
        widthEditor->setValue(width);
        heightEditor->setValue(height);
        // Marked where it is wrong, and kept as typed: nothing is put right behind the user.
        QCOMPARE(widthEditor->value(), width);
        QCOMPARE(heightEditor->value(), height);
        // Only the label of the wrong length may show, never the one beside the other editor.
        QCOMPARE(child<QLabel>(*editor, "msgWidth")->isVisibleTo(editor.get()),
                 wrong == QLatin1String("sptWidth"));
        QCOMPARE(child<QLabel>(*editor, "msgHeight")->isVisibleTo(editor.get()),
                 wrong == QLatin1String("sptHeight"));

        // Apply takes all or nothing: with a bad width, the name stays F1 and the box stays 40 by
        // 7.
        editor->Apply();
        const FieldData &first = ucField::FieldList().at(0);
        QCOMPARE(first.FieldName, accepted ? QStringLiteral("Renamed") : QStringLiteral("F1"));
        QCOMPARE(first.Width, accepted ? width : 40.0);
        QCOMPARE(first.Height, accepted ? height : 7.0);
        QCOMPARE(dialogs_->calls.size(), accepted ? 0 : 1);
        if (!accepted) {
            QCOMPARE(dialogs_->calls.at(0).kind, QStringLiteral("warning"));
            // The text is asked for with -1 although the rows use 0, -12.5 or -0.01, so the
            // message must not depend on which refused length was typed. The second argument is
            // true for the width and false for the height.
            QVERIFY2(dialogs_->calls.at(0).text.contains(
                         ucField::BoxSizeMessage(-1, wrong == QLatin1String("sptWidth"))),
                     qPrintable(dialogs_->calls.at(0).text));
        }

        // Both lengths are entered again so that Add is tried with the same box as Apply, whatever
        // the editors show by now. Its refusal adds the second warning.
        widthEditor->setValue(width);
        heightEditor->setValue(height);
        editor->Add();
        QCOMPARE(ucField::FieldList().size(), accepted ? 3 : 2);
        QCOMPARE(dialogs_->calls.size(), accepted ? 0 : 2);
        QCOMPARE(changed.count(), accepted ? 2 : 0);

        // Saved, the list holds only boxes that have an inside.
        editor->DoSaveTemplateField(1);
        for (const FieldData &f : FieldStore::ReadTemplateFields(App::Connection(), 1))
            QVERIFY(f.Width > 0 && f.Height > 0);
    }

    // Answering yes does not get a bad box past the check: the question is followed by a warning
    // and the field keeps its width.
    void boxWithoutInsideIsNotAppliedOnLeaving()
    {
        auto editor = editorWith(2);
        focus(*editor, 0);
        child<QDoubleSpinBox>(*editor, "sptWidth")->setValue(-5);
        QVERIFY(editor->hasUnappliedChanges());
        dialogs_->questionAnswers << true; // yes, apply them
        focus(*editor, 1);
        QCOMPARE(ucField::FieldList().at(0).Width, 40.0);
        QCOMPARE(dialogs_->calls.size(), 2);
        QCOMPARE(dialogs_->calls.at(1).kind, QStringLiteral("warning"));
        QVERIFY(dialogs_->calls.at(1).text.contains(ucField::BoxSizeMessage(-5, true)));
        // Both fields are 40 wide, so this shows that -5 is gone from the editor, whichever row it
        // displays.
        QCOMPARE(child<QDoubleSpinBox>(*editor, "sptWidth")->value(), 40.0);
    }

    void deleteRenumbers_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("focusAfter");
        // The focus stays on the index, so the next field moves into it: after deleting F3 at row
        // 2, F4 is focused there. Deleting the last row leaves no such index, and the focus goes
        // one up, from 4 to 3.
        QTest::newRow("middle of five") << 2 << true << "F1 F2 F4 F5" << 2;
        QTest::newRow("first") << 0 << true << "F2 F3 F4 F5" << 0;
        QTest::newRow("last") << 4 << true << "F1 F2 F3 F4" << 3;
        QTest::newRow("answered no") << 2 << false << "F1 F2 F3 F4 F5" << 2;
    }
    void deleteRenumbers()
    {
        QFETCH(int, row);
        QFETCH(bool, confirm);
        QFETCH(QString, after);
        QFETCH(int, focusAfter);
        auto editor = editorWith(5);
        focus(*editor, row);
        QSignalSpy changed(editor.get(), &ucField::DataChanged);
        // Queued before the trigger, because Delete asks and reads the answer before it returns.
        dialogs_->questionAnswers.enqueue(confirm);
        child<QAction>(*editor, "DeleteCmd")->trigger();
        QCOMPARE(dialogs_->kinds(), QStringList{QStringLiteral("question")});
        // Enter keeps the field.
        QCOMPARE(dialogs_->last(QStringLiteral("question"))->onEnter, Dialogs::Answer::No);
        QCOMPARE(names().join(QLatin1Char(' ')), after);
        QList<int> expected;
        for (int i = 1; i <= ucField::FieldList().size(); ++i)
            expected << i;
        // The IDs count from 1 again after a deletion: F4 and F5 get 3 and 4 once F3 is gone.
        QCOMPARE(ids(), expected);
        QCOMPARE(changed.count(), confirm ? 1 : 0);
        QCOMPARE(editor->focusedRow(), focusAfter);
        // The editors show the field that is focused now.
        QCOMPARE(child<QLineEdit>(*editor, "txtFieldName")->text(),
                 ucField::FieldList().at(focusAfter).FieldName);
    }

    // Going from row 0 to no row counts as a focus change as well, so it must be signalled once.
    // Delete is then disabled and the drawing has no frame.
    void deleteTheOnlyFieldLeavesNoFocus()
    {
        auto editor = editorWith(1);
        focus(*editor, 0);
        QSignalSpy focusChanged(editor.get(), &ucField::FocusedRowChanged);
        dialogs_->questionAnswers.enqueue(true);
        editor->Delete();
        QVERIFY(ucField::FieldList().isEmpty());
        QCOMPARE(editor->focusedRow(), -1);
        QCOMPARE(focusChanged.count(), 1);
        QVERIFY(!child<QAction>(*editor, "DeleteCmd")->isEnabled());
        QVERIFY(!editor->DoDrawField().rectangle());
    }

    // The commands are called by name, past their disabled actions, so each one must check for
    // itself and explain the refusal.
    void refusedCommandsTellWhy_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("command");
        QTest::newRow("delete, no focus") << -1 << "Delete";
        QTest::newRow("up, no focus") << -1 << "MoveUp";
        QTest::newRow("down, no focus") << -1 << "MoveDown";
        QTest::newRow("up at first") << 0 << "MoveUp";
        QTest::newRow("down at last") << 2 << "MoveDown";
    }
    void refusedCommandsTellWhy()
    {
        QFETCH(int, row);
        QFETCH(QString, command);
        auto editor = editorWith(3);
        focus(*editor, row);
        QSignalSpy changed(editor.get(), &ucField::DataChanged);
        QVERIFY(QMetaObject::invokeMethod(editor.get(), qPrintable(command)));
        QCOMPARE(dialogs_->kinds(), QStringList{QStringLiteral("information")});
        QCOMPARE(names(), (QStringList{"F1", "F2", "F3"}));
        QCOMPARE(changed.count(), 0);
    }

    void moveKeepsTheFocusedIndex_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("after");
        // Moving up from row 2 and moving down from row 1 both swap F2 and F3, which is why the
        // two rows expect the same order.
        QTest::newRow("up") << 2 << "MoveUp"
                            << "F1 F3 F2 F4";
        QTest::newRow("down") << 1 << "MoveDown"
                              << "F1 F3 F2 F4";
    }
    // The focus keeps its index while the field moves away from it. After F3 has moved up from row
    // 2, that row holds F2, and the name editor must show F2.
    void moveKeepsTheFocusedIndex()
    {
        QFETCH(int, row);
        QFETCH(QString, command);
        QFETCH(QString, after);
        auto editor = editorWith(4);
        focus(*editor, row);
        QSignalSpy changed(editor.get(), &ucField::DataChanged);
        QVERIFY(QMetaObject::invokeMethod(editor.get(), qPrintable(command)));
        QCOMPARE(names().join(QLatin1Char(' ')), after);
        QCOMPARE(ids(), (QList<int>{1, 2, 3, 4}));
        QCOMPARE(editor->focusedRow(), row);
        QCOMPARE(child<QLineEdit>(*editor, "txtFieldName")->text(),
                 ucField::FieldList().at(row).FieldName);
        QCOMPARE(changed.count(), 1);
    }

    // A copy remembers the ID its source had at the time of copying, in BondFieldID. Later moves
    // change the IDs but leave this number as it is.
    void copyKeepsBondAfterMoves()
    {
        auto editor = editorWith(5);
        focus(*editor, 2);
        child<QLineEdit>(*editor, "txtFieldName")->setText(QStringLiteral("typed, not applied"));
        // The name typed above is pending, so Copy asks about it first. No answer is queued, which
        // counts as No, and the copy gets the name from the list.
        editor->Copy();
        QCOMPARE(ucField::FieldList().size(), 6);
        FieldData copy = ucField::FieldList().last();
        QCOMPARE(copy.FieldID, 6);
        QCOMPARE(copy.BondFieldID, 3);
        QCOMPARE(copy.FieldName, QStringLiteral("F3")); // from the list, not the editors
        QCOMPARE(editor->focusedRow(), 2);

        // Moving the source, and the copy itself, never renumbers the bond.
        editor->MoveUp();
        // F3 now has ID 2 and F2 has ID 3, while the bond of the copy still says 3.
        QCOMPARE(names(), (QStringList{"F1", "F3", "F2", "F4", "F5", "F3"}));
        QCOMPARE(ucField::FieldList().at(1).FieldID, 2);
        // Moves the copy as well: from row 5 to row 4, where it gets ID 5 and keeps its bond.
        focus(*editor, 5);
        editor->MoveUp();
        QCOMPARE(ucField::FieldList().at(4).FieldID, 5);
        QCOMPARE(ucField::FieldList().at(4).BondFieldID, 3);
        QCOMPARE(ucField::FieldList().at(1).BondFieldID, 0);
        // Saving and loading again must not change the bond either, though a save numbers the
        // fields by position.
        editor->DoSaveTemplateField(1);
        editor->DoGetTemplateField(1);
        QCOMPARE(ucField::FieldList().at(4).BondFieldID, 3);
    }

    void applyWritesTheEditors()
    {
        FieldDataList fields{makeField(1, QStringLiteral("A")), makeField(2, QStringLiteral("B"))};
        // Apply treats these three values differently, and so each gets one other than zero: the
        // row spacing is reset to 0, while the word spacing and the bond are kept.
        fields[1].RowSpacing = 2.5;
        fields[1].WordSpacing = 1.5;
        fields[1].BondFieldID = 1;
        FieldStore::ReplaceTemplateFields(App::Connection(), 1, fields);
        ucField editor;
        editor.DoGetTemplateField(1);
        focus(editor, 1);
        QSignalSpy changed(&editor, &ucField::DataChanged);
        child<QPlainTextEdit>(editor, "txtDefaultValue")->setPlainText(QStringLiteral("new value"));
        child<QCheckBox>(editor, "chkWordWrap")->setChecked(true);
        child<QCheckBox>(editor, "chkEditHidden")->setChecked(true);
        child<QComboBox>(editor, "cmbFontName")->setEditText(QStringLiteral("DejaVu Serif"));
        // The placement replaces all four lengths at once and, like the other edits, reaches the
        // field only with Apply.
        editor.setPlacement(1, 2, 3, 4);
        editor.Apply();
        const FieldData &f = ucField::FieldList().at(1);
        QCOMPARE(f.RowSpacing, 0.0);
        QCOMPARE(f.WordSpacing, 1.5);
        QCOMPARE(f.BondFieldID, 1);
        QCOMPARE(f.FieldID, 2);
        QCOMPARE(f.DefaultValue, QStringLiteral("new value"));
        QVERIFY(f.WordWrap && f.EditHidden);
        QCOMPARE(f.FontName, QStringLiteral("DejaVu Serif"));
        QCOMPARE(QList<double>({f.Left, f.Top, f.Width, f.Height}), QList<double>({1, 2, 3, 4}));
        QCOMPARE(changed.count(), 1);
        // The grid has to show the applied value without being loaded again.
        auto *model = child<QTableView>(editor, "gridField")->model();
        QCOMPARE(model->index(1, FieldTableModel::colDefaultValue).data().toString(),
                 QStringLiteral("new value"));
    }

    // Apply accepts an empty name without a dialog, whereas Add refuses it with a warning.
    void applyWithEmptyNameGivesAnEmptyName()
    {
        auto editor = editorWith(1);
        focus(*editor, 0);
        child<QLineEdit>(*editor, "txtFieldName")->clear();
        editor->Apply();
        QCOMPARE(ucField::FieldList().at(0).FieldName, QString());
        QCOMPARE(dialogs_->calls.size(), 0);
    }

    void noListEntry()
    {
        // Must come before the editor is built, because the editor fills its choice of word lists
        // in its constructor.
        SampleData::Add(); // template 1 with its carrier field linked to list 1
        ucField editor;
        editor.DoGetTemplateField(1);
        // Looks for a field that is linked to a word list, so the test does not depend on its
        // position in the sample template.
        int carrier = -1;
        for (int i = 0; i < ucField::FieldList().size(); ++i) {
            if (ucField::FieldList().at(i).FUWID != 0)
                carrier = i;
        }
        QVERIFY(carrier >= 0);
        auto *model = child<QTableView>(editor, "gridField")->model();
        const QModelIndex cell = model->index(carrier, FieldTableModel::colFUW);
        QCOMPARE(cell.data().toString(), WordListStore::NameOf(1));

        focus(editor, carrier);
        auto *choice = child<QComboBox>(editor, "cmbFUW");
        QCOMPARE(choice->currentData().toInt(), 1);
        // The first entry stands for no list and carries 0 as its data, which Apply writes as
        // FUWID.
        choice->setCurrentIndex(0);
        editor.Apply();
        QCOMPARE(ucField::FieldList().at(carrier).FUWID, 0);
        // Right after Apply the grid shows the text of the chosen entry. Once the fields are saved
        // and loaded into another editor, the same field shows an empty cell.
        QCOMPARE(model->index(carrier, FieldTableModel::colFUW).data().toString(),
                 choice->itemText(0));
        QVERIFY(!choice->itemText(0).isEmpty());

        editor.DoSaveTemplateField(1);
        ucField reopened;
        reopened.DoGetTemplateField(1);
        auto *reopenedModel = child<QTableView>(reopened, "gridField")->model();
        QCOMPARE(reopenedModel->index(carrier, FieldTableModel::colFUW).data().toString(),
                 QString());
    }

    // One stored list gives two entries, since the entry for no list comes first with data 0. A
    // list added later does not appear in an editor that already exists, not even after loading a
    // template.
    void wordListChoiceIsBuiltOnceWithTheNoListEntryFirst()
    {
        SampleData::Add();
        ucField editor;
        auto *choice = child<QComboBox>(editor, "cmbFUW");
        QCOMPARE(choice->count(), 2);
        QCOMPARE(choice->itemData(0).toInt(), 0);
        QCOMPARE(choice->itemData(1).toInt(), 1);
        QCOMPARE(choice->itemText(1), WordListStore::NameOf(1));
        TestDatabase::exec(QStringLiteral("INSERT INTO FUW (FUWID, FUWName) VALUES (2, 'Late')"));
        editor.DoGetTemplateField(1);
        QCOMPARE(choice->count(), 2);
    }

    // A number that names no list is shown as the first entry. Apply then writes what is shown, so
    // 42 turns into 0.
    void staleWordListShowsTheNoListEntry()
    {
        FieldDataList fields{makeField(1, QStringLiteral("A"))};
        fields[0].FUWID = 42; // names no list
        FieldStore::ReplaceTemplateFields(App::Connection(), 1, fields);
        ucField editor;
        editor.DoGetTemplateField(1);
        focus(editor, 0);
        QCOMPARE(child<QComboBox>(editor, "cmbFUW")->currentIndex(), 0);
        editor.Apply();
        QCOMPARE(ucField::FieldList().at(0).FUWID, 0);
    }

    void unappliedChangesAreDiscardedOnFocusChange()
    {
        auto editor = editorWith(3);
        focus(*editor, 0);
        QSignalSpy changed(editor.get(), &ucField::DataChanged);
        QSignalSpy focusChanged(editor.get(), &ucField::FocusedRowChanged);
        // A copy and not a reference, as the shared list itself is what the test compares it with
        // later.
        const FieldDataList before = ucField::FieldList();
        child<QLineEdit>(*editor, "txtFieldName")->setText(QStringLiteral("changed"));
        child<QComboBox>(*editor, "cmbFontSize")->setEditText(QStringLiteral("30"));
        child<QCheckBox>(*editor, "chkItalic")->setChecked(true);
        editor->setPlacement(99, 99, 9, 9);
        // Leaving the row asks about the edits. No answer is queued, so the question counts as
        // answered No and the edits are dropped; the way back finds nothing pending.
        focus(*editor, 1);
        focus(*editor, 0);
        QCOMPARE(ucField::FieldList(), before);
        QCOMPARE(child<QLineEdit>(*editor, "txtFieldName")->text(), QStringLiteral("F1"));
        QCOMPARE(child<QComboBox>(*editor, "cmbFontSize")->currentText(), QStringLiteral("12"));
        QVERIFY(!child<QCheckBox>(*editor, "chkItalic")->isChecked());
        QCOMPARE(child<QDoubleSpinBox>(*editor, "sptLeft")->value(), 10.0);
        QCOMPARE(changed.count(), 0);
        // The two moves of the focus are both reported, although no field was changed.
        QCOMPARE(focusChanged.count(), 2);
        // Leaving the changed row asked first, naming the field; the scripted No discarded.
        QCOMPARE(dialogs_->count(QStringLiteral("question")), 1);
        QVERIFY(dialogs_->last(QStringLiteral("question"))->text.contains(QStringLiteral("F1")));
    }

    // A box dragged on the preview gives lengths finer than the editors show; passing through
    // an editor and pressing Return must not round the field to the shown hundredths.
    void returnKeepsDraggedLengths_data()
    {
        QTest::addColumn<QString>("editor");
        QTest::newRow("left") << "sptLeft";
        QTest::newRow("top") << "sptTop";
        QTest::newRow("width") << "sptWidth";
        QTest::newRow("height") << "sptHeight";
    }
    void returnKeepsDraggedLengths()
    {
        QFETCH(QString, editor);
        FieldStore::ReplaceTemplateFields(App::Connection(), 1, {makeField(1, "A")});
        ucField panel;
        panel.show();
        panel.DoGetTemplateField(1);
        focus(panel, 0);
        // All four lengths have more than two decimals, so a length read back from its editor's
        // text would differ.
        const double left = 26.458333333333336, top = 13.229166666666668;
        const double width = 52.916666666666671, height = 5.2916666666666670;
        panel.setPlacement(left, top, width, height);
        auto *length = child<QDoubleSpinBox>(panel, qPrintable(editor));
        length->setFocus();
        // Return makes a spin box take its value from its text, which is where 26.458333333333336
        // could turn into 26.46.
        QTest::keyClick(length, Qt::Key_Return);
        panel.Apply();
        const FieldData &f = ucField::FieldList().at(0);
        const double stored[] = {f.Left, f.Top, f.Width, f.Height};
        const double dragged[] = {left, top, width, height};
        // Compared with == because QCOMPARE allows a small difference between doubles. Seventeen
        // digits in the message are enough to tell any two doubles apart.
        for (int i = 0; i < 4; ++i)
            QVERIFY2(stored[i] == dragged[i], qPrintable(QString::number(stored[i], 'g', 17)));
    }

    // Every editor that the field does not match any more counts as an unapplied change,
    // and the row and the Apply button say so; putting the value back clears it again.
    void unappliedChangesAreShown_data()
    {
        QTest::addColumn<QString>("editor");
        QTest::newRow("name") << "txtFieldName";
        QTest::newRow("default value") << "txtDefaultValue";
        QTest::newRow("font") << "cmbFontName";
        QTest::newRow("size") << "cmbFontSize";
        // The part after the colon is a mark for the test and not part of the widget's name: it
        // selects a text that is no number.
        QTest::newRow("size not a number") << "cmbFontSize:x";
        QTest::newRow("colour") << "pupForeColor";
        QTest::newRow("word list") << "cmbFUW";
        QTest::newRow("bold") << "chkBold";
        QTest::newRow("italic") << "chkItalic";
        QTest::newRow("wrap") << "chkWordWrap";
        QTest::newRow("hidden") << "chkEditHidden";
        QTest::newRow("left") << "sptLeft";
        QTest::newRow("height") << "sptHeight";
        // This row names no widget and ends in the last branch, which moves the box through
        // setPlacement.
        QTest::newRow("dragged box") << "placement";
    }
    void unappliedChangesAreShown()
    {
        QFETCH(QString, editor);
        SampleData::Add(); // a word list to choose
        FieldDataList fields{makeField(1, QStringLiteral("A")), makeField(2, QStringLiteral("B"))};
        FieldStore::ReplaceTemplateFields(App::Connection(), 1, fields);
        ucField panel;
        panel.DoGetTemplateField(1);
        focus(panel, 1);
        auto *model = child<QTableView>(panel, "gridField")->model();
        auto *apply = child<QWidget>(panel, "cmdApply");
        QVERIFY(!panel.hasUnappliedChanges());
        QVERIFY(!apply->property("unapplied").toBool());

        // Each branch changes one editor and leaves behind how to put it back. The lambdas copy
        // what they capture, because the pointers and old values end with their branch; only the
        // last one takes references, to reach the panel itself.
        std::function<void()> undo;
        if (editor == QLatin1String("txtDefaultValue")) {
            auto *text = child<QPlainTextEdit>(panel, "txtDefaultValue");
            const QString was = text->toPlainText();
            text->setPlainText(was + QStringLiteral("\nx"));
            undo = [=] { text->setPlainText(was); };
        } else if (editor.startsWith(QLatin1String("txt"))) {
            auto *text = child<QLineEdit>(panel, qPrintable(editor));
            const QString was = text->text();
            text->setText(was + QStringLiteral("x"));
            undo = [=] { text->setText(was); };
        } else if (editor == QLatin1String("cmbFontName") || editor.startsWith("cmbFontSize")) {
            // Cuts off the mark, so "cmbFontSize:x" finds the widget cmbFontSize.
            auto *choice = child<QComboBox>(panel, qPrintable(editor.section(':', 0, 0)));
            const QString was = choice->currentText();
            // The marked row gets "big", the plain size row gets 30, and the font row gets another
            // family.
            choice->setEditText(editor.endsWith(":x") ? QStringLiteral("big")
                                : editor == QLatin1String("cmbFontSize")
                                    ? QStringLiteral("30")
                                    : QStringLiteral("DejaVu Serif"));
            undo = [=] { choice->setEditText(was); };
        } else if (editor == QLatin1String("cmbFUW")) {
            auto *choice = child<QComboBox>(panel, "cmbFUW");
            // Entry 1 is the sample list. The field has no list, so entry 0 is the one to go back
            // to.
            choice->setCurrentIndex(1);
            undo = [=] { choice->setCurrentIndex(0); };
        } else if (editor == QLatin1String("pupForeColor")) {
            auto *colour = child<ColorButton>(panel, "pupForeColor");
            colour->setColor(QColor(0x1A, 0x3F, 0x9A));
            undo = [=] { colour->setColor(Qt::black); };
        } else if (editor.startsWith(QLatin1String("chk"))) {
            auto *check = child<QCheckBox>(panel, qPrintable(editor));
            check->toggle();
            undo = [=] { check->toggle(); };
        } else if (editor.startsWith(QLatin1String("spt"))) {
            auto *length = child<QDoubleSpinBox>(panel, qPrintable(editor));
            const double was = length->value();
            length->setValue(was + 1.5);
            undo = [=] { length->setValue(was); };
        } else {
            panel.setPlacement(26.4583333333333, 13.2291666666667, 26.4583333333333, 5);
            // The box makeField gives field 2: 10 times 2, 5 times 2, and the common 40 by 7.
            undo = [&] { panel.setPlacement(20, 10, 40, 7); };
        }
        QVERIFY(panel.hasUnappliedChanges());
        QVERIFY(apply->property("unapplied").toBool());
        QVERIFY(apply->font().bold());
        // The focused row is marked by a pencil sign after its name and by italics. The other row
        // must stay unmarked, as only the focused field can have pending edits.
        QCOMPARE(model->index(1, FieldTableModel::colFieldName).data().toString(),
                 QStringLiteral("B \u270E"));
        QVERIFY(model->index(1, FieldTableModel::colFieldName)
                    .data(Qt::FontRole)
                    .value<QFont>()
                    .italic());
        QCOMPARE(model->index(0, FieldTableModel::colFieldName).data().toString(),
                 QStringLiteral("A"));
        // The state has to come from comparing the editors with the field. A flag that an edit
        // merely switches on would still be set here.
        undo();
        QVERIFY(!panel.hasUnappliedChanges());
        QVERIFY(!apply->property("unapplied").toBool());
        QCOMPARE(model->index(1, FieldTableModel::colFieldName).data().toString(),
                 QStringLiteral("B"));
        QCOMPARE(dialogs_->calls.size(), 0);
    }

    // What a field holds in a form its editor shows differently must not look like an edit.
    void loadingShowsNoUnappliedChanges_data()
    {
        QTest::addColumn<QString>("defaultValue");
        QTest::addColumn<QString>("colour");
        QTest::addColumn<int>("wordList");
        QTest::addColumn<double>("left");
        QTest::newRow("plain") << "x"
                               << "#FF000000" << 0 << 10.0;
        QTest::newRow("lower-case colour") << "x"
                                           << "#ff1a3f9a" << 0 << 10.0;
        // A stored colour name is shown as digits by the editor, yet both mean the same colour.
        QTest::newRow("colour name") << "x"
                                     << "navy" << 0 << 10.0;
        // The editor falls back to the entry for no list, which differs from the stored 42 but was
        // not chosen by the user.
        QTest::newRow("list that is gone") << "x"
                                           << "#FF000000" << 42 << 10.0;
        // Finer than the shown hundredths, so comparing the field with the displayed text would
        // report a change.
        QTest::newRow("dragged length") << "x"
                                        << "#FF000000" << 0 << 26.4583333333333;
        QTest::newRow("empty default") << ""
                                       << "#FF000000" << 0 << 10.0;
    }
    void loadingShowsNoUnappliedChanges()
    {
        QFETCH(QString, defaultValue);
        QFETCH(QString, colour);
        QFETCH(int, wordList);
        QFETCH(double, left);
        FieldData f = makeField(1, QStringLiteral("A"));
        f.DefaultValue = defaultValue;
        f.ForeColor = colour;
        f.FUWID = wordList;
        f.Left = left;
        FieldStore::ReplaceTemplateFields(App::Connection(), 1, {f, makeField(2, "B")});
        ucField panel;
        panel.DoGetTemplateField(1);
        focus(panel, 0);
        QVERIFY(!panel.hasUnappliedChanges());
        // Leaving the row is the second check: it would bring up the question if anything counted
        // as pending.
        focus(panel, 1);
        QCOMPARE(dialogs_->calls.size(), 0);
    }

    void askToApply_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("yes applies") << true;
        QTest::newRow("no puts the field back") << false;
    }
    // Both answers let the focus go on to row 2; they differ in whether field 2 takes the new name
    // and box before that.
    void askToApply()
    {
        QFETCH(bool, yes);
        auto editor = editorWith(3);
        focus(*editor, 1);
        QSignalSpy changed(editor.get(), &ucField::DataChanged);
        child<QLineEdit>(*editor, "txtFieldName")->setText(QStringLiteral("Renamed"));
        editor->setPlacement(1, 2, 3, 4);
        // Must be queued before the focus moves, since the question comes up during that call.
        dialogs_->questionAnswers << yes;
        focus(*editor, 2);
        QCOMPARE(dialogs_->count(QStringLiteral("question")), 1);
        QVERIFY(dialogs_->last(QStringLiteral("question"))->text.contains(QStringLiteral("“F2”")));
        QCOMPARE(ucField::FieldList().at(1).FieldName,
                 yes ? QStringLiteral("Renamed") : QStringLiteral("F2"));
        // Field 2 was made with Left 20, so 1 shows that the placement was applied along with the
        // name.
        QCOMPARE(ucField::FieldList().at(1).Left, yes ? 1.0 : 20.0);
        QCOMPARE(changed.count(), yes ? 1 : 0);
        // The editors show the row now focused, with nothing pending.
        QCOMPARE(child<QLineEdit>(*editor, "txtFieldName")->text(), QStringLiteral("F3"));
        QVERIFY(!editor->hasUnappliedChanges());
        // Asked once: settled edits are not asked about again.
        editor->AskToApply();
        focus(*editor, 0);
        QCOMPARE(dialogs_->count(QStringLiteral("question")), 1);
    }

    // Commands that move or copy the focused field settle its edits first; Add and Delete do
    // not ask: Add takes the edits into the new field, Delete drops the field with them.
    void commandsAndUnappliedChanges_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("questions");
        QTest::newRow("move up") << "MoveUp" << 1;
        QTest::newRow("move down") << "MoveDown" << 1;
        QTest::newRow("copy") << "Copy" << 1;
        QTest::newRow("add") << "Add" << 0;
        QTest::newRow("apply") << "Apply" << 0;
    }
    void commandsAndUnappliedChanges()
    {
        QFETCH(QString, command);
        QFETCH(int, questions);
        auto editor = editorWith(3);
        focus(*editor, 1);
        child<QLineEdit>(*editor, "txtFieldName")->setText(QStringLiteral("Renamed"));
        // Used only by the commands that ask; for Add and Apply it stays in the queue.
        dialogs_->questionAnswers << true;
        QVERIFY(QMetaObject::invokeMethod(editor.get(), qPrintable(command)));
        QCOMPARE(dialogs_->count(QStringLiteral("question")), questions);
        QVERIFY(!editor->hasUnappliedChanges());
        // The new name ends up in the list in every case, either in the edited field or, with Add,
        // in the new one.
        QVERIFY(names().contains(QStringLiteral("Renamed")));
        QVERIFY(names().contains(QStringLiteral("F1")));
        // Nothing is left to ask about when the user moves on.
        focus(*editor, 0);
        QCOMPARE(dialogs_->count(QStringLiteral("question")), questions);
    }

    void gridShowsColourAndSizeAsTheEditorDoes_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<double>("size");
        QTest::addColumn<QString>("colourText");
        QTest::addColumn<QString>("sizeText");
        // An opaque colour is shown with six digits, a translucent one with its alpha value in
        // front. Points are three quarters of the pixels: 16 px are 12 pt, and 10.5 px are 7.875
        // pt.
        QTest::newRow("opaque") << "#FF1A3F9A" << 16.0 << "#1A3F9A"
                                << "16 px (12 pt)";
        QTest::newRow("translucent") << "#801A3F9A" << 12.0 << "#801A3F9A"
                                     << "12 px (9 pt)";
        QTest::newRow("name") << "navy" << 10.5 << "#000080"
                              << "10.5 px (7.875 pt)";
    }
    void gridShowsColourAndSizeAsTheEditorDoes()
    {
        QFETCH(QString, stored);
        QFETCH(double, size);
        QFETCH(QString, colourText);
        QFETCH(QString, sizeText);
        FieldData f = makeField(1, QStringLiteral("A"));
        f.ForeColor = stored;
        f.FontSize = size;
        FieldStore::ReplaceTemplateFields(App::Connection(), 1, {f});
        ucField panel;
        panel.DoGetTemplateField(1);
        focus(panel, 0);
        auto *model = child<QTableView>(panel, "gridField")->model();
        QCOMPARE(model->index(0, FieldTableModel::colForeColor).data().toString(), colourText);
        QCOMPARE(child<ColorButton>(panel, "pupForeColor")->text(), colourText);
        QCOMPARE(model->index(0, FieldTableModel::colFontSize).data().toString(), sizeText);
        // section drops everything up to the first blank, so "16 px (12 pt)" leaves "px (12 pt)".
        QCOMPARE(child<QLabel>(panel, "lblFontSizeUnit")->text(),
                 sizeText.section(' ', 1)); // "px (12 pt)" beside the number
    }

    // Loading and saving must stay silent, unlike loading a word list, where setting the name
    // raises DataChanged. No row is focused after the load.
    void loadRaisesNothing()
    {
        FieldStore::ReplaceTemplateFields(App::Connection(), 1, {makeField(1, "A")});
        ucField editor;
        QSignalSpy changed(&editor, &ucField::DataChanged);
        QSignalSpy focusChanged(&editor, &ucField::FocusedRowChanged);
        editor.DoGetTemplateField(1);
        editor.DoSaveTemplateField(1);
        QCOMPARE(ucField::FieldList().size(), 1);
        QCOMPARE(changed.count() + focusChanged.count(), 0);
        QCOMPARE(editor.focusedRow(), -1);
    }

    // The order in the list decides and the old IDs do not: A, B, C with 7, 3, 9 are stored as 1,
    // 2, 3. Sorting by the old IDs would put B first.
    void saveNumbersByPosition()
    {
        ucField editor;
        // Fills the shared list directly, which gives the save IDs that the editor's own commands
        // would not leave behind.
        ucField::FieldList() = {makeField(7, "A"), makeField(3, "B"), makeField(9, "C")};
        editor.DoSaveTemplateField(4);
        QCOMPARE(storedIDs(4), (QList<int>{1, 2, 3}));
        editor.DoGetTemplateField(4);
        QCOMPARE(names(), (QStringList{"A", "B", "C"}));
    }

    // The changed fields differ from the stored ones only in their names, so the IDs alone would
    // not show a half-finished save. The reload at the end compares the names too.
    void failedSaveKeepsTheStoredFields()
    {
        auto editor = editorWith(3);
        ucField::FieldList() = {makeField(1, "X"), makeField(2, "Y"), makeField(3, "Z")};
        // ABORT takes back only the insert that failed. The old fields are there again only if the
        // save rolls back its other statements too.
        TestDatabase::exec(
            QStringLiteral("CREATE TRIGGER fail_second BEFORE INSERT ON Field WHEN NEW.FieldID = 2 "
                           "BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
        QVERIFY_THROWS_EXCEPTION(StoreError, editor->DoSaveTemplateField(1));
        QCOMPARE(storedIDs(1), (QList<int>{1, 2, 3}));
        editor->DoGetTemplateField(1);
        QCOMPARE(names(), (QStringList{"F1", "F2", "F3"}));
    }

    // Checks what is drawn, in which order, and how the focused field is framed. An empty default
    // value draws no text, so three fields give two texts.
    void designRendering()
    {
        FieldDataList fields{makeField(1, "A"), makeField(2, "B"), makeField(3, "C")};
        fields[2].DefaultValue.clear(); // draws nothing
        FieldStore::ReplaceTemplateFields(App::Connection(), 1, fields);
        ucField editor;
        editor.DoGetTemplateField(1);

        Drawing unfocused = editor.DoDrawField();
        QCOMPARE(unfocused.texts().size(), 2);
        // Last field first, so the earlier field paints over the later one.
        QCOMPARE(unfocused.texts().at(0).text, QStringLiteral("value 2"));
        QCOMPARE(unfocused.texts().at(1).text, QStringLiteral("value 1"));
        // Fields hold millimetres and the drawing uses pixels, hence the division for positions
        // and sizes alike.
        QCOMPARE(unfocused.texts().at(1).topLeft,
                 QPointF(10 / App::MMperPixel, 5 / App::MMperPixel));
        QVERIFY(!unfocused.rectangle());

        // Row 1 has a text and row 2 has none. Both must get a frame, and the number of texts
        // stays at two.
        for (int row : {1, 2}) { // a focused field with an empty value is framed alone
            focus(editor, row);
            const Drawing drawing = editor.DoDrawField();
            QVERIFY(drawing.rectangle());
            const FieldData &f = fields.at(row);
            QCOMPARE(drawing.rectangle()->rect,
                     QRectF(f.Left / App::MMperPixel, f.Top / App::MMperPixel,
                            f.Width / App::MMperPixel, f.Height / App::MMperPixel));
            QCOMPARE(drawing.rectangle()->pen.color(), QColor(0, 100, 0));
            QCOMPARE(drawing.rectangle()->pen.widthF(), 1.0);
            // Less than half opaque but not invisible, because the frame's fill lies over the
            // field's area.
            const int alpha = drawing.rectangle()->fill.color().alpha();
            QVERIFY2(alpha > 0 && alpha < 128, "the fill lets the text show through");
            QCOMPARE(drawing.texts().size(), 2);
        }
    }

    void fontChoiceOffersNoSymbolFontsAndNoAbsentFamily()
    {
        ucField editor;
        auto *fonts = child<QComboBox>(editor, "cmbFontName");
        QVERIFY(fonts->count() > 0);
        QVERIFY(fonts->findText(QStringLiteral("Liberation Sans")) >= 0);
        // A symbol family must not be offered; findText returns -1 for a text that is in no entry.
        QCOMPARE(fonts->findText(QStringLiteral("Standard Symbols PS")), -1);
        for (int i = 0; i < fonts->count(); ++i) {
            // Each entry carries a font of its own family, so the list can show every name in its
            // own typeface. value(0) gives an empty string for a font without families, which
            // fails the comparison and does not crash.
            const QVariant font = fonts->itemData(i, Qt::FontRole);
            QVERIFY(font.isValid());
            QCOMPARE(font.value<QFont>().families().value(0), fonts->itemText(i));
        }
    }
    // Scrolling the editors with the wheel passes over their combo boxes and spin boxes without
    // changing them; one the user has clicked or tabbed into takes the wheel.
    void wheelScrollsPastTheEditors_data()
    {
        QTest::addColumn<QString>("name");
        for (const char *name : {"cmbFontName", "cmbFontSize", "sptLeft", "sptHeight"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    // The same notch is turned twice over one editor, first without and then with the keyboard
    // focus. The first must move the scroll bar and leave the value alone, the second must change
    // the value.
    void wheelScrollsPastTheEditors()
    {
        QFETCH(QString, name);
        auto editor = editorWith(2);
        focus(*editor, 0);
        // Small enough that the editors do not all fit, since without a scroll range the first
        // half would prove nothing.
        editor->resize(520, 320);
        editor->show();
        // A widget has the keyboard focus only in an active window, so the check of hasFocus()
        // further down depends on this wait.
        QVERIFY(QTest::qWaitForWindowActive(editor.get()));
        QScrollBar *bar = child<QScrollArea>(*editor, "scrEditors")->verticalScrollBar();
        QVERIFY2(bar->maximum() > 0, "the editors fit without scrolling; make the panel lower");
        QWidget *target = editor->findChild<QWidget *>(name);
        QVERIFY(target);
        const QString before = shownBy(target);

        turnWheel(target);
        QCOMPARE(shownBy(target), before);
        // The bar moves only if the editor passed the wheel event on to the scroll area around it.
        QVERIFY(bar->value() > 0);

        target->setFocus();
        QVERIFY(target->hasFocus());
        turnWheel(target);
        // The text from before the first notch still serves here, as that notch was shown to
        // change nothing.
        QVERIFY2(shownBy(target) != before, qPrintable(before));
    }
};

OVERPRINT_TEST(TestFieldEditor);
#include "tst_ucField.moc"
