#include "PrintOutput.h"

#include "App.h"
#include "CalibrationSheet.h"
#include "Document.h"
#include "PaperChoice.h"
#include "PrintableArea.h"
#include "PrinterProfile.h"
#include "Printing.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>

#include <functional>
#include <unistd.h>

QString PrintOutput::OutputOf(const PrintOptions &options)
{
    if (!options.pdfPath.isEmpty())
        return QDir::toNativeSeparators(options.pdfPath);
    if (!options.printerName.isEmpty())
        return PrintTool::tr("the printer %1").arg(options.printerName);
    return PrintTool::tr("the default printer");
}

PrinterProfile PrintOutput::ProfileFor(const PrintOptions &options)
{
    if (!options.pdfPath.isEmpty())
        return PrinterProfile::For(QString());
    if (!options.printerName.isEmpty())
        return PrinterProfile::For(options.printerName);
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    return PrinterProfile::For(info.isNull() ? QString() : info.printerName());
}

QString PrintOutput::CorrectionsText(const PrinterProfile &profile)
{
    QString text = PrintTool::tr("offsets %1, %2 px").arg(profile.OffsetX).arg(profile.OffsetY);
    if (profile.ScaleX != 1 || profile.ScaleY != 1)
        text +=
            PrintTool::tr(", scale %1 %, %2 %").arg(profile.ScaleX * 100).arg(profile.ScaleY * 100);
    return text;
}

namespace {

// The painting of the pages from first on, copies times each, for a printer or a PDF.
std::function<void(QPainter &, int)> pagePainter(const Document &base, const QList<Page> &pages,
                                                 int first, int copies, const QDateTime &moment,
                                                 int *done, int total, const Underlay &underlay)
{
    const bool progress = total > 1 && isatty(STDERR_FILENO);
    return [=, &base, &pages](QPainter &painter, int page) {
        Document document = base;
        document.Apply(pages.at(first + page / copies).entries);
        if (progress && page % copies == 0)
            err() << '\r' << PrintTool::tr("overprint-print: page %1 of %2").arg(++*done).arg(total)
                  << Qt::flush;
        if (!underlay.faint.isNull())
            painter.drawImage(QRectF(QPointF(0, 0), underlay.page), underlay.faint);
        document.Compose(moment).paint(painter);
    };
}

Failure refused(const QString &target)
{
    return Failure{PrintOptions::PrintFailed,
                   PrintTool::tr("%1 refused the job or failed part-way").arg(target)};
}

// Writes the PDF target through a file beside it that is moved into place only when complete,
// so a failed run never leaves half a file where the user's was. write writes the file it is
// given and says whether it succeeded.
void writePdf(const QString &target, const std::function<bool(const QString &partial)> &write)
{
    const QString partial = target + QStringLiteral(".partial");
    // A folder that does not exist or may not be written in is the user's to fix, not a
    // refusal of the job; QPdfWriter only says that it could not begin.
    QFile probe(partial);
    if (!probe.open(QIODevice::WriteOnly))
        throw Failure{PrintOptions::PrintFailed,
                      PrintTool::tr("%1: the PDF cannot be written there (%2)")
                          .arg(QDir::toNativeSeparators(target), probe.errorString())};
    probe.close();
    if (!write(partial)) {
        QFile::remove(partial);
        throw refused(QDir::toNativeSeparators(target));
    }
    QFile::remove(target);
    if (!QFile::rename(partial, target)) {
        QFile::remove(partial);
        throw Failure{PrintOptions::PrintFailed,
                      PrintTool::tr("%1: the PDF cannot be written there")
                          .arg(QDir::toNativeSeparators(target))};
    }
}

// What a high-resolution QPrinter writes a PDF at, as the window's print into a file does.
constexpr int kPdfResolution = 1200;

// A PDF has no paper of its own: its pages take the template's, as the window's print to a
// file does; without a template, the locale's A4 or Letter.
QPageLayout templatePaper(const QSizeF &paperMM)
{
    const auto own = PaperChoice::Own(paperMM);
    if (!own)
        return QPageLayout(QPageSize(QLocale().measurementSystem() == QLocale::ImperialUSSystem
                                         ? QPageSize::Letter
                                         : QPageSize::A4),
                           QPageLayout::Portrait, QMarginsF());
    return QPageLayout(own->size, own->orientation, QMarginsF());
}

// A PDF at a printer's high resolution on paper, straight into its file: no printer object,
// which would load the print system for nothing.
void preparePdf(QPdfWriter &pdf, const QPageLayout &paper)
{
    pdf.setResolution(kPdfResolution);
    pdf.setTitle(App::Title());
    pdf.setPageLayout(paper);
}

// printer set up for a page of paperMM (empty: none), its origin the paper's corner.
void prepareQueue(QPrinter &printer, const QSizeF &paperMM)
{
    PrintableArea::SelectPaper(printer, paperMM);
    printer.setDocName(App::Title());
    printer.setFullPage(true);
}

// The printer the options name, or the default one.
QPrinterInfo printerOf(const PrintOptions &options)
{
    const QPrinterInfo info = options.printerName.isEmpty()
                                  ? QPrinterInfo::defaultPrinter()
                                  : QPrinterInfo::printerInfo(options.printerName);
    if (info.isNull())
        throw Failure{
            PrintOptions::PrintFailed,
            options.printerName.isEmpty()
                ? PrintTool::tr("no default printer is set up; name one with --printer or "
                                "write a PDF with --pdf")
                : PrintTool::tr("there is no printer named “%1”").arg(options.printerName)};
    return info;
}

} // namespace

void PrintOutput::CheckTarget(const PrintOptions &options)
{
    if (options.pdfPath.isEmpty())
        printerOf(options);
}

void PrintOutput::Print(const PrintOptions &options, const Document &base, const QList<Page> &pages,
                        const QDateTime &moment, const Underlay &underlay, const QSizeF &paperMM)
{
    const PrinterProfile profile = PrintOutput::ProfileFor(options);
    int done = 0;
    const int total = int(pages.size());
    if (!options.pdfPath.isEmpty()) {
        const auto writePages = [&](const QString &target, int first, int count) {
            writePdf(target, [&](const QString &partial) {
                QPdfWriter pdf(partial);
                preparePdf(pdf, templatePaper(paperMM));
                return Printing::PaintPdfPages(
                    pdf, count * options.copies,
                    pagePainter(base, pages, first, options.copies, moment, &done, total, underlay),
                    profile);
            });
        };
        if (options.pdfPath.contains(QLatin1String("%n"))) {
            for (int i = 0; i < total; ++i)
                writePages(
                    QString(options.pdfPath).replace(QLatin1String("%n"), QString::number(i + 1)),
                    i, 1);
        } else {
            writePages(options.pdfPath, 0, total);
        }
    } else {
        QPrinter printer(printerOf(options), QPrinter::HighResolution);
        prepareQueue(printer, paperMM);
        if (!Printing::PaintPagesWith(
                printer, total * options.copies,
                pagePainter(base, pages, 0, options.copies, moment, &done, total, underlay),
                profile))
            throw refused(PrintOutput::OutputOf(options));
    }
    if (total > 1 && isatty(STDERR_FILENO))
        err() << Qt::endl;
}

int PrintOutput::PrintCalibrationSheet(const PrintOptions &options, const QSizeF &paperMM)
{
    const PrinterProfile profile = PrintOutput::ProfileFor(options);
    if (options.dryRun) {
        CheckTarget(options);
        out() << PrintTool::tr("Would print a calibration sheet to %1, %2.")
                     .arg(PrintOutput::OutputOf(options), PrintOutput::CorrectionsText(profile))
              << Qt::endl;
        return PrintOptions::Printed;
    }
    const auto sheet = [&](const QSizeF &page) {
        return [&profile, page](QPainter &painter, int) {
            CalibrationSheet::Paint(painter, page, profile.Printer, profile);
        };
    };
    if (!options.pdfPath.isEmpty()) {
        writePdf(options.pdfPath, [&](const QString &partial) {
            QPdfWriter pdf(partial);
            const QPageLayout paper = templatePaper(paperMM);
            preparePdf(pdf, paper);
            return Printing::PaintPdfPages(pdf, 1, sheet(CalibrationSheet::PaperOf(paper)),
                                           profile);
        });
        return PrintOptions::Printed;
    }
    QPrinter printer(printerOf(options), QPrinter::HighResolution);
    prepareQueue(printer, paperMM);
    if (!Printing::PaintPagesWith(printer, 1, sheet(CalibrationSheet::PaperOf(printer)), profile))
        throw refused(PrintOutput::OutputOf(options));
    return PrintOptions::Printed;
}
