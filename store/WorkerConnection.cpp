#include "WorkerConnection.h"

#include "App.h"
#include "Libpq.h"
#include "StoreError.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSqlQuery>
#include <atomic>

namespace {

const QString kSqlite = QStringLiteral("QSQLITE");
const QString kPostgres = QStringLiteral("QPSQL");

std::atomic<unsigned> nextWorker{1};

} // namespace

// The connection a thread keeps between jobs (see KeepServerConnection): its name, empty while
// none is open, and the database it is open on.
struct WorkerConnection::Kept
{
    QString name;
    WorkerConnection database;
};

thread_local std::unique_ptr<WorkerConnection::Kept> WorkerConnection::kept;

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

bool WorkerConnection::IsServer() const
{
    return driver_ == kPostgres;
}

bool WorkerConnection::open(const QString &name, QString *problem) const
{
    QSqlDatabase db = QSqlDatabase::addDatabase(driver_, name);
    db.setDatabaseName(databaseName_);
    db.setHostName(hostName_);
    db.setPort(port_);
    db.setUserName(userName_);
    db.setPassword(password_);
    db.setConnectOptions(connectOptions_);
    if (!db.open()) {
        *problem = StoreError::fromSql(db.lastError()).message();
        return false;
    }
    if (driver_ != kPostgres)
        return true;
    *problem = App::PrepareServerSession(db);
    if (!problem->isEmpty())
        return false;
    // The server has no read-only way to connect; the session refuses writes instead, so that
    // a worker's fault can never change what another workstation sees.
    QSqlQuery readOnly(db);
    if (!readOnly.exec(QStringLiteral("SET SESSION CHARACTERISTICS AS TRANSACTION READ ONLY"))) {
        *problem = StoreError::fromSql(readOnly.lastError()).message();
        return false;
    }
    return true;
}

bool WorkerConnection::Run(const std::function<void(const QSqlDatabase &)> &job,
                           QString *problem) const
{
    if (!IsUsable())
        return false;
    QString unused;
    if (!problem)
        problem = &unused;
    if (driver_ == kPostgres && kept)
        return runKept(job, problem);
    const QString name = QStringLiteral("overprint-worker-%1").arg(nextWorker++);
    bool opened = false;
    {
        opened = open(name, problem);
        QSqlDatabase db = QSqlDatabase::database(name, false);
        if (opened)
            job(db);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return opened;
}

bool WorkerConnection::runKept(const std::function<void(const QSqlDatabase &)> &job,
                               QString *problem) const
{
    for (int attempt = 0; attempt < 2; ++attempt) {
        // Another database since the last job: the Database setting has changed.
        if (!kept->name.isEmpty() && !(kept->database == *this))
            CloseKeptConnection();
        if (kept->name.isEmpty()) {
            const QString name = QStringLiteral("overprint-worker-%1").arg(nextWorker++);
            if (!open(name, problem)) {
                QSqlDatabase::removeDatabase(name);
                if (attempt > 0)
                    qWarning("Overprint: could not connect to the database server again after "
                             "it ended the picture reader's connection: %s",
                             qUtf8Printable(*problem));
                return false;
            }
            kept->name = name;
            kept->database = *this;
        }
        bool broken = false;
        {
            const QSqlDatabase db = QSqlDatabase::database(kept->name, false);
            job(db);
            broken = Libpq::IsBroken(db);
        }
        if (!broken)
            return true;
        // The server ended the connection (restarted, or an administrator ended the session)
        // since the last job: whatever the job read there is lost, so it runs once more.
        *problem = QCoreApplication::translate("WorkerConnection",
                                               "The database server ended the connection.");
        CloseKeptConnection();
    }
    return false;
}

void WorkerConnection::KeepServerConnection()
{
    if (!kept)
        kept = std::make_unique<Kept>();
}

void WorkerConnection::CloseKeptConnection()
{
    if (!kept || kept->name.isEmpty())
        return;
    QSqlDatabase::database(kept->name, false).close();
    QSqlDatabase::removeDatabase(kept->name);
    kept->name.clear();
    kept->database = WorkerConnection();
}
