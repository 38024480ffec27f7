#include "PaperChoice.h"

#include <QPrinterInfo>

namespace PaperChoice {

std::optional<Paper> Own(const QSizeF &paperMM)
{
    if (paperMM.isEmpty())
        return std::nullopt;
    const bool landscape = paperMM.width() > paperMM.height();
    return Paper{QPageSize(landscape ? paperMM.transposed() : paperMM, QPageSize::Millimeter),
                 landscape ? QPageLayout::Landscape : QPageLayout::Portrait};
}

std::optional<Paper> Matching(const QList<QPageSize> &offered, const QSizeF &paperMM)
{
    const std::optional<Paper> own = Own(paperMM);
    if (!own)
        return std::nullopt;
    const QPageLayout::Orientation orientation = own->orientation;
    const QSizeF portrait = orientation == QPageLayout::Landscape ? paperMM.transposed() : paperMM;
    // A driver may list one paper under several names (Letter and AnsiA); the name Qt gives
    // that size is the one people know.
    const QString usual = own->size.key();
    for (const QPageSize &size : offered) {
        if (size.key() == usual)
            return Paper{size, orientation};
    }
    for (const QPageSize &size : offered) {
        const QSizeF mm = size.size(QPageSize::Millimeter);
        // Template sizes are typed in millimetres; a millimetre either way is the same paper.
        if (qAbs(mm.width() - portrait.width()) <= 1.0 &&
            qAbs(mm.height() - portrait.height()) <= 1.0)
            return Paper{size, orientation};
    }
    return std::nullopt;
}

std::optional<Paper> For(const QPrinterInfo &printer, const QSizeF &paperMM)
{
    if (printer.isNull())
        return std::nullopt;
    if (const std::optional<Paper> matching = Matching(printer.supportedPageSizes(), paperMM))
        return matching;
    // A new QPrinter starts on the locale's paper (A4 or Letter) whatever the queue's own is.
    const QPageSize own = printer.defaultPageSize();
    if (!own.isValid())
        return std::nullopt;
    return Paper{own, QPageLayout::Portrait};
}

} // namespace PaperChoice
