#pragma once

#include "FieldData.h"

#include <QHash>
#include <QSqlDatabase>

// The FieldBarcode table: one row per barcode field, keyed by DocumentID and FieldID. A
// database made before barcodes existed has no such table; reading one gives no barcodes, and
// the first write creates it.
namespace FieldBarcodeStore {

bool HasTable(const QSqlDatabase &db);
// Creates the table when db lacks it.
void EnsureTable(const QSqlDatabase &db);

// The barcodes of template documentID, by FieldID. A row naming a symbology this program does
// not know reads as a text field.
QHash<int, FieldBarcode> ReadTemplate(const QSqlDatabase &db, int documentID);
// Replaces the barcode rows of template documentID by those of fields, the field at list
// position i taking FieldID i + 1 as FieldStore numbers them. Run inside the caller's
// transaction, so the fields and their barcodes change together.
void WriteTemplate(const QSqlDatabase &db, int documentID, const FieldDataList &fields);
void DeleteByTemplate(const QSqlDatabase &db, int documentID);
// Inserts one row; the table must exist.
void Insert(const QSqlDatabase &db, int documentID, int fieldID, const FieldBarcode &barcode);

// The barcode rows of a template package (DocumentID 0), checked as strictly as its other
// rows: every row must belong to one of fieldIDs, name a known symbology, and hold values of
// the right kind and range. A package without the table has no barcodes. Throws StoreError
// whose message is the reason.
QHash<int, FieldBarcode> ReadPackage(const QSqlDatabase &package, const QList<int> &fieldIDs);

// Sets the FieldID of every field to its list position + 1 and moves each SourceFieldID to
// where its field went; a source that is no longer in the list falls back to the field's own
// value. Call it after the list was reordered or a field was removed, while the records still
// hold their old FieldIDs.
void Renumber(FieldDataList &fields);

} // namespace FieldBarcodeStore

// The default value field index of fields starts with: its own, or for a barcode that prints
// another field's value, that field's (FieldIDs being list positions, as the editor keeps them).
QString DefaultValueShownBy(const FieldDataList &fields, qsizetype index);
