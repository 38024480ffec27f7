#include "Libpq.h"

#include "StoreError.h"

#include <QCoreApplication>
#include <QLibrary>
#include <QSqlDriver>
#include <QSqlResult>
#include <QVariant>
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// libpq's own declarations, as its ABI has kept them since version 7.4; its headers are not
// needed to build Overprint.
struct PGconn;
struct PGresult;
using Oid = unsigned int;
constexpr int TuplesOk = 2;     // PGRES_TUPLES_OK
constexpr int ConnectionOk = 0; // CONNECTION_OK
constexpr int BinaryFormat = 1;
constexpr int TextFormat = 0;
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
    Oid (*PQftype)(const PGresult *, int) = nullptr;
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
                   OVERPRINT_RESOLVE(PQfformat) && OVERPRINT_RESOLVE(PQftype) &&
                   OVERPRINT_RESOLVE(PQgetisnull) && OVERPRINT_RESOLVE(PQgetlength) &&
                   OVERPRINT_RESOLVE(PQgetvalue) && OVERPRINT_RESOLVE(PQclear) &&
                   OVERPRINT_RESOLVE(PQstatus) && OVERPRINT_RESOLVE(PQtransactionStatus);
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

// The column types the stores read, by the server's type numbers, as Qt's driver turns them
// into values. Any other type is left to the driver.
QMetaType::Type metaTypeOf(Oid type)
{
    switch (type) {
    case 16: // bool
        return QMetaType::Bool;
    case 20: // int8
        return QMetaType::LongLong;
    case 21: // int2
    case 23: // int4
        return QMetaType::Int;
    case 700: // float4
    case 701: // float8
        return QMetaType::Double;
    case 19:   // name
    case 25:   // text
    case 1042: // bpchar
    case 1043: // varchar
        return QMetaType::QString;
    default:
        return QMetaType::UnknownType;
    }
}

// The value's text without a copy; libpq keeps it as long as the result.
QByteArray textOf(const char *text, int length)
{
    return QByteArray::fromRawData(text, length);
}

double doubleOf(const char *text, int length)
{
    if (qstrcmp(text, "Infinity") == 0)
        return INFINITY;
    if (qstrcmp(text, "-Infinity") == 0)
        return -INFINITY;
    if (qstrcmp(text, "NaN") == 0)
        return NAN;
    return textOf(text, length).toDouble();
}

// A finished result as Qt's query reads it: rows in text, each value turned on demand.
class Rows final : public QSqlResult
{
public:
    Rows(const QSqlDriver *driver, const Functions *pq, PGresult *result,
         std::vector<QMetaType::Type> types)
        : QSqlResult(driver), pq_(pq), result_(result), types_(std::move(types)),
          row_(types_.size()), rows_(pq->PQntuples(result))
    {
        setSelect(true);
        setActive(true);
        setForwardOnly(true);
        setAt(QSql::BeforeFirstRow);
    }
    ~Rows() override { pq_->PQclear(result_); }

protected:
    QVariant data(int column) override
    {
        if (column < 0 || column >= int(types_.size()))
            return QVariant();
        // A row's values are turned once, as Qt's SQLite result keeps them: the stores ask for
        // a value more than once (whether it is NULL, then the value).
        QVariant &kept = row_[column];
        if (!kept.isValid())
            kept = valueOf(column);
        return kept;
    }
    QVariant valueOf(int column) const
    {
        const QMetaType type(types_[column]);
        if (pq_->PQgetisnull(result_, at(), column))
            return QVariant(type);
        const char *text = pq_->PQgetvalue(result_, at(), column);
        const int length = pq_->PQgetlength(result_, at(), column);
        switch (types_[column]) {
        case QMetaType::Bool:
            return QVariant(text[0] == 't');
        case QMetaType::LongLong:
            // As the driver has it: unsigned unless negative.
            if (text[0] == '-')
                return QVariant(textOf(text, length).toLongLong());
            return QVariant(textOf(text, length).toULongLong());
        case QMetaType::Int:
            return QVariant(textOf(text, length).toInt());
        case QMetaType::Double:
            return QVariant(doubleOf(text, length));
        default:
            return QVariant(QString::fromUtf8(text, length));
        }
    }
    bool isNull(int column) override
    {
        return column < 0 || column >= int(types_.size()) ||
               pq_->PQgetisnull(result_, at(), column);
    }
    bool reset(const QString &) override { return false; }
    bool fetch(int row) override
    {
        if (row < 0 || row >= rows_)
            return false;
        if (row != at())
            std::fill(row_.begin(), row_.end(), QVariant());
        setAt(row);
        return true;
    }
    bool fetchFirst() override { return fetch(0); }
    bool fetchLast() override { return fetch(rows_ - 1); }
    int size() override { return rows_; }
    int numRowsAffected() override { return -1; }

private:
    const Functions *pq_;
    PGresult *result_;
    std::vector<QMetaType::Type> types_;
    std::vector<QVariant> row_;
    int rows_;
};

// The parameter's text as the server reads it, or nothing for a type left to the driver.
std::optional<QByteArray> parameterText(const QVariant &value)
{
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return value.toByteArray();
    case QMetaType::Double: {
        const double number = value.toDouble();
        if (!std::isfinite(number))
            return std::nullopt;
        return QByteArray::number(number, 'g', 17);
    }
    case QMetaType::QString:
        // As the driver's way stores it: an absent text is an empty one.
        return value.toString().toUtf8();
    default:
        return std::nullopt;
    }
}

// sql with its ? placeholders numbered as the server wants them ($1, $2, ...), outside quoted
// names and texts; nothing when their count is not count.
std::optional<QByteArray> numbered(const QString &sql, qsizetype count)
{
    QString out;
    out.reserve(sql.size() + 8);
    qsizetype n = 0;
    QChar quote;
    for (const QChar c : sql) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u'?') {
            out += u'$' + QString::number(++n);
            continue;
        }
        out += c;
    }
    if (n != count || !quote.isNull())
        return std::nullopt;
    return out.toUtf8();
}

[[noreturn]] void throwServerError(const Functions *pq, PGconn *connection, PGresult *result)
{
    throw StoreError(StoreError::serverWords(QString::fromUtf8(
        result ? pq->PQresultErrorMessage(result) : pq->PQerrorMessage(connection))));
}

// The driver's own check for notifications, the one it queues after each of its statements
// and runs when its socket notifier fires: PQconsumeInput, then every PQnotifies until there
// is none, each emitted as QSqlDriver::notification with its name, source and payload.
constexpr char kNotificationCheck[] = "_q_handleNotification";

bool checksNotificationsOnRequest(const QSqlDriver *driver)
{
    return driver->metaObject()->indexOfMethod("_q_handleNotification()") >= 0;
}

// Hands on, after a statement of ours, what libpq took with its answer. libpq reads whatever
// the socket holds, notifications included, and keeps them for PQnotifies; the socket is then
// empty, so the driver's notifier is not woken for them. The driver's own check hands them on
// after the statement, from the event loop as after its own: in the order they arrived, each
// once (PQnotifies gives each one once, whoever asks first), and never in the middle of a
// store's job. Kept to the driver's check rather than emitting ourselves, so that a check the
// driver queued before our statement cannot hand on a later notification before ours.
class NotificationHandOver
{
public:
    explicit NotificationHandOver(QSqlDriver *driver)
        : driver_(driver->subscribedToNotifications().isEmpty() ? nullptr : driver)
    {
    }
    ~NotificationHandOver()
    {
        if (driver_)
            QMetaObject::invokeMethod(driver_, kNotificationCheck, Qt::QueuedConnection);
    }
    NotificationHandOver(const NotificationHandOver &) = delete;
    NotificationHandOver &operator=(const NotificationHandOver &) = delete;

private:
    QSqlDriver *driver_;
};

// The connection for a statement of ours, or null where the driver has to ask.
PGconn *openConnection(const QSqlDatabase &db)
{
    PGconn *connection = connectionOf(db);
    // On a connection that listens, a statement of ours may take notifications that only the
    // driver's check hands on; a driver without one reads instead.
    if (!connection || (!db.driver()->subscribedToNotifications().isEmpty() &&
                        !checksNotificationsOnRequest(db.driver())))
        return nullptr;
    return connection;
}

} // namespace

namespace Libpq {

std::optional<QSqlQuery> Select(const QSqlDatabase &db, const QString &sql,
                                std::initializer_list<QVariant> values)
{
    PGconn *connection = openConnection(db);
    const Functions *pq = connection ? functions() : nullptr;
    if (!pq)
        return std::nullopt;
    const std::optional<QByteArray> statement = numbered(sql, qsizetype(values.size()));
    if (!statement)
        return std::nullopt;
    std::vector<QByteArray> texts;
    std::vector<const char *> pointers;
    texts.reserve(values.size());
    for (const QVariant &value : values) {
        if (value.isNull() && value.metaType().id() != QMetaType::QString) {
            texts.emplace_back();
            continue;
        }
        std::optional<QByteArray> text = parameterText(value);
        if (!text)
            return std::nullopt;
        texts.push_back(std::move(*text));
    }
    qsizetype i = 0;
    for (const QVariant &value : values) {
        const bool null = value.isNull() && value.metaType().id() != QMetaType::QString;
        pointers.push_back(null ? nullptr : texts[i].constData());
        ++i;
    }
    const NotificationHandOver handOver(db.driver());
    std::unique_ptr<PGresult, void (*)(PGresult *)> result(
        pq->PQexecParams(connection, statement->constData(), int(pointers.size()), nullptr,
                         pointers.data(), nullptr, nullptr, TextFormat),
        pq->PQclear);
    if (!result || pq->PQresultStatus(result.get()) != TuplesOk)
        throwServerError(pq, connection, result.get());
    std::vector<QMetaType::Type> types;
    for (int column = 0; column < pq->PQnfields(result.get()); ++column) {
        types.push_back(metaTypeOf(pq->PQftype(result.get(), column)));
        if (types.back() == QMetaType::UnknownType)
            return std::nullopt;
    }
    return QSqlQuery(new Rows(db.driver(), pq, result.release(), std::move(types)));
}

Outcome ReadBytes(const QSqlDatabase &db, const char *sql, int key, QByteArray *bytes)
{
    PGconn *connection = openConnection(db);
    if (!connection)
        return Outcome::Unavailable;
    const Functions *pq = functions();
    if (!pq)
        return Outcome::Unavailable;
    const QByteArray parameter = QByteArray::number(key);
    const char *const values[] = {parameter.constData()};
    const NotificationHandOver handOver(db.driver());
    const std::unique_ptr<PGresult, void (*)(PGresult *)> result(
        pq->PQexecParams(connection, sql, 1, nullptr, values, nullptr, nullptr, BinaryFormat),
        pq->PQclear);
    if (!result || pq->PQresultStatus(result.get()) != TuplesOk)
        throwServerError(pq, connection, result.get());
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
