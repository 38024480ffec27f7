/*
 * Draws a blank delivery note in code and stores it as a template with its fields and a word list.
 * The form's boxes and the fields share one millimetre system measured from the page's top left
 * corner, but the coordinates are written out separately for each, so a box that moves needs its
 * field moved too. The word list and the template are saved before the fields, because the fields
 * refer to both keys. Texts are translated when they are drawn or stored, so the saved sample
 * keeps the language installed at that moment.
 */
#include "SampleData.h"

#include "App.h"
#include "FieldStore.h"
#include "TemplateStore.h"
#include "Transaction.h"
#include "WordListStore.h"
#include "WordStore.h"

#include <QCoreApplication>
#include <QPainter>

namespace SampleData {

namespace {

// The top is the upper edge of the writing space; the caption strip is drawn in the 4.2 mm above
// it. The caption stays source text until it is drawn, since this static table is filled before
// translations are installed.
struct Box
{
    double left, top, width, height; // millimetres
    const char *caption;
};

// The boxes of the printed form; the fields below are placed inside them.
const Box kBoxes[] = {
    {88, 26, 50, 11, QT_TRANSLATE_NOOP("SampleData", "Delivery note no.")},
    {88, 40, 50, 11, QT_TRANSLATE_NOOP("SampleData", "Date")},
    {10, 56, 128, 30, QT_TRANSLATE_NOOP("SampleData", "Deliver to")},
    {10, 150, 62, 11, QT_TRANSLATE_NOOP("SampleData", "Carrier")},
    {76, 150, 62, 11, QT_TRANSLATE_NOOP("SampleData", "Packages")},
    {10, 166, 128, 16, QT_TRANSLATE_NOOP("SampleData", "Remarks")},
};

// The context must be the one the QT_TRANSLATE_NOOP marks name, or the lookup finds nothing and
// gives back the source text.
QString tr(const char *text)
{
    return QCoreApplication::translate("SampleData", text);
}

} // namespace

QImage DrawBlankForm(int dpi)
{
    const double px = dpi / 25.4; // pixels per millimetre
    // Adding 0.5 before the cut to int rounds to the nearest pixel: at 150 dpi a millimetre is
    // about 5.906 pixels, so 148 x 210 mm becomes 874 x 1240.
    QImage image(int(PageWidthMM * px + 0.5), int(PageHeightMM * px + 0.5), QImage::Format_RGB32);
    image.fill(QColor(0xfd, 0xfb, 0xf4)); // slightly warm paper
    image.setDotsPerMeterX(int(dpi / 0.0254 + 0.5));
    image.setDotsPerMeterY(int(dpi / 0.0254 + 0.5));

    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(px, px); // draw in millimetres from here on
    const QColor ink(0x1d, 0x4e, 0x7a);
    const QColor tint(0xe4, 0xee, 0xf6);

    // Texts are drawn on an unscaled painter with pixel sizes, so that font sizes are not
    // scaled twice.
    auto text = [&](double x, double y, double sizeMM, bool bold, const QString &s,
                    Qt::Alignment align = Qt::AlignLeft | Qt::AlignTop, double w = 120) {
        // Restoring the saved state brings back the millimetre scale and the pen for shapes, so
        // texts and shapes can be drawn in turn.
        p.save();
        p.resetTransform();
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPixelSize(int(sizeMM * px + 0.5));
        f.setBold(bold);
        p.setFont(f);
        p.setPen(ink);
        p.drawText(QRectF(x * px, y * px, w * px, sizeMM * 1.6 * px), align, s);
        p.restore();
    };

    // Letterhead.
    p.fillRect(QRectF(0, 0, PageWidthMM, 6), ink);
    text(10, 10, 6.0, true, tr("DELIVERY NOTE"));
    // The sender on two short lines, clear of the number box on the right.
    text(10, 18, 3.0, true, tr("Northwind Supplies"), Qt::AlignLeft | Qt::AlignTop, 74);
    text(10, 22.5, 3.0, false, tr("4 Harbour Road · Portsmouth PO1 3AB"),
         Qt::AlignLeft | Qt::AlignTop, 74);

    // Pen widths are scaled too: 0.35 is in millimetres, about 2 pixels at 150 dpi.
    p.setPen(QPen(ink, 0.35));
    for (const Box &box : kBoxes) {
        const QRectF r(box.left, box.top, box.width, box.height);
        p.fillRect(QRectF(r.left(), r.top() - 4.2, r.width(), 4.2), tint);
        p.drawRect(r);
        p.drawRect(QRectF(r.left(), r.top() - 4.2, r.width(), 4.2));
        text(box.left + 1.2, box.top - 3.9, 2.6, true, tr(box.caption).toUpper());
    }

    // The goods table: four rows under a heading.
    const double top = 96, rowHeight = 9.5;
    // Four edges bound three columns; the last, 138, is the table's right border (10 + 128) and
    // starts no column.
    const double columns[] = {10, 30, 112, 138};
    const char *headings[] = {QT_TRANSLATE_NOOP("SampleData", "Item"),
                              QT_TRANSLATE_NOOP("SampleData", "Description"),
                              QT_TRANSLATE_NOOP("SampleData", "Quantity")};
    p.fillRect(QRectF(10, top, 128, 5.5), tint);
    for (int c = 0; c < 3; ++c)
        text(columns[c] + 1.2, top + 1.2, 2.6, true, tr(headings[c]).toUpper());
    p.setPen(QPen(ink, 0.35));
    p.drawRect(QRectF(10, top, 128, 5.5 + 4 * rowHeight));
    for (int r = 0; r <= 4; ++r)
        p.drawLine(QPointF(10, top + 5.5 + r * rowHeight), QPointF(138, top + 5.5 + r * rowHeight));
    for (int c = 1; c < 3; ++c)
        p.drawLine(QPointF(columns[c], top), QPointF(columns[c], top + 5.5 + 4 * rowHeight));

    // Signature line.
    p.drawLine(QPointF(76, 198), QPointF(138, 198));
    text(76, 199, 2.6, false, tr("Received in good order (signature)"));
    text(10, 199, 2.6, false, tr("Thank you for your business."));
    return image;
}

// When a server is set up this runs inside the caller's transaction, so the one opened here is
// nested in it; for a new file the caller opens none around it.
void Add()
{
    QSqlDatabase db = App::Connection();
    Transaction transaction(db);

    WordListStore list;
    // The key is taken before the save because the words and the Carrier field below need it as
    // well.
    const int listID = list.NewKey();
    list.IsNew = true;
    list.FUWID = listID;
    list.FUWName = tr("Carriers");
    list.Save();
    WordDataList carriers;
    for (const char *name : {"DHL Express", "UPS Standard", "DPD Classic", "Royal Mail",
                             QT_TRANSLATE_NOOP("SampleData", "Collected by customer")})
        carriers.append(WordData{0, tr(name)});
    WordStore::ReplaceListWords(listID, carriers);

    TemplateStore form;
    const int templateID = form.NewKey();
    form.IsNew = true;
    form.DocumentID = templateID;
    form.DocumentName = tr("Delivery note (sample)");
    form.DocumentOrder = 10;
    form.Width = PageWidthMM;
    form.Height = PageHeightMM;
    form.TemplatePictureFile = QStringLiteral("delivery-note.png");
    form.setTemplatePicture(DrawBlankForm());
    form.Save();

    auto field = [](const QString &name, double left, double top, double width, double height,
                    const QString &value) {
        FieldData f;
        f.FieldName = name;
        f.Left = left;
        f.Top = top;
        f.Width = width;
        f.Height = height;
        f.DefaultValue = value;
        f.FontName = QStringLiteral("Liberation Sans");
        f.FontSize = 14;
        f.ForeColor = QStringLiteral("#FF1A1A1A");
        return f;
    };
    FieldDataList fields;
    // Fields keep a margin inside their box: this one spans 90 to 136 mm across and 29 to 36 mm
    // down, in a box of 88 to 138 and 26 to 37.
    fields << field(tr("Note number"), 90, 29, 46, 7, QStringLiteral("DN-1187"));
    // Expanded when drawn, so every note shows the day it is printed.
    fields << field(tr("Date"), 90, 43, 46, 7, QStringLiteral("{dd}.{mm}.{yyyy}"));
    fields << field(tr("Customer"), 12, 58, 124, 7, tr("Harbour View Hotel"));
    FieldData address = field(tr("Address"), 12, 65, 90, 19,
                              tr("Attn. Mrs J. Fairweather\n22 Esplanade\nSouthsea PO4 0SW"));
    address.WordWrap = true;
    fields << address;
    // This field and the next two fill the table's first row, which runs from 101.5 to 111 mm;
    // they reach from 103 to 110.
    fields << field(tr("Item"), 12, 103, 17, 7, QStringLiteral("1"));
    fields << field(tr("Description"), 32, 103, 79, 7, tr("Bath towels, white, 70 x 140 cm"));
    fields << field(tr("Quantity"), 114, 103, 22, 7, QStringLiteral("40"));
    // The default is the same source text as one word of the list, so both are translated alike.
    FieldData carrier = field(tr("Carrier"), 12, 152.5, 58, 7, tr("DPD Classic"));
    carrier.FUWID = listID;
    fields << carrier;
    fields << field(tr("Packages"), 78, 152.5, 58, 7, QStringLiteral("2"));
    FieldData remarks = field(tr("Remarks"), 12, 168, 124, 12, QString());
    remarks.WordWrap = true;
    remarks.FontItalic = true;
    remarks.ForeColor = QStringLiteral("#FF1A3F9A");
    fields << remarks;
    // The note number once more, as a Code 128 above its box for the goods-in scanner: typed
    // once, printed twice. It has no entry of its own in the document.
    FieldData barcode = field(tr("Note barcode"), 88, 8, 50, 12, QString());
    barcode.Barcode.Kind = BarcodeKind::Code128;
    barcode.Barcode.ShowText = false;
    // The 1 stands for the note number, the first field added above; keep it first when fields are
    // added or reordered.
    barcode.Barcode.SourceFieldID = 1;
    fields << barcode;
    FieldStore::ReplaceTemplateFields(db, templateID, fields);

    transaction.commit();
}

} // namespace SampleData
