#pragma once

#include <QSqlDatabase>
#include <QString>
#include <functional>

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

    // On the calling thread: opens a connection of its own, read-only, runs job on it, then
    // closes and removes the connection. False, without running job, when it does not open.
    bool Run(const std::function<void(const QSqlDatabase &)> &job) const;

private:
    QString driver_;
    QString databaseName_;
    QString hostName_;
    int port_ = -1;
    QString userName_;
    QString password_;
    QString connectOptions_;
};
