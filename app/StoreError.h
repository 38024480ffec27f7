#pragma once

#include <QRegularExpression>
#include <QSqlError>
#include <QString>
#include <QStringList>
#include <stdexcept>

// A database failure. what()/message() carry the database's own text (SQLite's, or the
// PostgreSQL server's) so that callers can append it to their warnings unchanged.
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
        return StoreError(serverWords(text));
    }

    // libpq's messages carry a severity in front, the statement's text with a caret under the
    // fault and the place inside a server function, and Qt adds the SQLSTATE behind: the
    // words a user can act on are the rest (the message, its DETAIL and HINT).
    static QString serverWords(const QString &text)
    {
        static const QRegularExpression severity(QStringLiteral("^(ERROR|FATAL|PANIC):\\s+"));
        static const QRegularExpression state(QStringLiteral("^\\([0-9A-Z]{5}\\)$"));
        static const QRegularExpression noise(
            QStringLiteral("^(LINE \\d+:|CONTEXT:|\\s*\\^\\s*$)"));
        QStringList kept;
        for (QString line : text.split(QLatin1Char('\n'))) {
            if (noise.match(line).hasMatch() || state.match(line.trimmed()).hasMatch())
                continue;
            line.remove(severity);
            if (!line.trimmed().isEmpty())
                kept << line.trimmed();
        }
        return kept.isEmpty() ? text : kept.join(QLatin1Char('\n'));
    }

    const QString &message() const { return message_; }

private:
    QString message_;
};
