#pragma once

#include <QList>
#include <QString>

// One word of a word list as the word-list editor holds it.
struct WordData
{
    int WordID = 0;
    QString WordText;

    bool operator==(const WordData &) const = default;
};

using WordDataList = QList<WordData>;
