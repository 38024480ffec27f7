#pragma once

#include "WordData.h"

#include <QSqlDatabase>
#include <QString>
#include <memory>

class QSqlQuery;

// Active record over the Word table. A list's words are always written as a whole.
class WordStore
{
public:
    WordStore();
    ~WordStore();

    int WordID = 0;
    int FUWID = 0;
    QString WordText;

    void OpenByList(int fuwID);
    bool Read();
    void Close();
    bool Save();
    int DeleteByList(int fuwID);

    // Replaces the words of list fuwID by words, numbered 1..n in list order, in one
    // transaction: an error part-way keeps the previous words.
    static void ReplaceListWords(int fuwID, const WordDataList &words);
    // The words of list fuwID in WordID order; none when there is no such list.
    static WordDataList ReadListWords(int fuwID);

private:
    QSqlDatabase db_;
    std::unique_ptr<QSqlQuery> cursor_;
};
