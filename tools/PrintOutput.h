#pragma once

#include "PrintOptions.h"
#include "PrintTool.h"
#include "PrinterProfile.h"

#include <QDateTime>
#include <QSizeF>

class Document;

// Where overprint-print's pages go: a PDF file (written beside its place and moved there when
// complete) or a printer's queue, with the corrections the options call for.
namespace PrintOutput {

// The printer or file the options name, as messages name it.
QString OutputOf(const PrintOptions &options);

// Throws the Failure a run to the printer the options name would end with when there is no
// such printer (none named and no default one, or a name no queue has); a PDF always has a
// target. A dry run checks this so that it fails as the run it stands for.
void CheckTarget(const PrintOptions &options);

// The corrections a run applies: the named printer's profile, or the print offsets for the
// default printer without one and for a PDF.
PrinterProfile ProfileFor(const PrintOptions &options);

// Those corrections in a few words.
QString CorrectionsText(const PrinterProfile &profile);

// Prints pages of base (its values replaced by each page's) as one job, or one PDF each for a
// file name with %n. paperMM is the template's paper: the queue prints on its own match of it,
// or on the paper it is set up with when it has none. Throws Failure.
void Print(const PrintOptions &options, const Document &base, const QList<Page> &pages,
           const QDateTime &moment, const Underlay &underlay, const QSizeF &paperMM);

// The calibration sheet, on paper chosen as a document's is (paperMM: a named template's,
// else empty). Throws Failure.
int PrintCalibrationSheet(const PrintOptions &options, const QSizeF &paperMM);

} // namespace PrintOutput
