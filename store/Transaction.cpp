#include "Transaction.h"

#include "StoreError.h"

#include <QSqlQuery>
#include <atomic>

namespace {
std::atomic<int> nextSavepoint{1};
}

Transaction::Transaction(QSqlDatabase db)
    : db_(std::move(db)), name_(QStringLiteral("overprint_%1").arg(nextSavepoint++))
{
    exec(QStringLiteral("SAVEPOINT ") + name_);
    open_ = true;
}

Transaction::~Transaction()
{
    if (!open_)
        return;
    // Errors cannot leave a destructor; a failed rollback leaves SQLite's own state, which
    // the caller's exception already reports.
    QSqlQuery query(db_);
    query.exec(QStringLiteral("ROLLBACK TO ") + name_);
    query.exec(QStringLiteral("RELEASE ") + name_);
}

void Transaction::commit()
{
    exec(QStringLiteral("RELEASE ") + name_);
    open_ = false;
}

void Transaction::exec(const QString &sql)
{
    QSqlQuery query(db_);
    if (!query.exec(sql))
        throw StoreError::fromSql(query.lastError());
}
