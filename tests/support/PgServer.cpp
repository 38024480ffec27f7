#include "PgServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QTcpServer>
#include <pwd.h>
#include <unistd.h>

namespace {
const char *const kAdminConnection = "overprint-test-pg-admin";

std::unique_ptr<PgServer> &theServer()
{
    static std::unique_ptr<PgServer> server;
    return server;
}

QString &startFailure()
{
    static QString failure;
    return failure;
}

int freeLoopbackPort()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    return probe.serverPort();
}

// The unprivileged account the server runs under when we are root.
const passwd *serverAccount()
{
    return geteuid() == 0 ? getpwnam("nobody") : nullptr;
}

bool handOver(const QString &path, const passwd *account)
{
    return !account ||
           ::chown(QFile::encodeName(path).constData(), account->pw_uid, account->pw_gid) == 0;
}
} // namespace

QString PgServer::binDir()
{
    const QByteArray fromEnvironment = qgetenv("OVERPRINT_PG_BIN");
    return fromEnvironment.isEmpty() ? QStringLiteral("/usr/lib/postgresql/15/bin")
                                     : QString::fromLocal8Bit(fromEnvironment);
}

bool PgServer::binariesMissing()
{
    for (const char *tool : {"initdb", "pg_ctl", "postgres"}) {
        if (!QFileInfo(binDir() + QLatin1Char('/') + QLatin1String(tool)).isExecutable())
            return true;
    }
    return false;
}

PgServer *PgServer::instance(QString *whyNot)
{
    std::unique_ptr<PgServer> &server = theServer();
    if (!server && startFailure().isEmpty()) {
        std::unique_ptr<PgServer> fresh(new PgServer);
        if (fresh->start(&startFailure())) {
            server = std::move(fresh);
            // Stopped with the application object, so that the cluster goes even when a test
            // failed; the destructor covers programs that end otherwise.
            qAddPostRoutine([] { theServer().reset(); });
        }
    }
    if (!server && whyNot)
        *whyNot = startFailure();
    return server.get();
}

bool PgServer::runTool(const QString &tool, const QStringList &arguments, QString *output) const
{
    QString program = binDir() + QLatin1Char('/') + tool;
    QStringList args = arguments;
    if (const passwd *account = serverAccount()) {
        args.prepend(program);
        args.prepend(QStringLiteral("--"));
        args.prepend(QString::fromLocal8Bit(account->pw_name));
        args.prepend(QStringLiteral("-u"));
        program = QStringLiteral("runuser");
    }
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    // The tools look for the user's home and locale; neither may come from the test's own.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(dir_->path());
    process.start(program, args);
    const bool finished = process.waitForFinished(120000);
    if (output)
        *output = QString::fromLocal8Bit(process.readAll());
    return finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

bool PgServer::start(QString *whyNot)
{
    if (binariesMissing()) {
        *whyNot = QStringLiteral("the PostgreSQL server programs are not installed in %1 "
                                 "(Debian package postgresql)")
                      .arg(binDir());
        return false;
    }
    dir_ =
        std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/overprint-pg-XXXXXX"));
    const passwd *account = serverAccount();
    if (!dir_->isValid() || !handOver(dir_->path(), account)) {
        *whyNot = QStringLiteral("cannot make a folder for the test cluster");
        return false;
    }
    const QString data = dir_->filePath(QStringLiteral("data"));
    const QString sockets = dir_->filePath(QStringLiteral("sockets"));
    if (!QDir().mkpath(sockets) || !handOver(sockets, account)) {
        *whyNot = QStringLiteral("cannot make the socket folder of the test cluster");
        return false;
    }
    QString output;
    if (!runTool(QStringLiteral("initdb"),
                 {QStringLiteral("-D"), data, QStringLiteral("-U"), user(),
                  QStringLiteral("--auth=trust"), QStringLiteral("-E"), QStringLiteral("UTF8"),
                  QStringLiteral("--no-locale"), QStringLiteral("--no-sync")},
                 &output)) {
        *whyNot = QStringLiteral("initdb failed: ") + output;
        return false;
    }
    // A port that was free a moment ago may be taken by the time the server binds it; a few
    // tries make that harmless.
    for (int attempt = 0; attempt < 5 && !running_; ++attempt) {
        port_ = freeLoopbackPort();
        options_ = QStringLiteral("-c listen_addresses=127.0.0.1 -p %1 -k %2 -c fsync=off "
                                  "-c synchronous_commit=off -c full_page_writes=off")
                       .arg(port_)
                       .arg(sockets);
        running_ = startServer(&output);
    }
    if (!running_) {
        QFile log(dir_->filePath(QStringLiteral("server.log")));
        log.open(QIODevice::ReadOnly);
        *whyNot = QStringLiteral("the test server did not start: ") + output +
                  QString::fromLocal8Bit(log.readAll());
        return false;
    }
    // Should the test program die without stopping the server (a crash, a test timeout), the
    // server goes with it, and its folder too.
    QStringList watchdog = {
        QStringLiteral("sh"),
        QStringLiteral("-c"),
        QStringLiteral("while [ -d /proc/$0 ]; do sleep 1; done; \"$1\" stop -m immediate -D "
                       "\"$2\" >/dev/null 2>&1; rm -rf \"$3\""),
        QString::number(QCoreApplication::applicationPid()),
        binDir() + QStringLiteral("/pg_ctl"),
        data,
        dir_->path()};
    if (account)
        watchdog = QStringList{QStringLiteral("-u"), QString::fromLocal8Bit(account->pw_name),
                               QStringLiteral("--")} +
                   watchdog;
    const QString watcher = account ? QStringLiteral("runuser") : watchdog.takeFirst();
    QProcess::startDetached(watcher, watchdog, dir_->path());

    QSqlDatabase admin = connect(QStringLiteral("postgres"), QLatin1String(kAdminConnection));
    if (!admin.isOpen()) {
        *whyNot = QStringLiteral("cannot connect to the test server: ") + admin.lastError().text();
        stop();
        return false;
    }
    return true;
}

bool PgServer::startServer(QString *output) const
{
    return runTool(QStringLiteral("pg_ctl"),
                   {QStringLiteral("start"), QStringLiteral("-w"), QStringLiteral("-t"),
                    QStringLiteral("60"), QStringLiteral("-D"),
                    dir_->filePath(QStringLiteral("data")), QStringLiteral("-l"),
                    dir_->filePath(QStringLiteral("server.log")), QStringLiteral("-o"), options_},
                   output);
}

bool PgServer::pause()
{
    if (!running_)
        return false;
    QSqlDatabase::database(QLatin1String(kAdminConnection), false).close();
    return runTool(QStringLiteral("pg_ctl"),
                   {QStringLiteral("stop"), QStringLiteral("-w"), QStringLiteral("-m"),
                    QStringLiteral("fast"), QStringLiteral("-D"),
                    dir_->filePath(QStringLiteral("data"))},
                   nullptr);
}

bool PgServer::resume()
{
    if (!running_ || !startServer(nullptr))
        return false;
    return QSqlDatabase::database(QLatin1String(kAdminConnection), false).open();
}

void PgServer::stop()
{
    if (QSqlDatabase::contains(QLatin1String(kAdminConnection))) {
        QSqlDatabase::database(QLatin1String(kAdminConnection), false).close();
        QSqlDatabase::removeDatabase(QLatin1String(kAdminConnection));
    }
    if (!running_)
        return;
    running_ = false;
    runTool(QStringLiteral("pg_ctl"),
            {QStringLiteral("stop"), QStringLiteral("-w"), QStringLiteral("-m"),
             QStringLiteral("immediate"), QStringLiteral("-D"),
             dir_->filePath(QStringLiteral("data"))},
            nullptr);
}

PgServer::~PgServer()
{
    stop();
}

QString PgServer::logPath() const
{
    return dir_->filePath(QStringLiteral("server.log"));
}

QString PgServer::address(const QString &database) const
{
    return QStringLiteral("postgresql://%1@127.0.0.1:%2/%3").arg(user()).arg(port_).arg(database);
}

QSqlDatabase PgServer::connect(const QString &database, const QString &connectionName) const
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connectionName);
    db.setHostName(QStringLiteral("127.0.0.1"));
    db.setPort(port_);
    db.setUserName(user());
    db.setDatabaseName(database);
    db.open();
    return db;
}

QString PgServer::createDatabase()
{
    const QString name = QStringLiteral("test_%1").arg(nextDatabase_++);
    QSqlQuery query(QSqlDatabase::database(QLatin1String(kAdminConnection), false));
    // Names are ours (test_N); nothing from outside goes into this statement.
    if (!query.exec(QStringLiteral("CREATE DATABASE %1").arg(name)))
        qWarning("cannot create %s: %s", qPrintable(name), qPrintable(query.lastError().text()));
    return name;
}

void PgServer::dropDatabase(const QString &name)
{
    QSqlQuery query(QSqlDatabase::database(QLatin1String(kAdminConnection), false));
    if (!query.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name)))
        qWarning("cannot drop %s: %s", qPrintable(name), qPrintable(query.lastError().text()));
}
