#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

// Runs a group of statements as one unit: either all of them stay or none does. A transaction
// may sit inside another (an import that saves a template whose save itself is
// transactional); the inner ones are savepoints. Rolls back in the destructor unless commit()
// ran.
class Transaction
{
public:
    explicit Transaction(QSqlDatabase db);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    // Makes the changes permanent; throws StoreError if the database refuses, or if it refused
    // a statement in the group before (whoever let that pass), since then nothing would stay.
    void commit();

    // Whether a transaction is open on db, so that what it changed could still be undone.
    static bool IsOpenOn(const QSqlDatabase &db);
    // Keeps query (a statement the server has prepared) until the transaction open on db, if
    // any, has ended. Qt's driver frees a prepared statement on the server when its query goes,
    // and a query that goes while a failed statement has put the transaction on hold (the
    // failed one itself, or one before it, on the way out of the store) is refused: the
    // statement would stay prepared as long as the connection lives.
    static void HoldUntilEnd(const QSqlDatabase &db, const QSqlQuery &query);

private:
    void exec(const QString &sql);
    void ended();

    QSqlDatabase db_;
    QString name_;
    int depth_ = 0;
    bool open_ = false;
};
