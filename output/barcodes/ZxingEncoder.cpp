// The barcode module: values encoded by zxing-cpp, loaded only when a barcode is first drawn.

#include "BarcodeEncoder.h"

#include <QtPlugin>
#include <ZXing/BitMatrix.h>
#include <ZXing/CharacterSet.h>
#include <ZXing/MultiFormatWriter.h>

#include <stdexcept>

namespace {

// The switch has no default, so compilers can warn when a kind is added without a case.
// BarcodeKind::None and values outside the enumeration reach the last return, which encode() takes
// as nothing to draw.
ZXing::BarcodeFormat formatOf(BarcodeKind kind)
{
    switch (kind) {
    case BarcodeKind::Code128:
        return ZXing::BarcodeFormat::Code128;
    case BarcodeKind::Code39:
        return ZXing::BarcodeFormat::Code39;
    case BarcodeKind::EAN13:
        return ZXing::BarcodeFormat::EAN13;
    case BarcodeKind::EAN8:
        return ZXing::BarcodeFormat::EAN8;
    case BarcodeKind::UPCA:
        return ZXing::BarcodeFormat::UPCA;
    case BarcodeKind::ITF:
        return ZXing::BarcodeFormat::ITF;
    case BarcodeKind::QRCode:
        return ZXing::BarcodeFormat::QRCode;
    case BarcodeKind::DataMatrix:
        return ZXing::BarcodeFormat::DataMatrix;
    case BarcodeKind::PDF417:
        return ZXing::BarcodeFormat::PDF417;
    case BarcodeKind::None:
        break;
    }
    return ZXing::BarcodeFormat::None;
}

} // namespace

// The plugin's root object. The macros below let Qt's plugin loader recognise the library by its
// interface ID and let qobject_cast find BarcodeEncoder on the object.
class ZxingEncoder : public QObject, public BarcodeEncoder
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID OVERPRINT_BARCODE_ENCODER_IID)
    Q_INTERFACES(BarcodeEncoder)

public:
    // Turns the writer's bit matrix into horizontal runs of dark modules. A kind without a format
    // returns a default Matrix with no failure set, while an encoding error returns one carrying
    // the error text, so callers can tell the two apart.
    Matrix encode(BarcodeKind kind, int errorCorrection, const QString &value) const override
    {
        Matrix encoded;
        const ZXing::BarcodeFormat format = formatOf(kind);
        if (format == ZXing::BarcodeFormat::None)
            return encoded;
        ZXing::MultiFormatWriter writer(format);
        // No quiet zone is added, so columns and rows describe the symbol alone.
        writer.setMargin(0);
        // Levels 0, 1, 2 and 3 become 1, 3, 5 and 7. PDF417 takes its level unchanged.
        if (kind == BarcodeKind::QRCode) {
            // zxing takes 0..8 and halves it into L, M, Q and H.
            writer.setEccLevel(2 * errorCorrection + 1);
        } else if (kind == BarcodeKind::PDF417) {
            writer.setEccLevel(errorCorrection);
        }
        if (kind == BarcodeKind::QRCode || kind == BarcodeKind::PDF417)
            writer.setEncoding(ZXing::CharacterSet::UTF8);
        try {
            // Width and height 0: one matrix cell per module, so the drawing can size them.
            const ZXing::BitMatrix matrix = writer.encode(value.toStdWString(), 0, 0);
            encoded.columns = matrix.width();
            encoded.rows = matrix.height();
            for (int y = 0; y < encoded.rows; ++y) {
                // The loop header has no increment: the body moves x on by one light module or
                // past a whole dark run.
                for (int x = 0; x < encoded.columns;) {
                    if (!matrix.get(x, y)) {
                        ++x;
                        continue;
                    }
                    int end = x;
                    // The bounds test comes first, so get() is not asked for a column past the
                    // edge. A row of 1110010 gives a run at 0 of width 3 and one at 5 of width 1.
                    while (end < encoded.columns && matrix.get(end, y))
                        ++end;
                    encoded.runs.append(QRect(x, y, end - x, 1));
                    x = end;
                }
            }
        } catch (const std::exception &failure) {
            // Starting afresh drops any size or runs already filled in, so a failed result never
            // carries half a symbol.
            encoded = Matrix();
            encoded.failure = QString::fromUtf8(failure.what());
        }
        return encoded;
    }
};

#include "ZxingEncoder.moc"
