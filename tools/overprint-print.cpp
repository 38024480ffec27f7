// overprint-print: prints a template's document without the window, from the user's database,
// settings and print offsets, with values from a document data file, a CSV table (one page
// per row) or NAME=VALUE arguments. It composes and prints through the same code as the
// window's Print, so a page from here and a page from there are the same.

#include "App.h"
#include "CalibrationSheet.h"
#include "CsvTable.h"
#include "DatabasePath.h"
#include "DatePlaceholders.h"
#include "Document.h"
#include "DocumentDataFile.h"
#include "PrintOptions.h"
#include "PrintableArea.h"
#include "PrinterProfile.h"
#include "Printing.h"
#include "Settings.h"
#include "StoreError.h"
#include "TemplateStore.h"
#include "Translations.h"
#include "Version.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSet>
#include <QTemporaryFile>
#include <QTextStream>

#include <cstdio>
#include <functional>
#include <unistd.h>

namespace {

// The program's messages are found under this name in the translations.
struct PrintTool
{
    Q_DECLARE_TR_FUNCTIONS(PrintTool)
};

QTextStream &err()
{
    static QTextStream stream(stderr);
    return stream;
}

QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
}

// Ends the run with an exit code and a message naming the problem.
struct Failure
{
    int code;
    QString message;
};

void warn(const QString &message)
{
    err() << "overprint-print: " << message << Qt::endl;
}

QString shown(const QString &path)
{
    return path == QLatin1String("-") ? PrintTool::tr("standard input")
                                      : QDir::toNativeSeparators(path);
}

// The bytes of path, or of standard input for "-"; never more than limit.
QByteArray readInput(const QString &path, qint64 limit)
{
    QFile file;
    if (path == QLatin1String("-")) {
        if (!file.open(stdin, QIODevice::ReadOnly))
            throw Failure{PrintOptions::BadInput, PrintTool::tr("standard input cannot be read")};
    } else {
        file.setFileName(path);
        if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
            throw Failure{
                PrintOptions::BadInput,
                PrintTool::tr("%1: cannot be read (no such file, or not a file)").arg(shown(path))};
    }
    QByteArray bytes;
    while (!file.atEnd() && bytes.size() <= limit) {
        const QByteArray chunk = file.read(64 * 1024);
        if (chunk.isEmpty() && file.error() != QFileDevice::NoError)
            break;
        bytes += chunk;
        if (chunk.isEmpty() && path != QLatin1String("-"))
            break;
    }
    if (bytes.size() > limit)
        throw Failure{PrintOptions::BadInput,
                      PrintTool::tr("%1: larger than %2 MB, too large to be read")
                          .arg(shown(path))
                          .arg(limit / (1024 * 1024))};
    return bytes;
}

DocumentDataFile::Contents readValuesFile(const QString &path)
{
    QString file = path;
    QTemporaryFile copy;
    if (path == QLatin1String("-")) {
        // The data file reader takes regular files only; standard input goes through a copy.
        const QByteArray bytes = readInput(path, DocumentDataFile::MaxFileBytes);
        if (!copy.open() || copy.write(bytes) != bytes.size() || !copy.flush())
            throw Failure{PrintOptions::BadInput, PrintTool::tr("standard input cannot be read")};
        file = copy.fileName();
    }
    try {
        DocumentDataFile::Contents contents = DocumentDataFile::Read(file);
        if (!contents.EntryError.isEmpty())
            throw Failure{PrintOptions::BadInput,
                          QStringLiteral("%1: %2").arg(shown(path), contents.EntryError)};
        return contents;
    } catch (const DataFileError &error) {
        throw Failure{PrintOptions::BadInput,
                      QStringLiteral("%1: %2").arg(shown(path), error.message())};
    }
}

// The template the options name: by key, or the first in the list with that exact name.
int findTemplate(const PrintOptions &options, const QString &nameFromValues, QString *name)
{
    TemplateStore store;
    if (options.templateID > 0) {
        store.OpenByID(options.templateID);
        const bool found = store.Read();
        *name = store.DocumentName;
        store.Close();
        if (!found)
            throw Failure{
                PrintOptions::TemplateNotFound,
                PrintTool::tr("there is no template with the key %1 (--list-templates shows "
                              "them)")
                    .arg(options.templateID)};
        return options.templateID;
    }
    const QString wanted = options.templateName.isNull() ? nameFromValues : options.templateName;
    store.OpenAll();
    while (store.Read()) {
        if (store.DocumentName == wanted) {
            *name = store.DocumentName;
            const int key = store.DocumentID;
            store.Close();
            return key;
        }
    }
    store.Close();
    throw Failure{
        PrintOptions::TemplateNotFound,
        PrintTool::tr("there is no template named “%1” (--list-templates shows them; names "
                      "must match exactly)")
            .arg(wanted)};
}

// One page to print: the values that go over the template's defaults, in order.
struct Page
{
    int line = 0; // the CSV row's line, 0 without CSV
    QList<DocumentDataEntry> entries;
};

QList<Page> pagesFrom(const PrintOptions &options, const Document &document, bool *unknownFound)
{
    QList<Page> pages;
    const auto reportUnknown = [&](const QString &where, const QString &name) {
        *unknownFound = true;
        warn(PrintTool::tr("%1: no field of the template is named “%2”; its value is not printed")
                 .arg(where, name));
    };
    if (options.csvPath.isEmpty()) {
        pages << Page{};
    } else {
        CsvTable table;
        try {
            table = CsvTable::Parse(readInput(options.csvPath, PrintOptions::MaxCsvBytes),
                                    options.delimiter);
        } catch (const CsvError &error) {
            const QString where =
                error.line() > 0
                    ? QStringLiteral("%1:%2").arg(shown(options.csvPath)).arg(error.line())
                    : shown(options.csvPath);
            throw Failure{PrintOptions::BadInput,
                          QStringLiteral("%1: %2").arg(where, error.message())};
        }
        QSet<QString> reported;
        for (const QString &name : std::as_const(table.header)) {
            if (document.SlotOf(name) == 0 && !reported.contains(name)) {
                reported.insert(name);
                reportUnknown(
                    QStringLiteral("%1:%2").arg(shown(options.csvPath)).arg(table.headerLine),
                    name);
            }
        }
        int ragged = 0;
        for (const CsvTable::Row &row : std::as_const(table.rows)) {
            if (row.cells.size() != table.header.size()) {
                if (++ragged <= 10)
                    warn(PrintTool::tr("%1:%2: the row has %3, the header row names %4")
                             .arg(shown(options.csvPath))
                             .arg(row.line)
                             .arg(PrintTool::tr("%n cell(s)", nullptr, int(row.cells.size())),
                                  PrintTool::tr("%n field(s)", nullptr, int(table.header.size()))));
                continue;
            }
            Page page;
            page.line = row.line;
            for (int i = 0; i < row.cells.size(); ++i)
                page.entries.append({table.header.at(i), row.cells.at(i)});
            pages << page;
        }
        if (ragged > 0)
            throw Failure{
                PrintOptions::BadInput,
                PrintTool::tr("%1: %n row(s) do not match the header row; nothing was printed",
                              nullptr, ragged)
                    .arg(shown(options.csvPath))};
        if (pages.isEmpty())
            throw Failure{
                PrintOptions::BadInput,
                PrintTool::tr("%1: there are no rows below the header row, so there is nothing "
                              "to print")
                    .arg(shown(options.csvPath))};
    }
    for (const DocumentDataEntry &assignment : options.assignments) {
        if (document.SlotOf(assignment.Name) == 0)
            reportUnknown(PrintTool::tr("argument"), assignment.Name);
        for (Page &page : pages)
            page.entries << assignment;
    }
    return pages;
}

QString outputOf(const PrintOptions &options)
{
    if (!options.pdfPath.isEmpty())
        return QDir::toNativeSeparators(options.pdfPath);
    if (!options.printerName.isEmpty())
        return PrintTool::tr("the printer %1").arg(options.printerName);
    return PrintTool::tr("the default printer");
}

// The corrections a run applies: the named printer's profile, or the print offsets for the
// default printer without one and for a PDF.
PrinterProfile profileFor(const PrintOptions &options)
{
    if (!options.pdfPath.isEmpty())
        return PrinterProfile::For(QString());
    if (!options.printerName.isEmpty())
        return PrinterProfile::For(options.printerName);
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    return PrinterProfile::For(info.isNull() ? QString() : info.printerName());
}

QString correctionsText(const PrinterProfile &profile)
{
    QString text = PrintTool::tr("offsets %1, %2 px").arg(profile.OffsetX).arg(profile.OffsetY);
    if (profile.ScaleX != 1 || profile.ScaleY != 1)
        text +=
            PrintTool::tr(", scale %1 %, %2 %").arg(profile.ScaleX * 100).arg(profile.ScaleY * 100);
    return text;
}

void dryRun(const PrintOptions &options, const QString &templateName, const Document &base,
            const QList<Page> &pages, const QDateTime &moment)
{
    for (int i = 0; i < pages.size(); ++i) {
        Document document = base;
        document.Apply(pages.at(i).entries);
        out() << PrintTool::tr("Page %1").arg(i + 1);
        if (pages.at(i).line > 0)
            out() << PrintTool::tr(" (line %1)").arg(pages.at(i).line);
        out() << ":\n";
        for (int slot = 1; slot <= document.FieldCount(); ++slot)
            // Lines after the first are indented under the value's start.
            out() << "  " << document.Label(slot) << ": "
                  << DatePlaceholders::Expand(document.Value(document.ValueSlotOf(slot)), moment)
                         .replace(u'\n', QStringLiteral("\n    "))
                  << '\n';
    }
    // A text can count one thing only, so the copies are counted in a text of their own.
    const QString copies = PrintTool::tr("%n cop(ies) each", nullptr, options.copies);
    out() << PrintTool::tr("Would print %n page(s) of “%1” to %2, %3, %4.", nullptr,
                           int(pages.size()))
                 .arg(templateName, outputOf(options), copies, correctionsText(profileFor(options)))
          << Qt::endl;
}

// Before anything is printed: a barcode that cannot hold its value on any page stops the run,
// since a page with a barcode that scans wrongly is worse than no page.
void refuseBarcodes(const Document &base, const QList<Page> &pages, const QDateTime &moment)
{
    for (int i = 0; i < pages.size(); ++i) {
        Document document = base;
        document.Apply(pages.at(i).entries);
        const QStringList problems = document.BarcodeProblems(moment);
        if (problems.isEmpty())
            continue;
        QString where = pages.size() > 1 ? PrintTool::tr("page %1").arg(i + 1) : QString();
        if (pages.at(i).line > 0)
            where = PrintTool::tr("line %1").arg(pages.at(i).line);
        throw Failure{
            PrintOptions::BadInput,
            (where.isEmpty() ? QString() : where + QStringLiteral(": ")) +
                PrintTool::tr("%n barcode(s) cannot hold their values, nothing was printed: %1",
                              nullptr, int(problems.size()))
                    .arg(problems.join(QStringLiteral("; ")))};
    }
}

// The scan under the texts of a test print, and the page it covers (page pixels).
struct Underlay
{
    QImage faint;
    QSizeF page;
};

// The painting of pages [first, first + count), copies times each, for a printer or a PDF.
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
    if (paperMM.isEmpty())
        return QPageLayout(QPageSize(QLocale().measurementSystem() == QLocale::ImperialUSSystem
                                         ? QPageSize::Letter
                                         : QPageSize::A4),
                           QPageLayout::Portrait, QMarginsF());
    const bool landscape = paperMM.width() > paperMM.height();
    return QPageLayout(QPageSize(landscape ? paperMM.transposed() : paperMM, QPageSize::Millimeter),
                       landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF());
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

// paperMM is the template's paper: the queue prints on its own match of it, or on the paper it
// is set up with when it has none, as the window's print does.
void print(const PrintOptions &options, const Document &base, const QList<Page> &pages,
           const QDateTime &moment, const Underlay &underlay, const QSizeF &paperMM)
{
    const PrinterProfile profile = profileFor(options);
    int done = 0;
    const int total = int(pages.size());
    if (!options.pdfPath.isEmpty()) {
        const auto writePages = [&](const QString &target, int first, int count) {
            writePdf(target, [&](const QString &partial) {
                // Straight into the file, at a printer's high resolution: no printer object,
                // which would load the print system for nothing.
                QPdfWriter pdf(partial);
                pdf.setResolution(kPdfResolution);
                pdf.setTitle(App::Title());
                pdf.setPageLayout(templatePaper(paperMM));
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
        PrintableArea::SelectPaper(printer, paperMM);
        printer.setDocName(App::Title());
        printer.setFullPage(true);
        if (!Printing::PaintPagesWith(
                printer, total * options.copies,
                pagePainter(base, pages, 0, options.copies, moment, &done, total, underlay),
                profile))
            throw refused(outputOf(options));
    }
    if (total > 1 && isatty(STDERR_FILENO))
        err() << Qt::endl;
}

// The calibration sheet, on paper chosen as a document's is: the template's (paperMM, when one
// is named) where the queue has it, else the paper the queue is set up with; a PDF takes the
// template's paper, or the locale's A4 or Letter.
int printCalibrationSheet(const PrintOptions &options, const QSizeF &paperMM)
{
    const PrinterProfile profile = profileFor(options);
    if (options.dryRun) {
        out() << PrintTool::tr("Would print a calibration sheet to %1, %2.")
                     .arg(outputOf(options), correctionsText(profile))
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
            pdf.setResolution(kPdfResolution);
            pdf.setTitle(App::Title());
            const QPageLayout paper = templatePaper(paperMM);
            pdf.setPageLayout(paper);
            return Printing::PaintPdfPages(pdf, 1, sheet(CalibrationSheet::PaperOf(paper)),
                                           profile);
        });
        return PrintOptions::Printed;
    }
    QPrinter printer(printerOf(options), QPrinter::HighResolution);
    PrintableArea::SelectPaper(printer, paperMM);
    printer.setDocName(App::Title());
    printer.setFullPage(true);
    if (!Printing::PaintPagesWith(printer, 1, sheet(CalibrationSheet::PaperOf(printer)), profile))
        throw refused(outputOf(options));
    return PrintOptions::Printed;
}

// The paper of the template with key, in millimetres; empty when it cannot be read.
QSizeF paperOf(int key)
{
    TemplateStore store;
    store.OpenByID(key);
    const QSizeF paper = store.Read() ? QSizeF(store.Width, store.Height) : QSizeF();
    store.Close();
    return paper;
}

int run(const PrintOptions &options)
{
    // A calibration sheet goes on a template's paper only when one is named; without one it
    // needs no database.
    const bool templateNamed = !options.templateName.isNull() || options.templateID > 0;
    if (options.calibrationSheet && !templateNamed)
        return printCalibrationSheet(options, QSizeF());
    const QString databasePath = DatabasePath::FullPath();
    if (!QFileInfo(databasePath).isFile())
        throw Failure{
            PrintOptions::TemplateNotFound,
            PrintTool::tr("there is no Overprint database at %1 (overprint-initdb installs one)")
                .arg(QDir::toNativeSeparators(databasePath))};
    try {
        App::OpenConnection(databasePath);
    } catch (const StoreError &error) {
        throw Failure{PrintOptions::TemplateNotFound,
                      PrintTool::tr("the database %1 cannot be opened: %2")
                          .arg(QDir::toNativeSeparators(databasePath), error.message())};
    }
    if (options.listTemplates) {
        TemplateStore store;
        store.OpenAll();
        while (store.Read())
            out() << store.DocumentID << '\t' << store.DocumentName << '\n';
        store.Close();
        out().flush();
        return PrintOptions::Printed;
    }
    if (options.calibrationSheet) {
        QString name;
        return printCalibrationSheet(options, paperOf(findTemplate(options, QString(), &name)));
    }

    DocumentDataFile::Contents values;
    if (!options.valuesPath.isEmpty())
        values = readValuesFile(options.valuesPath);
    QString templateName;
    const int key = findTemplate(options, values.TemplateName, &templateName);
    Document base;
    base.Load(App::Connection(), key);
    bool unknownFound = false;
    QSet<QString> reported;
    for (const DocumentDataEntry &entry : std::as_const(values.Entries)) {
        if (base.DoSetData(entry.Name, entry.Value) == 0 && !reported.contains(entry.Name)) {
            reported.insert(entry.Name);
            unknownFound = true;
            warn(PrintTool::tr(
                     "%1: no field of the template is named “%2”; its value is not printed")
                     .arg(shown(options.valuesPath), entry.Name));
        }
    }
    const QList<Page> pages = pagesFrom(options, base, &unknownFound);
    if (unknownFound && options.strict)
        throw Failure{
            PrintOptions::BadInput,
            PrintTool::tr("values name fields that “%1” does not have; nothing was printed "
                          "(--strict)")
                .arg(templateName)};

    // One reading of the clock: every page shows the moment the run started.
    const QDateTime moment = DatePlaceholders::Now();
    refuseBarcodes(base, pages, moment);
    if (options.dryRun) {
        dryRun(options, templateName, base, pages, moment);
        return PrintOptions::Printed;
    }
    Underlay underlay;
    QSizeF paperMM;
    TemplateStore store;
    store.OpenByID(key);
    if (store.Read()) {
        paperMM = QSizeF(store.Width, store.Height);
        if (options.testPrint) {
            underlay.page = paperMM / App::MMperPixel;
            const QImage picture = store.TemplatePicture();
            if (picture.isNull())
                warn(PrintTool::tr(
                         "“%1” has no scan that can be read; the test print shows only the texts")
                         .arg(templateName));
            else
                underlay.faint = Printing::FaintPicture(picture);
        }
    }
    store.Close();
    print(options, base, pages, moment, underlay, paperMM);
    return PrintOptions::Printed;
}

} // namespace

int main(int argc, char *argv[])
{
    // Printing needs fonts, not a screen: without a platform named, none is asked for.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("overprint-print"));
    QGuiApplication::setApplicationVersion(QStringLiteral(OVERPRINT_VERSION));
    // Messages, the help and the calibration sheet in the user's language, as in the window.
    Translations::Install(application);

    PrintOptions options;
    try {
        options = PrintOptions::Parse(QCoreApplication::arguments());
    } catch (const PrintOptions::UsageError &error) {
        warn(error.message);
        err() << PrintTool::tr("Try overprint-print --help.") << Qt::endl;
        return PrintOptions::Usage;
    }
    if (options.showHelp) {
        out() << PrintOptions::HelpText() << Qt::flush;
        return PrintOptions::Printed;
    }
    if (options.showVersion) {
        out() << "overprint-print " << OVERPRINT_VERSION << Qt::endl;
        return PrintOptions::Printed;
    }
    int code = PrintOptions::Printed;
    try {
        code = run(options);
    } catch (const Failure &failure) {
        warn(failure.message);
        code = failure.code;
    } catch (const StoreError &error) {
        warn(PrintTool::tr("the database could not be read: %1").arg(error.message()));
        code = PrintOptions::TemplateNotFound;
    }
    App::CloseConnection();
    return code;
}
