// Two workstations on one server database: each is a connection of its own, as two copies of
// the program on two machines are.

#include "App.h"
#include "FieldStore.h"
#include "RowVersion.h"
#include "TemplateStore.h"
#include "TestDatabase.h"
#include "TestMain.h"
#include "Transaction.h"
#include "WordListStore.h"
#include "WordStore.h"

#include <QSqlQuery>
#include <QThread>
#include <atomic>

namespace {

FieldData namedField(const QString &name)
{
    FieldData f;
    f.FieldName = name;
    f.FontName = QStringLiteral("Liberation Sans");
    f.FontSize = 12;
    return f;
}

// A template save as the window makes it: claim the version loaded, write the row and the
// fields, all in one transaction.
void saveTemplate(QSqlDatabase db, int key, int loaded, const QString &name,
                  const FieldDataList &fields)
{
    Transaction transaction(db);
    RowVersion::Claim(db, RowVersion::Kind::Template, key, loaded);
    TemplateStore store;
    store.StoreConnection = db;
    store.OpenByID(key);
    if (!store.Read())
        throw StoreError(QStringLiteral("gone"));
    store.Close();
    store.DocumentName = name;
    store.Save();
    FieldStore::ReplaceTemplateFields(db, key, fields);
    transaction.commit();
}

class SecondWorkstation
{
public:
    explicit SecondWorkstation(const TestDatabase &database)
        : db_(database.connectAgain(QStringLiteral("second-workstation")))
    {
    }
    ~SecondWorkstation()
    {
        db_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("second-workstation"));
    }
    QSqlDatabase db() const { return db_; }

private:
    QSqlDatabase db_;
};

} // namespace

class WorkstationsTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { TestDatabase::setBackend(TestDatabase::Backend::Postgres); }
    void cleanupTestCase() { TestDatabase::setBackend(TestDatabase::Backend::Sqlite); }
    void init() { OVERPRINT_REQUIRE_SERVER(); }

    void laterSaveOfAnOlderLoadIsRefused()
    {
        TestDatabase database;
        SecondWorkstation second(database);
        const int key = TemplateStore::CreateBlank(QStringLiteral("Invoice"), 0);
        const QSqlDatabase first = App::Connection();
        const int loadedFirst = RowVersion::Current(first, RowVersion::Kind::Template, key);
        const int loadedSecond = RowVersion::Current(second.db(), RowVersion::Kind::Template, key);
        QCOMPARE(loadedSecond, loadedFirst);
        QVERIFY(loadedFirst > 0);

        saveTemplate(first, key, loadedFirst, QStringLiteral("Invoice (first)"),
                     {namedField(QStringLiteral("a")), namedField(QStringLiteral("b"))});
        try {
            saveTemplate(second.db(), key, loadedSecond, QStringLiteral("Invoice (second)"),
                         {namedField(QStringLiteral("x"))});
            QFAIL("the second save should have been refused");
        } catch (const SaveConflict &conflict) {
            QVERIFY(!conflict.deleted());
            QVERIFY2(conflict.message().contains(QLatin1String("another workstation")),
                     qPrintable(conflict.message()));
        }

        // Nothing of the first save is lost, from either side.
        for (const QSqlDatabase &db : {first, second.db()}) {
            TemplateStore store;
            store.StoreConnection = db;
            store.OpenByID(key);
            QVERIFY(store.Read());
            QCOMPARE(store.DocumentName, QStringLiteral("Invoice (first)"));
            store.Close();
            const FieldDataList fields = FieldStore::ReadTemplateFields(db, key);
            QCOMPARE(fields.size(), 2);
            QCOMPARE(fields.at(1).FieldName, QStringLiteral("b"));
        }
        // Reloaded, the second workstation saves over the first's on purpose.
        const int reloaded = RowVersion::Current(second.db(), RowVersion::Kind::Template, key);
        saveTemplate(second.db(), key, reloaded, QStringLiteral("Invoice (second)"), {});
        QCOMPARE(RowVersion::Current(first, RowVersion::Kind::Template, key), reloaded + 1);
    }

    void saveOfADeletedTemplateSaysSo()
    {
        TestDatabase database;
        SecondWorkstation second(database);
        const int key = TemplateStore::CreateBlank(QStringLiteral("Gone"), 0);
        const int loaded = RowVersion::Current(second.db(), RowVersion::Kind::Template, key);
        TemplateStore().Delete(key);
        try {
            saveTemplate(second.db(), key, loaded, QStringLiteral("Back"), {});
            QFAIL("the save should have been refused");
        } catch (const SaveConflict &conflict) {
            QVERIFY(conflict.deleted());
        }
        QCOMPARE(TestDatabase::scalar(QStringLiteral("SELECT count(*) FROM Template")).toInt(), 0);
    }

    void wordListSaveIsGuardedToo()
    {
        TestDatabase database;
        SecondWorkstation second(database);
        WordListStore list;
        const int key = list.NewKey();
        list.IsNew = true;
        list.FUWID = key;
        list.FUWName = QStringLiteral("Carriers");
        list.Save();
        const int loaded = RowVersion::Current(second.db(), RowVersion::Kind::WordList, key);
        {
            Transaction transaction(App::Connection());
            RowVersion::Claim(App::Connection(), RowVersion::Kind::WordList, key, loaded);
            WordListStore::ReplaceList(key, QStringLiteral("Carriers"),
                                       {WordData{0, QStringLiteral("DHL")}});
            transaction.commit();
        }
        Transaction late(second.db());
        QVERIFY_THROWS_EXCEPTION(
            SaveConflict, RowVersion::Claim(second.db(), RowVersion::Kind::WordList, key, loaded));
        QCOMPARE(WordStore::ReadListWords(key).size(), 1);
    }

    // Both workstations add a template inside their own open transactions, as two users
    // pressing New at the same moment do; the highest key + 1 would give both the same.
    void templatesAddedAtOnceGetTheirOwnKeys()
    {
        TestDatabase database;
        SecondWorkstation second(database);
        TemplateStore::CreateBlank(QStringLiteral("existing"), 0);
        Transaction one(App::Connection());
        Transaction two(second.db());
        TemplateStore first;
        TemplateStore other;
        other.StoreConnection = second.db();
        const int a = first.NewKey();
        const int b = other.NewKey();
        QVERIFY(a != b);
        for (auto [store, key] : {std::pair{&first, a}, {&other, b}}) {
            store->IsNew = true;
            store->DocumentID = key;
            store->DocumentName = QStringLiteral("new %1").arg(key);
            store->Save();
        }
        one.commit();
        two.commit();
        QCOMPARE(TestDatabase::scalar(QStringLiteral("SELECT count(DISTINCT DocumentID) FROM "
                                                     "Template"))
                     .toInt(),
                 3);
    }
};

OVERPRINT_TEST(WorkstationsTest);

#include "tst_workstations.moc"
