#pragma once

#include "FieldBarcode.h"

#include <QList>
#include <QObject>
#include <QRect>
#include <QString>

// What the barcode module (output/barcodes, the only code that sees zxing) offers: a value
// encoded in a symbology, as the dark modules of its grid. BarcodeSymbol checks the value first
// and makes the symbol of it.
class BarcodeEncoder
{
public:
    struct Matrix
    {
        int columns = 0;
        int rows = 0;
        // The dark modules in module units, each row's neighbouring modules joined.
        QList<QRect> runs;
        // The encoder's own words when it refused the value; empty when it encoded it.
        QString failure;
    };

    virtual ~BarcodeEncoder() = default;
    // value in kind at errorCorrection (the field's level; ignored by kinds without levels),
    // one matrix cell per module and no margin.
    virtual Matrix encode(BarcodeKind kind, int errorCorrection, const QString &value) const = 0;
};

#define OVERPRINT_BARCODE_ENCODER_IID "org.example.overprint.BarcodeEncoder/1"
Q_DECLARE_INTERFACE(BarcodeEncoder, OVERPRINT_BARCODE_ENCODER_IID)
