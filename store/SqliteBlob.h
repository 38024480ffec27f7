#pragma once

#include <QByteArray>
#include <QSqlDatabase>
#include <optional>

// Reads one blob of a row straight from SQLite's pages into its final buffer, instead of
// through a query, where SQLite first gathers the value in a buffer of its own and Qt then
// copies it into another. With large blocks each a fresh mapping, every one of those costs a
// page fault per 4 KB; here there is one buffer, made resident in one go.
namespace SqliteBlob {

// The value of column in table's row rowid. Nothing (for the caller to ask by a query as
// before) when db is not an open SQLite connection or the value cannot be read this way: no
// such row, a NULL or text value, any error of SQLite's.
std::optional<QByteArray> Read(const QSqlDatabase &db, const char *table, const char *column,
                               qint64 rowid);

} // namespace SqliteBlob
