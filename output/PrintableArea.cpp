#include "PrintableArea.h"

#include "App.h"
#include "PrinterDriver.h"

#include <QCoreApplication>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>

namespace PrintableArea {

QMarginsF UnprintableMM(const QPageLayout &layout)
{
    QPageLayout copy = layout;
    copy.setUnits(QPageLayout::Millimeter);
    return copy.minimumMargins();
}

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

// A standard paper of paperMM, either way round, and whether it lies on its side.
std::optional<std::pair<QPageSize, bool>> standardPaper(const QSizeF &paperMM,
                                                        const QList<QPageSize> &offered)
{
    if (paperMM.isEmpty())
        return std::nullopt;
    const bool landscape = paperMM.width() > paperMM.height();
    const QSizeF portrait = landscape ? paperMM.transposed() : paperMM;
    // A driver may list one paper under several names (Letter and AnsiA); the name Qt gives
    // that size is the one people know.
    const QString usual = QPageSize(portrait, QPageSize::Millimeter).key();
    for (const QPageSize &size : offered) {
        if (size.key() == usual)
            return std::make_pair(size, landscape);
    }
    for (const QPageSize &size : offered) {
        const QSizeF mm = size.size(QPageSize::Millimeter);
        // Template sizes are typed in millimetres; a millimetre either way is the same paper.
        if (qAbs(mm.width() - portrait.width()) <= 1.0 &&
            qAbs(mm.height() - portrait.height()) <= 1.0)
            return std::make_pair(size, landscape);
    }
    return std::nullopt;
}

// Both with the printer's description already at hand: each one made asks the scheduler again.
bool selectMatching(QPrinter &printer, const QPrinterInfo &info, const QSizeF &paperMM)
{
    if (info.isNull())
        return false;
    const auto paper = standardPaper(paperMM, info.supportedPageSizes());
    if (!paper)
        return false;
    printer.setPageSize(paper->first);
    printer.setPageOrientation(paper->second ? QPageLayout::Landscape : QPageLayout::Portrait);
    return true;
}

bool selectPaper(QPrinter &printer, const QPrinterInfo &info, const QSizeF &paperMM)
{
    if (info.isNull())
        return false;
    if (selectMatching(printer, info, paperMM))
        return true;
    // A new QPrinter starts on the locale's paper (A4 or Letter) whatever the queue's own is.
    const QPageSize own = info.defaultPageSize();
    if (!own.isValid())
        return false;
    printer.setPageSize(own);
    printer.setPageOrientation(QPageLayout::Portrait);
    return true;
}

} // namespace

bool SelectMatchingPaper(QPrinter &printer, const QSizeF &paperMM)
{
    return selectMatching(printer, QPrinterInfo(printer), paperMM);
}

bool SelectPaper(QPrinter &printer, const QSizeF &paperMM)
{
    return selectPaper(printer, QPrinterInfo(printer), paperMM);
}

QPageLayout LayoutFor(const QString &printer, const QSizeF &paperMM)
{
    const QPrinterInfo info =
        printer.isEmpty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(printer);
    if (!info.isNull()) {
        QPrinter device(info, QPrinter::HighResolution);
        selectPaper(device, info, paperMM);
        return PrinterDriver::JobPaper(device);
    }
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
    QStringList outside;
    for (int i = 0; i < fields.size(); ++i) {
        const FieldData &field = fields.at(i);
        const QRectF box(field.Left / App::MMperPixel, field.Top / App::MMperPixel,
                         field.Width / App::MMperPixel, field.Height / App::MMperPixel);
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
