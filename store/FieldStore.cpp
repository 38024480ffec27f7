#include "FieldStore.h"

#include "App.h"
#include "FieldBarcodeStore.h"
#include "StoreError.h"
#include "StoreQuery.h"
#include "Transaction.h"

#include <QCoreApplication>
#include <QSqlQuery>

using namespace StoreQuery;

namespace {
const QString kColumns = QStringLiteral(
    "FieldID, DocumentID, FieldName, \"Left\", Top, Width, Height, WordWrap, RowSpacing, "
    "WordSpacing, DefaultValue, EditHidden, FUWID, FontName, FontSize, FontItalic, FontBold, "
    "ForeColor, BondFieldID");
constexpr int kColumnCount = 19;
} // namespace

FieldStore::FieldStore() : StoreConnection(App::Connection()) {}

FieldStore::~FieldStore() = default;

void FieldStore::OpenByTemplate(int documentID)
{
    cursor_ = OpenCursor(
        StoreConnection,
        QStringLiteral("SELECT %1 FROM Field WHERE DocumentID = ? ORDER BY FieldID").arg(kColumns),
        {documentID});
}

bool FieldStore::Read()
{
    if (!cursor_ || !Next(*cursor_))
        return false;
    const QSqlQuery &q = *cursor_;
    for (int column = 0; column < kColumnCount; ++column) {
        if (q.value(column).isNull())
            throw StoreError(QCoreApplication::translate("FieldStore",
                                                         "The field table holds an empty (NULL) "
                                                         "value in a column that needs one."));
    }
    FieldID = q.value(0).toInt();
    DocumentID = q.value(1).toInt();
    FieldName = q.value(2).toString();
    Left = q.value(3).toDouble();
    Top = q.value(4).toDouble();
    Width = q.value(5).toDouble();
    Height = q.value(6).toDouble();
    WordWrap = YesNo(q.value(7));
    RowSpacing = q.value(8).toDouble();
    WordSpacing = q.value(9).toDouble();
    DefaultValue = q.value(10).toString();
    EditHidden = YesNo(q.value(11));
    FUWID = q.value(12).toInt();
    FontName = q.value(13).toString();
    FontSize = q.value(14).toDouble();
    FontItalic = YesNo(q.value(15));
    FontBold = YesNo(q.value(16));
    ForeColor = q.value(17).toString();
    BondFieldID = q.value(18).toInt();
    return true;
}

void FieldStore::Close()
{
    cursor_.reset();
}

bool FieldStore::Save()
{
    Run(StoreConnection,
        QStringLiteral("INSERT INTO Field (%1) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                       "?, ?, ?, ?, ?)")
            .arg(kColumns),
        {FieldID, DocumentID, FieldName, Left, Top, Width, Height, WordWrap ? 1 : 0, RowSpacing,
         WordSpacing, DefaultValue, EditHidden ? 1 : 0, FUWID, FontName, FontSize,
         FontItalic ? 1 : 0, FontBold ? 1 : 0, ForeColor, BondFieldID});
    return true;
}

int FieldStore::DeleteByTemplate(int documentID)
{
    return Run(StoreConnection, QStringLiteral("DELETE FROM Field WHERE DocumentID = ?"),
               {documentID})
        .numRowsAffected();
}

FieldData FieldStore::ToFieldData() const
{
    FieldData f;
    f.FieldID = FieldID;
    f.FieldName = FieldName;
    f.Left = Left;
    f.Top = Top;
    f.Width = Width;
    f.Height = Height;
    f.WordWrap = WordWrap;
    f.RowSpacing = RowSpacing;
    f.WordSpacing = WordSpacing;
    f.DefaultValue = DefaultValue;
    f.EditHidden = EditHidden;
    f.FUWID = FUWID;
    f.FontName = FontName;
    f.FontSize = FontSize;
    f.FontItalic = FontItalic;
    f.FontBold = FontBold;
    f.ForeColor = ForeColor;
    f.BondFieldID = BondFieldID;
    return f;
}

void FieldStore::SetFrom(const FieldData &f)
{
    FieldID = f.FieldID;
    FieldName = f.FieldName;
    Left = f.Left;
    Top = f.Top;
    Width = f.Width;
    Height = f.Height;
    WordWrap = f.WordWrap;
    RowSpacing = f.RowSpacing;
    WordSpacing = f.WordSpacing;
    DefaultValue = f.DefaultValue;
    EditHidden = f.EditHidden;
    FUWID = f.FUWID;
    FontName = f.FontName;
    FontSize = f.FontSize;
    FontItalic = f.FontItalic;
    FontBold = f.FontBold;
    ForeColor = f.ForeColor;
    BondFieldID = f.BondFieldID;
}

void FieldStore::ReplaceTemplateFields(QSqlDatabase db, int documentID, const FieldDataList &fields)
{
    Transaction transaction(db);
    FieldStore deleter;
    deleter.StoreConnection = db;
    deleter.DeleteByTemplate(documentID);
    for (qsizetype i = 0; i < fields.size(); ++i) {
        FieldStore row;
        row.StoreConnection = db;
        row.SetFrom(fields.at(i));
        row.DocumentID = documentID;
        row.FieldID = int(i) + 1;
        row.Save();
    }
    FieldBarcodeStore::WriteTemplate(db, documentID, fields);
    transaction.commit();
}

FieldDataList FieldStore::ReadTemplateFields(QSqlDatabase db, int documentID, int limit)
{
    FieldDataList fields;
    FieldStore store;
    store.StoreConnection = db;
    store.OpenByTemplate(documentID);
    while ((limit < 0 || fields.size() < limit) && store.Read())
        fields.append(store.ToFieldData());
    store.Close();
    const QHash<int, FieldBarcode> barcodes = FieldBarcodeStore::ReadTemplate(db, documentID);
    for (FieldData &f : fields)
        f.Barcode = barcodes.value(f.FieldID);
    return fields;
}
