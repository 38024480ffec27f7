#pragma once

#include <QSqlDatabase>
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

    // Makes the changes permanent; throws StoreError if the database refuses.
    void commit();

private:
    void exec(const QString &sql);

    QSqlDatabase db_;
    QString name_;
    int depth_ = 0;
    bool open_ = false;
};
