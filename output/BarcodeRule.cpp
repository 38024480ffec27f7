#include "BarcodeRule.h"

#include "App.h"
#include "BarcodeSymbol.h"
#include "FieldTextRule.h"

#include <QCoreApplication>
#include <QHash>

namespace BarcodeRule {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("BarcodeRule", text);
}

// Encoding is cheap, but a listener message recomposes every field of a form; the symbols of
// the values last drawn are kept, per thread like the text layouts.
struct SymbolKey
{
    BarcodeKind kind;
    int level;
    QString value;
    bool operator==(const SymbolKey &) const = default;
};

size_t qHash(const SymbolKey &key, size_t seed = 0)
{
    return qHashMulti(seed, int(key.kind), key.level, key.value);
}

struct Encoded
{
    BarcodeSymbol symbol;
    std::shared_ptr<const Drawing::Modules> modules;
};

const Encoded &encode(const FieldBarcode &barcode, const QString &value)
{
    thread_local QHash<SymbolKey, Encoded> cache;
    const SymbolKey key{barcode.Kind, barcode.ErrorCorrection, value};
    auto found = cache.constFind(key);
    if (found != cache.cend())
        return found.value();
    if (cache.size() >= 512)
        cache.clear();
    Encoded encoded;
    encoded.symbol = BarcodeSymbol::Encode(barcode, value);
    if (encoded.symbol.isValid()) {
        auto modules = std::make_shared<Drawing::Modules>();
        modules->columns = encoded.symbol.columns;
        modules->rows = encoded.symbol.rows;
        modules->runs = encoded.symbol.runs;
        encoded.modules = std::move(modules);
    }
    return cache.insert(key, std::move(encoded)).value();
}

// Where everything goes in the field's box, page pixels.
struct Placement
{
    QString error;
    QRectF bars;      // the symbol with its quiet zones
    QRectF text;      // the human-readable line of a linear code; null when none
    FieldData textAs; // the field as the human-readable line is laid out by
};

Placement place(const FieldData &field, const BarcodeSymbol &symbol, double dx, double dy)
{
    Placement p;
    const QRectF box(field.Left / App::MMperPixel + dx, field.Top / App::MMperPixel + dy,
                     field.Width / App::MMperPixel, field.Height / App::MMperPixel);
    if (!(box.width() > 0) || !(box.height() > 0)) {
        p.error = tr("the field's box has no width or height for the barcode");
        return p;
    }
    const BarcodeKind kind = field.Barcode.Kind;
    const int quiet = BarcodeSymbol::QuietZone(kind);
    const bool linear = BarcodeKinds::IsLinear(kind);
    QRectF bars = box;
    if (linear && field.Barcode.ShowText && !symbol.text.isEmpty()) {
        p.textAs = field;
        p.textAs.WordWrap = false;
        const auto layout = FieldTextRule::LayOut(p.textAs, symbol.text);
        const double scale = FieldTextRule::LayoutEm / FieldTextRule::EmSizeOf(field);
        const QRectF line =
            layout->lineCount() > 0 ? layout->lineAt(0).naturalTextRect() : QRectF();
        const double lineHeight = line.height() / scale;
        const double lineWidth = line.width() / scale;
        bars.setBottom(box.bottom() - lineHeight);
        p.text = QRectF(box.center().x() - lineWidth / 2, bars.bottom(), lineWidth, lineHeight);
    }
    const double moduleMM = (linear ? bars.width() / (symbol.columns + 2 * quiet)
                                    : std::min(bars.width() / (symbol.columns + 2 * quiet),
                                               bars.height() / (symbol.rows + 2 * quiet))) *
                            App::MMperPixel;
    const double smallest = linear ? SmallestLinearModuleMM : SmallestMatrixModuleMM;
    if (moduleMM < smallest) {
        const double needed = (linear ? symbol.columns + 2 * quiet
                                      : std::max(symbol.columns, symbol.rows) + 2 * quiet) *
                              smallest;
        const bool across = linear || bars.width() <= bars.height();
        p.error = (across ? tr("the value is too long for the box: as %1 it needs a box at "
                               "least %2 mm wide")
                          : tr("the value is too long for the box: as %1 it needs a box at "
                               "least %2 mm high"))
                      .arg(BarcodeKinds::DisplayName(kind))
                      .arg(std::ceil(needed * 10) / 10);
        return p;
    }
    // Bars lower than a quarter of their length are hard to hit with a hand scanner.
    const double lowest = std::min(bars.width() / 4, 5.0 / App::MMperPixel);
    if (linear && bars.height() < lowest) {
        // The line under the bars takes its height from the box as well.
        const double neededMM = (lowest + box.height() - bars.height()) * App::MMperPixel;
        p.error = tr("the box is too low for the bars: it needs to be at least %1 mm high")
                      .arg(std::ceil(neededMM * 10) / 10);
        return p;
    }
    const double module = moduleMM / App::MMperPixel;
    p.bars = linear
                 ? bars.adjusted(quiet * module, 0, -quiet * module, 0)
                 : bars.adjusted(quiet * module, quiet * module, -quiet * module, -quiet * module);
    return p;
}

QString reasonFor(const FieldData &field, const QString &text, const Encoded **encoded)
{
    *encoded = &encode(field.Barcode, text);
    if (!(*encoded)->symbol.isValid())
        return (*encoded)->symbol.error;
    return place(field, (*encoded)->symbol, 0, 0).error;
}

void markError(Drawing &drawing, const FieldData &field, const QString &reason, double dx,
               double dy)
{
    const QRectF box(field.Left / App::MMperPixel + dx, field.Top / App::MMperPixel + dy,
                     std::max(field.Width / App::MMperPixel, 24.0),
                     std::max(field.Height / App::MMperPixel, 12.0));
    Drawing::Shape mark;
    mark.rect = box;
    mark.fill = QBrush(QColor(220, 0, 0, 40), Qt::BDiagPattern);
    mark.pen = QPen(QColor(200, 0, 0), 1.5, Qt::DashLine);
    drawing.addShape(mark);
    FieldData message = field;
    message.Barcode = FieldBarcode();
    message.WordWrap = true;
    message.ForeColor = QStringLiteral("#FFC00000");
    message.FontBold = false;
    message.FontItalic = false;
    message.Left += 1.0;
    message.Top += 1.0;
    message.Width = std::max(box.width() * App::MMperPixel - 2.0, 10.0);
    const QString text =
        tr("%1 cannot be printed: %2").arg(BarcodeKinds::DisplayName(field.Barcode.Kind), reason);
    // As large as the field's own text, but small enough to stay in the box where it can.
    const double room = std::max(box.height() - 2.0 / App::MMperPixel, 1.0);
    for (double size = std::min(FieldTextRule::EmSizeOf(field), 12.0); size >= 6.0; size -= 1.0) {
        message.FontSize = size;
        const auto layout = FieldTextRule::LayOut(message, text);
        const double scale = FieldTextRule::LayoutEm / size;
        if (layout->boundingRect().height() / scale <= room)
            break;
    }
    FieldTextRule::RenderText(drawing, message, text, dx, dy);
}

} // namespace

QString Problem(const FieldData &field, const QString &text)
{
    if (text.isEmpty() || !field.Barcode.IsBarcode())
        return QString();
    const Encoded *encoded = nullptr;
    return reasonFor(field, text, &encoded);
}

void Render(Drawing &drawing, const FieldData &field, const QString &text, double dx, double dy)
{
    if (text.isEmpty())
        return;
    const Encoded &encoded = encode(field.Barcode, text);
    if (!encoded.symbol.isValid()) {
        markError(drawing, field, encoded.symbol.error, dx, dy);
        return;
    }
    const Placement p = place(field, encoded.symbol, dx, dy);
    if (!p.error.isEmpty()) {
        markError(drawing, field, p.error, dx, dy);
        return;
    }
    Drawing::Shape shape;
    shape.rect = p.bars;
    shape.modules = encoded.modules;
    shape.color = FieldTextRule::ParseColor(field.ForeColor);
    shape.fillHeight = BarcodeKinds::IsLinear(field.Barcode.Kind);
    drawing.addShape(shape);
    if (!p.text.isNull()) {
        FieldData line = p.textAs;
        line.Left = p.text.left() * App::MMperPixel;
        line.Top = p.text.top() * App::MMperPixel;
        FieldTextRule::RenderText(drawing, line, encoded.symbol.text, 0, 0);
    }
}

} // namespace BarcodeRule
