/*
 * Works out where a printer can put ink on a form's paper, selects that paper in a printer, and
 * lists the fields that fall outside the printable part. LayoutFor selects paper through the same
 * helper as SelectPaper and returns a page layout, which is what the margin functions and
 * FieldsOutside take. Layouts are copied and switched to millimetres before their margins are
 * read.
 */
#include "PrintableArea.h"

#include "App.h"
#include "PaperChoice.h"
#include "PrinterDriver.h"

#include <QCoreApplication>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>

namespace PrintableArea {

QMarginsF UnprintableMM(const QPageLayout &layout)
{
    // minimumMargins answers in the layout's own units, so a copy is converted and the caller's
    // layout keeps its units.
    QPageLayout copy = layout;
    copy.setUnits(QPageLayout::Millimeter);
    return copy.minimumMargins();
}

// Both papers share the top-left corner, so only the right and bottom margins depend on paperMM.
// If the printer's paper is 210 wide and printable up to 205, a form 215.9 wide gets a right
// margin of 10.9, and one 200 wide gets 0 instead of -5.
QMarginsF UnprintableOnPaperMM(const QPageLayout &layout, const QSizeF &paperMM)
{
    QPageLayout mm = layout;
    mm.setUnits(QPageLayout::Millimeter);
    const QRectF printable =
        mm.fullRect(QPageLayout::Millimeter).marginsRemoved(mm.minimumMargins());
    // Where the printer's paper is the larger, nothing of paperMM is beyond its reach there.
    return QMarginsF(printable.left(), printable.top(),
                     qMax(0.0, paperMM.width() - printable.right()),
                     qMax(0.0, paperMM.height() - printable.bottom()));
}

namespace {

void select(QPrinter &printer, const PaperChoice::Paper &paper)
{
    printer.setPageSize(paper.size);
    printer.setPageOrientation(paper.orientation);
}

// Both with the printer's description already at hand: each one made asks the scheduler again.
bool selectMatching(QPrinter &printer, const QPrinterInfo &info, const QSizeF &paperMM)
{
    // Without a printer description there is no list of sizes to match, and printer stays as it
    // was.
    if (info.isNull())
        return false;
    const auto paper = PaperChoice::Matching(info.supportedPageSizes(), paperMM);
    if (paper)
        select(printer, *paper);
    return paper.has_value();
}

bool selectPaper(QPrinter &printer, const QPrinterInfo &info, const QSizeF &paperMM)
{
    const auto paper = PaperChoice::For(info, paperMM);
    if (paper)
        select(printer, *paper);
    return paper.has_value();
}

} // namespace

bool SelectMatchingPaper(QPrinter &printer, const QSizeF &paperMM)
{
    return selectMatching(printer, QPrinterInfo(printer), paperMM);
}

bool SelectPaper(QPrinter &printer, const QSizeF &paperMM)
{
    // A PDF file has no tray: its page is the form's own paper, as overprint-print writes it,
    // not the locale's A4 or Letter a new printer object starts with.
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        const auto own = PaperChoice::Own(paperMM);
        if (own)
            select(printer, *own);
        return own.has_value();
    }
    return selectPaper(printer, QPrinterInfo(printer), paperMM);
}

QPageLayout LayoutFor(const QString &printer, const QSizeF &paperMM)
{
    // An empty name means the default printer; an unknown name gives a null info and ends in the
    // plain layout below.
    const QPrinterInfo info =
        printer.isEmpty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(printer);
    if (!info.isNull()) {
        QPrinter device(info, QPrinter::HighResolution);
        selectPaper(device, info, paperMM);
        return PrinterDriver::JobPaper(device);
    }
    // Portrait keeps width and height as given. With zero margins the whole paper counts as
    // printable, so FieldsOutside then reports only boxes that leave the paper.
    return QPageLayout(QPageSize(paperMM, QPageSize::Millimeter), QPageLayout::Portrait,
                       QMarginsF(), QPageLayout::Millimeter);
}

QStringList FieldsOutside(const FieldDataList &fields, const QPageLayout &layout,
                          const PrinterProfile &profile)
{
    QPageLayout mm = layout;
    mm.setUnits(QPageLayout::Millimeter);
    const QRectF paper = mm.fullRect(QPageLayout::Millimeter);
    const QRectF printable = paper.marginsRemoved(mm.minimumMargins());
    const QTransform place = profile.transform();
    // Names keep the order of fields, and two fields sharing a name are both listed.
    QStringList outside;
    for (int i = 0; i < fields.size(); ++i) {
        const FieldData &field = fields.at(i);
        // The profile's transform works in page pixels, so the box is converted from millimetres,
        // placed, and converted back.
        const QRectF box(field.Left / App::MMperPixel, field.Top / App::MMperPixel,
                         field.Width / App::MMperPixel, field.Height / App::MMperPixel);
        // For a rotating transform mapRect gives the upright rectangle around the turned box, so
        // its corners count too.
        const QRectF placed = place.mapRect(box);
        const QRectF onPaper(placed.left() * App::MMperPixel, placed.top() * App::MMperPixel,
                             placed.width() * App::MMperPixel, placed.height() * App::MMperPixel);
        // A hair's width over the edge is rounding, not a lost letter.
        if (!printable.adjusted(-0.01, -0.01, 0.01, 0.01).contains(onPaper))
            outside << (field.FieldName.isEmpty()
                            ? QCoreApplication::translate("PrintableArea", "field %1").arg(i + 1)
                            : field.FieldName);
    }
    return outside;
}

} // namespace PrintableArea
