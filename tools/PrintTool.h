#pragma once

// What overprint-print's parts share: its messages, its failures, and what a page to print is.

#include "DocumentDataFile.h"

#include <QCoreApplication>
#include <QImage>
#include <QList>
#include <QSizeF>
#include <QString>
#include <QTextStream>

// The program's messages are found under this name in the translations.
struct PrintTool
{
    Q_DECLARE_TR_FUNCTIONS(PrintTool)
};

inline QTextStream &err()
{
    static QTextStream stream(stderr);
    return stream;
}

inline QTextStream &out()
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

inline void warn(const QString &message)
{
    err() << "overprint-print: " << message << Qt::endl;
}

// One page to print: the values that go over the template's defaults, in order.
struct Page
{
    int line = 0; // the CSV row's line, 0 without CSV
    QList<DocumentDataEntry> entries;
};

// Where page i of pages is, for a message: its CSV line, "page N" among several, or nothing
// for the only page.
inline QString PageWhere(const QList<Page> &pages, int i)
{
    if (pages.at(i).line > 0)
        return PrintTool::tr("line %1").arg(pages.at(i).line);
    return pages.size() > 1 ? PrintTool::tr("page %1").arg(i + 1) : QString();
}

// The scan under the texts of a test print, and the page it covers (page pixels).
struct Underlay
{
    QImage faint;
    QSizeF page;
};
