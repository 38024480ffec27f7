// The template package import on any file, as a user might be sent one, into a fresh database
// made from the built-in schema. Besides not crashing: a refused package adds nothing, an
// accepted one adds exactly one template with at most a hundred distinct fields and a PNG
// picture or none, and the package file itself is never changed by being read.

#include "App.h"
#include "FuzzSupport.h"
#include "Schema.h"
#include "StoreError.h"
#include "TemplatePackage.h"
#include "TemplateStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

using FuzzSupport::fail;

namespace {

QString pristinePath()
{
    return FuzzSupport::scratchDir() + QStringLiteral("/pristine.db");
}

QString mainPath()
{
    return FuzzSupport::scratchDir() + QStringLiteral("/main.db");
}

QString packageFolder()
{
    return FuzzSupport::scratchDir() + QStringLiteral("/package");
}

QSqlQuery query(const QString &sql)
{
    QSqlQuery q(App::Connection());
    if (!q.exec(sql))
        fail("the main database cannot be checked",
             q.lastError().text() + QStringLiteral(" in ") + sql);
    return q;
}

qlonglong count(const QString &sql)
{
    QSqlQuery q = query(sql);
    if (!q.next())
        fail("a count returned no row", sql);
    return q.value(0).toLongLong();
}

void checkNothingAdded(const QString &reason)
{
    if (count(QStringLiteral("SELECT count(*) FROM Template")) != 0 ||
        count(QStringLiteral("SELECT count(*) FROM Field")) != 0)
        fail("a refused package left rows in the database", reason);
}

void checkAdded(const TemplatePackage::Imported &imported)
{
    if (imported.DocumentID != 1)
        fail("the first template of an empty database is not key 1",
             QString::number(imported.DocumentID));
    if (count(QStringLiteral("SELECT count(*) FROM Template")) != 1)
        fail("an import added other than one template");
    if (count(QStringLiteral("SELECT count(*) FROM Field WHERE DocumentID <> 1")) != 0)
        fail("an import added fields to another template");
    QSqlQuery fields = query(QStringLiteral("SELECT FieldID FROM Field"));
    QSet<int> seen;
    while (fields.next()) {
        const int id = fields.value(0).toInt();
        if (id < 1 || id > 100 || seen.contains(id))
            fail("an imported field number is outside 1 to 100 or twice", QString::number(id));
        seen.insert(id);
    }

    TemplateStore store;
    store.OpenByID(1);
    if (!store.Read())
        fail("the imported template cannot be read back");
    FuzzSupport::expectEqual("the imported template's name", imported.DocumentName,
                             store.DocumentName);
    store.Close();
    QSqlQuery picture =
        query(QStringLiteral("SELECT TemplatePicture FROM Template WHERE DocumentID = 1"));
    picture.next();
    if (!picture.value(0).isNull() && !TemplateStore::IsPng(picture.value(0).toByteArray()))
        fail("an imported picture is not a PNG");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    QDir().mkpath(packageFolder());
    try {
        App::OpenConnection(pristinePath());
        Schema::Apply(App::Connection());
        App::CloseConnection();
    } catch (const StoreError &error) {
        fail("cannot make the fresh database", error.message());
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QFile::remove(mainPath());
    if (!QFile::copy(pristinePath(), mainPath()))
        fail("cannot copy the fresh database");
    const QString package =
        FuzzSupport::writeInput(QStringLiteral("package/input.opkg"), data, size);
    try {
        App::OpenConnection(mainPath());
    } catch (const StoreError &error) {
        fail("cannot open the fresh database", error.message());
    }

    try {
        checkAdded(TemplatePackage::Import(package));
    } catch (const StoreError &error) {
        if (error.message().trimmed().isEmpty())
            fail("a refused package without a reason for the user");
        checkNothingAdded(error.message());
    } catch (const std::exception &error) {
        fail("an import failed with something other than a store error",
             QString::fromLocal8Bit(error.what()));
    }
    App::CloseConnection();

    QFile after(package);
    if (!after.open(QIODevice::ReadOnly) ||
        after.readAll() !=
            QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size)))
        fail("reading a package changed the file");
    const QStringList left = QDir(packageFolder()).entryList(QDir::Files | QDir::Hidden);
    if (left != QStringList{QStringLiteral("input.opkg")})
        fail("reading a package left files beside it", left.join(QLatin1Char(' ')));
    return 0;
}
