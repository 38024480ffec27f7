#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QTemporaryDir>

#include "PgServer.h"

// A fresh database made from store/schema.sql, opened as App's connection for one test.
// Closes the connection when it goes. Made on the backend the test program runs its classes
// on at the moment (see OVERPRINT_BACKEND_TEST): a SQLite file, or a database of its own on
// the throw-away PostgreSQL server, dropped again afterwards.
class TestDatabase
{
public:
    enum class Backend { Sqlite, Postgres };
    static Backend backend();
    static void setBackend(Backend backend);
    static bool onServer() { return backend() == Backend::Postgres; }

    TestDatabase();
    ~TestDatabase();
    TestDatabase(const TestDatabase &) = delete;
    TestDatabase &operator=(const TestDatabase &) = delete;

    // The file on SQLite; empty on the server.
    QString path() const { return path_; }
    // The setting Database that names this database: empty for the file.
    QString address() const { return address_; }
    QSqlDatabase db() const;
    // A second connection to the same database, as another workstation has; the caller
    // removes it with QSqlDatabase::removeDatabase(name).
    QSqlDatabase connectAgain(const QString &name) const;

    // Runs SQL directly (fixtures, checks); fails the test on error.
    static void exec(const QString &sql, QSqlDatabase db = QSqlDatabase());
    static QVariant scalar(const QString &sql, QSqlDatabase db = QSqlDatabase());

    // Makes every later statement of kind ("INSERT", "DELETE") on table fail with message
    // where condition (on NEW or OLD) holds: a fault in the middle of a store's job.
    static void refuse(const QString &table, const QString &kind, const QString &condition,
                       const QString &message);

    // Makes a schema database file at path without opening it as App's connection.
    static void createFile(const QString &path);

private:
    QTemporaryDir dir_;
    QString path_;
    QString serverDatabase_;
    QString address_;
};

// Skips the test when the PostgreSQL server programs are not installed, and fails it when they
// are but the server does not run; for tests that use the server whatever the backend.
#define OVERPRINT_REQUIRE_SERVER()                                                                 \
    do {                                                                                           \
        QString why_;                                                                              \
        if (!PgServer::instance(&why_)) {                                                          \
            if (PgServer::binariesMissing())                                                       \
                QSKIP(qPrintable(why_));                                                           \
            QFAIL(qPrintable(why_));                                                               \
        }                                                                                          \
    } while (false)

// The same for tests that run on the current backend: nothing to require on the file.
#define OVERPRINT_REQUIRE_BACKEND()                                                                \
    do {                                                                                           \
        if (TestDatabase::onServer())                                                              \
            OVERPRINT_REQUIRE_SERVER();                                                            \
    } while (false)
