/*
 * Opens, checks and closes the one named Qt connection that the rest of the program fetches by
 * name. OpenConfigured picks a SQLite file or a PostgreSQL server; either way an earlier
 * connection is dropped first, a new one is registered under ConnectionName, and StoreError is
 * thrown when it cannot be used. Qt's own registry of connections holds the state, so these
 * methods share nothing but the name.
 */
#include "App.h"

#include "DatabaseAddress.h"
#include "ServerProbe.h"
#include "StoreError.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

QString App::Title()
{
    return QCoreApplication::translate("App", "Overprint");
}

QSqlDatabase App::Connection()
{
    // The false keeps Qt from opening a closed connection as a side effect of looking it up.
    return QSqlDatabase::database(QLatin1String(ConnectionName), false);
}

bool App::HasConnection()
{
    // True as soon as the name is registered, whether or not the connection is open.
    return QSqlDatabase::contains(QLatin1String(ConnectionName));
}

void App::OpenConnection(const QString &databasePath)
{
    // The name has to be free before addDatabase, which would otherwise replace a connection still
    // in use.
    CloseConnection();
    QSqlDatabase db =
        QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QLatin1String(ConnectionName));
    db.setDatabaseName(databasePath);
    if (!db.open())
        throw StoreError::fromSql(db.lastError());
    // SQLite opens anything; ask it something so that a file that is not a database fails
    // here with SQLite's own message rather than on the first listing.
    QSqlQuery probe(db);
    if (!probe.exec(QStringLiteral("PRAGMA schema_version")))
        throw StoreError::fromSql(probe.lastError());
}

QSqlDatabase App::AddServerConnection(const QString &addressText, const QString &name,
                                      int defaultTimeout)
{
    DatabaseAddress address = DatabaseAddress::Parse(addressText);
    if (!address.Valid)
        throw StoreError(
            QCoreApplication::translate("App", "The database setting cannot be used: %1")
                .arg(address.Problem));
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL")))
        throw StoreError(QCoreApplication::translate(
            "App", "Qt's PostgreSQL driver is not installed (the Debian package is "
                   "libqt6sql6-psql)."));
    // A connect_timeout written in the address wins; the default is appended only when the list
    // has none.
    const bool timed =
        std::any_of(address.Options.cbegin(), address.Options.cend(), [](const auto &option) {
            return option.first == QLatin1String("connect_timeout");
        });
    if (defaultTimeout > 0 && !timed)
        address.Options.append(
            {QStringLiteral("connect_timeout"), QString::number(defaultTimeout)});
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
    db.setHostName(address.Host);
    db.setPort(address.Port);
    db.setUserName(address.User);
    db.setDatabaseName(address.DatabaseName);
    db.setConnectOptions(address.ConnectOptions());
    return db;
}

bool App::HasTables(const QSqlDatabase &db)
{
    // One table stands for the whole set, so a database with only some of the others counts as
    // having none.
    return db.tables().contains(QLatin1String("template"), Qt::CaseInsensitive);
}

void App::OpenServerConnection(const QString &addressText, bool requireTables)
{
    CloseConnection();
    // Bounded like the options' connection test, so a server that never answers ends the start
    // with its reason instead of leaving the program without a window.
    QSqlDatabase db = AddServerConnection(addressText, QLatin1String(ConnectionName),
                                          ServerProbe::DefaultTimeout);
    bool opened = db.open();
    // Copied now, because the handle is emptied below before anything is thrown.
    StoreError refused = StoreError::fromSql(db.lastError());
    if (opened) {
        // A server that lets us in but refuses the session settings counts as not opened, and its
        // text replaces the login error.
        const QString problem = PrepareServerSession(db);
        opened = problem.isEmpty();
        refused = StoreError(problem);
    }
    const bool set = opened && (!requireTables || HasTables(db));
    // Qt wants no handle left on a connection that is being removed, so this one lets go before
    // either branch below calls CloseConnection.
    db = QSqlDatabase();
    if (!opened) {
        CloseConnection();
        throw refused;
    }
    if (!set) {
        CloseConnection();
        throw StoreError(QCoreApplication::translate(
                             "App", "The database %1 on the server holds no templates yet. "
                                    "Run overprint-initdb --server with its address to set it "
                                    "up.")
                             .arg(DatabaseAddress::Parse(addressText).Description()));
    }
}

QString App::PrepareServerSession(const QSqlDatabase &db)
{
    QSqlQuery query(db);
    // The setting lasts only as long as the session, so each new server connection needs it again.
    if (!query.exec(QStringLiteral("SET bytea_output TO hex")))
        return query.lastError().text();
    return QString();
}

void App::OpenConfigured(const QString &databaseSetting, const QString &databasePath)
{
    // A setting of nothing but spaces counts as empty and leads to the file.
    if (DatabaseAddress::IsServer(databaseSetting))
        OpenServerConnection(databaseSetting);
    else
        OpenConnection(databasePath);
}

void App::CloseConnection()
{
    if (!QSqlDatabase::contains(QLatin1String(ConnectionName)))
        return;
    {
        // The inner block ends the life of db and of the query before removeDatabase runs; with
        // either still alive Qt would warn that the connection is in use.
        QSqlDatabase db = QSqlDatabase::database(QLatin1String(ConnectionName), false);
        if (db.isOpen() && db.driverName() == QLatin1String("QSQLITE")) {
            QSqlQuery optimize(db);
            optimize.exec(QStringLiteral("PRAGMA optimize"));
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QLatin1String(ConnectionName));
}
