#include "Schema.h"

#include "StoreError.h"

#include <QFile>
#include <QRegularExpression>
#include <QSqlQuery>

static void initStoreResources()
{
    Q_INIT_RESOURCE(store);
}

namespace Schema {

QStringList Statements()
{
    initStoreResources();
    QFile file(QStringLiteral(":/store/schema.sql"));
    if (!file.open(QIODevice::ReadOnly))
        throw StoreError(QStringLiteral("The built-in database schema is missing."));
    QStringList lines;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        if (!line.trimmed().startsWith(QLatin1String("--")))
            lines << line;
    }
    QStringList statements;
    for (const QString &part : lines.join(QLatin1Char('\n')).split(QLatin1Char(';'))) {
        const QString statement = part.trimmed();
        if (!statement.isEmpty())
            statements << statement;
    }
    return statements;
}

QString CreateStatement(const QString &table, const QStringList &statements)
{
    const QRegularExpression head(
        QStringLiteral("^CREATE TABLE %1\\s*\\(").arg(QRegularExpression::escape(table)));
    for (const QString &statement : statements) {
        if (head.match(statement).hasMatch())
            return statement;
    }
    return QString();
}

void Apply(QSqlDatabase db, const QStringList &statements)
{
    QSqlQuery query(db);
    for (const QString &statement : statements) {
        if (!query.exec(statement))
            throw StoreError::fromSql(query.lastError());
    }
}

} // namespace Schema
