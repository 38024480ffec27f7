#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QTemporaryDir>

// A fresh database made from store/schema.sql, opened as App's connection for one test.
// Closes the connection when it goes.
class TestDatabase
{
public:
    TestDatabase();
    ~TestDatabase();

    QString path() const { return path_; }
    QSqlDatabase db() const;

    // Runs SQL directly (fixtures, checks); fails the test on error.
    static void exec(const QString &sql, QSqlDatabase db = QSqlDatabase());
    static QVariant scalar(const QString &sql, QSqlDatabase db = QSqlDatabase());

    // Makes a schema database file at path without opening it as App's connection.
    static void createFile(const QString &path);

private:
    QTemporaryDir dir_;
    QString path_;
};
