#pragma once

#include <QSqlDatabase>
#include <QString>

// Setting up the database of a PostgreSQL server for Overprint, for overprint-initdb: the
// tables on an empty database, and moving an office's SQLite file over to it. Every step runs
// inside the caller's Transaction, so that a failure leaves the server database as empty as it
// was. Throws StoreError with the database's own words.
namespace ServerSetup {

// Creates the schema on db; refuses a database that already has any of Overprint's tables.
void CreateSchema(const QSqlDatabase &db);

// Copies every row of every table of the SQLite file at path (templates with their pictures,
// fields, word lists, words and whatever else its schema holds) into db, which CreateSchema
// has just set up, and moves the key sequences past the copied keys. The file is opened
// read-only. Returns the number of rows copied.
qint64 CopyFrom(const QSqlDatabase &db, const QString &path);

} // namespace ServerSetup
