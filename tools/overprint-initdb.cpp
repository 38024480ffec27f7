// Installs the user's Overprint database: creates the file from the built-in schema at the
// path the program reads, adds the worked example unless asked not to, and never overwrites
// an existing file.

#include "App.h"
#include "DatabasePath.h"
#include "SampleData.h"
#include "Schema.h"
#include "ServerSetup.h"
#include "StoreError.h"
#include "Transaction.h"
#include "Translations.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTextStream>

namespace {

// Sets up the database of a PostgreSQL server: the tables, then the sample or the rows of an
// existing file, all in one transaction, so that a failure leaves the database empty.
int installOnServer(const QString &address, bool empty, const QString &from, QTextStream &out,
                    QTextStream &err)
{
    qint64 copied = -1;
    try {
        App::OpenServerConnection(address, false);
        {
            Transaction transaction(App::Connection());
            ServerSetup::CreateSchema(App::Connection());
            if (!from.isEmpty())
                copied = ServerSetup::CopyFrom(App::Connection(), from);
            else if (!empty)
                SampleData::Add();
            transaction.commit();
        }
        App::CloseConnection();
    } catch (const StoreError &error) {
        App::CloseConnection();
        err << "overprint-initdb: " << error.message() << Qt::endl;
        return 1;
    }
    if (copied >= 0)
        out << "Copied " << copied << " rows from " << from << " to the server." << Qt::endl;
    else
        out << "Set up " << (empty ? "an empty database" : "the sample database")
            << " on the server." << Qt::endl;
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    // Drawing the sample form needs fonts but no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("overprint-initdb"));
    // The sample's names, captions and values in the user's language, as the window shows its
    // own texts: they are stored as they are made here.
    Translations::Install(application);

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
    QCommandLineOption serverOption(
        QStringLiteral("server"),
        QStringLiteral("Set up the empty database of a PostgreSQL server instead of a file: "
                       "<address> as in the setting Database (postgresql://user@host/db or "
                       "key=value pairs; passwords come from ~/.pgpass or PGPASSWORD)."),
        QStringLiteral("address"));
    QCommandLineOption fromOption(
        QStringLiteral("from"),
        QStringLiteral("With --server: copy everything of the database <file> to the server "
                       "instead of adding the sample."),
        QStringLiteral("file"));
    parser.addOptions({empty, pathOption, printPath, serverOption, fromOption});
    parser.process(application);

    QTextStream out(stdout);
    QTextStream err(stderr);
    if (parser.isSet(fromOption) && !parser.isSet(serverOption)) {
        err << "overprint-initdb: --from copies a file to a server; give the server with "
               "--server."
            << Qt::endl;
        return 2;
    }
    if (parser.isSet(fromOption) && parser.isSet(empty)) {
        err << "overprint-initdb: --from and --empty do not go together." << Qt::endl;
        return 2;
    }
    if (parser.isSet(serverOption))
        return installOnServer(parser.value(serverOption), parser.isSet(empty),
                               parser.value(fromOption), out, err);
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
