#pragma once

#include <QSqlDatabase>
#include <QString>
#include <functional>
#include <memory>

// The way for a worker thread to the database that a connection on another thread uses: the
// same database through a read-only connection of the worker's own, opened and closed on the
// worker. A Qt connection belongs to the thread that made it, so the worker never touches the
// other one; what it needs to connect is copied here, on that connection's thread, as values.
class WorkerConnection
{
public:
    // Reaches nothing: Run() does no job.
    WorkerConnection() = default;
    // The SQLite file at path.
    static WorkerConnection ForFile(const QString &path);
    // Whatever db is open on: its SQLite file or its PostgreSQL server database. Call on db's
    // thread.
    static WorkerConnection Like(const QSqlDatabase &db);

    // Whether Run() has a database to try: an existing file or a server.
    bool IsUsable() const;
    bool IsServer() const;

    // On the calling thread: opens a connection of its own, read-only, runs job on it, then
    // closes and removes the connection. False, without running job, when it does not open;
    // then *problem (when given) has the database's words.
    //
    // On a thread that keeps its connection (KeepServerConnection) a server connection stays
    // open for the next job instead, as long as the jobs are for the same database. Should
    // the server have ended it meanwhile, the job runs once more on a new connection.
    bool Run(const std::function<void(const QSqlDatabase &)> &job,
             QString *problem = nullptr) const;

    // From now on, server connections that Run opens on the calling thread stay open between
    // jobs. Connecting to a server costs a new server process and the driver's set-up
    // statements, 5 to 15 ms, each time. For a thread that runs one job after another.
    static void KeepServerConnection();
    // Closes the connection kept on the calling thread, if any; call before the thread ends.
    static void CloseKeptConnection();

    bool operator==(const WorkerConnection &other) const = default;

private:
    struct Kept;
    static thread_local std::unique_ptr<Kept> kept;

    // Opens a read-only connection called name; false with the database's words in *problem.
    bool open(const QString &name, QString *problem) const;
    bool runKept(const std::function<void(const QSqlDatabase &)> &job, QString *problem) const;

    QString driver_;
    QString databaseName_;
    QString hostName_;
    int port_ = -1;
    QString userName_;
    QString password_;
    QString connectOptions_;
};
