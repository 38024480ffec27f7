/*
 * Gives a test a database with the schema in it, behind App's connection, on whichever backend is
 * set when the object is made. The constructor builds the file or server database and the
 * destructor closes App's connection before it drops the latter. The static helpers run SQL on
 * App's connection unless handed another, so they need a living TestDatabase or a connection of
 * their own.
 */
#include "TestDatabase.h"

#include "App.h"
#include "PgServer.h"
#include "Schema.h"
#include "SqlDialect.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <atomic>

namespace {
// Read again by connectAgain() and refuse(), so it must not change while a TestDatabase is alive.
TestDatabase::Backend currentBackend = TestDatabase::Backend::Sqlite;
// Numbers the triggers of refuse(): refuse_1, refuse_2 and so on, so several can sit on one table.
std::atomic<int> nextConnection{1};
} // namespace

TestDatabase::Backend TestDatabase::backend()
{
    return currentBackend;
}

void TestDatabase::setBackend(Backend backend)
{
    currentBackend = backend;
}

TestDatabase::TestDatabase()
{
    if (backend() == Backend::Sqlite) {
        path_ = dir_.filePath(QStringLiteral("test.db"));
        App::OpenConnection(path_);
        Schema::Apply(App::Connection(), SqlDialect::sqlite().schema());
        return;
    }
    PgServer *server = PgServer::instance();
    if (!server)
        return; // OVERPRINT_REQUIRE_BACKEND() in the test's init() has said why.
    serverDatabase_ = server->createDatabase();
    address_ = server->address(serverDatabase_);
    const QString setup = QStringLiteral("overprint-test-setup");
    {
        // The block ends db's life before removeDatabase(), which needs every copy of the
        // connection gone. The schema is complete before App connects.
        QSqlDatabase db = server->connect(serverDatabase_, setup);
        Schema::Apply(db, SqlDialect::postgres().schema());
        db.close();
    }
    QSqlDatabase::removeDatabase(setup);
    App::OpenServerConnection(address_);
}

TestDatabase::~TestDatabase()
{
    // Comes first because PostgreSQL refuses a plain drop while a session is connected.
    App::CloseConnection();
    // Empty on SQLite, where the file goes with dir_, and when no server was available.
    if (!serverDatabase_.isEmpty()) {
        if (PgServer *server = PgServer::instance())
            server->dropDatabase(serverDatabase_);
    }
}

QSqlDatabase TestDatabase::db() const
{
    return App::Connection();
}

QSqlDatabase TestDatabase::connectAgain(const QString &name) const
{
    if (backend() == Backend::Sqlite) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path_);
        db.open();
        return db;
    }
    return PgServer::instance()->connect(serverDatabase_, name);
}

void TestDatabase::exec(const QString &sql, QSqlDatabase db)
{
    QSqlQuery query(db.isValid() ? db : App::Connection());
    if (!query.exec(sql))
        QFAIL(qPrintable(query.lastError().text() + QStringLiteral(" in ") + sql));
}

QVariant TestDatabase::scalar(const QString &sql, QSqlDatabase db)
{
    QSqlQuery query(db.isValid() ? db : App::Connection());
    // A query without rows also ends here: a warning and an invalid QVariant, not a failed test.
    if (!query.exec(sql) || !query.next()) {
        qWarning("%s in %s", qPrintable(query.lastError().text()), qPrintable(sql));
        return QVariant();
    }
    return query.value(0);
}

void TestDatabase::refuse(const QString &table, const QString &kind, const QString &condition,
                          const QString &message)
{
    // The arguments go into the SQL as they are, so a single quote in message must be doubled.
    const QString name = QStringLiteral("refuse_%1").arg(nextConnection++);
    if (backend() == Backend::Sqlite) {
        exec(QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 WHEN %4 BEGIN "
                            "SELECT RAISE(ABORT, '%5'); END")
                 .arg(name, kind, table, condition, message));
        return;
    }
    // A BEFORE row trigger that returns null silently skips the row, and NEW is null on DELETE, so
    // rows that don't meet the condition need OLD there to be deleted.
    const QString row =
        kind == QLatin1String("DELETE") ? QStringLiteral("OLD") : QStringLiteral("NEW");
    exec(QStringLiteral("CREATE FUNCTION %1() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                        "IF %2 THEN RAISE EXCEPTION '%3'; END IF; RETURN %4; END $$")
             .arg(name, condition, message, row));
    exec(QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 FOR EACH ROW EXECUTE FUNCTION %1()")
             .arg(name, kind, table));
}

void TestDatabase::createFile(const QString &path)
{
    // Named after the path, so it leaves App's connection alone.
    const QString name = QStringLiteral("create-") + path;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        QVERIFY(db.open());
        Schema::Apply(db);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}
