#pragma once

#include "FieldBarcode.h"

#include <QList>
#include <QString>

// One field of a template as the editors, the document form and the renderer hold it.
// Lengths in millimetres; FontSize is an em size in pixels of 1/96 inch.
struct FieldData
{
    int FieldID = 0;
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
    QString FUWName; // not stored: looked up for display by the field editor
    int FUWID = 0;
    QString FontName;
    double FontSize = 0;
    bool FontItalic = false;
    bool FontBold = false;
    QString ForeColor;
    int BondFieldID = 0;
    // Not in the Field table: the FieldBarcode table keeps it (FieldStore reads and writes both).
    FieldBarcode Barcode;

    bool operator==(const FieldData &) const = default;
};

using FieldDataList = QList<FieldData>;
