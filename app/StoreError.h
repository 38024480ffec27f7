#pragma once

#include <QSqlError>
#include <QString>
#include <stdexcept>

// A database failure. what()/message() carry SQLite's own text so that callers can append it
// to their warnings unchanged.
class StoreError : public std::runtime_error
{
public:
    explicit StoreError(const QString &message)
        : std::runtime_error(message.toStdString()), message_(message)
    {
    }

    static StoreError fromSql(const QSqlError &error)
    {
        QString text = error.databaseText();
        if (text.isEmpty())
            text = error.driverText();
        if (text.isEmpty())
            text = error.text();
        return StoreError(text);
    }

    const QString &message() const { return message_; }

private:
    QString message_;
};
