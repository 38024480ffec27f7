#pragma once

#include <QString>
#include <optional>

// The symbologies a field can print its value as. None is a text field.
enum class BarcodeKind {
    None,
    Code128,
    Code39,
    EAN13,
    EAN8,
    UPCA,
    ITF,
    QRCode,
    DataMatrix,
    PDF417,
};

// How a field prints as a barcode; kept beside the field's row, in a table of its own, so the
// Field table and everything that reads it stay as they are.
struct FieldBarcode
{
    BarcodeKind Kind = BarcodeKind::None;
    // Linear codes: the value printed under the bars.
    bool ShowText = true;
    // 2-D codes that have levels: QR Code 0..3 (L, M, Q, H), PDF417 0..8.
    int ErrorCorrection = 0;
    // The FieldID whose value this field prints; 0 prints its own value. Unlike BondFieldID it
    // follows that field when the list is renumbered.
    int SourceFieldID = 0;

    bool IsBarcode() const { return Kind != BarcodeKind::None; }
    bool operator==(const FieldBarcode &) const = default;
};

namespace BarcodeKinds {

inline constexpr BarcodeKind All[] = {
    BarcodeKind::Code128, BarcodeKind::Code39,     BarcodeKind::EAN13,
    BarcodeKind::EAN8,    BarcodeKind::UPCA,       BarcodeKind::ITF,
    BarcodeKind::QRCode,  BarcodeKind::DataMatrix, BarcodeKind::PDF417,
};

// The name a kind is stored under in databases and packages ("Code128", "QRCode", ...).
QString StoredName(BarcodeKind kind);
std::optional<BarcodeKind> FromStoredName(const QString &name);
// The name a user knows the kind by ("Code 128", "EAN-13", "QR Code").
QString DisplayName(BarcodeKind kind);

bool IsLinear(BarcodeKind kind);
// The highest error-correction level of kind; -1 when the symbology has no choice of levels.
int HighestErrorCorrection(BarcodeKind kind);
// The level a field gets when the user picks kind.
int DefaultErrorCorrection(BarcodeKind kind);

} // namespace BarcodeKinds
