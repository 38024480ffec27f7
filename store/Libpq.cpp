#include "Libpq.h"

#include "StoreError.h"

#include <QCoreApplication>
#include <QLibrary>
#include <QSqlDriver>
#include <QVariant>
#include <memory>

namespace {

// libpq's own declarations, as its ABI has kept them since version 7.4; its headers are not
// needed to build Overprint.
struct PGconn;
struct PGresult;
using Oid = unsigned int;
constexpr int TuplesOk = 2;     // PGRES_TUPLES_OK
constexpr int ConnectionOk = 0; // CONNECTION_OK
constexpr int BinaryFormat = 1;
constexpr int TransactionInError = 3; // PQTRANS_INERROR

struct Functions
{
    PGresult *(*PQexecParams)(PGconn *, const char *, int, const Oid *, const char *const *,
                              const int *, const int *, int) = nullptr;
    int (*PQresultStatus)(const PGresult *) = nullptr;
    char *(*PQresultErrorMessage)(const PGresult *) = nullptr;
    char *(*PQerrorMessage)(const PGconn *) = nullptr;
    int (*PQntuples)(const PGresult *) = nullptr;
    int (*PQnfields)(const PGresult *) = nullptr;
    int (*PQfformat)(const PGresult *, int) = nullptr;
    int (*PQgetisnull)(const PGresult *, int, int) = nullptr;
    int (*PQgetlength)(const PGresult *, int, int) = nullptr;
    char *(*PQgetvalue)(const PGresult *, int, int) = nullptr;
    void (*PQclear)(PGresult *) = nullptr;
    int (*PQstatus)(const PGconn *) = nullptr;
    int (*PQtransactionStatus)(const PGconn *) = nullptr;
};

// Each name once: the member is called as the function it holds.
#define OVERPRINT_RESOLVE(name) resolve(functions.name, #name)

struct Loaded
{
    QLibrary library{QStringLiteral("pq"), 5};
    Functions functions;
    bool complete = false;

    Loaded()
    {
        if (!library.load())
            return;
        complete = OVERPRINT_RESOLVE(PQexecParams) && OVERPRINT_RESOLVE(PQresultStatus) &&
                   OVERPRINT_RESOLVE(PQresultErrorMessage) && OVERPRINT_RESOLVE(PQerrorMessage) &&
                   OVERPRINT_RESOLVE(PQntuples) && OVERPRINT_RESOLVE(PQnfields) &&
                   OVERPRINT_RESOLVE(PQfformat) && OVERPRINT_RESOLVE(PQgetisnull) &&
                   OVERPRINT_RESOLVE(PQgetlength) && OVERPRINT_RESOLVE(PQgetvalue) &&
                   OVERPRINT_RESOLVE(PQclear) && OVERPRINT_RESOLVE(PQstatus) &&
                   OVERPRINT_RESOLVE(PQtransactionStatus);
    }

    template <class Function> bool resolve(Function &function, const char *name)
    {
        return (function = reinterpret_cast<Function>(library.resolve(name))) != nullptr;
    }
};

#undef OVERPRINT_RESOLVE

const Functions *functions()
{
    // Loaded and resolved once, by whichever thread asks first.
    static const Loaded loaded;
    return loaded.complete ? &loaded.functions : nullptr;
}

PGconn *connectionOf(const QSqlDatabase &db)
{
    if (db.driverName() != QLatin1String("QPSQL") || !db.isOpen())
        return nullptr;
    const QVariant handle = db.driver()->handle();
    // The driver names the type as libpq's header declares it, pg_conn behind PGconn.
    if (handle.isValid() &&
        (qstrcmp(handle.typeName(), "pg_conn*") == 0 || qstrcmp(handle.typeName(), "PGconn*") == 0))
        return *static_cast<PGconn *const *>(handle.constData());
    return nullptr;
}

} // namespace

namespace Libpq {

Outcome ReadBytes(const QSqlDatabase &db, const char *sql, int key, QByteArray *bytes)
{
    PGconn *connection = connectionOf(db);
    // The driver takes notifications from the connection after each of its own statements; a
    // statement of ours in between would leave one waiting until the next of the driver's.
    if (!connection || !db.driver()->subscribedToNotifications().isEmpty())
        return Outcome::Unavailable;
    const Functions *pq = functions();
    if (!pq)
        return Outcome::Unavailable;
    const QByteArray parameter = QByteArray::number(key);
    const char *const values[] = {parameter.constData()};
    const std::unique_ptr<PGresult, void (*)(PGresult *)> result(
        pq->PQexecParams(connection, sql, 1, nullptr, values, nullptr, nullptr, BinaryFormat),
        pq->PQclear);
    if (!result)
        throw StoreError(
            StoreError::serverWords(QString::fromUtf8(pq->PQerrorMessage(connection))));
    if (pq->PQresultStatus(result.get()) != TuplesOk)
        throw StoreError(
            StoreError::serverWords(QString::fromUtf8(pq->PQresultErrorMessage(result.get()))));
    if (pq->PQnfields(result.get()) != 1 || pq->PQfformat(result.get(), 0) != BinaryFormat)
        throw StoreError(QCoreApplication::translate(
            "Libpq", "The server answered the picture's query with something other than one "
                     "binary value."));
    if (pq->PQntuples(result.get()) == 0 || pq->PQgetisnull(result.get(), 0, 0))
        return Outcome::Missing;
    *bytes = QByteArray(pq->PQgetvalue(result.get(), 0, 0), pq->PQgetlength(result.get(), 0, 0));
    return Outcome::Read;
}

bool IsBroken(const QSqlDatabase &db)
{
    if (db.driverName() != QLatin1String("QPSQL"))
        return false;
    // The driver marks the connection closed itself when a statement finds it lost.
    if (!db.isOpen())
        return true;
    PGconn *connection = connectionOf(db);
    const Functions *pq = connection ? functions() : nullptr;
    return pq && pq->PQstatus(connection) != ConnectionOk;
}

bool TransactionFailed(const QSqlDatabase &db, QString *why)
{
    PGconn *connection = connectionOf(db);
    const Functions *pq = connection ? functions() : nullptr;
    // Both are the connection's own bookkeeping: nothing is sent, nothing read, so a
    // connection that listens for notifications is asked too.
    if (!pq || pq->PQtransactionStatus(connection) != TransactionInError)
        return false;
    if (why)
        *why = StoreError::serverWords(QString::fromUtf8(pq->PQerrorMessage(connection)).trimmed());
    return true;
}

} // namespace Libpq
