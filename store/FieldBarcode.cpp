#include "FieldBarcode.h"

namespace BarcodeKinds {

QString StoredName(BarcodeKind kind)
{
    switch (kind) {
    case BarcodeKind::None:
        return QString();
    case BarcodeKind::Code128:
        return QStringLiteral("Code128");
    case BarcodeKind::Code39:
        return QStringLiteral("Code39");
    case BarcodeKind::EAN13:
        return QStringLiteral("EAN13");
    case BarcodeKind::EAN8:
        return QStringLiteral("EAN8");
    case BarcodeKind::UPCA:
        return QStringLiteral("UPCA");
    case BarcodeKind::ITF:
        return QStringLiteral("ITF");
    case BarcodeKind::QRCode:
        return QStringLiteral("QRCode");
    case BarcodeKind::DataMatrix:
        return QStringLiteral("DataMatrix");
    case BarcodeKind::PDF417:
        return QStringLiteral("PDF417");
    }
    return QString();
}

std::optional<BarcodeKind> FromStoredName(const QString &name)
{
    if (name.isEmpty())
        return BarcodeKind::None;
    for (BarcodeKind kind : All) {
        if (StoredName(kind) == name)
            return kind;
    }
    return std::nullopt;
}

QString DisplayName(BarcodeKind kind)
{
    // Symbology names are the same in every language.
    switch (kind) {
    case BarcodeKind::None:
        return QString();
    case BarcodeKind::Code128:
        return QStringLiteral("Code 128");
    case BarcodeKind::Code39:
        return QStringLiteral("Code 39");
    case BarcodeKind::EAN13:
        return QStringLiteral("EAN-13");
    case BarcodeKind::EAN8:
        return QStringLiteral("EAN-8");
    case BarcodeKind::UPCA:
        return QStringLiteral("UPC-A");
    case BarcodeKind::ITF:
        return QStringLiteral("ITF");
    case BarcodeKind::QRCode:
        return QStringLiteral("QR Code");
    case BarcodeKind::DataMatrix:
        return QStringLiteral("Data Matrix");
    case BarcodeKind::PDF417:
        return QStringLiteral("PDF417");
    }
    return QString();
}

bool IsLinear(BarcodeKind kind)
{
    switch (kind) {
    case BarcodeKind::Code128:
    case BarcodeKind::Code39:
    case BarcodeKind::EAN13:
    case BarcodeKind::EAN8:
    case BarcodeKind::UPCA:
    case BarcodeKind::ITF:
        return true;
    default:
        return false;
    }
}

int HighestErrorCorrection(BarcodeKind kind)
{
    switch (kind) {
    case BarcodeKind::QRCode:
        return 3;
    case BarcodeKind::PDF417:
        return 8;
    default:
        return -1;
    }
}

int DefaultErrorCorrection(BarcodeKind kind)
{
    // QR Code M and PDF417 level 2: what most label programs start with, and enough for a
    // scuffed delivery note.
    switch (kind) {
    case BarcodeKind::QRCode:
        return 1;
    case BarcodeKind::PDF417:
        return 2;
    default:
        return 0;
    }
}

} // namespace BarcodeKinds
