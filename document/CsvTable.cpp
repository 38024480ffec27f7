/*
 * Turns the bytes of a CSV file into a header and rows, or throws CsvError with the line at fault.
 * Parse first settles the encoding and the delimiter, then goes through the text once, character
 * by character, with flags that tell whether it is inside a quoted cell or just behind one. Cells
 * gather into a record and records into a list, whose first entry becomes the header. Rows of
 * uneven length are accepted here; firstRaggedRow finds them for a caller that cares.
 */
#include "CsvTable.h"

#include <QCoreApplication>
#include <QStringDecoder>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("CsvTable", text);
}

QChar detectDelimiter(const QString &text)
{
    // Only the first record counts: values further down may hold either character freely.
    int commas = 0, semicolons = 0;
    // A doubled quote flips this twice and so changes nothing, which makes it unnecessary to look
    // ahead here.
    bool quoted = false;
    for (const QChar c : text) {
        if (c == u'"')
            quoted = !quoted;
        else if (!quoted && (c == u'\n' || c == u'\r'))
            break;
        else if (!quoted && c == u',')
            ++commas;
        else if (!quoted && c == u';')
            ++semicolons;
    }
    // A tie goes to the comma: one of each gives a comma, two semicolons and one comma give a
    // semicolon.
    return semicolons > commas ? QChar(u';') : QChar(u',');
}

} // namespace

CsvTable CsvTable::Parse(const QByteArray &bytes, QChar delimiter)
{
    // Stateless makes a character cut off at the end of the bytes an error; otherwise the decoder
    // would wait for the rest in a further call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        throw CsvError(0, tr("The text is not UTF-8. Save the file as UTF-8 (\"CSV UTF-8\" in "
                             "most spreadsheets) and try again."));
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    // UTF-16 text of plain letters is valid UTF-8 with a NUL beside each of them: read as it
    // is, its names would match no field and its values would print as nonsense.
    if (const qsizetype nul = text.indexOf(QChar(0)); nul >= 0)
        throw CsvError(int(QStringView(text).left(nul).count(u'\n')) + 1,
                       tr("The text holds a NUL character, which no CSV table has: the file is "
                          "UTF-16 or no text at all. Save it as UTF-8 (\"CSV UTF-8\" in most "
                          "spreadsheets) and try again."));

    CsvTable table;
    table.delimiter = delimiter.isNull() ? detectDelimiter(text) : delimiter;
    const QChar sep = table.delimiter;

    QList<Row> records;
    Row record;
    QString cell;
    int line = 1;
    record.line = line;
    bool quoted = false;      // inside a quoted cell
    bool afterQuote = false;  // a quoted cell has just closed
    bool cellStarted = false; // the record has anything in it
    const auto endCell = [&] {
        record.cells << cell;
        cell.clear();
        afterQuote = false;
    };
    const auto endRecord = [&] {
        // A blank line has neither a started cell nor a finished one and is dropped. A line
        // holding only "" has started a cell and counts as a record with one empty cell, and "a,"
        // gives two cells, the second empty.
        if (cellStarted || !record.cells.isEmpty()) {
            endCell();
            records << record;
        }
        record = Row{};
        cellStarted = false;
    };

    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == u'"') {
                // Two quotes in a row stand for one and the cell goes on; the second is skipped so
                // that it does not close the cell.
                if (i + 1 < n && text.at(i + 1) == u'"') {
                    cell += u'"';
                    ++i;
                } else {
                    quoted = false;
                    afterQuote = true;
                }
            } else {
                if (c == u'\n')
                    ++line;
                cell += c;
            }
            continue;
        }
        if (c == sep) {
            endCell();
            cellStarted = true;
        } else if (c == u'\r' || c == u'\n') {
            // CR LF counts as one line end, or the line numbers would run ahead.
            if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n')
                ++i;
            endRecord();
            ++line;
            // Needed after endRecord(), which resets the record and with it its line to 0.
            record.line = line;
        } else if (afterQuote) {
            throw CsvError(line, tr("Text follows a closing quote; a cell that starts with a "
                                    "quote must end with one, and a quote inside it is "
                                    "written twice."));
        } else if (c == u'"' && cell.isEmpty()) {
            quoted = true;
            cellStarted = true;
        } else {
            // A quote inside an unquoted cell is taken as it is, as spreadsheets do.
            cell += c;
            cellStarted = true;
        }
    }
    // Reports where the record starts, since line has by now run on to the end of the text.
    if (quoted)
        throw CsvError(record.line, tr("A quoted cell is not closed: its closing quote is "
                                       "missing."));
    // Takes in a last record that has no line break after it.
    endRecord();

    if (records.isEmpty())
        throw CsvError(0, tr("There is no header row naming the fields."));
    table.headerLine = records.first().line;
    // takeFirst() removes the header from the list, so its line has to be read before this.
    table.header = records.takeFirst().cells;
    table.rows = std::move(records);
    return table;
}

const CsvTable::Row *CsvTable::firstRaggedRow() const
{
    // The pointer leads into rows and holds only while the table lives and its rows are not
    // changed.
    for (const Row &row : rows) {
        if (row.cells.size() != header.size())
            return &row;
    }
    return nullptr;
}
