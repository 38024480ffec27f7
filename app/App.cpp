#include "App.h"

#include "DatabaseAddress.h"
#include "StoreError.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>

QString App::Title()
{
    return QCoreApplication::translate("App", "Overprint");
}

QSqlDatabase App::Connection()
{
    return QSqlDatabase::database(QLatin1String(ConnectionName), false);
}

bool App::HasConnection()
{
    return QSqlDatabase::contains(QLatin1String(ConnectionName));
}

void App::OpenConnection(const QString &databasePath)
{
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

void App::OpenServerConnection(const QString &addressText, bool requireTables)
{
    CloseConnection();
    const DatabaseAddress address = DatabaseAddress::Parse(addressText);
    if (!address.Valid)
        throw StoreError(
            QCoreApplication::translate("App", "The database setting cannot be used: %1")
                .arg(address.Problem));
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL")))
        throw StoreError(QCoreApplication::translate(
            "App", "Qt's PostgreSQL driver is not installed (the Debian package is "
                   "libqt6sql6-psql)."));
    QSqlDatabase db =
        QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QLatin1String(ConnectionName));
    db.setHostName(address.Host);
    db.setPort(address.Port);
    db.setUserName(address.User);
    db.setDatabaseName(address.DatabaseName);
    db.setConnectOptions(address.ConnectOptions());
    bool opened = db.open();
    StoreError refused = StoreError::fromSql(db.lastError());
    if (opened) {
        const QString problem = PrepareServerSession(db);
        opened = problem.isEmpty();
        refused = StoreError(problem);
    }
    const bool set = opened && (!requireTables || db.tables().contains(QLatin1String("template"),
                                                                       Qt::CaseInsensitive));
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
                             .arg(address.Description()));
    }
}

QString App::PrepareServerSession(const QSqlDatabase &db)
{
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SET bytea_output TO hex")))
        return query.lastError().text();
    return QString();
}

void App::OpenConfigured(const QString &databaseSetting, const QString &databasePath)
{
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
        QSqlDatabase db = QSqlDatabase::database(QLatin1String(ConnectionName), false);
        if (db.isOpen() && db.driverName() == QLatin1String("QSQLITE")) {
            QSqlQuery optimize(db);
            optimize.exec(QStringLiteral("PRAGMA optimize"));
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QLatin1String(ConnectionName));
}
