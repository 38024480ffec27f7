#include "WordListStore.h"

#include "App.h"
#include "StoreError.h"
#include "StoreQuery.h"
#include "Transaction.h"
#include "WordStore.h"

#include <QCoreApplication>
#include <QSqlQuery>

using namespace StoreQuery;

WordListStore::WordListStore() : db_(App::Connection()) {}

WordListStore::~WordListStore() = default;

void WordListStore::OpenAll()
{
    cursor_ = OpenCursor(db_, QStringLiteral("SELECT FUWID, FUWName FROM FUW ORDER BY FUWID"), {});
}

void WordListStore::OpenByID(int fuwID)
{
    cursor_ =
        OpenCursor(db_, QStringLiteral("SELECT FUWID, FUWName FROM FUW WHERE FUWID = ?"), {fuwID});
}

bool WordListStore::Read()
{
    if (!cursor_ || !Next(*cursor_))
        return false;
    FUWID = cursor_->value(0).toInt();
    FUWName = cursor_->value(1).toString();
    return true;
}

void WordListStore::Close()
{
    cursor_.reset();
}

bool WordListStore::Save()
{
    if (IsNew) {
        Run(db_, QStringLiteral("INSERT INTO FUW (FUWID, FUWName) VALUES (?, ?)"),
            {FUWID, FUWName});
    } else {
        QSqlQuery q = Run(db_, QStringLiteral("UPDATE FUW SET FUWName = ? WHERE FUWID = ?"),
                          {FUWName, FUWID});
        if (q.numRowsAffected() == 0)
            throw StoreError(
                QCoreApplication::translate("WordListStore", "The word list %1 no longer exists.")
                    .arg(FUWID));
    }
    return true;
}

int WordListStore::GetMaxID()
{
    cursor_ = OpenCursor(db_, QStringLiteral("SELECT MAX(FUWID) FROM FUW"), {});
    const int maxID = Next(*cursor_) ? IntOrZero(*cursor_, 0) : 0;
    Close();
    return maxID;
}

int WordListStore::NewKey()
{
    return StoreQuery::NewKey(db_, QStringLiteral("FUW"), QStringLiteral("FUWID"),
                              QStringLiteral("FUWKey"));
}

int WordListStore::Delete(int fuwID)
{
    Transaction transaction(db_);
    QSqlQuery lists = Run(db_, QStringLiteral("DELETE FROM FUW WHERE FUWID = ?"), {fuwID});
    QSqlQuery words = Run(db_, QStringLiteral("DELETE FROM Word WHERE FUWID = ?"), {fuwID});
    transaction.commit();
    return lists.numRowsAffected() + words.numRowsAffected();
}

QString WordListStore::NameOf(int fuwID)
{
    WordListStore store;
    store.OpenByID(fuwID);
    const QString name = store.Read() ? store.FUWName : QString();
    store.Close();
    return name;
}

void WordListStore::ReplaceList(int fuwID, const QString &name, const WordDataList &words)
{
    Transaction transaction(App::Connection());
    WordListStore list;
    list.OpenByID(fuwID);
    if (list.Read()) {
        list.Close();
        list.FUWName = name;
        list.Save();
    }
    list.Close();
    WordStore::ReplaceListWords(fuwID, words);
    transaction.commit();
}
