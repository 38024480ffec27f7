#include "WordStore.h"

#include "App.h"
#include "StoreQuery.h"
#include "Transaction.h"

#include <QSqlQuery>

using namespace StoreQuery;

WordStore::WordStore() : db_(App::Connection()) {}

WordStore::~WordStore() = default;

void WordStore::OpenByList(int fuwID)
{
    cursor_ = OpenCursor(
        db_,
        QStringLiteral("SELECT WordID, FUWID, WordText FROM Word WHERE FUWID = ? ORDER BY WordID"),
        {fuwID});
}

bool WordStore::Read()
{
    if (!cursor_ || !Next(*cursor_))
        return false;
    WordID = cursor_->value(0).toInt();
    FUWID = cursor_->value(1).toInt();
    WordText = cursor_->value(2).toString();
    return true;
}

void WordStore::Close()
{
    cursor_.reset();
}

bool WordStore::Save()
{
    Run(db_, QStringLiteral("INSERT INTO Word (WordID, FUWID, WordText) VALUES (?, ?, ?)"),
        {WordID, FUWID, WordText});
    return true;
}

int WordStore::DeleteByList(int fuwID)
{
    return Run(db_, QStringLiteral("DELETE FROM Word WHERE FUWID = ?"), {fuwID}).numRowsAffected();
}

void WordStore::ReplaceListWords(int fuwID, const WordDataList &words)
{
    Transaction transaction(App::Connection());
    WordStore().DeleteByList(fuwID);
    for (qsizetype i = 0; i < words.size(); ++i) {
        WordStore row;
        row.FUWID = fuwID;
        row.WordID = int(i) + 1;
        row.WordText = words.at(i).WordText;
        row.Save();
    }
    transaction.commit();
}

WordDataList WordStore::ReadListWords(int fuwID)
{
    WordDataList words;
    WordStore store;
    store.OpenByList(fuwID);
    while (store.Read())
        words.append(WordData{store.WordID, store.WordText});
    store.Close();
    return words;
}
