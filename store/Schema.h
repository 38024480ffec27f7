#pragma once

#include <QSqlDatabase>
#include <QStringList>

// The database schema of store/schema.sql, compiled into the program. The installer and the
// tests create databases from it; the package export creates its two tables from it.
namespace Schema {

// The statements of schema.sql, one CREATE TABLE each, without comments.
QStringList Statements();
// The statement among statements that creates the named table ("Template", "Field", ...);
// pass SqlDialect::schema() for the statement as that database spells it.
QString CreateStatement(const QString &table, const QStringList &statements = Statements());
// Runs the given statements on db; throws StoreError on the first failure.
void Apply(QSqlDatabase db, const QStringList &statements = Statements());

} // namespace Schema
