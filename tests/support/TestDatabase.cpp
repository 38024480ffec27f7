#include "TestDatabase.h"

#include "App.h"
#include "Schema.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

TestDatabase::TestDatabase() : path_(dir_.filePath(QStringLiteral("test.db")))
{
    App::OpenConnection(path_);
    Schema::Apply(App::Connection());
}

TestDatabase::~TestDatabase()
{
    App::CloseConnection();
}

QSqlDatabase TestDatabase::db() const
{
    return App::Connection();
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
    if (!query.exec(sql) || !query.next()) {
        qWarning("%s in %s", qPrintable(query.lastError().text()), qPrintable(sql));
        return QVariant();
    }
    return query.value(0);
}

void TestDatabase::createFile(const QString &path)
{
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
