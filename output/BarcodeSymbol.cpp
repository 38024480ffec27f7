/*
 * Turns a field's value into dark modules on a grid, or into a sentence telling the user why that
 * cannot be done. Encode runs Check first, which refuses unfit values and fills in the printed
 * text, then loads the encoder module and takes over the matrix it returns. Failures travel in the
 * symbol's error, so callers test that or isValid before drawing. QuietZone depends on the kind
 * alone and needs no earlier call.
 */
#include "BarcodeSymbol.h"

#include "BarcodeEncoder.h"
#include "ModuleLoader.h"

#include <QCoreApplication>
#include <algorithm>

namespace {

// Compares with ASCII 0 to 9 because QChar::isDigit would also accept digits of other scripts. An
// empty value passes, so a caller that needs digits must test the length too.
bool allDigits(const QString &value)
{
    return std::all_of(value.cbegin(), value.cend(),
                       [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

// The check digit of the GTIN family (EAN-13, EAN-8, UPC-A): weights 3 and 1 from the right.
int checkDigitOf(const QString &digits)
{
    int sum = 0;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // Counting from the right lets one loop serve 7, 11 and 12 digits. digitValue gives -1 for
        // a non-digit, so allDigits has to come first.
        const int digit = digits.at(digits.size() - 1 - i).digitValue();
        sum += i % 2 == 0 ? 3 * digit : digit;
    }
    // For 9638507 the sum is 21+0+15+8+9+6+27 = 86, giving 4. The outer % 10 turns 10 into 0 when
    // the sum ends in 0.
    return (10 - sum % 10) % 10;
}

// The first character of value that fits is false for, whole (both halves of a surrogate pair,
// so an emoji is named as itself); empty when every character fits.
template <typename Fits> QString firstMisfit(const QString &value, Fits fits)
{
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (fits(value.at(i)))
            continue;
        const bool pair = value.at(i).isHighSurrogate() && i + 1 < value.size() &&
                          value.at(i + 1).isLowSurrogate();
        return value.mid(i, pair ? 2 : 1);
    }
    return QString();
}

} // namespace

// zxing's encoders refuse bad values with messages of their own; these checks come first so the
// user reads what is wrong in words that fit a form, and the text carries the check digit.
QString BarcodeSymbol::Check(BarcodeKind kind, const QString &value, QString *text)
{
    *text = value;
    switch (kind) {
    case BarcodeKind::Code128:
        if (const QString misfit =
                firstMisfit(value, [](QChar c) { return c.unicode() >= 32 && c.unicode() <= 126; });
            !misfit.isEmpty())
            return tr("Code 128 holds only the letters, digits and signs of plain ASCII; "
                      "\"%1\" is not one of them")
                .arg(misfit);
        if (value.size() > 80)
            return tr("Code 128 holds at most 80 characters");
        return QString();
    case BarcodeKind::Code39: {
        static const QString allowed =
            QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%");
        // Lower-case letters are refused, not converted.
        if (const QString misfit = firstMisfit(value, [](QChar c) { return allowed.contains(c); });
            !misfit.isEmpty())
            return tr("Code 39 holds only capital letters, digits, spaces and - . $ / + %; "
                      "\"%1\" is not one of them")
                .arg(misfit);
        if (value.size() > 80)
            return tr("Code 39 holds at most 80 characters");
        return QString();
    }
    case BarcodeKind::EAN13:
    case BarcodeKind::EAN8:
    case BarcodeKind::UPCA: {
        // Lengths include the check digit.
        const int length = kind == BarcodeKind::EAN13 ? 13 : kind == BarcodeKind::EAN8 ? 8 : 12;
        const QString name = BarcodeKinds::DisplayName(kind);
        if (!allDigits(value))
            return tr("%1 holds digits only").arg(name);
        // Also turns away an empty value, which allDigits lets through; the code below relies on
        // one of these two lengths.
        if (value.size() != length && value.size() != length - 1)
            return tr("%1 needs %2 digits, or %3 without the check digit; this value has %4")
                .arg(name)
                .arg(length)
                .arg(length - 1)
                .arg(value.size());
        // left drops a check digit if one was given, so both lengths yield the same digits. Until
        // success, text stays the value as given.
        const int expected = checkDigitOf(value.left(length - 1));
        if (value.size() == length && value.back().digitValue() != expected)
            return tr("the check digit is %1, but %2 is right for these digits")
                .arg(value.back())
                .arg(expected);
        *text = value.left(length - 1) + QString::number(expected);
        return QString();
    }
    case BarcodeKind::ITF:
        if (!allDigits(value))
            return tr("ITF holds digits only");
        // ITF interleaves digits in pairs, one in the bars and one in the spaces, so an odd digit
        // would have no partner.
        if (value.size() % 2 != 0)
            return tr("ITF holds an even number of digits; this value has %1").arg(value.size());
        if (value.size() > 80)
            return tr("ITF holds at most 80 digits");
        return QString();
    case BarcodeKind::DataMatrix:
        // zxing-cpp 1.4 writes Data Matrix in ISO 8859-1 only and refuses anything else with
        // "Unexpected charcode", which read like a value too long for the symbol.
        if (const QString misfit = firstMisfit(value, [](QChar c) { return c.unicode() <= 0xFF; });
            !misfit.isEmpty())
            return tr("Data Matrix holds only the letters and signs of Western European "
                      "languages (ISO 8859-1); \"%1\" is not one of them")
                .arg(misfit);
        return QString();
    // QR Code and PDF417 values pass unchecked here; whether they fit is left to the encoder.
    default:
        return QString();
    }
}

int BarcodeSymbol::QuietZone(BarcodeKind kind)
{
    switch (kind) {
    case BarcodeKind::QRCode:
        return 4;
    case BarcodeKind::DataMatrix:
        return 1;
    case BarcodeKind::PDF417:
        return 2;
    default:
        return BarcodeKinds::IsLinear(kind) ? 10 : 0;
    }
}

BarcodeSymbol BarcodeSymbol::Encode(const FieldBarcode &barcode, const QString &value)
{
    BarcodeSymbol symbol;
    // Checking before loading means an unfit value gets its message even where the module is
    // missing.
    symbol.error = Check(barcode.Kind, value, &symbol.text);
    if (!symbol.error.isEmpty())
        return symbol;
    if (!barcode.IsBarcode()) {
        symbol.error = tr("the field is not a barcode");
        return symbol;
    }
    QString missing;
    const BarcodeEncoder *encoder =
        ModuleLoader::Load<BarcodeEncoder>(QStringLiteral("overprint_barcodes"), &missing);
    if (!encoder) {
        symbol.error = tr("barcodes cannot be drawn here (%1)").arg(missing);
        return symbol;
    }
    // The encoder gets value as given, not symbol.text, so a check digit missing from it is not
    // passed on.
    BarcodeEncoder::Matrix matrix = encoder->encode(barcode.Kind, barcode.ErrorCorrection, value);
    if (!matrix.failure.isEmpty()) {
        // Drops the text Check filled in, leaving only the error.
        symbol = BarcodeSymbol();
        symbol.error = BarcodeKinds::IsLinear(barcode.Kind)
                           ? tr("%1 cannot hold this value (%2)")
                                 .arg(BarcodeKinds::DisplayName(barcode.Kind), matrix.failure)
                           : tr("the value is too long for %1 (%2)")
                                 .arg(BarcodeKinds::DisplayName(barcode.Kind), matrix.failure);
        return symbol;
    }
    symbol.columns = matrix.columns;
    symbol.rows = matrix.rows;
    // An empty matrix keeps its 0 rows, so the size test at the end still catches it.
    if (BarcodeKinds::IsLinear(barcode.Kind) && symbol.rows > 0) {
        symbol.rows = 1; // every row of a linear code is the same
        // Runs below the top row must go too, or they would lie outside the single row declared.
        matrix.runs.removeIf([](const QRect &run) { return run.y() > 0; });
    }
    symbol.runs = std::move(matrix.runs);
    // Covers an encoder that reports no failure yet returns an empty grid.
    if (symbol.columns <= 0 || symbol.rows <= 0)
        symbol.error = tr("%1 cannot hold this value").arg(BarcodeKinds::DisplayName(barcode.Kind));
    return symbol;
}
