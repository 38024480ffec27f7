#pragma once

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
    int Delete(int fuwID);

    // The name of list fuwID, or empty text when there is no such list.
    static QString NameOf(int fuwID);

private:
    QSqlDatabase db_;
    std::unique_ptr<QSqlQuery> cursor_;
};
