#include "Printing.h"

#include "App.h"
#include "Dialogs.h"
#include "PrintableArea.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPrinter>

namespace Printing {

namespace {
QString tr(const char *text)
{
    return QCoreApplication::translate("Printing", text);
}
} // namespace

void PaintPage(QPrinter &printer, const Drawing &drawing, const PrinterProfile &profile)
{
    PaintPages(
        printer, 1, [&drawing](int) { return drawing; }, profile);
}

bool PaintPages(QPrinter &printer, int pageCount, const std::function<Drawing(int page)> &pageAt,
                const PrinterProfile &profile)
{
    return PaintPagesWith(
        printer, pageCount, [&pageAt](QPainter &painter, int page) { pageAt(page).paint(painter); },
        profile);
}

bool PaintPagesWith(QPrinter &printer, int pageCount,
                    const std::function<void(QPainter &, int page)> &paint,
                    const PrinterProfile &profile)
{
    // The paper's corner, not the printable area's, is the origin of the form's coordinates;
    // the user's print offsets correct what the printer does beyond that.
    printer.setFullPage(true);
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    // Scaled from the resolution rather than from the page size in device pixels, which is
    // rounded to whole pixels and would stretch the page by a fraction of a millimetre.
    const double scale = printer.resolution() / 96.0;
    for (int page = 0; page < pageCount; ++page) {
        if (page > 0 && !printer.newPage()) {
            painter.end();
            return false;
        }
        painter.save();
        painter.scale(scale, scale);
        // The offsets first, then the stretch about the paper's corner: the stretch undoes the
        // printer's, which acts on everything the printer is sent, offsets included.
        painter.setTransform(profile.transform(), true);
        paint(painter, page);
        painter.restore();
    }
    painter.end();
    return printer.printerState() != QPrinter::Error && printer.printerState() != QPrinter::Aborted;
}

bool PrintDrawing(QWidget *parent, const Drawing &drawing, const Job &job, QString *pdfFile)
{
    QPrinter printer(QPrinter::HighResolution);
    // The dialog gets the printer in its own page mode. A full-page printer handed to it loses
    // the paper the user picks there after switching to a printer with margins: the dialog's
    // margin-less page layout is refused by that printer, and the job keeps the earlier paper.
    printer.setDocName(App::Title());
    PrintableArea::SelectMatchingPaper(printer, job.paperMM);
    if (!Dialogs::instance().print(parent, printer))
        return false;
    // The dialog may have changed the printer; the job keeps our name, and its page origin is
    // the paper's corner on whatever paper was chosen.
    printer.setDocName(App::Title());
    printer.setFullPage(true);
    const PrinterProfile profile = job.correct ? PrinterProfile::For(printer) : PrinterProfile();
    const QStringList outside =
        PrintableArea::FieldsOutside(job.fields, printer.pageLayout(), profile);
    if (!outside.isEmpty() &&
        !Dialogs::instance().question(
            parent, tr("These fields reach into the edge of the paper that the printer cannot "
                       "print on, or beyond the paper, so some of their text may be missing:\n\n"
                       "%1\n\nPrint anyway?")
                        .arg(outside.join(QLatin1Char('\n')))))
        return false;
    const QImage faint = job.faintPicture.isNull() ? QImage() : FaintPicture(job.faintPicture);
    PaintPagesWith(
        printer, 1,
        [&](QPainter &painter, int) {
            if (!faint.isNull())
                painter.drawImage(QRectF(QPointF(0, 0), job.pageSize), faint);
            drawing.paint(painter);
        },
        profile);
    if (printer.printerState() == QPrinter::Error || printer.printerState() == QPrinter::Aborted) {
        Dialogs::instance().warning(parent, tr("The page could not be printed. Check that the "
                                               "printer is switched on and connected, then try "
                                               "again."));
        return false;
    }
    if (pdfFile)
        *pdfFile =
            printer.outputFormat() == QPrinter::PdfFormat ? printer.outputFileName() : QString();
    return true;
}

QImage FaintPicture(const QImage &picture, double strength)
{
    // Grey keeps the PDF small; the form's colours do not matter for lining up.
    QImage faint = picture.convertToFormat(QImage::Format_Grayscale8);
    uchar table[256];
    for (int v = 0; v < 256; ++v)
        table[v] = uchar(qRound(255 - strength * (255 - v)));
    for (int y = 0; y < faint.height(); ++y) {
        uchar *line = faint.scanLine(y);
        for (int x = 0; x < faint.width(); ++x)
            line[x] = table[line[x]];
    }
    return faint;
}

} // namespace Printing
