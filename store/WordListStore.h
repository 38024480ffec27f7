#pragma once

#include "WordData.h"

#include <QSqlDatabase>
#include <QString>
#include <memory>

class QSqlQuery;

// Active record over the FUW table (word lists). Always works on App's connection.
class WordListStore
{
public:
    WordListStore();
    ~WordListStore();

    int FUWID = 0;
    QString FUWName;
    bool IsNew = false;

    void OpenAll();
    void OpenByID(int fuwID);
    bool Read();
    void Close();
    bool Save();
    int GetMaxID();
    // The key a new list takes: GetMaxID() + 1 on the file; on a server one that no other
    // workstation gets at the same moment.
    int NewKey();
    int Delete(int fuwID);

    // Gives list fuwID the name and the words, numbered 1..n in list order, in one
    // transaction: an error part-way keeps the list as it was. A list that no longer exists
    // gets no row, as when its name alone is saved.
    static void ReplaceList(int fuwID, const QString &name, const WordDataList &words);

    // The name of list fuwID, or empty text when there is no such list.
    static QString NameOf(int fuwID);

private:
    QSqlDatabase db_;
    std::unique_ptr<QSqlQuery> cursor_;
};
