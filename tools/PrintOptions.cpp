/*
 * Turns the command line into a PrintOptions, or throws UsageError with a text for the user at the
 * first fault found. The option definitions live in Parser, built anew by both Parse and HelpText,
 * so the help lists the same options that are accepted. Parse lets Qt split the arguments, leaves
 * early for help or version, refuses repeated options and only then reads and checks the values.
 * Contradictions throw, while options that merely have no effect are collected in warnings. Files,
 * templates and printers are not looked up here.
 */
#include "PrintOptions.h"

#include <QCommandLineParser>
#include <QCoreApplication>

namespace {

// Keeps each option as a member, so that Parse asks for it by member and not by a repeated name
// string. The texts are translated while the object is built, so the translations must be
// installed before a Parser is made.
struct Parser
{
    // The option texts are found under this name in the translations.
    Q_DECLARE_TR_FUNCTIONS(Parser)

public:
    QCommandLineParser parser;
    QCommandLineOption templateName{QStringLiteral("template"),
                                    tr("The template to print, by its name."),
                                    QStringLiteral("name")};
    QCommandLineOption templateID{QStringLiteral("template-id"),
                                  tr("The template to print, by its key (see --list-templates)."),
                                  QStringLiteral("key")};
    QCommandLineOption values{QStringLiteral("values"),
                              tr("Values from a document data file exported by Overprint (- for "
                                 "standard input). Names its template when --template is not "
                                 "given."),
                              QStringLiteral("file")};
    QCommandLineOption csv{QStringLiteral("csv"),
                           tr("Values from a CSV table: a header row of field names, then one "
                              "page per row (- for standard input)."),
                           QStringLiteral("file")};
    QCommandLineOption delimiter{QStringLiteral("delimiter"),
                                 tr("The CSV cell separator: one character, or \"tab\" (found "
                                    "from the header row when not given: comma or semicolon)."),
                                 QStringLiteral("char")};
    QCommandLineOption printer{QStringLiteral("printer"),
                               tr("Print on this printer instead of the default one."),
                               QStringLiteral("name")};
    // tr is called without a count, so Qt leaves the %n in this text as it stands.
    QCommandLineOption pdf{QStringLiteral("pdf"),
                           tr("Write a PDF instead of printing: every page in one file, or one "
                              "file per page where the name holds %n (the page number)."),
                           QStringLiteral("file")};
    // The default makes value() return "1" when the option is not given, so Parse can convert and
    // check it without asking isSet first.
    QCommandLineOption copies{QStringLiteral("copies"), tr("Copies of each page (default 1)."),
                              QStringLiteral("n"), QStringLiteral("1")};
    QCommandLineOption list{QStringLiteral("list-templates"),
                            tr("List the templates, key and name, and exit.")};
    QCommandLineOption dryRun{QStringLiteral("dry-run"),
                              tr("Check everything and show what would be printed, without "
                                 "printing.")};
    QCommandLineOption strict{
        QStringLiteral("strict"),
        tr("Treat a value whose name matches no field, or a text that would not print "
           "as written (a font or letters this computer lacks), as an "
           "error.")};
    QCommandLineOption calibration{
        QStringLiteral("calibration-sheet"),
        tr("Print a calibration sheet instead of a document: crosshairs and scales that show how "
           "the printer places the page, on the paper the printer is set up with, or with "
           "--template on that template's paper. It shows no values, so it takes no --values, "
           "--csv or NAME=VALUE. Enter what you read on it in Overprint (Tools > Print "
           "calibration sheet).")};
    QCommandLineOption testPrint{QStringLiteral("test-print"),
                                 tr("Print on plain paper with the form's scan faintly under the "
                                    "texts, to hold over a real form against the light.")};
    // Help and version are ordinary flags here; Parse reports them in showHelp and showVersion and
    // leaves the showing to its caller.
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")},
                            tr("Show this help and exit.")};
    QCommandLineOption version{QStringLiteral("version"), tr("Show the version and exit.")};

    Parser()
    {
        parser.setApplicationDescription(
            tr("Prints an Overprint template's document without opening the window, with the "
               "print offsets set in Overprint's options."));
        // An option must be in this list as well as a member above: parser knows only what is
        // added here and refuses the rest as unknown.
        parser.addOptions({templateName, templateID, values, csv, delimiter, printer, pdf, copies,
                           list, dryRun, strict, calibration, testPrint, help, version});
        // This only feeds the help text. Qt does not check positional arguments against it, so
        // Parse tests their form itself.
        parser.addPositionalArgument(QStringLiteral("NAME=VALUE"),
                                     tr("A field's value; given after the files, so it wins."),
                                     QStringLiteral("[NAME=VALUE...]"));
    }
};

// An option that takes one value, given more than once with different values: which one was
// meant cannot be told, and taking the last would print on another form or printer than the
// user may think.
void refuseRepeated(const QCommandLineParser &parser, const QList<QCommandLineOption> &options)
{
    for (const QCommandLineOption &option : options) {
        // An option that is not given yields its default or nothing, so it cannot reach two values
        // here.
        QStringList given = parser.values(option);
        // Values are compared as text: --copies 2 twice shrinks to one value and passes, while 2
        // and 3, or 2 and 02, remain two and are refused.
        given.removeDuplicates();
        if (given.size() < 2)
            continue;
        for (QString &value : given)
            value = QStringLiteral("“%1”").arg(value);
        throw PrintOptions::UsageError{
            PrintOptions::tr("--%1 is given more than once, with different values (%2): give it "
                             "once")
                .arg(option.names().constLast(), given.join(QStringLiteral(", ")))};
    }
}

} // namespace

PrintOptions PrintOptions::Parse(const QStringList &arguments)
{
    Parser p;
    // parse() is used because process() would print the message and end the program itself; this
    // way an unknown option or a missing value reaches the caller as a UsageError like the other
    // faults.
    if (!p.parser.parse(arguments))
        throw UsageError{p.parser.errorText()};
    PrintOptions o;
    o.showHelp = p.parser.isSet(p.help);
    o.showVersion = p.parser.isSet(p.version);
    // Help and version win over whatever else the line holds, as long as it could be parsed:
    // --help --copies 0 returns here without an error, with the other members at their defaults.
    if (o.showHelp || o.showVersion)
        return o;

    // This must come before the values are read, since value() silently returns the last one
    // given. The list holds the options that take a value, so a new one of that kind belongs in
    // it; repeating a plain flag changes nothing.
    refuseRepeated(p.parser, {p.templateName, p.templateID, p.values, p.csv, p.delimiter, p.printer,
                              p.pdf, p.copies});
    o.listTemplates = p.parser.isSet(p.list);
    o.calibrationSheet = p.parser.isSet(p.calibration);
    o.testPrint = p.parser.isSet(p.testPrint);
    if (o.calibrationSheet && o.testPrint)
        throw UsageError{tr("print a calibration sheet or a test print, not both")};
    o.dryRun = p.parser.isSet(p.dryRun);
    o.strict = p.parser.isSet(p.strict);
    // Set only when given, so that the name otherwise stays null, which the last check below takes
    // as no template named.
    if (p.parser.isSet(p.templateName))
        o.templateName = p.parser.value(p.templateName);
    if (p.parser.isSet(p.templateID)) {
        bool ok = false;
        o.templateID = p.parser.value(p.templateID).toInt(&ok);
        // Zero is refused along with negative numbers and text such as 12x, because a templateID
        // of 0 stands for not given.
        if (!ok || o.templateID <= 0)
            throw UsageError{tr("--template-id needs a template's key, a whole number above 0")};
    }
    if (p.parser.isSet(p.templateName) && p.parser.isSet(p.templateID))
        throw UsageError{tr("give the template by --template or by --template-id, not both")};
    // An option that is not given yields an empty path, and the checks below treat an empty path
    // as absent.
    o.valuesPath = p.parser.value(p.values);
    o.csvPath = p.parser.value(p.csv);
    // Standard input can be read through only once, so the two sources cannot share it.
    if (o.valuesPath == QLatin1String("-") && o.csvPath == QLatin1String("-"))
        throw UsageError{tr("only one of --values and --csv can read standard input")};
    if (p.parser.isSet(p.delimiter)) {
        const QString d = p.parser.value(p.delimiter);
        // Besides the word tab, the two characters backslash and t are accepted, as a shell passes
        // them on from '\t' in quotes.
        if (d == QLatin1String("tab") || d == QLatin1String("\\t"))
            o.delimiter = u'\t';
        else if (d.size() == 1 && d != QLatin1String("\"") && d != QLatin1String("\n") &&
                 d != QLatin1String("\r"))
            o.delimiter = d.at(0);
        else
            throw UsageError{tr("--delimiter needs one character (not a quote), or \"tab\"")};
    }
    o.printerName = p.parser.value(p.printer);
    o.pdfPath = p.parser.value(p.pdf);
    if (p.parser.isSet(p.printer) && p.parser.isSet(p.pdf))
        throw UsageError{tr("print on a printer or write a PDF, not both")};
    // An empty pdfPath means print on a printer to the code that reads these options, so --pdf ""
    // would otherwise send the job to the default printer instead of a file.
    if (p.parser.isSet(p.pdf) && o.pdfPath.isEmpty())
        throw UsageError{tr("--pdf needs a file name")};
    bool ok = false;
    o.copies = p.parser.value(p.copies).toInt(&ok);
    // Text that is not a number leaves ok false, so 2x is refused just like 0 and 1000.
    if (!ok || o.copies < 1 || o.copies > 999)
        throw UsageError{tr("--copies needs a whole number from 1 to 999")};
    for (const QString &argument : p.parser.positionalArguments()) {
        const qsizetype equals = argument.indexOf(u'=');
        // indexOf gives -1 without an equals sign and 0 when the name before it is empty; both are
        // refused.
        if (equals <= 0)
            throw UsageError{tr("“%1” is not a value: write it as NAME=VALUE").arg(argument)};
        // The split is at the first equals sign, so Note=a=b gives the name Note and the value
        // a=b, and Note= gives an empty value. The order of the command line is kept.
        o.assignments.append({argument.left(equals), argument.mid(equals + 1)});
    }
    if (o.calibrationSheet && o.listTemplates)
        throw UsageError{tr("list the templates or print a calibration sheet, not both")};
    // A template is still allowed with the sheet, as it sets the paper; only sources of values are
    // refused.
    if (o.calibrationSheet &&
        (!o.valuesPath.isEmpty() || !o.csvPath.isEmpty() || !o.assignments.isEmpty()))
        throw UsageError{tr("a calibration sheet shows no values: leave out --values, --csv and "
                            "NAME=VALUE, or print a document instead of the sheet")};
    // Too many copies do no harm to the sheet, so this is a warning and not an error. An explicit
    // --copies 1 passes silently.
    if (o.calibrationSheet && o.copies > 1)
        o.warnings << tr("a calibration sheet is printed once; --copies is not used");
    if (!o.delimiter.isNull() && o.csvPath.isEmpty())
        o.warnings << tr("--delimiter is for a CSV table; without --csv it is not used");
    // A values file is enough because it can name its template, though whether it does is not
    // known yet at this point. A CSV table alone is not enough. Listing and the calibration sheet
    // need no template.
    if (!o.listTemplates && !o.calibrationSheet && o.templateName.isNull() && o.templateID == 0 &&
        o.valuesPath.isEmpty())
        throw UsageError{tr("say which template to print: --template NAME or --template-id KEY "
                            "(or --values with a file that names it)")};
    return o;
}

// Puts the exit codes, examples and notes after Qt's own list of options. The codes are written
// out by hand and must be kept in step with ExitCode. The added text is a single translation
// source, so changing a word of it shows the whole block untranslated until the translations are
// updated.
QString PrintOptions::HelpText()
{
    Parser p;
    return p.parser.helpText() +
           tr("\nExit codes:\n"
              "  0  printed (or listed, or checked with --dry-run)\n"
              "  1  the command line is wrong\n"
              "  2  no such template, or no database to find it in\n"
              "  3  bad input: a values file or CSV table that cannot be used; the message\n"
              "     names the file and the line\n"
              "  4  printing failed: no such printer, or the printer or PDF file refused\n"
              "\nExamples:\n"
              "  overprint-print --list-templates\n"
              "  overprint-print --template \"Delivery note\" Customer=\"Smith & Sons\" \n"
              "  overprint-print --template \"Delivery note\" --csv orders.csv --pdf notes.pdf\n"
              "  overprint-print --values saved.xml --printer Office --copies 2\n"
              "  overprint-print --calibration-sheet --printer Office\n"
              "\nAn option that takes a value is given once; given again, it must have the same\n"
              "value. What is not printed is said on standard error: a value whose name no\n"
              "field has, a CSV column without a name in the header row, and a field the\n"
              "header row names twice (each page then takes the last of those columns).\n"
              "\nA printer with a profile (made with Overprint's calibration sheet) prints with\n"
              "its own offsets and scale; every other printer, and a PDF, with the print\n"
              "offsets of Overprint's options.\n");
}
