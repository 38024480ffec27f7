#include "WorkerConnection.h"

#include "App.h"

#include <QFileInfo>
#include <QSqlQuery>
#include <atomic>

namespace {

const QString kSqlite = QStringLiteral("QSQLITE");
const QString kPostgres = QStringLiteral("QPSQL");

std::atomic<unsigned> nextWorker{1};

} // namespace

WorkerConnection WorkerConnection::ForFile(const QString &path)
{
    WorkerConnection connection;
    connection.driver_ = kSqlite;
    connection.databaseName_ = path;
    connection.connectOptions_ = QStringLiteral("QSQLITE_OPEN_READONLY");
    return connection;
}

WorkerConnection WorkerConnection::Like(const QSqlDatabase &db)
{
    if (db.driverName() != kPostgres)
        return ForFile(db.databaseName());
    WorkerConnection connection;
    connection.driver_ = kPostgres;
    connection.databaseName_ = db.databaseName();
    connection.hostName_ = db.hostName();
    connection.port_ = db.port();
    connection.userName_ = db.userName();
    connection.password_ = db.password();
    connection.connectOptions_ = db.connectOptions();
    return connection;
}

bool WorkerConnection::IsUsable() const
{
    if (driver_ == kSqlite)
        return QFileInfo(databaseName_).isFile();
    return driver_ == kPostgres;
}

bool WorkerConnection::Run(const std::function<void(const QSqlDatabase &)> &job) const
{
    if (!IsUsable())
        return false;
    const QString name = QStringLiteral("overprint-worker-%1").arg(nextWorker++);
    bool opened = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(driver_, name);
        db.setDatabaseName(databaseName_);
        db.setHostName(hostName_);
        db.setPort(port_);
        db.setUserName(userName_);
        db.setPassword(password_);
        db.setConnectOptions(connectOptions_);
        opened = db.open();
        if (opened && driver_ == kPostgres) {
            // The server has no read-only way to connect; the session refuses writes instead,
            // so that a worker's fault can never change what another workstation sees.
            QSqlQuery readOnly(db);
            opened = App::PrepareServerSession(db).isEmpty() &&
                     readOnly.exec(
                         QStringLiteral("SET SESSION CHARACTERISTICS AS TRANSACTION READ ONLY"));
        }
        if (opened)
            job(db);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return opened;
}
