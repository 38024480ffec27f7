/*
 * Checks how the field editor handles a field's barcode: what the controls show, what Apply and
 * the save keep, how the link to another field survives moves and deletes, and what the design
 * preview draws. A test writes its fields as template 1, loads them into a ucField, drives the
 * child widgets by object name and then looks at the field list, the store, the grid model or the
 * drawing. An edit goes from the controls to ucField::FieldList() by Apply, and from there to the
 * database by DoSaveTemplateField. The field list is static, so it outlives the editor and has to
 * be emptied between tests. Grid rows count from 0 while these field IDs count from 1, so row 1 is
 * field 2.
 */
#include "App.h"
#include "FieldStore.h"
#include "FieldTableModel.h"
#include "FieldTextRule.h"
#include "ScriptedDialogs.h"
#include "TestDatabase.h"
#include "TestMain.h"
#include "ucField.h"
#include "ucFieldBarcode.h"

#include <QCheckBox>
#include <QComboBox>
#include <QTableView>
#include <memory>

namespace {

// The default value is made from the id, so field 1 holds "DN-1" and field 2 "DN-2"; the preview
// test tells by it whose value was encoded. Without a barcode argument the field is plain text.
FieldData textField(int id, const QString &name, FieldBarcode barcode = {})
{
    FieldData f;
    f.FieldID = id;
    f.FieldName = name;
    f.Width = 50;
    f.Height = 15;
    f.FontName = QStringLiteral("Liberation Sans");
    f.FontSize = 12;
    f.ForeColor = QStringLiteral("#FF000000");
    f.DefaultValue = QStringLiteral("DN-%1").arg(id);
    f.Barcode = barcode;
    return f;
}

// Looks up by both type and object name. A missing child ends the whole run through qFatal, so
// callers use the result without a null check.
template <typename T> T *named(QWidget &parent, const char *name)
{
    T *found = parent.findChild<T *>(QLatin1String(name));
    if (!found)
        qFatal("no child %s", name);
    return found;
}

void focusRow(ucField &editor, int row)
{
    // The change of the current cell is what makes the editor fill its controls from the field in
    // that row.
    auto *grid = named<QTableView>(editor, "gridField");
    grid->setCurrentIndex(grid->model()->index(row, 1));
}

// Picks by item data, so the tests don't depend on the order or the wording of the entries. A
// failed QVERIFY returns from this helper alone: the test is marked as failed, but its caller runs
// on.
void choose(QComboBox *box, int data)
{
    const int index = box->findData(data);
    QVERIFY(index >= 0);
    box->setCurrentIndex(index);
}

} // namespace

// Each test gets a new database and new scripted dialogs from init(), and builds its own editor.
// That editor is a local of the test function, so it is gone before cleanup() drops the database.
class FieldBarcodeEditorTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestDatabase> db_;
    // Replaced by init() for every test, so answers left over from one test can't reach the next.
    // Nothing here deletes it.
    ScriptedDialogs *dialogs_ = nullptr;

    // The fields must be in the store before the load, as the editor reads them from there. The
    // caller owns the editor.
    std::unique_ptr<ucField> editorWith(const FieldDataList &fields)
    {
        FieldStore::ReplaceTemplateFields(App::Connection(), 1, fields);
        auto editor = std::make_unique<ucField>();
        editor->DoGetTemplateField(1);
        return editor;
    }

private Q_SLOTS:
    void init()
    {
        db_ = std::make_unique<TestDatabase>();
        dialogs_ = ScriptedDialogs::installNew();
    }
    void cleanup()
    {
        // Without this the fields of one test would still be in the static list when the next one
        // starts.
        ucField::FieldList().clear();
        db_.reset();
    }

    void controlsShowTheFocusedField()
    {
        auto editor = editorWith(
            {textField(1, QStringLiteral("Note number")),
             textField(2, QStringLiteral("Note barcode"), {BarcodeKind::QRCode, true, 3, 1}),
             textField(3, QStringLiteral("Article"), {BarcodeKind::EAN13, false, 0, 0})});
        auto *kind = named<QComboBox>(*editor, "cmbBarcodeKind");
        auto *text = named<QCheckBox>(*editor, "chkBarcodeText");
        auto *level = named<QComboBox>(*editor, "cmbErrorCorrection");
        auto *source = named<QComboBox>(*editor, "cmbValueSource");

        focusRow(*editor, 1);
        QCOMPARE(kind->currentData().toInt(), int(BarcodeKind::QRCode));
        // The stored flag for the text line is true here, so the box is disabled because of the
        // kind, not because of the flag.
        QVERIFY(!text->isEnabled()); // a 2-D code has no line under it
        QVERIFY(level->isEnabled());
        // Four levels with the indexes 0 to 3; the stored level 3 is therefore the last entry.
        QCOMPARE(level->count(), 4);
        QCOMPARE(level->currentIndex(), 3);
        QCOMPARE(source->currentData().toInt(), 1);
        // The other fields are offered, never the field itself.
        QCOMPARE(source->count(), 3);
        // The three entries are the one with data 0, which means no source, and the fields 1 and
        // 3. The focused row 1 is field 2, hence the -1.
        QCOMPARE(source->findData(2), -1);
        // Filling the controls on a change of row must not count as an edit by the user.
        QVERIFY(!editor->hasUnappliedChanges());

        focusRow(*editor, 2);
        QCOMPARE(kind->currentData().toInt(), int(BarcodeKind::EAN13));
        QVERIFY(text->isEnabled());
        QVERIFY(!text->isChecked());
        QVERIFY(!level->isEnabled()); // EAN-13 has no levels to choose
        QCOMPARE(source->currentData().toInt(), 0);

        focusRow(*editor, 0);
        QCOMPARE(kind->currentData().toInt(), int(BarcodeKind::None));
        QVERIFY(!source->isEnabled());
    }

    void applyAndSaveKeepTheChoice()
    {
        auto editor = editorWith(
            {textField(1, QStringLiteral("Note number")), textField(2, QStringLiteral("Code"))});
        focusRow(*editor, 1);
        choose(named<QComboBox>(*editor, "cmbBarcodeKind"), int(BarcodeKind::PDF417));
        // A new kind starts at its usual level.
        QCOMPARE(named<QComboBox>(*editor, "cmbErrorCorrection")->count(), 9);
        QCOMPARE(named<QComboBox>(*editor, "cmbErrorCorrection")->currentIndex(), 2);
        // Differs from the starting level 2, so the comparisons below show that the chosen level
        // is kept and not the default.
        named<QComboBox>(*editor, "cmbErrorCorrection")->setCurrentIndex(5);
        choose(named<QComboBox>(*editor, "cmbValueSource"), 1);
        QVERIFY(editor->hasUnappliedChanges());
        editor->Apply();
        QVERIFY(!editor->hasUnappliedChanges());
        // The text flag is expected as true although the test doesn't touch the check box: it is
        // the value a text field starts with.
        QCOMPARE(ucField::FieldList().at(1).Barcode,
                 (FieldBarcode{BarcodeKind::PDF417, true, 5, 1}));

        // Apply has changed the list in memory; reading through FieldStore shows that the same
        // four values reach the database.
        editor->DoSaveTemplateField(1);
        const FieldDataList stored = FieldStore::ReadTemplateFields(App::Connection(), 1);
        QCOMPARE(stored.at(1).Barcode, (FieldBarcode{BarcodeKind::PDF417, true, 5, 1}));

        // Back to text: nothing of the barcode is kept.
        focusRow(*editor, 1);
        choose(named<QComboBox>(*editor, "cmbBarcodeKind"), int(BarcodeKind::None));
        editor->Apply();
        // Compares with a default barcode, so the level 5 and the source 1 must be reset too, not
        // just the kind.
        QCOMPARE(ucField::FieldList().at(1).Barcode, FieldBarcode());
    }

    // The field list names each field's barcode, or nothing for a text field: after Apply
    // and when the saved fields are read again.
    void fieldListNamesTheKind_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("shown");
        QTest::newRow("text") << int(BarcodeKind::None) << QString();
        QTest::newRow("Code 128") << int(BarcodeKind::Code128) << QStringLiteral("Code 128");
        QTest::newRow("EAN-13") << int(BarcodeKind::EAN13) << QStringLiteral("EAN-13");
        QTest::newRow("QR Code") << int(BarcodeKind::QRCode) << QStringLiteral("QR Code");
    }
    void fieldListNamesTheKind()
    {
        QFETCH(int, kind);
        QFETCH(QString, shown);
        auto editor =
            editorWith({textField(1, QStringLiteral("Note number"), {BarcodeKind::DataMatrix}),
                        textField(2, QStringLiteral("Code"), {BarcodeKind::ITF})});
        // Fetched once, before the edit, and used again after Apply: the grid has to keep this
        // model and update it in place.
        auto *model = named<QTableView>(*editor, "gridField")->model();
        QCOMPARE(model->headerData(FieldTableModel::colBarcode, Qt::Horizontal).toString(),
                 QStringLiteral("Barcode"));
        QCOMPARE(model->index(0, FieldTableModel::colBarcode).data().toString(),
                 QStringLiteral("Data Matrix"));
        QCOMPARE(model->index(1, FieldTableModel::colBarcode).data().toString(),
                 QStringLiteral("ITF"));
        focusRow(*editor, 1);
        choose(named<QComboBox>(*editor, "cmbBarcodeKind"), kind);
        editor->Apply();
        // For the "text" row the ITF loaded at first must give way to an empty cell, while row 0
        // keeps its own name.
        QCOMPARE(model->index(1, FieldTableModel::colBarcode).data().toString(), shown);
        QCOMPARE(model->index(0, FieldTableModel::colBarcode).data().toString(),
                 QStringLiteral("Data Matrix"));

        editor->DoSaveTemplateField(1);
        // A second editor loads from the store, so the name it shows comes from the saved kind and
        // not from the first editor's controls.
        ucField reopened;
        reopened.DoGetTemplateField(1);
        QCOMPARE(named<QTableView>(reopened, "gridField")
                     ->model()
                     ->index(1, FieldTableModel::colBarcode)
                     .data()
                     .toString(),
                 shown);
    }

    void movingTheSourceKeepsTheLink()
    {
        auto editor = editorWith(
            {textField(1, QStringLiteral("Note number")), textField(2, QStringLiteral("Date")),
             textField(3, QStringLiteral("Note barcode"), {BarcodeKind::Code128, true, 0, 1})});
        focusRow(*editor, 0);
        // Rows 0 and 1 swap and the IDs follow the rows: "Date" becomes 1 and "Note number" 2. The
        // barcode in row 2 pointed at 1 and must now point at 2, or it would encode the date.
        editor->MoveDown(); // the note number becomes field 2
        QCOMPARE(ucField::FieldList().at(2).Barcode.SourceFieldID, 2);
        editor->DoSaveTemplateField(1);
        QCOMPARE(FieldStore::ReadTemplateFields(App::Connection(), 1).at(2).Barcode.SourceFieldID,
                 2);

        // Deleting the source leaves the barcode with its own value.
        focusRow(*editor, 1);
        // Queued before Delete(), which asks for confirmation and takes this answer.
        dialogs_->questionAnswers << true;
        editor->Delete();
        QCOMPARE(ucField::FieldList().size(), 2);
        // The barcode field has moved up from row 2 to row 1, and 0 means that it has no source
        // any more.
        QCOMPARE(ucField::FieldList().at(1).Barcode.SourceFieldID, 0);
    }

    void designPreviewShowsTheSourcesDefault()
    {
        auto editor = editorWith(
            {textField(1, QStringLiteral("Note number")),
             textField(2, QStringLiteral("Note barcode"), {BarcodeKind::Code128, false, 0, 1})});
        const Drawing drawing = editor->DoDrawField();
        // The number as text, and a symbol: DN-1, not the barcode field's own default DN-2.
        QCOMPARE(drawing.texts().size(), 1);
        // One text in the drawing is the note number itself; the barcode adds none, as its text
        // flag is false.
        QCOMPARE(drawing.texts().at(0).text, QStringLiteral("DN-1"));
        QCOMPARE(drawing.shapes().size(), 1);
        // Must hold before the modules are dereferenced below.
        QVERIFY(drawing.shapes().at(0).modules);
        // The reference symbol: a barcode with no source whose own default is "DN-1", rendered
        // directly. Equal runs show that the preview encoded the source's value. Its text flag is
        // left at the default, which doesn't matter, as just the runs are compared.
        auto other = textField(2, QStringLiteral("Note barcode"), {BarcodeKind::Code128});
        other.DefaultValue = QStringLiteral("DN-1");
        Drawing same;
        FieldTextRule::Render(same, other, other.DefaultValue);
        QCOMPARE(drawing.shapes().at(0).modules->runs, same.shapes().at(0).modules->runs);
    }
};

OVERPRINT_TEST(FieldBarcodeEditorTest);
#include "tst_ucFieldBarcode.moc"
