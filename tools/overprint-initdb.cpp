// Installs the user's Overprint database: creates the file from the built-in schema at the
// path the program reads, adds the worked example unless asked not to, and never overwrites
// an existing file.

#include "App.h"
#include "DatabasePath.h"
#include "SampleData.h"
#include "Schema.h"
#include "StoreError.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    // Drawing the sample form needs fonts but no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("overprint-initdb"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Installs the Overprint database file for the current user."));
    parser.addHelpOption();
    QCommandLineOption empty(QStringLiteral("empty"),
                             QStringLiteral("Install an empty database, without the sample."));
    QCommandLineOption pathOption(QStringLiteral("path"),
                                  QStringLiteral("Install at <file> instead of the usual place."),
                                  QStringLiteral("file"));
    QCommandLineOption printPath(QStringLiteral("print-path"),
                                 QStringLiteral("Print where the database belongs and exit."));
    parser.addOptions({empty, pathOption, printPath});
    parser.process(application);

    QTextStream out(stdout);
    QTextStream err(stderr);
    const QString path =
        parser.isSet(pathOption) ? parser.value(pathOption) : DatabasePath::FullPath();
    if (parser.isSet(printPath)) {
        out << path << Qt::endl;
        return 0;
    }
    if (QFileInfo::exists(path)) {
        err << "overprint-initdb: " << path
            << " already exists; it is left as it is. Move it away first to install a fresh "
               "database."
            << Qt::endl;
        return 1;
    }
    const QFileInfo target(path);
    if (!QDir().mkpath(target.absolutePath())) {
        err << "overprint-initdb: cannot create the folder " << target.absolutePath() << Qt::endl;
        return 1;
    }

    // Build the database beside its final place and move it there only when complete, so an
    // interrupted run leaves no half database for the program to find.
    const QString partial = path + QStringLiteral(".partial");
    QFile::remove(partial);
    try {
        App::OpenConnection(partial);
        Schema::Apply(App::Connection());
        if (!parser.isSet(empty))
            SampleData::Add();
        App::CloseConnection();
    } catch (const StoreError &error) {
        App::CloseConnection();
        QFile::remove(partial);
        err << "overprint-initdb: " << error.message() << Qt::endl;
        return 1;
    }
    if (!QFile::rename(partial, path)) {
        QFile::remove(partial);
        err << "overprint-initdb: cannot move the new database to " << path << Qt::endl;
        return 1;
    }
    out << "Installed " << (parser.isSet(empty) ? "an empty database" : "the sample database")
        << " at " << path << Qt::endl;
    return 0;
}
