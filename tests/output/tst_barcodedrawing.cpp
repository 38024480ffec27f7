#include "App.h"
#include "BarcodeSymbol.h"
#include "Drawing.h"
#include "FieldTextRule.h"
#include "TestMain.h"

#include <QImage>
#include <QPainter>

namespace {

FieldData code128(double widthMM, const QString &value = QString())
{
    FieldData f;
    f.FieldName = QStringLiteral("Code");
    f.Left = 10;
    f.Top = 10;
    f.Width = widthMM;
    f.Height = 15;
    f.FontName = QStringLiteral("Liberation Sans");
    f.FontSize = 12;
    f.ForeColor = QStringLiteral("#FF000000");
    f.DefaultValue = value;
    f.Barcode.Kind = BarcodeKind::Code128;
    f.Barcode.ShowText = false;
    return f;
}

// The widths of the dark runs along the middle row of drawing painted at dpi, as a printer's
// painter is set up: one page pixel is 1/96 inch.
QList<int> barWidthsAt(const Drawing &drawing, int dpi)
{
    const double scale = dpi / 96.0;
    QImage image(QSize(int(100 / App::MMperPixel * scale), int(30 / App::MMperPixel * scale)),
                 QImage::Format_Grayscale8);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.scale(scale, scale);
        drawing.paint(painter);
    }
    const int y = int(17 / App::MMperPixel * scale);
    QList<int> widths;
    int run = 0;
    for (int x = 0; x < image.width(); ++x) {
        const bool dark = qGray(image.pixel(x, y)) < 128;
        if (dark) {
            ++run;
        } else if (run > 0) {
            widths.append(run);
            run = 0;
        }
    }
    return widths;
}

} // namespace

class BarcodeDrawingTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // A scanner reads the ratios of the bar widths. Edges rounded one by one to the device's
    // dots would make bars of one width print one dot wider or narrower here and there.
    void barsAreWholeModulesOfDots_data()
    {
        QTest::addColumn<int>("dpi");
        QTest::addColumn<double>("width");
        for (int dpi : {300, 600, 1200})
            for (double width : {37.3, 50.0, 61.7})
                QTest::addRow("%d dpi, box %.1f mm", dpi, width) << dpi << width;
    }
    void barsAreWholeModulesOfDots()
    {
        QFETCH(int, dpi);
        QFETCH(double, width);
        const FieldData field = code128(width);
        Drawing drawing;
        FieldTextRule::Render(drawing, field, QStringLiteral("DN-2026-00417"));
        QCOMPARE(drawing.shapes().size(), 1);
        const QList<int> widths = barWidthsAt(drawing, dpi);
        const BarcodeSymbol symbol =
            BarcodeSymbol::Encode(field.Barcode, QStringLiteral("DN-2026-00417"));
        QCOMPARE(widths.size(), symbol.runs.size());
        const int module = *std::min_element(widths.cbegin(), widths.cend());
        QVERIFY(module >= 1);
        for (qsizetype i = 0; i < widths.size(); ++i)
            QCOMPARE(widths.at(i), symbol.runs.at(i).width() * module);
        // The symbol uses the box: within one module of what the box gives each module.
        const double boxDots = (width / 25.4) * dpi;
        const int modules = symbol.columns + 2 * BarcodeSymbol::QuietZone(BarcodeKind::Code128);
        QVERIFY2(module >= int(boxDots / modules) - 1 && module <= boxDots / modules,
                 qPrintable(QStringLiteral("%1 dots per module").arg(module)));
    }

    void previewRepaintsWhereASymbolChanged()
    {
        Drawing before, same, after;
        FieldTextRule::Render(before, code128(50), QStringLiteral("DN-1"));
        FieldTextRule::Render(same, code128(50), QStringLiteral("DN-1"));
        FieldTextRule::Render(after, code128(50), QStringLiteral("DN-2"));
        QVERIFY(Drawing::ShapesChangedArea(before, same).isEmpty());
        const QRectF changed = Drawing::ShapesChangedArea(before, after);
        QVERIFY(changed.contains(after.shapes().at(0).rect));
        QVERIFY(Drawing::ShapesChangedArea(before, Drawing()).contains(before.shapes().at(0).rect));
    }
};

OVERPRINT_TEST(BarcodeDrawingTest);
#include "tst_barcodedrawing.moc"
