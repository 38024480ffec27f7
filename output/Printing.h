#pragma once

#include "Drawing.h"

#include <functional>

class QPrinter;
class QWidget;

// Putting a drawing on paper: only the texts of the drawing, never the form's picture, one page,
// with one drawing pixel as 1/96 inch from the paper's corner.
namespace Printing {

// Shows the print dialog through Dialogs and, when confirmed, prints drawing as one page on a
// full-page printer (origin at the paper's corner), painter scaled so one drawing pixel is
// 1/96 inch at any resolution, job name App::Title(). Returns true when printed; a printer that
// refuses the job is reported in a warning and gives false.
bool PrintDrawing(QWidget *parent, const Drawing &drawing);

// The printing itself, without a dialog (tests and the dialog path share it).
void PaintPage(QPrinter &printer, const Drawing &drawing);

// Several pages in one job, each drawing made when its page is due (so a long run never holds
// more than one), placed as PaintPage places its one. Returns false when the printer refused
// the job or failed part-way.
bool PaintPages(QPrinter &printer, int pageCount, const std::function<Drawing(int page)> &pageAt);

} // namespace Printing
