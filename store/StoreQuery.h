#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <initializer_list>
#include <memory>

// Small helpers shared by the stores: prepare, bind positionally, execute, and turn any
// failure into a StoreError carrying SQLite's message.
namespace StoreQuery {

QSqlQuery Prepare(const QSqlDatabase &db, const QString &sql);
void Exec(QSqlQuery &query);
// Prepares, binds the values in order and executes; returns the finished query.
QSqlQuery Run(const QSqlDatabase &db, const QString &sql, std::initializer_list<QVariant> values);
// Run for a query that only reads: on a server, one round trip instead of the driver's three
// where the values allow it (Libpq::Select).
QSqlQuery Select(const QSqlDatabase &db, const QString &sql,
                 std::initializer_list<QVariant> values);
// Opens a forward-only cursor with the values bound, ready for next().
std::unique_ptr<QSqlQuery> OpenCursor(const QSqlDatabase &db, const QString &sql,
                                      std::initializer_list<QVariant> values);
// Advances a cursor; false at the end. Throws if stepping failed rather than ended.
bool Next(QSqlQuery &cursor);
// Reads an integer column of the current row, taking NULL as 0 (MAX() of an empty table).
int IntOrZero(const QSqlQuery &query, int column);
// A key for a new row of table that no other row has and no other connection gets (see
// SqlDialect::newKeyQuery).
int NewKey(const QSqlDatabase &db, const QString &table, const QString &column,
           const QString &sequence);
// Yes/no columns: exactly 1 means yes, every other value no.
inline bool YesNo(const QVariant &value)
{
    return value.toLongLong() == 1;
}

} // namespace StoreQuery
