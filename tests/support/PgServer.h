#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QTemporaryDir>
#include <memory>

// A throw-away PostgreSQL cluster for the tests of one test program: made with initdb in a
// temporary folder, listening on a free loopback port and a private socket folder, with trust
// authentication for one test user. Started on first use and stopped when the program ends,
// whether its tests passed or not. Under root (as in CI) the server tools run as "nobody",
// because initdb refuses to run as root.
class PgServer
{
public:
    // The program's server, started on first use; null when it cannot run, with the reason in
    // *whyNot. Missing server binaries are the only reason a test may skip for.
    static PgServer *instance(QString *whyNot = nullptr);
    static bool binariesMissing();
    // The folder of initdb, pg_ctl and postgres.
    static QString binDir();

    ~PgServer();
    PgServer(const PgServer &) = delete;
    PgServer &operator=(const PgServer &) = delete;

    int port() const { return port_; }
    QString user() const { return QStringLiteral("overprint"); }
    // The server's log, where a session with log_statement set writes its statements.
    QString logPath() const;
    // The address of database on this server, in the URL form users put into the setting.
    QString address(const QString &database) const;

    // A new, empty database with a name of its own; dropDatabase() removes it again.
    QString createDatabase();
    void dropDatabase(const QString &name);

    // Opens a connection of its own (not App's) on database; the caller removes it by name.
    QSqlDatabase connect(const QString &database, const QString &connectionName) const;

    void stop();
    // Stops the server as its administrator would (every session ends) and starts it again on
    // the same port with the same data: a server that is down for a while, or restarted.
    bool pause();
    bool resume();

private:
    PgServer() = default;
    bool start(QString *whyNot);
    bool startServer(QString *output) const;
    bool runTool(const QString &tool, const QStringList &arguments, QString *output) const;

    std::unique_ptr<QTemporaryDir> dir_;
    int port_ = 0;
    QString options_;
    int nextDatabase_ = 1;
    bool running_ = false;
};
