#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// What differs between the two databases Overprint keeps its templates in: the per-user
// SQLite file and a PostgreSQL server shared by several workstations. The stores' statements
// are written once, for both; the few things they cannot share are asked of the dialect of
// the connection they run on. Nothing outside store/ needs to know which one it has.
class SqlDialect
{
public:
    virtual ~SqlDialect() = default;

    // The dialect of db's driver: PostgreSQL for QPSQL, SQLite for everything else.
    static const SqlDialect &of(const QSqlDatabase &db);
    static const SqlDialect &sqlite();
    static const SqlDialect &postgres();

    // A database shared with other workstations: rows carry versions, keys come from
    // sequences, changes are announced.
    virtual bool isShared() const = 0;

    // The statements that make a fresh database: the tables of store/schema.sql with this
    // database's type names, plus whatever the shared database needs beside them.
    virtual QStringList schema() const = 0;

    // An expression for the number of bytes a blob column holds, without reading it.
    virtual QString byteLength(const QString &column) const = 0;

    // A query with one row and column: a key for a new row of table that no other row has.
    // On the file that is the highest key + 1. On a server another workstation could take the
    // same highest key at the same moment, so there the key is drawn from sequence.
    virtual QString newKeyQuery(const QString &table, const QString &column,
                                const QString &sequence) const = 0;

    // Whether cursors may be forward-only. A forward-only cursor on the server streams its
    // rows and is lost when the connection runs another statement before it is read to the
    // end (a picture fetched while the listing is open); there the rows come at once.
    virtual bool forwardOnlyCursors() const = 0;

    // Groups of statements that stay or go together (see Transaction). depth is the number
    // of groups already open on the connection; name is unique among them.
    virtual QString beginStatement(int depth, const QString &name) const = 0;
    virtual QString commitStatement(int depth, const QString &name) const = 0;
    virtual QStringList rollbackStatements(int depth, const QString &name) const = 0;

    // The notification channel that announces added, renamed and deleted templates and
    // word lists on a shared database.
    static constexpr const char *NavigationChannel = "overprint_navigation";

    // The table names of db as the database spells them, for copying and checks.
    QStringList tables(const QSqlDatabase &db) const;
};
