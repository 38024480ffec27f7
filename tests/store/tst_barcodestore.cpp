#include "App.h"
#include "FieldBarcodeStore.h"
#include "FieldStore.h"
#include "StoreError.h"
#include "TemplateStore.h"
#include "TestDatabase.h"
#include "TestMain.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

FieldData named(int id, const QString &name, FieldBarcode barcode = {})
{
    FieldData f;
    f.FieldID = id;
    f.FieldName = name;
    f.FontName = QStringLiteral("Liberation Sans");
    f.FontSize = 12;
    f.ForeColor = QStringLiteral("#FF000000");
    f.Barcode = barcode;
    return f;
}

void addTemplate(int key)
{
    TestDatabase::exec(QStringLiteral("INSERT INTO Template (DocumentID, DocumentName) VALUES "
                                      "(%1, 'Form %1')")
                           .arg(key));
}

// The barcode rows as "DocumentID:FieldID:Symbology:ShowText:ErrorCorrection:SourceFieldID",
// in key order; joined here, because the two databases spell string aggregation differently.
QString barcodeRows()
{
    QSqlQuery q(App::Connection());
    if (!q.exec(QStringLiteral("SELECT DocumentID, FieldID, Symbology, ShowText, "
                               "ErrorCorrection, SourceFieldID FROM FieldBarcode "
                               "ORDER BY DocumentID, FieldID")))
        return QStringLiteral("(failed: %1)").arg(q.lastError().text());
    QStringList rows;
    while (q.next()) {
        QStringList columns;
        for (int i = 0; i < 6; ++i)
            columns << q.value(i).toString();
        rows << columns.join(QLatin1Char(':'));
    }
    return rows.join(QLatin1Char(' '));
}

} // namespace

class FieldBarcodeStoreTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init() { OVERPRINT_REQUIRE_BACKEND(); }

    void fieldsAndBarcodesAreSavedAndReadTogether()
    {
        TestDatabase db;
        addTemplate(1);
        addTemplate(2);
        // Stored as list positions 1..3, whatever FieldIDs the list held.
        const FieldDataList fields = {
            named(5, QStringLiteral("Note number")),
            named(2, QStringLiteral("Note barcode"), {BarcodeKind::Code128, true, 0, 1}),
            named(9, QStringLiteral("Link"), {BarcodeKind::QRCode, false, 3, 0})};
        FieldStore::ReplaceTemplateFields(App::Connection(), 1, fields);
        FieldStore::ReplaceTemplateFields(
            App::Connection(), 2, {named(1, QStringLiteral("Article"), {BarcodeKind::EAN13})});
        QCOMPARE(barcodeRows(),
                 QStringLiteral("1:2:Code128:1:0:1 1:3:QRCode:0:3:0 2:1:EAN13:1:0:0"));

        const FieldDataList read = FieldStore::ReadTemplateFields(App::Connection(), 1);
        QCOMPARE(read.size(), 3);
        QCOMPARE(read.at(0).Barcode, FieldBarcode());
        QCOMPARE(read.at(1).Barcode, (FieldBarcode{BarcodeKind::Code128, true, 0, 1}));
        QCOMPARE(read.at(2).Barcode, (FieldBarcode{BarcodeKind::QRCode, false, 3, 0}));

        // A save that drops a barcode drops its row, and only this template's.
        FieldStore::ReplaceTemplateFields(App::Connection(), 1, read.mid(0, 2));
        QCOMPARE(barcodeRows(), QStringLiteral("1:2:Code128:1:0:1 2:1:EAN13:1:0:0"));
        // The Field table keeps its columns.
        QSqlQuery columns(App::Connection());
        QVERIFY(columns.exec(QStringLiteral("SELECT * FROM Field WHERE 1 = 0")));
        QCOMPARE(columns.record().count(), 19);
    }

    void failedSaveKeepsFieldsAndBarcodes()
    {
        TestDatabase db;
        addTemplate(1);
        FieldStore::ReplaceTemplateFields(App::Connection(), 1,
                                          {named(1, QStringLiteral("Code"), {BarcodeKind::ITF})});
        // A barcode row that cannot be written stops the save after the fields went in.
        TestDatabase::refuse(QStringLiteral("FieldBarcode"), QStringLiteral("INSERT"),
                             QStringLiteral("NEW.Symbology = 'EAN8'"), QStringLiteral("refused"));
        QVERIFY_THROWS_EXCEPTION(StoreError,
                                 FieldStore::ReplaceTemplateFields(
                                     App::Connection(), 1,
                                     {named(1, QStringLiteral("Other")),
                                      named(2, QStringLiteral("Code"), {BarcodeKind::EAN8})}));
        const FieldDataList read = FieldStore::ReadTemplateFields(App::Connection(), 1);
        QCOMPARE(read.size(), 1);
        QCOMPARE(read.at(0).FieldName, QStringLiteral("Code"));
        QCOMPARE(read.at(0).Barcode.Kind, BarcodeKind::ITF);
    }

    void databaseWithoutTheTableReadsAndGainsItOnSave()
    {
        TestDatabase db;
        TestDatabase::exec(QStringLiteral("DROP TABLE FieldBarcode"));
        addTemplate(1);
        FieldStore::ReplaceTemplateFields(App::Connection(), 1, {named(1, QStringLiteral("A"))});
        // Text fields only: the file stays as an older version would leave it.
        QVERIFY(!FieldBarcodeStore::HasTable(App::Connection()));
        QCOMPARE(FieldStore::ReadTemplateFields(App::Connection(), 1).size(), 1);

        FieldStore::ReplaceTemplateFields(
            App::Connection(), 1,
            {named(1, QStringLiteral("A"), {BarcodeKind::DataMatrix, true, 0, 0})});
        QVERIFY(FieldBarcodeStore::HasTable(App::Connection()));
        QCOMPARE(FieldStore::ReadTemplateFields(App::Connection(), 1).at(0).Barcode.Kind,
                 BarcodeKind::DataMatrix);
    }

    void deletingTheTemplateDeletesItsBarcodes()
    {
        TestDatabase db;
        addTemplate(1);
        addTemplate(2);
        FieldStore::ReplaceTemplateFields(App::Connection(), 1,
                                          {named(1, QStringLiteral("A"), {BarcodeKind::Code39})});
        FieldStore::ReplaceTemplateFields(App::Connection(), 2,
                                          {named(1, QStringLiteral("B"), {BarcodeKind::UPCA})});
        TemplateStore store;
        store.Delete(1);
        QCOMPARE(barcodeRows(), QStringLiteral("2:1:UPCA:1:0:0"));
        // A template made later under the freed key starts with text fields.
        addTemplate(1);
        FieldStore::ReplaceTemplateFields(App::Connection(), 1, {named(1, QStringLiteral("A"))});
        QCOMPARE(FieldStore::ReadTemplateFields(App::Connection(), 1).at(0).Barcode,
                 FieldBarcode());
    }

    void unknownSymbologyReadsAsText()
    {
        TestDatabase db;
        addTemplate(1);
        FieldStore::ReplaceTemplateFields(App::Connection(), 1, {named(1, QStringLiteral("A"))});
        TestDatabase::exec(QStringLiteral("INSERT INTO FieldBarcode (DocumentID, FieldID, "
                                          "Symbology) VALUES (1, 1, 'MaxiCode')"));
        QCOMPARE(FieldStore::ReadTemplateFields(App::Connection(), 1).at(0).Barcode,
                 FieldBarcode());
    }

    void renumberingMovesTheSources_data()
    {
        QTest::addColumn<QList<int>>("order");   // old FieldIDs in their new list order
        QTest::addColumn<QList<int>>("sources"); // SourceFieldID of each, after renumbering
        // Field 3 prints field 1's value, field 4 field 2's.
        QTest::newRow("unchanged") << QList<int>{1, 2, 3, 4} << QList<int>{0, 0, 1, 2};
        QTest::newRow("source moved down") << QList<int>{2, 1, 3, 4} << QList<int>{0, 0, 2, 1};
        QTest::newRow("barcode moved up") << QList<int>{1, 3, 2, 4} << QList<int>{0, 1, 0, 3};
        QTest::newRow("source deleted") << QList<int>{2, 3, 4} << QList<int>{0, 0, 1};
    }
    void renumberingMovesTheSources()
    {
        QFETCH(QList<int>, order);
        QFETCH(QList<int>, sources);
        FieldDataList all = {named(1, QStringLiteral("Number")), named(2, QStringLiteral("Item")),
                             named(3, QStringLiteral("Number code"), {BarcodeKind::Code128}),
                             named(4, QStringLiteral("Item code"), {BarcodeKind::EAN13})};
        all[2].Barcode.SourceFieldID = 1;
        all[3].Barcode.SourceFieldID = 2;
        FieldDataList list;
        for (int id : order)
            list.append(all.at(id - 1));
        FieldBarcodeStore::Renumber(list);
        QList<int> ids, got;
        for (const FieldData &f : list) {
            ids.append(f.FieldID);
            got.append(f.Barcode.SourceFieldID);
        }
        QCOMPARE(got, sources);
        QList<int> expectedIDs;
        for (int i = 1; i <= order.size(); ++i)
            expectedIDs.append(i);
        QCOMPARE(ids, expectedIDs);
    }
};

OVERPRINT_BACKEND_TEST(FieldBarcodeStoreTest);
#include "tst_barcodestore.moc"
