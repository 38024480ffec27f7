#pragma once

#include "FieldBarcode.h"

#include <QCoreApplication>
#include <QList>
#include <QRect>
#include <QString>

// A value encoded in a symbology: its dark modules on a grid, or the reason it cannot be.
// Encoded by the barcode module (zxing-cpp), which is loaded with the first value encoded.
struct BarcodeSymbol
{
    Q_DECLARE_TR_FUNCTIONS(BarcodeSymbol)

public:
    int columns = 0; // modules across
    int rows = 0;    // modules down; 1 for a linear code, whose bars take the whole height
    // The dark modules as rectangles in module units, each row's neighbouring modules joined.
    QList<QRect> runs;
    // The human-readable text of a linear code: the value with the check digit the symbol
    // carries (an EAN-13 given twelve digits prints thirteen).
    QString text;
    // Empty when the value was encoded; otherwise why not, in words for the user.
    QString error;

    bool isValid() const { return error.isEmpty() && columns > 0 && rows > 0; }

    // Encodes value (placeholders already expanded) as barcode says.
    static BarcodeSymbol Encode(const FieldBarcode &barcode, const QString &value);
    // Modules of light margin the symbology needs on each side.
    static int QuietZone(BarcodeKind kind);

private:
    // Why value does not fit kind's character set, length or check digit (empty when it
    // fits); text receives the value as printed under the bars.
    static QString Check(BarcodeKind kind, const QString &value, QString *text);
};
