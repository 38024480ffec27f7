// overprint-print: prints a template's document without the window, from the user's database,
// settings and print offsets, with values from a document data file, a CSV table (one page
// per row) or NAME=VALUE arguments. It composes and prints through the same code as the
// window's Print, so a page from here and a page from there are the same.

#include "App.h"
#include "CsvTable.h"
#include "DatabasePath.h"
#include "DatePlaceholders.h"
#include "Document.h"
#include "DocumentDataFile.h"
#include "PrintFonts.h"
#include "PrintOptions.h"
#include "PrintOutput.h"
#include "PrintTool.h"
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
#include <QHash>
#include <QSet>
#include <QTemporaryFile>
#include <QTextStream>

#include <algorithm>
#include <cstdio>

namespace {

// For messages only: the result may be a translated phrase or have other separators, so files are
// opened by the path itself.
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
        // The isFile test turns away folders and named pipes, which open could otherwise accept;
        // piped data comes in through "-".
        if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
            throw Failure{
                PrintOptions::BadInput,
                PrintTool::tr("%1: cannot be read (no such file, or not a file)").arg(shown(path))};
    }
    QByteArray bytes;
    // The loop stops once the limit is passed, so a huge input costs at most one chunk of 64 KB
    // beyond it. Input of exactly the limit is accepted, one byte more is refused below.
    while (!file.atEnd() && bytes.size() <= limit) {
        const QByteArray chunk = file.read(64 * 1024);
        if (chunk.isEmpty() && file.error() != QFileDevice::NoError)
            break;
        bytes += chunk;
        // On a named file an empty read ends the loop even while atEnd is still false; standard
        // input is read on until atEnd reports its end.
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
    // Declared out here so that the temporary file lasts until the reader is done with it; it is
    // deleted when the function returns or throws.
    QTemporaryFile copy;
    if (path == QLatin1String("-")) {
        // The data file reader takes regular files only; standard input goes through a copy.
        const QByteArray bytes = readInput(path, DocumentDataFile::MaxFileBytes);
        // The reader opens the copy by name, so the bytes must have left this object's buffer
        // first; without the flush it could find the file short or empty.
        if (!copy.open() || copy.write(bytes) != bytes.size() || !copy.flush())
            throw Failure{PrintOptions::BadInput, PrintTool::tr("standard input cannot be read")};
        file = copy.fileName();
    }
    // Both kinds of trouble, a file that cannot be read and a bad entry in one that can, become a
    // Failure naming the path the user gave, not that of the temporary copy. The Failure thrown
    // inside the try is no DataFileError and passes the handler untouched.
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
    // A key wins over a name, whether that name comes from the options or from the values file.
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
    // Null means the option was not given; a name given as an empty text is not null and is looked
    // up as it is, without falling back to the values file.
    const QString wanted = options.templateName.isNull() ? nameFromValues : options.templateName;
    store.OpenAll();
    while (store.Read()) {
        // When several templates share a name the first one listed is taken, so the others can be
        // reached only by key.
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

// Only warns and raises the flag, which is never lowered again; whether an unknown name stops the
// run is decided later in run, by --strict.
void reportUnknown(const QString &where, const QString &name, bool *unknownFound)
{
    *unknownFound = true;
    warn(PrintTool::tr("%1: no field of the template is named “%2”; its value is not printed")
             .arg(where, name));
}

// Which columns of the table fill a field, said column by column on standard error: a name
// no field has, a column without a name whose cells hold values (an empty name would
// otherwise land in a free slot and print nothing, without a word), and a name given twice,
// of which each page takes the last column. A column without a name and without values, as
// a trailing delimiter makes, says nothing.
QList<bool> usedColumns(const CsvTable &table, const Document &document, const QString &headerAt,
                        bool *unknownFound)
{
    const qsizetype columns = table.header.size();
    // Runs parallel to the header. Only nameless columns are switched off; a column whose name no
    // field has stays on, as its warning is all that is needed.
    QList<bool> used(columns, true);
    QSet<QString> reported;
    QHash<QString, QList<int>> columnsOf;
    for (int i = 0; i < columns; ++i) {
        const QString &name = table.header.at(i);
        const int slot = document.SlotOf(name);
        // An empty name can match a free slot, so the slot must also be in use before the column
        // counts as a field's.
        if (name.isEmpty() && !document.IsUsed(slot)) {
            used[i] = false;
            const bool holdsValues =
                std::any_of(table.rows.cbegin(), table.rows.cend(), [i](const CsvTable::Row &r) {
                    // Rows are not yet checked against the header here, so a row may be too short
                    // to have this column.
                    return i < r.cells.size() && !r.cells.at(i).isEmpty();
                });
            if (holdsValues) {
                *unknownFound = true;
                warn(PrintTool::tr("%1: column %2 has no name in the header row; its values are "
                                   "not printed")
                         .arg(headerAt)
                         .arg(i + 1));
            }
        } else if (slot == 0) {
            // An unknown name that stands in the header twice is reported once.
            if (!reported.contains(name)) {
                reported.insert(name);
                reportUnknown(headerAt, name, unknownFound);
            }
        } else {
            // Columns are counted from 1 for the messages.
            columnsOf[name].append(i + 1);
        }
    }
    for (const QString &name : std::as_const(table.header)) {
        // Taking the list out of the hash gives one warning per name, in header order. For a
        // header A, B, A the first A finds columns 1 and 3 and warns that column 3 counts; the
        // second A finds an empty list and is skipped.
        const QList<int> repeated = columnsOf.take(name);
        if (repeated.size() < 2)
            continue;
        QStringList numbers;
        for (const int column : repeated)
            numbers << QString::number(column);
        warn(PrintTool::tr("%1: the header row names “%2” more than once (columns %3); each page "
                           "takes the value of column %4")
                 .arg(headerAt, name, numbers.join(QStringLiteral(", ")))
                 .arg(repeated.constLast()));
    }
    return used;
}

// Builds the entries each page lays over the base document. Values from a data file are not among
// them, as run has already put those into the base.
QList<Page> pagesFrom(const PrintOptions &options, const Document &document, bool *unknownFound)
{
    QList<Page> pages;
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
        const QString headerAt =
            QStringLiteral("%1:%2").arg(shown(options.csvPath)).arg(table.headerLine);
        const QList<bool> used = usedColumns(table, document, headerAt, unknownFound);
        int ragged = 0;
        for (const CsvTable::Row &row : std::as_const(table.rows)) {
            if (row.cells.size() != table.header.size()) {
                // Every row is checked before the run fails, but only the first ten bad ones are
                // listed: with 12 of them there are ten warnings, and the final message says 12.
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
            // Rows of another length have been skipped above, so the index is valid for the cells,
            // the header and the used list alike.
            for (int i = 0; i < row.cells.size(); ++i) {
                if (used.at(i))
                    page.entries.append({table.header.at(i), row.cells.at(i)});
            }
            pages << page;
        }
        // Tested before the empty case: when all rows are ragged there are no pages either, and
        // the message about missing rows would be wrong.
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
    // Arguments are appended after the row's cells and entries apply in order, so an argument wins
    // over the column of the same name: with 5 in the table and 7 as argument, every page shows 7.
    for (const DocumentDataEntry &assignment : options.assignments) {
        if (document.SlotOf(assignment.Name) == 0)
            reportUnknown(PrintTool::tr("argument"), assignment.Name, unknownFound);
        for (Page &page : pages)
            page.entries << assignment;
    }
    return pages;
}

void dryRun(const PrintOptions &options, const QString &templateName, const Document &base,
            const QList<Page> &pages, const QDateTime &moment)
{
    // Comes before any output, so a missing printer ends the dry run without a page list that
    // suggests success.
    PrintOutput::CheckTarget(options);
    for (int i = 0; i < pages.size(); ++i) {
        // Each page starts from a fresh copy of the base, so a value set for one page cannot show
        // up on the next.
        Document document = base;
        document.Apply(pages.at(i).entries);
        out() << PrintTool::tr("Page %1").arg(i + 1);
        if (pages.at(i).line > 0)
            out() << PrintTool::tr(" (line %1)").arg(pages.at(i).line);
        out() << ":\n";
        // Slots count from 1, since 0 is the answer for a name that was not found. The label is
        // the field's own, while the value is read from the slot ValueSlotOf names, which can be
        // another field's.
        for (int slot = 1; slot <= document.FieldCount(); ++slot)
            // Lines after the first are indented under the value's start.
            out() << "  " << document.Label(slot) << ": "
                  << DatePlaceholders::Expand(document.Value(document.ValueSlotOf(slot)), moment)
                         .replace(u'\n', QStringLiteral("\n    "))
                  << '\n';
    }
    // A text can count one thing only, so the copies are counted in a text of their own.
    const QString copies = PrintTool::tr("%n cop(ies) each", nullptr, options.copies);
    // The four texts go in through a single arg call, which fills all places at once; in chained
    // calls a template name containing %2 would be taken for a place to fill. The closing endl
    // also flushes the page lines above.
    out() << PrintTool::tr("Would print %n page(s) of “%1” to %2, %3, %4.", nullptr,
                           int(pages.size()))
                 .arg(templateName, PrintOutput::OutputOf(options), copies,
                      PrintOutput::CorrectionsText(PrintOutput::ProfileFor(options)))
          << Qt::endl;
}

// Before anything is printed: a barcode that cannot hold its value on any page stops the run,
// since a page with a barcode that scans wrongly is worse than no page.
void refuseBarcodes(const Document &base, const QList<Page> &pages, const QDateTime &moment)
{
    for (int i = 0; i < pages.size(); ++i) {
        Document document = base;
        document.Apply(pages.at(i).entries);
        // Checked with the moment the pages are printed with, so a date in a barcode is tested as
        // the text that will be drawn. The run stops at the first page with problems, but names
        // all of that page's.
        const QStringList problems = document.BarcodeProblems(moment);
        if (problems.isEmpty())
            continue;
        const QString where = PageWhere(pages, i);
        throw Failure{
            PrintOptions::BadInput,
            (where.isEmpty() ? QString() : where + QStringLiteral(": ")) +
                PrintTool::tr("%n barcode(s) cannot hold their values, nothing was printed: %1",
                              nullptr, int(problems.size()))
                    .arg(problems.join(QStringLiteral("; ")))};
    }
}

// The paper of the template with key, in millimetres; empty when it cannot be read.
QSizeF paperOf(int key)
{
    TemplateStore store;
    store.OpenByID(key);
    // Width and Height are read while the store is still open on the row.
    const QSizeF paper = store.Read() ? QSizeF(store.Width, store.Height) : QSizeF();
    store.Close();
    return paper;
}

// Settles everything that can refuse a run before the first page goes out: template, values,
// pages, unknown names, barcodes, fonts. Failures and store errors leave by exception to main,
// which reports them and closes the connection, so the returns here need no cleanup.
int run(const PrintOptions &options)
{
    // A calibration sheet goes on a template's paper only when one is named; without one it
    // needs no database.
    const bool templateNamed = !options.templateName.isNull() || options.templateID > 0;
    if (options.calibrationSheet && !templateNamed)
        return PrintOutput::PrintCalibrationSheet(options, QSizeF());
    const QString databasePath = DatabasePath::FullPath();
    // A missing database and one that cannot be opened end with the same exit code as a missing
    // template.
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
        // An unknown template throws from findTemplate before the sheet is started; the name it
        // fills in is not needed here.
        return PrintOutput::PrintCalibrationSheet(options,
                                                  paperOf(findTemplate(options, QString(), &name)));
    }

    DocumentDataFile::Contents values;
    // Read before the template is looked up, because the file may name the template. Without a
    // file the contents stay empty and only the options can name one.
    if (!options.valuesPath.isEmpty())
        values = readValuesFile(options.valuesPath);
    QString templateName;
    const int key = findTemplate(options, values.TemplateName, &templateName);
    Document base;
    base.Load(App::Connection(), key);
    bool unknownFound = false;
    QSet<QString> reported;
    for (const DocumentDataEntry &entry : std::as_const(values.Entries)) {
        // These values go into the base itself and so lie under every page; table cells and
        // arguments come over them. A result of 0 means no field has the name, which is reported
        // once however often the file repeats it.
        if (base.DoSetData(entry.Name, entry.Value) == 0 && !reported.contains(entry.Name)) {
            reported.insert(entry.Name);
            reportUnknown(shown(options.valuesPath), entry.Name, &unknownFound);
        }
    }
    const QList<Page> pages = pagesFrom(options, base, &unknownFound);
    // Waits until the file, the table and the arguments have all been looked at, so one strict run
    // lists every unknown name before it stops.
    if (unknownFound && options.strict)
        throw Failure{
            PrintOptions::BadInput,
            PrintTool::tr("values name fields that “%1” does not have; nothing was printed "
                          "(--strict)")
                .arg(templateName)};

    // One reading of the clock: every page shows the moment the run started.
    const QDateTime moment = DatePlaceholders::Now();
    refuseBarcodes(base, pages, moment);
    const QStringList fontWarnings = PrintFonts::Warnings(base, pages, moment);
    for (const QString &warning : fontWarnings)
        warn(warning);
    // The warnings are already out at this point, so --strict changes only whether the run goes
    // on.
    if (!fontWarnings.isEmpty() && options.strict)
        throw Failure{PrintOptions::BadInput,
                      PrintTool::tr("some texts would not print as they are written; nothing "
                                    "was printed (--strict)")};
    // Placed after the checks, so a dry run fails on the same values, barcodes and fonts as the
    // run it stands for.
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
            // Dividing millimetres by millimetres per pixel gives the page in the pixels Underlay
            // expects.
            underlay.page = paperMM / App::MMperPixel;
            const QImage picture = store.TemplatePicture();
            // A missing scan is not a failure: the underlay's image stays null and the test print
            // goes ahead.
            if (picture.isNull())
                warn(PrintTool::tr(
                         "“%1” has no scan that can be read; the test print shows only the texts")
                         .arg(templateName));
            else
                underlay.faint = Printing::FaintPicture(picture);
        }
    }
    store.Close();
    PrintOutput::Print(options, base, pages, moment, underlay, paperMM);
    return PrintOptions::Printed;
}

} // namespace

int main(int argc, char *argv[])
{
    // Printing needs fonts, not a screen: without a platform named, none is asked for.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt reads the platform variable while this object is built, so it has to be set above.
    QGuiApplication application(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("overprint-print"));
    QGuiApplication::setApplicationVersion(QStringLiteral(OVERPRINT_VERSION));
    // Messages, the help and the calibration sheet in the user's language, as in the window.
    Translations::Install(application);

    PrintOptions options;
    try {
        // Parsed only now because the messages of a usage error are translated, which needs the
        // translations installed. Nothing has been opened yet, so the early returns that follow
        // have nothing to close.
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
    for (const QString &warning : std::as_const(options.warnings))
        warn(warning);
    int code = PrintOptions::Printed;
    // Errors in the values file and the table have become Failures by the time they get here, each
    // with its own code. A StoreError comes from database calls made after the connection was
    // opened.
    try {
        code = run(options);
    } catch (const Failure &failure) {
        warn(failure.message);
        code = failure.code;
    } catch (const StoreError &error) {
        warn(PrintTool::tr("the database could not be read: %1").arg(error.message()));
        code = PrintOptions::TemplateNotFound;
    }
    // The one place that closes the connection, after success and failure alike. It is also
    // reached when none was opened, as after a calibration sheet without a template.
    App::CloseConnection();
    return code;
}
