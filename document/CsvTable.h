#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <stdexcept>

// Why a CSV text could not be read, with the line it was found on (1-based; 0: the text as a
// whole).
class CsvError : public std::runtime_error
{
public:
    CsvError(int line, const QString &message)
        : std::runtime_error(message.toStdString()), line_(line), message_(message)
    {
    }
    int line() const { return line_; }
    const QString &message() const { return message_; }

private:
    int line_;
    QString message_;
};

// A table of values as spreadsheets and databases export it: a header row of names, then one
// record per row. Quoting as RFC 4180 has it (a quoted cell may hold the delimiter, doubled
// quotes and line breaks); UTF-8 with or without a byte-order mark; CR LF or LF line ends;
// comma or semicolon, found from the header row when not given. Blank lines are skipped.
struct CsvTable
{
    struct Row
    {
        int line = 0; // where the row starts in the text, 1-based
        QStringList cells;
    };

    QChar delimiter;
    QStringList header;
    int headerLine = 0;
    QList<Row> rows; // as read: a row may have more or fewer cells than the header

    // Reads text. delimiter is ',' or ';' (or any other single character), or null to find it
    // from the header row: whichever of comma and semicolon it holds more of outside quotes,
    // comma when neither. Throws CsvError for text that is not UTF-8 or holds a NUL character
    // (UTF-16 without a byte-order mark), a quote left open, or
    // text after a closing quote; a table without a header row is an error too.
    static CsvTable Parse(const QByteArray &text, QChar delimiter = QChar());

    // The first row whose cell count differs from the header's, or nullptr.
    const Row *firstRaggedRow() const;
};
