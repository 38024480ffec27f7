/*
 * Detects that a record was changed or deleted by someone else between loading and saving, using a
 * version number in its row. A caller keeps the number it loaded and hands it to Claim, which
 * raises it by one or throws SaveConflict. When the database's dialect is not shared, no query is
 * run and both functions return 0.
 */
#include "RowVersion.h"

#include "SqlDialect.h"
#include "StoreQuery.h"

#include <QCoreApplication>
#include <QSqlQuery>

using namespace StoreQuery;

namespace {

struct Table
{
    QString name;
    QString key;
};

// Table and column names cannot be bound as query values, so they are put into the SQL text from
// these fixed strings; only keys and versions are bound.
Table tableOf(RowVersion::Kind kind)
{
    return kind == RowVersion::Kind::Template
               ? Table{QStringLiteral("Template"), QStringLiteral("DocumentID")}
               : Table{QStringLiteral("FUW"), QStringLiteral("FUWID")};
}

} // namespace

namespace RowVersion {

// Returns 0 also when no row has the key, which Claim takes as deleted; this counts on stored
// versions not being 0.
int Current(const QSqlDatabase &db, Kind kind, int key)
{
    if (!SqlDialect::of(db).isShared())
        return 0;
    const Table table = tableOf(kind);
    QSqlQuery q =
        Run(db, QStringLiteral("SELECT RowVersion FROM %1 WHERE %2 = ?").arg(table.name, table.key),
            {key});
    return Next(q) ? q.value(0).toInt() : 0;
}

// Returns the version the row now has, which the next save must pass as loaded. If two callers
// both loaded 7, the first makes it 8 and gets 8; the second's update matches no row and it gets
// the exception.
int Claim(const QSqlDatabase &db, Kind kind, int key, int loaded)
{
    if (!SqlDialect::of(db).isShared())
        return 0;
    const Table table = tableOf(kind);
    // One statement both checks and claims: a second workstation saving at the same moment
    // waits for the first one's transaction, then finds the version moved on.
    QSqlQuery claim =
        Run(db,
            QStringLiteral("UPDATE %1 SET RowVersion = RowVersion + 1 WHERE %2 = ? AND "
                           "RowVersion = ?")
                .arg(table.name, table.key),
            {key, loaded});
    if (claim.numRowsAffected() == 1)
        return loaded + 1;
    // An update that matched nothing does not tell a deleted row from a newer version, so the row
    // is looked up again. The answer affects only the message and the flag in the exception; the
    // save is refused either way.
    const bool gone = Current(db, kind, key) == 0;
    if (kind == Kind::Template)
        throw SaveConflict(
            gone
                ? QCoreApplication::translate("RowVersion", "The template was deleted on another "
                                                            "workstation while you edited it here.")
                : QCoreApplication::translate("RowVersion",
                                              "The template was saved on another workstation "
                                              "after you opened it here."),
            gone);
    throw SaveConflict(
        gone ? QCoreApplication::translate("RowVersion", "The word list was deleted on "
                                                         "another workstation while you "
                                                         "edited it here.")
             : QCoreApplication::translate("RowVersion", "The word list was saved on another "
                                                         "workstation after you opened it "
                                                         "here."),
        gone);
}

} // namespace RowVersion
