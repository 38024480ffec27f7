#pragma once

#include <QByteArray>
#include <QList>
#include <QPageLayout>
#include <QString>

#include <optional>
#include <utility>

class QPrinter;

// What a CUPS queue's driver says about its paper, and jobs handed to the queue as they are.
//
// Qt snaps every paper a driver names to its own rounded standard size: a driver's A5 of
// 421 x 595 pt becomes Qt's 420 x 595 pt, and CUPS then centres that page on the 421-pt media,
// which moves every text half a point. The driver's own description keeps the exact size.
namespace PrinterDriver {

// The paper named key (a page-size keyword such as "A5", as Qt's page sizes name it) as the
// driver of printer describes it: its exact size in points and the margins it cannot print on,
// laid out in orientation. Nothing when the queue has no driver description or no such paper.
std::optional<QPageLayout> PaperLayout(const QString &printer, const QString &key,
                                       QPageLayout::Orientation orientation);

// The driver descriptions these read are kept per queue for a few seconds. Forget drops
// printer's (every queue's for no name), so that the next question asks the scheduler again.
void Forget(const QString &printer = QString());

// The same for the printer and paper a print dialog left in printer; nothing for a printer
// that writes a file.
std::optional<QPageLayout> PaperLayout(const QPrinter &printer);

// The paper a job on printer is printed on: the driver's own when it describes the chosen
// paper, else the printer's page layout.
QPageLayout JobPaper(const QPrinter &printer);

using Options = QList<std::pair<QByteArray, QByteArray>>;

// The job options Qt itself would send for printer: the chosen paper as the job's media,
// copies, collation, sides, orientation and whatever the print dialog added.
Options JobOptions(const QPrinter &printer);

// Hands the finished PDF at pdfPath to printer as one job named title. Returns an empty text
// when the queue took it, else the scheduler's reason.
QString Submit(const QString &printer, const QString &pdfPath, const QString &title,
               const Options &options);

} // namespace PrinterDriver
