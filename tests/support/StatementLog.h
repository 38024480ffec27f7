#pragma once

// The statements App's session sends from now on, as the server logs them: what the tests of
// round trips count.

#include "PgServer.h"
#include "TestDatabase.h"

#include <QFile>
#include <QSqlQuery>
#include <QStringList>
#include <algorithm>

class StatementLog
{
public:
    StatementLog() : log_(PgServer::instance()->logPath())
    {
        log_.open(QIODevice::ReadOnly);
        log_.seek(log_.size());
        TestDatabase::exec(QStringLiteral("SET log_statement = 'all'"));
    }
    ~StatementLog() { TestDatabase::exec(QStringLiteral("RESET log_statement")); }
    // How many statements logged from then until the first call contain text.
    int count(const QString &text)
    {
        if (logged_.isNull()) {
            // The statement marks the end of ours in the log.
            TestDatabase::scalar(QStringLiteral("SELECT 'end of the statements counted'"));
            const QString read = QString::fromUtf8(log_.readAll());
            logged_ = read.left(read.indexOf(QLatin1String("end of the statements")));
        }
        // A prepared statement's EXECUTE repeats it on a DETAIL line of its own; a statement
        // sent with its parameters in one message is logged as an unnamed one's execution.
        const QStringList lines = logged_.split(QLatin1Char('\n'));
        return int(std::count_if(lines.cbegin(), lines.cend(), [&](const QString &line) {
            return (line.contains(QLatin1String("LOG:  statement:")) ||
                    line.contains(QLatin1String("LOG:  execute <unnamed>:"))) &&
                   line.contains(text);
        }));
    }

private:
    QFile log_;
    QString logged_;
};
