#pragma once

#include "FieldData.h"

#include <QSqlDatabase>
#include <QString>
#include <memory>

class QSqlQuery;

// Active record over the Field table. A template's fields are always written as a whole:
// delete them all, insert the list again numbered by position.
class FieldStore
{
public:
    FieldStore();
    ~FieldStore();

    int FieldID = 0;
    int DocumentID = 0;
    QString FieldName;
    double Left = 0;
    double Top = 0;
    double Width = 0;
    double Height = 0;
    bool WordWrap = false;
    double RowSpacing = 0;
    double WordSpacing = 0;
    QString DefaultValue;
    bool EditHidden = false;
    int FUWID = 0;
    QString FontName = DefaultFontName();
    double FontSize = 0;
    bool FontItalic = false;
    bool FontBold = false;
    QString ForeColor;
    int BondFieldID = 0;
    QSqlDatabase StoreConnection;

    void OpenByTemplate(int documentID);
    bool Read();
    void Close();
    bool Save();
    int DeleteByTemplate(int documentID);

    // The stored members of the current row as a FieldData (FUWName stays empty), and back.
    FieldData ToFieldData() const;
    void SetFrom(const FieldData &field);

    // Replaces the fields of a template by fields, numbered 1..n in list order, with their
    // barcodes, in one transaction: an error part-way keeps the previous field set.
    static void ReplaceTemplateFields(QSqlDatabase db, int documentID, const FieldDataList &fields);
    // The fields of a template in FieldID order with their barcodes, as one list (FUWName stays
    // empty). At most
    // limit records are read; a damaged file may hold more than any caller can place.
    static FieldDataList ReadTemplateFields(QSqlDatabase db, int documentID, int limit = -1);

    static QString DefaultFontName() { return QStringLiteral("Liberation Sans"); }

private:
    std::unique_ptr<QSqlQuery> cursor_;
};
