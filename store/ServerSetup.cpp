#include "ServerSetup.h"

#include "Schema.h"
#include "SqlDialect.h"
#include "StoreError.h"
#include "StoreQuery.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

namespace {

// The tables schema.sql makes, in its order (the order a copy fills them in).
QStringList schemaTables()
{
    static const QRegularExpression head(QStringLiteral("^CREATE TABLE (\\w+)"));
    QStringList tables;
    for (const QString &statement : Schema::Statements()) {
        const QRegularExpressionMatch match = head.match(statement);
        if (match.hasMatch())
            tables << match.captured(1);
    }
    return tables;
}

QString quotedName(const QString &name)
{
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QLatin1String("\"\"")) +
           QLatin1Char('"');
}

class SqliteFile
{
public:
    explicit SqliteFile(const QString &path) : name_(QStringLiteral("overprint-copy-source"))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        db.setDatabaseName(path);
        if (!db.open())
            error_ = StoreError::fromSql(db.lastError()).message();
    }
    ~SqliteFile()
    {
        QSqlDatabase::database(name_, false).close();
        QSqlDatabase::removeDatabase(name_);
    }
    SqliteFile(const SqliteFile &) = delete;
    SqliteFile &operator=(const SqliteFile &) = delete;

    QSqlDatabase db() const { return QSqlDatabase::database(name_, false); }
    QString error() const { return error_; }

private:
    QString name_;
    QString error_;
};

} // namespace

namespace ServerSetup {

void CreateSchema(const QSqlDatabase &db)
{
    const QStringList present = db.tables(QSql::Tables);
    for (const QString &table : schemaTables()) {
        if (present.contains(table, Qt::CaseInsensitive))
            throw StoreError(QCoreApplication::translate(
                                 "ServerSetup",
                                 "The database already holds Overprint's tables (%1 among "
                                 "them); it is left as it is. Give an empty database.")
                                 .arg(table));
    }
    Schema::Apply(db, SqlDialect::of(db).schema());
}

qint64 CopyFrom(const QSqlDatabase &db, const QString &path)
{
    if (!QFileInfo(path).isFile())
        throw StoreError(
            QCoreApplication::translate("ServerSetup", "There is no database file at %1.")
                .arg(path));
    SqliteFile source(path);
    if (!source.error().isEmpty())
        throw StoreError(source.error());
    const QSqlDatabase from = source.db();

    QStringList sourceTables;
    {
        QSqlQuery q = StoreQuery::Run(
            from,
            QStringLiteral("SELECT name FROM sqlite_schema WHERE type = 'table' AND name NOT "
                           "LIKE 'sqlite_%' ORDER BY name"),
            {});
        while (StoreQuery::Next(q))
            sourceTables << q.value(0).toString();
    }
    const QStringList known = schemaTables();
    for (const QString &table : std::as_const(sourceTables)) {
        if (!known.contains(table, Qt::CaseInsensitive))
            throw StoreError(QCoreApplication::translate(
                                 "ServerSetup",
                                 "The file holds a table \"%1\" that Overprint does not know; "
                                 "nothing was copied.")
                                 .arg(table));
    }

    qint64 copied = 0;
    for (const QString &table : known) {
        QString sourceTable;
        for (const QString &name : std::as_const(sourceTables)) {
            if (name.compare(table, Qt::CaseInsensitive) == 0)
                sourceTable = name;
        }
        if (sourceTable.isEmpty())
            continue; // an older file, without this table
        // The server's spelling of each column the file has: unquoted names are folded to
        // lower case there, quoted ones ("Left") are kept.
        const QSqlRecord target = db.record(table.toLower());
        const QSqlRecord columns = from.record(sourceTable);
        QStringList sourceNames, targetNames;
        for (int i = 0; i < columns.count(); ++i) {
            const QString name = columns.fieldName(i);
            QString match;
            for (int j = 0; j < target.count(); ++j) {
                if (target.fieldName(j).compare(name, Qt::CaseInsensitive) == 0)
                    match = target.fieldName(j);
            }
            if (match.isEmpty())
                throw StoreError(QCoreApplication::translate(
                                     "ServerSetup",
                                     "The column \"%1\" of the table \"%2\" in the file has no "
                                     "place on the server; nothing was copied.")
                                     .arg(name, sourceTable));
            sourceNames << quotedName(name);
            targetNames << quotedName(match);
        }
        QStringList marks;
        for (qsizetype i = 0; i < targetNames.size(); ++i)
            marks << QStringLiteral("?");
        QSqlQuery insert =
            StoreQuery::Prepare(db, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                        .arg(table, targetNames.join(QStringLiteral(", ")),
                                             marks.join(QStringLiteral(", "))));
        QSqlQuery rows = StoreQuery::Run(
            from,
            QStringLiteral("SELECT %1 FROM %2")
                .arg(sourceNames.join(QStringLiteral(", ")), quotedName(sourceTable)),
            {});
        while (StoreQuery::Next(rows)) {
            for (int i = 0; i < sourceNames.size(); ++i)
                insert.bindValue(i, rows.value(i));
            try {
                StoreQuery::Exec(insert);
            } catch (const StoreError &error) {
                throw StoreError(
                    QCoreApplication::translate(
                        "ServerSetup", "Row %1 of the table \"%2\" could not be copied: %3")
                        .arg(copied + 1)
                        .arg(sourceTable, error.message()));
            }
            ++copied;
        }
    }
    // New keys on the server start above the copied ones.
    StoreQuery::Run(db,
                    QStringLiteral("SELECT setval('TemplateKey', (SELECT COALESCE(MAX(DocumentID), "
                                   "0) + 1 FROM Template), false)"),
                    {});
    StoreQuery::Run(db,
                    QStringLiteral("SELECT setval('FUWKey', (SELECT COALESCE(MAX(FUWID), 0) + 1 "
                                   "FROM FUW), false)"),
                    {});
    return copied;
}

} // namespace ServerSetup
