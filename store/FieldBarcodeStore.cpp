#include "FieldBarcodeStore.h"

#include "Schema.h"
#include "SqlDialect.h"
#include "StoreError.h"
#include "StoreQuery.h"
#include "Transaction.h"

#include <QCoreApplication>
#include <QSet>
#include <QSqlDriver>
#include <QSqlQuery>

using namespace StoreQuery;

namespace FieldBarcodeStore {

namespace {

const QString kTable = QStringLiteral("FieldBarcode");

QString tr(const char *text)
{
    return QCoreApplication::translate("FieldBarcodeStore", text);
}

} // namespace

bool HasTable(const QSqlDatabase &db)
{
    // Each template's open asks, and on a server the catalog's answer is a round trip. A table
    // that is there stays there, so a yes is kept with the connection's driver, which goes with
    // the connection; not inside a transaction, which could still undo the table's creation. A
    // no is asked again: another workstation may add the table at any time.
    static constexpr const char *known = "overprintHasBarcodeTable";
    QSqlDriver *driver = db.driver();
    if (driver && driver->property(known).toBool())
        return true;
    const bool has = db.tables(QSql::Tables).contains(kTable, Qt::CaseInsensitive);
    if (has && driver && db.isOpen() && !Transaction::IsOpenOn(db))
        driver->setProperty(known, true);
    return has;
}

void EnsureTable(const QSqlDatabase &db)
{
    if (HasTable(db))
        return;
    QString statement = Schema::CreateStatement(kTable, SqlDialect::of(db).schema());
    if (statement.isEmpty())
        throw StoreError(tr("The built-in definition of the barcode table is missing."));
    statement.replace(QStringLiteral("CREATE TABLE"), QStringLiteral("CREATE TABLE IF NOT EXISTS"));
    Run(db, statement, {});
}

QHash<int, FieldBarcode> ReadTemplate(const QSqlDatabase &db, int documentID)
{
    QHash<int, FieldBarcode> barcodes;
    if (!HasTable(db))
        return barcodes;
    QSqlQuery q = Select(db,
                         QStringLiteral("SELECT FieldID, Symbology, ShowText, ErrorCorrection, "
                                        "SourceFieldID FROM FieldBarcode WHERE DocumentID = ?"),
                         {documentID});
    while (Next(q)) {
        const std::optional<BarcodeKind> kind = BarcodeKinds::FromStoredName(q.value(1).toString());
        if (!kind || *kind == BarcodeKind::None)
            continue;
        FieldBarcode barcode;
        barcode.Kind = *kind;
        barcode.ShowText = YesNo(q.value(2));
        barcode.ErrorCorrection = std::clamp(
            q.value(3).toInt(), 0, std::max(0, BarcodeKinds::HighestErrorCorrection(*kind)));
        barcode.SourceFieldID = q.value(4).toInt();
        barcodes.insert(q.value(0).toInt(), barcode);
    }
    return barcodes;
}

void DeleteByTemplate(const QSqlDatabase &db, int documentID)
{
    if (HasTable(db))
        Run(db, QStringLiteral("DELETE FROM FieldBarcode WHERE DocumentID = ?"), {documentID});
}

void WriteTemplate(const QSqlDatabase &db, int documentID, const FieldDataList &fields)
{
    const bool any = std::any_of(fields.cbegin(), fields.cend(),
                                 [](const FieldData &f) { return f.Barcode.IsBarcode(); });
    // A database that never had a barcode field stays as older versions left it.
    if (!any && !HasTable(db))
        return;
    EnsureTable(db);
    DeleteByTemplate(db, documentID);
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const FieldBarcode &barcode = fields.at(i).Barcode;
        if (!barcode.IsBarcode())
            continue;
        Insert(db, documentID, int(i) + 1, barcode);
    }
}

void Insert(const QSqlDatabase &db, int documentID, int fieldID, const FieldBarcode &barcode)
{
    Run(db,
        QStringLiteral("INSERT INTO FieldBarcode (DocumentID, FieldID, Symbology, ShowText, "
                       "ErrorCorrection, SourceFieldID) VALUES (?, ?, ?, ?, ?, ?)"),
        {documentID, fieldID, BarcodeKinds::StoredName(barcode.Kind), barcode.ShowText ? 1 : 0,
         barcode.ErrorCorrection, barcode.SourceFieldID});
}

QHash<int, FieldBarcode> ReadPackage(const QSqlDatabase &package, const QList<int> &fieldIDs)
{
    QHash<int, FieldBarcode> barcodes;
    if (!HasTable(package))
        return barcodes;
    const QSet<int> known(fieldIDs.cbegin(), fieldIDs.cend());
    // typeof() first: SQLite would hand a text or a blob to the stores as 0.
    QSqlQuery q = Run(package,
                      QStringLiteral("SELECT typeof(FieldID), FieldID, typeof(Symbology), "
                                     "length(Symbology), Symbology, typeof(ShowText), ShowText, "
                                     "typeof(ErrorCorrection), ErrorCorrection, "
                                     "typeof(SourceFieldID), SourceFieldID FROM FieldBarcode "
                                     "WHERE DocumentID = 0"),
                      {});
    const QString integer = QStringLiteral("integer");
    while (Next(q)) {
        if (q.value(0).toString() != integer || !known.contains(q.value(1).toInt()))
            throw StoreError(tr("a barcode row belongs to no field of the template"));
        const int fieldID = q.value(1).toInt();
        const QString where = tr("the barcode of field %1").arg(fieldID);
        if (barcodes.contains(fieldID))
            throw StoreError(tr("%1 is given twice").arg(where));
        if (q.value(2).toString() != QLatin1String("text") || q.value(3).toInt() > 32)
            throw StoreError(tr("%1 names no symbology").arg(where));
        const std::optional<BarcodeKind> kind = BarcodeKinds::FromStoredName(q.value(4).toString());
        if (!kind || *kind == BarcodeKind::None)
            throw StoreError(tr("%1 names the symbology \"%2\", which this program does not know")
                                 .arg(where, q.value(4).toString()));
        for (int column : {5, 7, 9}) {
            if (q.value(column).toString() != integer)
                throw StoreError(tr("%1 holds a value that is not a whole number").arg(where));
        }
        const qlonglong showText = q.value(6).toLongLong();
        if (showText != 0 && showText != 1)
            throw StoreError(
                tr("%1 holds %2 where yes (1) or no (0) belongs").arg(where).arg(showText));
        const qlonglong level = q.value(8).toLongLong();
        const int highest = std::max(0, BarcodeKinds::HighestErrorCorrection(*kind));
        if (level < 0 || level > highest)
            throw StoreError(tr("%1 has error-correction level %2; %3 has levels 0 to %4")
                                 .arg(where)
                                 .arg(level)
                                 .arg(BarcodeKinds::DisplayName(*kind))
                                 .arg(highest));
        const qlonglong source = q.value(10).toLongLong();
        if (source != 0 && (source == fieldID || !known.contains(int(source))))
            throw StoreError(tr("%1 takes its value from field %2, which the template does not "
                                "have")
                                 .arg(where)
                                 .arg(source));
        FieldBarcode barcode;
        barcode.Kind = *kind;
        barcode.ShowText = showText == 1;
        barcode.ErrorCorrection = int(level);
        barcode.SourceFieldID = int(source);
        barcodes.insert(fieldID, barcode);
    }
    return barcodes;
}

void Renumber(FieldDataList &fields)
{
    QHash<int, int> moved;
    for (qsizetype i = 0; i < fields.size(); ++i)
        moved.insert(fields.at(i).FieldID, int(i) + 1);
    for (qsizetype i = 0; i < fields.size(); ++i) {
        FieldData &f = fields[i];
        f.FieldID = int(i) + 1;
        if (f.Barcode.SourceFieldID != 0)
            f.Barcode.SourceFieldID = moved.value(f.Barcode.SourceFieldID, 0);
    }
}

} // namespace FieldBarcodeStore

QString DefaultValueShownBy(const FieldDataList &fields, qsizetype index)
{
    const FieldData &field = fields.at(index);
    const int source = field.Barcode.SourceFieldID;
    if (source > 0 && source <= fields.size() && source != field.FieldID &&
        fields.at(source - 1).FieldID == source)
        return fields.at(source - 1).DefaultValue;
    return field.DefaultValue;
}
