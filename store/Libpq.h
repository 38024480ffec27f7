#pragma once

#include <QByteArray>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>
#include <initializer_list>
#include <optional>

// The few things Overprint asks of libpq itself, beside Qt's PostgreSQL driver, on the
// driver's own connection. Qt's driver asks for every value as text, so a scan of 7 MB arrives
// as 14 MB of hex that the driver then decodes; libpq's binary result format hands over the
// bytes as stored. libpq is loaded the first time a server connection asks (the driver has
// loaded it by then anyway), never for the file. On a connection that listens for
// notifications, those that arrive with an answer here reach QSqlDriver::notification as they
// would after the driver's own statements.
namespace Libpq {

enum class Outcome {
    // This way is closed: not a server connection, libpq or a function of it missing, or a
    // connection that listens for notifications on a driver that cannot be asked to hand on
    // those a read here takes. Ask through Qt's driver instead.
    Unavailable,
    // The statement found no row, or NULL.
    Missing,
    Read,
};

// Runs sql, a query for one bytea column with one parameter $1, with key as that parameter
// (sent apart from the statement, never written into it), and puts the first row's value into
// *bytes. Throws StoreError with the server's words when the server refuses the statement.
Outcome ReadBytes(const QSqlDatabase &db, const char *sql, int key, QByteArray *bytes);

// Runs sql, a query with ? placeholders, in one round trip with values bound as its parameters
// (sent apart from the statement, never written into it), and returns the finished query with
// its rows, typed as Qt's driver types them. Qt's driver takes three round trips for the same
// (PREPARE, EXECUTE, DEALLOCATE). Nothing when this way is closed (as ReadBytes), a value or
// a column is of a type the driver would read in its own way, or the placeholders do not
// match the values; the caller then asks through the driver. Throws StoreError with the
// server's words when the server refuses the statement.
std::optional<QSqlQuery> Select(const QSqlDatabase &db, const QString &sql,
                                std::initializer_list<QVariant> values);

// Whether db is a server connection that has been lost (the server ended it, or the network
// did), as far as its last statement found. False when it cannot tell.
bool IsBroken(const QSqlDatabase &db);

// Whether db is a server connection whose open transaction a failed statement has spoiled. The
// server takes no statement in it any more and answers COMMIT by rolling everything back,
// which Qt's driver reports as success. *why gets the connection's last error, the server's
// words for what failed, or stays empty when the connection keeps none.
bool TransactionFailed(const QSqlDatabase &db, QString *why = nullptr);

} // namespace Libpq
