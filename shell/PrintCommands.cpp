#include "PrintCommands.h"

#include "App.h"
#include "CalibrationSheet.h"
#include "DatePlaceholders.h"
#include "Dialogs.h"
#include "Document.h"
#include "PrintableArea.h"
#include "frmCalibration.h"

#include <QPainter>
#include <QPrinter>

QString PrintCommands::PrintCalibrationSheet(QWidget *parent, const QSizeF &paperMM)
{
    QPrinter printer(QPrinter::HighResolution);
    // The dialog opens on the paper a document would print on, not on the locale's A4 or
    // Letter a new printer object starts with: the sheet is read against the paper in the tray.
    PrintableArea::SelectPaper(printer, paperMM);
    printer.setDocName(App::Title());
    if (!Printing::AskPrinter(parent, printer, QString(), paperMM))
        return QString();
    printer.setDocName(App::Title());
    printer.setFullPage(true);
    const PrinterProfile profile = PrinterProfile::For(printer);
    const QSizeF page = CalibrationSheet::PaperOf(printer);
    const QString name =
        printer.outputFormat() == QPrinter::PdfFormat ? QString() : printer.printerName();
    const bool printed = Printing::PaintPagesWith(
        printer, 1,
        [&](QPainter &painter, int) { CalibrationSheet::Paint(painter, page, name, profile); },
        profile);
    if (!printed) {
        Dialogs::instance().warning(parent, tr("The calibration sheet could not be printed. Check "
                                               "that the printer is switched on and connected, "
                                               "then try again."));
        return QString();
    }
    frmCalibration dialog(profile, page, parent);
    if (dialog.exec() != QDialog::Accepted)
        return tr("The calibration sheet was printed; the corrections were left as they were.");
    return name.isEmpty() ? tr("The new print offsets are kept.")
                          : tr("The new corrections are kept for %1.").arg(name);
}

bool PrintCommands::RefuseBarcodes(QWidget *parent, const Document &document)
{
    const QStringList problems = document.BarcodeProblems(DatePlaceholders::Now());
    if (problems.isEmpty())
        return false;
    const int count = int(problems.size());
    Dialogs::instance().warning(
        parent, tr("Nothing was printed: %n barcode(s) cannot hold their values.\n\n%1\n\n"
                   "Correct the values and print again.",
                   nullptr, count)
                    .arg(problems.join(QLatin1Char('\n'))));
    return true;
}

Printing::Job PrintCommands::DocumentJob(const Document &document, const QSizeF &paperMM)
{
    Printing::Job job;
    job.correct = true;
    job.paperMM = paperMM;
    job.pageSize = paperMM / App::MMperPixel;
    for (int slot = 1; slot <= document.FieldCount(); ++slot) {
        if (!document.Value(slot).isEmpty())
            job.fields << document.Fields().at(slot - 1);
    }
    return job;
}
