#include "Transaction.h"

#include "ConnectionRecovery.h"
#include "Libpq.h"
#include "SqlDialect.h"
#include "StoreError.h"

#include <QCoreApplication>
#include <QMutex>
#include <QMutexLocker>
#include <QSqlQuery>
#include <atomic>
#include <map>
#include <vector>

namespace {
std::atomic<int> nextSavepoint{1};

// How many groups are open on each connection: PostgreSQL starts the outermost one
// differently from those inside it. Connections are used on one thread each, but there are
// several threads.
QMutex depthMutex;
std::map<QString, int> &depths()
{
    static std::map<QString, int> open;
    return open;
}

// The queries held until the outermost transaction on each connection has ended.
std::map<QString, std::vector<QSqlQuery>> &held()
{
    static std::map<QString, std::vector<QSqlQuery>> queries;
    return queries;
}

int changeDepth(const QString &connection, int by, std::vector<QSqlQuery> *released = nullptr)
{
    QMutexLocker lock(&depthMutex);
    int &depth = depths()[connection];
    const int before = depth;
    depth += by;
    if (depth <= 0) {
        depths().erase(connection);
        if (const auto queries = held().find(connection); queries != held().end()) {
            if (released)
                *released = std::move(queries->second);
            held().erase(queries);
        }
    }
    return before;
}
} // namespace

Transaction::Transaction(QSqlDatabase db)
    : db_(std::move(db)), name_(QStringLiteral("overprint_%1").arg(nextSavepoint++))
{
    // Inside another one the lost connection stays lost: the outer one's work went with it.
    ConnectionRecovery::ReopenIfLost(db_);
    const SqlDialect &dialect = SqlDialect::of(db_);
    depth_ = changeDepth(db_.connectionName(), +1);
    try {
        exec(dialect.beginStatement(depth_, name_));
    } catch (...) {
        changeDepth(db_.connectionName(), -1);
        throw;
    }
    open_ = true;
}

Transaction::~Transaction()
{
    if (!open_)
        return;
    // Errors cannot leave a destructor; a failed rollback leaves the database's own state,
    // which the caller's exception already reports.
    {
        QSqlQuery query(db_);
        for (const QString &statement : SqlDialect::of(db_).rollbackStatements(depth_, name_))
            query.exec(statement);
    }
    ended();
}

bool Transaction::IsOpenOn(const QSqlDatabase &db)
{
    QMutexLocker lock(&depthMutex);
    return depths().count(db.connectionName()) > 0;
}

void Transaction::commit()
{
    // A statement refused on the server spoils the whole transaction, and the server answers
    // COMMIT with a rollback that the driver reports as done: the save would be reported as
    // stored with nothing stored. The destructor rolls back.
    QString why;
    if (Libpq::TransactionFailed(db_, &why)) {
        const QString undone = QCoreApplication::translate(
            "Transaction", "The server refused a step of this change and so undid all of it; "
                           "nothing of it was stored.");
        throw StoreError(why.isEmpty() ? undone : why + QStringLiteral("\n\n") + undone);
    }
    exec(SqlDialect::of(db_).commitStatement(depth_, name_));
    open_ = false;
    ended();
}

void Transaction::ended()
{
    // Freed here, outside the lock, now that the server takes statements again.
    std::vector<QSqlQuery> released;
    changeDepth(db_.connectionName(), -1, &released);
}

void Transaction::HoldUntilEnd(const QSqlDatabase &db, const QSqlQuery &query)
{
    QMutexLocker lock(&depthMutex);
    if (depths().count(db.connectionName()) > 0)
        held()[db.connectionName()].push_back(query);
}

void Transaction::exec(const QString &sql)
{
    QSqlQuery query(db_);
    if (!query.exec(sql))
        throw StoreError::fromSql(query.lastError());
}
