#include "Printing.h"

#include "App.h"
#include "Dialogs.h"
#include "PrintableArea.h"
#include "PrinterDriver.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QTemporaryDir>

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

namespace {

// The pages on device, whose page origin is already the paper's corner.
bool paintPages(QPagedPaintDevice &device, double resolution, int pageCount,
                const std::function<void(QPainter &, int page)> &paint,
                const PrinterProfile &profile)
{
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    // Scaled from the resolution rather than from the page size in device pixels, which is
    // rounded to whole pixels and would stretch the page by a fraction of a millimetre.
    const double scale = resolution / 96.0;
    for (int page = 0; page < pageCount; ++page) {
        if (page > 0 && !device.newPage()) {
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
    return painter.end();
}

bool paintOn(QPrinter &printer, int pageCount,
             const std::function<void(QPainter &, int page)> &paint, const PrinterProfile &profile)
{
    // The paper's corner, not the printable area's, is the origin of the form's coordinates;
    // the user's print offsets correct what the printer does beyond that.
    printer.setFullPage(true);
    const bool painted = paintPages(printer, printer.resolution(), pageCount, paint, profile);
    return painted && printer.printerState() != QPrinter::Error &&
           printer.printerState() != QPrinter::Aborted;
}

// The pages written at the driver's own paper size and handed to the queue as they are, with
// the options Qt would have sent: the chosen paper stays the job's media, and the page CUPS
// gets is already that media's size, so it has nothing to centre.
bool paintAtDriverSize(QPrinter &printer, const QPageLayout &paper, int pageCount,
                       const std::function<void(QPainter &, int page)> &paint,
                       const PrinterProfile &profile, QString *refusal)
{
    const QTemporaryDir folder;
    if (!folder.isValid())
        return false;
    const QString pdf = folder.filePath(QStringLiteral("job.pdf"));
    {
        QPrinter file(QPrinter::HighResolution);
        file.setOutputFormat(QPrinter::PdfFormat);
        file.setOutputFileName(pdf);
        file.setResolution(printer.resolution());
        file.setDocName(printer.docName());
        file.setColorMode(printer.colorMode());
        if (!file.setPageLayout(QPageLayout(paper.pageSize(), paper.orientation(), QMarginsF())) ||
            !paintOn(file, pageCount, paint, profile))
            return false;
    }
    // Qt's own engine drops the scheduler's answer; a queue that refuses the job must be
    // heard, or a page that never comes out is reported as printed.
    const QString refused = PrinterDriver::Submit(printer.printerName(), pdf, printer.docName(),
                                                  PrinterDriver::JobOptions(printer));
    if (refusal)
        *refusal = refused;
    return refused.isEmpty();
}

} // namespace

bool PaintPagesWith(QPrinter &printer, int pageCount,
                    const std::function<void(QPainter &, int page)> &paint,
                    const PrinterProfile &profile, QString *refusal)
{
    if (refusal)
        refusal->clear();
    // Qt sends its own rounded size of a standard paper (A5 as 420 pt where a driver's is
    // 421), and CUPS centres that page on the driver's paper, moving every text. A queue whose
    // driver describes the chosen paper gets it at the driver's size instead.
    if (const std::optional<QPageLayout> driver = PrinterDriver::PaperLayout(printer)) {
        printer.setFullPage(true);
        return paintAtDriverSize(printer, *driver, pageCount, paint, profile, refusal);
    }
    return paintOn(printer, pageCount, paint, profile);
}

bool PaintPdfPages(QPdfWriter &pdf, int pageCount,
                   const std::function<void(QPainter &, int page)> &paint,
                   const PrinterProfile &profile)
{
    // As on a full-page printer: no margins, so the page origin is the paper's corner.
    QPageLayout layout = pdf.pageLayout();
    layout.setMinimumMargins(QMarginsF());
    layout.setMargins(QMarginsF());
    return pdf.setPageLayout(layout) &&
           paintPages(pdf, pdf.resolution(), pageCount, paint, profile);
}

bool AskPrinter(QWidget *parent, QPrinter &printer, const QString &pdfName, const QSizeF &paperMM)
{
    const QString openedOn = printer.printerName();
    if (!Dialogs::instance().print(parent, printer, pdfName, paperMM))
        return false;
    if (printer.printerName() != openedOn)
        PrinterDriver::Forget(printer.printerName());
    return true;
}

bool PrintDrawing(QWidget *parent, const Drawing &drawing, const Job &job, QString *pdfFile)
{
    QPrinter printer(QPrinter::HighResolution);
    // The dialog gets the printer in its own page mode. A full-page printer handed to it loses
    // the paper the user picks there after switching to a printer with margins: the dialog's
    // margin-less page layout is refused by that printer, and the job keeps the earlier paper.
    printer.setDocName(App::Title());
    PrintableArea::SelectPaper(printer, job.paperMM);
    if (!AskPrinter(parent, printer, job.pdfName, job.paperMM))
        return false;
    // The dialog may have changed the printer; the job keeps our name, and its page origin is
    // the paper's corner on whatever paper was chosen.
    printer.setDocName(App::Title());
    printer.setFullPage(true);
    const PrinterProfile profile = job.correct ? PrinterProfile::For(printer) : PrinterProfile();
    const QStringList outside =
        PrintableArea::FieldsOutside(job.fields, PrinterDriver::JobPaper(printer), profile);
    if (!outside.isEmpty() &&
        !Dialogs::instance().question(
            parent,
            tr("These fields reach into the edge of the paper that the printer cannot "
               "print on, or beyond the paper, so some of their text may be missing:\n\n"
               "%1\n\nPrint anyway?")
                .arg(outside.join(QLatin1Char('\n'))),
            Dialogs::Answer::No))
        return false;
    const QImage faint = job.faintPicture.isNull() ? QImage() : FaintPicture(job.faintPicture);
    QString refusal;
    const bool printed = PaintPagesWith(
        printer, 1,
        [&](QPainter &painter, int) {
            if (!faint.isNull())
                painter.drawImage(QRectF(QPointF(0, 0), job.pageSize), faint);
            drawing.paint(painter);
        },
        profile, &refusal);
    if (!printed) {
        QString text = tr("The page could not be printed. Check that the printer is switched on "
                          "and connected, then try again.");
        if (!refusal.isEmpty())
            text += QStringLiteral("\n\n") + refusal;
        Dialogs::instance().warning(parent, text);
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
