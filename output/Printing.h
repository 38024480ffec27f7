#pragma once

#include "Drawing.h"
#include "FieldData.h"
#include "PrinterProfile.h"

#include <QImage>
#include <QSizeF>
#include <functional>

class QPainter;
class QPdfWriter;
class QPrinter;
class QWidget;

// Putting a drawing on paper: only the texts of the drawing, never the form's picture (except
// faintly, on a test print asked for as such), one drawing pixel as 1/96 inch from the paper's
// corner.
namespace Printing {

// What a print from the dialog adds to the drawing.
struct Job
{
    // Apply the corrections of the printer chosen in the dialog (its profile, or the
    // settings' offsets): the drawing is then made without offsets. Off, the drawing is
    // printed as it is.
    bool correct = false;
    // A test print on plain paper: the form's picture, drawn at a sixth of its strength under
    // the texts over the whole page of pageSize page pixels.
    QImage faintPicture;
    QSizeF pageSize;
    // The template's paper, selected in the dialog when the printer offers it (empty: none).
    QSizeF paperMM;
    // The fields with something to print: one whose box reaches where the chosen printer
    // cannot print is named in a question before printing, and No cancels.
    FieldDataList fields;
    // The name offered for a PDF file when the user prints into one (the template's name);
    // empty: the job's name.
    QString pdfName;
};

// Shows the print dialog through Dialogs and, when confirmed, prints drawing as one page on a
// full-page printer (origin at the paper's corner), painter scaled so one drawing pixel is
// 1/96 inch at any resolution, job name App::Title(). Returns true when printed; a printer that
// refuses the job is reported in a warning and gives false. When the user chose to print into
// a file (a PDF), pdfFile receives its path, else an empty text.
bool PrintDrawing(QWidget *parent, const Drawing &drawing, const Job &job = Job(),
                  QString *pdfFile = nullptr);

// Shows the print dialog through Dialogs for printer, offering on each printer picked the
// paper of paperMM where it has it, else its own. A printer picked there other than the one it
// opened on has its driver asked afresh: it may have been set up only just now.
bool AskPrinter(QWidget *parent, QPrinter &printer, const QString &pdfName = QString(),
                const QSizeF &paperMM = QSizeF());

// The printing itself, without a dialog (tests and the dialog path share it).
void PaintPage(QPrinter &printer, const Drawing &drawing,
               const PrinterProfile &profile = PrinterProfile());

// Several pages in one job, each drawing made when its page is due (so a long run never holds
// more than one), placed as PaintPage places its one. Returns false when the printer refused
// the job or failed part-way.
bool PaintPages(QPrinter &printer, int pageCount, const std::function<Drawing(int page)> &pageAt,
                const PrinterProfile &profile = PrinterProfile());

// The same for pages that paint themselves: paint gets a painter in page pixels with the
// profile's corrections already applied. A CUPS queue whose driver describes the chosen paper
// gets the pages at the driver's own size of it; when such a queue refuses the job, refusal
// receives the scheduler's reason.
bool PaintPagesWith(QPrinter &printer, int pageCount,
                    const std::function<void(QPainter &, int page)> &paint,
                    const PrinterProfile &profile = PrinterProfile(), QString *refusal = nullptr);

// The same into the PDF file pdf writes, on its paper (its margins are taken off, so the page
// origin is the paper's corner). A file needs no printer: a QPrinter loads the print system's
// plugin even for one, and with it libcups and its TLS and Kerberos libraries, a good part of
// the start-up of a script that only writes PDFs. False when the file could not be written.
bool PaintPdfPages(QPdfWriter &pdf, int pageCount,
                   const std::function<void(QPainter &, int page)> &paint,
                   const PrinterProfile &profile = PrinterProfile());

// picture weakened to strength (0..1) of its darkness, as on a test print: white stays white,
// black becomes a light grey. The result is what is put in the PDF, so every printer shows
// it alike, including those that cannot print transparency.
QImage FaintPicture(const QImage &picture, double strength = 0.15);

} // namespace Printing
