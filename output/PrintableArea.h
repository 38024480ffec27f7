#pragma once

#include "FieldData.h"
#include "PrinterProfile.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QSizeF>
#include <QStringList>

#include <optional>

class QPrinter;

// Where on the paper a printer can put ink: printers leave a margin along each edge that they
// cannot print on, and a text there is lost without a word.
namespace PrintableArea {

// The margins layout's printer cannot print on, in millimetres.
QMarginsF UnprintableMM(const QPageLayout &layout);

// The same margins on a paper of paperMM whose top-left corner lies on layout's: the printer
// places everything from that corner, so where its paper is a little larger or smaller than
// paperMM, the far edges of what it can print move with it.
QMarginsF UnprintableOnPaperMM(const QPageLayout &layout, const QSizeF &paperMM);

// The layout the default printer (or printer, when named) gives a page of paperMM: its paper
// that matches paperMM when it has one, at the size its driver gives it, with that paper's
// unprintable margins. A page layout without margins when there is no such printer.
QPageLayout LayoutFor(const QString &printer, const QSizeF &paperMM);

// Selects in printer the paper that matches paperMM, when the printer offers one; false (and
// nothing changed) when it does not.
bool SelectMatchingPaper(QPrinter &printer, const QSizeF &paperMM);

// Selects in printer the paper a page of paperMM goes on: the matching one when the printer
// offers it, else the paper its queue is set up with (what is in its tray), never a size the
// printer was merely created with. A printer that writes a PDF file gets paperMM itself. False
// when there is no paper to select (no queue, or an empty paperMM).
bool SelectPaper(QPrinter &printer, const QSizeF &paperMM);

// The fields (their names, or "field N" for an unnamed one) whose box, placed as profile
// places it on the paper of layout, reaches into the unprintable margins or beyond the paper.
QStringList FieldsOutside(const FieldDataList &fields, const QPageLayout &layout,
                          const PrinterProfile &profile = PrinterProfile());

} // namespace PrintableArea
