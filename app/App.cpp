#include "App.h"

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

void App::CloseConnection()
{
    if (!QSqlDatabase::contains(QLatin1String(ConnectionName)))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(QLatin1String(ConnectionName), false);
        if (db.isOpen()) {
            QSqlQuery optimize(db);
            optimize.exec(QStringLiteral("PRAGMA optimize"));
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QLatin1String(ConnectionName));
}
