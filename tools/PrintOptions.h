#pragma once

#include "DocumentDataFile.h"

#include <QChar>
#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QStringList>

// What overprint-print was asked to do, read from its command line.
struct PrintOptions
{
    Q_DECLARE_TR_FUNCTIONS(PrintOptions)

public:
    // Exit codes a script can rely on.
    enum ExitCode {
        Printed = 0,          // printed (or listed, or checked with --dry-run)
        Usage = 1,            // the command line is wrong
        TemplateNotFound = 2, // no such template (or no database to find it in)
        BadInput = 3,    // a values file or CSV table is wrong; the message names file and line
        PrintFailed = 4, // the printer or the PDF file refused the job
    };

    // CSV tables larger than this are refused: a million short rows, far beyond a day's forms.
    static constexpr qint64 MaxCsvBytes = 256 * 1024 * 1024;

    QString templateName; // null when not given
    int templateID = 0;
    QString valuesPath;
    QString csvPath;
    QChar delimiter; // null: found from the header row
    QList<DocumentDataEntry> assignments;
    QString printerName;
    QString pdfPath;
    int copies = 1;
    bool listTemplates = false;
    bool dryRun = false;
    bool strict = false;
    bool showHelp = false;
    bool showVersion = false;
    // A page to measure the printer with, instead of a document.
    bool calibrationSheet = false;
    // The document on plain paper with the template's scan faintly under the texts.
    bool testPrint = false;
    // What the command line holds that the run will not use, to be said before it starts.
    QStringList warnings;

    struct UsageError
    {
        QString message;
    };
    // arguments as QCoreApplication::arguments() gives them, the program first. Throws
    // UsageError naming what is wrong.
    static PrintOptions Parse(const QStringList &arguments);
    static QString HelpText();
};
