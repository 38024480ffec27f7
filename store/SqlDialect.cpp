#include "SqlDialect.h"

#include "Schema.h"

#include <QRegularExpression>

namespace {

class SqliteDialect final : public SqlDialect
{
public:
    bool isShared() const override { return false; }
    QStringList schema() const override { return Schema::Statements(); }
    QString byteLength(const QString &column) const override
    {
        // length() of a blob comes from the record header: the blob itself is not read.
        return QStringLiteral("length(%1)").arg(column);
    }
    QString newKeyQuery(const QString &table, const QString &column, const QString &) const override
    {
        return QStringLiteral("SELECT COALESCE(MAX(%1), 0) + 1 FROM %2").arg(column, table);
    }
    bool forwardOnlyCursors() const override { return true; }
    // Savepoints nest, and one opened outside a transaction starts one.
    QString beginStatement(int, const QString &name) const override
    {
        return QStringLiteral("SAVEPOINT ") + name;
    }
    QString commitStatement(int, const QString &name) const override
    {
        return QStringLiteral("RELEASE ") + name;
    }
    QStringList rollbackStatements(int, const QString &name) const override
    {
        return {QStringLiteral("ROLLBACK TO ") + name, QStringLiteral("RELEASE ") + name};
    }
};

class PostgresDialect final : public SqlDialect
{
public:
    bool isShared() const override { return true; }
    QStringList schema() const override;
    QString byteLength(const QString &column) const override
    {
        return QStringLiteral("octet_length(%1)").arg(column);
    }
    QString newKeyQuery(const QString &table, const QString &column,
                        const QString &sequence) const override
    {
        // nextval() never hands the same number out twice, even to transactions that roll
        // back. The highest key guards against rows someone added by hand: such a key is not
        // reused, and a clash is refused by the primary key rather than overwriting a row.
        return QStringLiteral("SELECT GREATEST(nextval('%3'), "
                              "(SELECT COALESCE(MAX(%1), 0) + 1 FROM %2))")
            .arg(column, table, sequence);
    }
    bool forwardOnlyCursors() const override { return false; }
    // A savepoint needs a transaction around it on PostgreSQL.
    QString beginStatement(int depth, const QString &name) const override
    {
        return depth == 0 ? QStringLiteral("BEGIN") : QStringLiteral("SAVEPOINT ") + name;
    }
    QString commitStatement(int depth, const QString &name) const override
    {
        return depth == 0 ? QStringLiteral("COMMIT") : QStringLiteral("RELEASE ") + name;
    }
    QStringList rollbackStatements(int depth, const QString &name) const override
    {
        if (depth == 0)
            return {QStringLiteral("ROLLBACK")};
        return {QStringLiteral("ROLLBACK TO ") + name, QStringLiteral("RELEASE ") + name};
    }
};

QStringList PostgresDialect::schema() const
{
    // PostgreSQL has no DOUBLE or BLOB, and its REAL is a 4-byte float that would round
    // millimetres. SQLite keeps texts of any length whatever width a column declares, and so
    // must the server, or a name the file takes would be refused there.
    static const QList<std::pair<QRegularExpression, QString>> types = {
        {QRegularExpression(QStringLiteral("\\bVARCHAR\\s*\\(\\s*\\d+\\s*\\)")),
         QStringLiteral("TEXT")},
        {QRegularExpression(QStringLiteral("\\bDOUBLE\\b(?!\\s+PRECISION)")),
         QStringLiteral("DOUBLE PRECISION")},
        {QRegularExpression(QStringLiteral("\\bREAL\\b")), QStringLiteral("DOUBLE PRECISION")},
        {QRegularExpression(QStringLiteral("\\bBLOB\\b")), QStringLiteral("BYTEA")},
    };
    QStringList statements;
    for (QString statement : Schema::Statements()) {
        for (const auto &[pattern, replacement] : types)
            statement.replace(pattern, replacement);
        statements << statement;
    }
    statements << QStringLiteral("CREATE SEQUENCE TemplateKey")
               << QStringLiteral("CREATE SEQUENCE FUWKey")
               // Versions live only on the server, where another workstation may save the
               // row this one is editing.
               << QStringLiteral("ALTER TABLE Template ADD COLUMN RowVersion INTEGER NOT NULL "
                                 "DEFAULT 1")
               << QStringLiteral("ALTER TABLE FUW ADD COLUMN RowVersion INTEGER NOT NULL "
                                 "DEFAULT 1")
               // The navigation of every window follows the lists; the server tells them
               // when one changed, once per statement and only when it commits.
               << QStringLiteral("CREATE FUNCTION overprint_navigation_changed() RETURNS "
                                 "trigger LANGUAGE plpgsql AS $$ BEGIN PERFORM pg_notify('%1', "
                                 "TG_TABLE_NAME); RETURN NULL; END $$")
                      .arg(NavigationChannel)
               << QStringLiteral("CREATE TRIGGER TemplateNavigation AFTER INSERT OR DELETE OR "
                                 "UPDATE OF DocumentName, DocumentOrder ON Template FOR EACH "
                                 "STATEMENT EXECUTE FUNCTION overprint_navigation_changed()")
               << QStringLiteral("CREATE TRIGGER FUWNavigation AFTER INSERT OR DELETE OR "
                                 "UPDATE OF FUWName ON FUW FOR EACH STATEMENT EXECUTE FUNCTION "
                                 "overprint_navigation_changed()");
    return statements;
}

} // namespace

const SqlDialect &SqlDialect::sqlite()
{
    static const SqliteDialect dialect;
    return dialect;
}

const SqlDialect &SqlDialect::postgres()
{
    static const PostgresDialect dialect;
    return dialect;
}

const SqlDialect &SqlDialect::of(const QSqlDatabase &db)
{
    return db.driverName() == QLatin1String("QPSQL") ? postgres() : sqlite();
}

QStringList SqlDialect::tables(const QSqlDatabase &db) const
{
    return db.tables(QSql::Tables);
}
