#include "StoreQuery.h"

#include "ConnectionRecovery.h"
#include "Libpq.h"
#include "SqlDialect.h"
#include "StoreError.h"
#include "Transaction.h"

#include <QSqlError>

namespace StoreQuery {

namespace {

QSqlQuery NewQuery(const QSqlDatabase &db)
{
    ConnectionRecovery::ReopenIfLost(db);
    if (!db.isOpen())
        throw StoreError(QStringLiteral("The database is not open."));
    QSqlQuery query(db);
    query.setForwardOnly(SqlDialect::of(db).forwardOnlyCursors());
    return query;
}

} // namespace

QSqlQuery Prepare(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery query = NewQuery(db);
    if (!query.prepare(sql))
        throw StoreError::fromSql(query.lastError());
    return query;
}

void Exec(QSqlQuery &query)
{
    if (!query.exec())
        throw StoreError::fromSql(query.lastError());
}

QSqlQuery Run(const QSqlDatabase &db, const QString &sql, std::initializer_list<QVariant> values)
{
    if (values.size() == 0) {
        // Nothing to bind, so nothing to prepare: on the server a prepared statement costs two
        // round trips more than the statement itself (PREPARE, and DEALLOCATE afterwards).
        QSqlQuery query = NewQuery(db);
        if (!query.exec(sql))
            throw StoreError::fromSql(query.lastError());
        return query;
    }
    QSqlQuery query = Prepare(db, sql);
    if (SqlDialect::of(db).isShared())
        Transaction::HoldUntilEnd(db, query);
    int i = 0;
    for (const QVariant &value : values) {
        // Qt binds a null QString as SQL NULL; absent texts are stored as empty text.
        if (value.metaType().id() == QMetaType::QString && value.toString().isNull())
            query.bindValue(i++, QStringLiteral(""));
        else
            query.bindValue(i++, value);
    }
    Exec(query);
    return query;
}

QSqlQuery Select(const QSqlDatabase &db, const QString &sql, std::initializer_list<QVariant> values)
{
    ConnectionRecovery::ReopenIfLost(db);
    // Without values the driver's own way is one round trip already.
    if (values.size() > 0 && db.isOpen()) {
        if (std::optional<QSqlQuery> rows = Libpq::Select(db, sql, values))
            return std::move(*rows);
    }
    return Run(db, sql, values);
}

std::unique_ptr<QSqlQuery> OpenCursor(const QSqlDatabase &db, const QString &sql,
                                      std::initializer_list<QVariant> values)
{
    return std::make_unique<QSqlQuery>(Select(db, sql, values));
}

bool Next(QSqlQuery &cursor)
{
    if (cursor.next())
        return true;
    if (cursor.lastError().isValid())
        throw StoreError::fromSql(cursor.lastError());
    return false;
}

int IntOrZero(const QSqlQuery &query, int column)
{
    const QVariant value = query.value(column);
    return value.isNull() ? 0 : value.toInt();
}

int NewKey(const QSqlDatabase &db, const QString &table, const QString &column,
           const QString &sequence)
{
    QSqlQuery q = Run(db, SqlDialect::of(db).newKeyQuery(table, column, sequence), {});
    if (!Next(q))
        throw StoreError::fromSql(q.lastError());
    return q.value(0).toInt();
}

} // namespace StoreQuery
