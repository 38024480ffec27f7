/*
 * Checks store calls against a real database by writing through one store call, reading back and
 * comparing the rows as "id:text" strings. Each test makes its own TestDatabase before its first
 * store call and expects keys and numbers counted from 1, so no test builds on rows another one
 * left. The helpers above the class build fields and words without numbers; the numbers in the
 * expected strings come from the replace calls, by position in the list handed over.
 */
#include "App.h"
#include "FieldStore.h"
#include "StoreError.h"
#include "TemplateStore.h"
#include "TestDatabase.h"
#include "TestMain.h"
#include "WordListStore.h"
#include "WordStore.h"

namespace {

FieldData named(const QString &name)
{
    FieldData f;
    f.FieldName = name;
    f.Width = 40;
    f.Height = 7;
    f.FontName = QStringLiteral("Liberation Sans");
    f.FontSize = 12;
    f.ForeColor = QStringLiteral("#FF000000");
    return f;
}

// Number and name go into one string, so a single comparison covers numbering, names and order,
// and a failure shows which entry differs.
QStringList namesOf(const FieldDataList &fields)
{
    QStringList names;
    for (const FieldData &f : fields)
        names << QStringLiteral("%1:%2").arg(f.FieldID).arg(f.FieldName);
    return names;
}

QStringList textsOf(const WordDataList &words)
{
    QStringList texts;
    for (const WordData &w : words)
        texts << QStringLiteral("%1:%2").arg(w.WordID).arg(w.WordText);
    return texts;
}

// The 0 is a placeholder WordID: the tests expect 1, 2, 3 in list order after ReplaceListWords.
WordDataList wordsFrom(const QStringList &texts)
{
    WordDataList words;
    for (const QString &t : texts)
        words.append(WordData{0, t});
    return words;
}

// Saves an empty word list under a fresh key and returns that key. NewKey comes first because the
// key has to be in FUWID before Save.
int newList(const QString &name)
{
    WordListStore store;
    const int key = store.NewKey();
    store.Close();
    store.IsNew = true;
    store.FUWID = key;
    store.FUWName = name;
    store.Save();
    return key;
}

} // namespace

// The calls that do one whole job for a caller: read a template's fields or a list's words in
// one go, replace a list, create a blank template.
class StoreWholeJobsTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs init before each test function and again for each data row.
    void init() { OVERPRINT_REQUIRE_BACKEND(); }

    void templateFieldsInFieldIDOrder_data()
    {
        QTest::addColumn<int>("limit");
        QTest::addColumn<QStringList>("expected");
        // A limit of -1, which is not a row count, has to give all four fields.
        QTest::newRow("all") << -1 << QStringList{"1:a", "2:b", "3:c", "4:d"};
        QTest::newRow("limited") << 2 << QStringList{"1:a", "2:b"};
        QTest::newRow("limit above count") << 100 << QStringList{"1:a", "2:b", "3:c", "4:d"};
    }
    void templateFieldsInFieldIDOrder()
    {
        QFETCH(int, limit);
        QFETCH(QStringList, expected);
        TestDatabase db;
        const int first = TemplateStore::CreateBlank(QStringLiteral("First"), 0);
        const int second = TemplateStore::CreateBlank(QStringLiteral("Second"), 0);
        FieldStore::ReplaceTemplateFields(db.db(), first,
                                          {named("a"), named("b"), named("c"), named("d")});
        // The second template also numbers from 1, so a read that ignored the template's key would
        // mix "1:other" into the first one's fields.
        FieldStore::ReplaceTemplateFields(db.db(), second, {named("other")});
        QCOMPARE(namesOf(FieldStore::ReadTemplateFields(db.db(), first, limit)), expected);
        QCOMPARE(namesOf(FieldStore::ReadTemplateFields(db.db(), second)), QStringList{"1:other"});
        QVERIFY(FieldStore::ReadTemplateFields(db.db(), 99).isEmpty());
    }

    void listWordsInWordIDOrder()
    {
        TestDatabase db;
        const int a = newList(QStringLiteral("a")), b = newList(QStringLiteral("b"));
        // The words are deliberately out of alphabetical order: sorting by text would give A, B, C
        // and fail.
        WordStore::ReplaceListWords(a, wordsFrom({"C", "A", "B"}));
        WordStore::ReplaceListWords(b, wordsFrom({"other"}));
        QCOMPARE(textsOf(WordStore::ReadListWords(a)), QStringList({"1:C", "2:A", "3:B"}));
        QCOMPARE(textsOf(WordStore::ReadListWords(b)), QStringList{"1:other"});
        QVERIFY(WordStore::ReadListWords(99).isEmpty());
    }

    void replaceListRenamesAndRefills()
    {
        TestDatabase db;
        const int a = newList(QStringLiteral("Carriers")), b = newList(QStringLiteral("Units"));
        WordStore::ReplaceListWords(b, wordsFrom({"kg"}));
        WordListStore::ReplaceList(a, QStringLiteral("Couriers"), wordsFrom({"Post", "Rail"}));
        QCOMPARE(WordListStore::NameOf(a), QStringLiteral("Couriers"));
        QCOMPARE(textsOf(WordStore::ReadListWords(a)), QStringList({"1:Post", "2:Rail"}));
        QCOMPARE(WordListStore::NameOf(b), QStringLiteral("Units"));
        QCOMPARE(textsOf(WordStore::ReadListWords(b)), QStringList{"1:kg"});
    }

    void failedReplaceListKeepsNameAndWords()
    {
        TestDatabase db;
        const int key = newList(QStringLiteral("Old name"));
        WordStore::ReplaceListWords(key, wordsFrom({"keep1", "keep2"}));
        // Set up only after the old words are in, since "keep2" is itself numbered 2 and would be
        // refused. The replacement then fails at "n2", its second word, so a partly kept change
        // would show as a new name or as missing or mixed words.
        TestDatabase::refuse(QStringLiteral("Word"), QStringLiteral("INSERT"),
                             QStringLiteral("NEW.WordID = 2"), QStringLiteral("refused"));
        QVERIFY_THROWS_EXCEPTION(
            StoreError,
            WordListStore::ReplaceList(key, QStringLiteral("New name"), wordsFrom({"n1", "n2"})));
        QCOMPARE(WordListStore::NameOf(key), QStringLiteral("Old name"));
        QCOMPARE(textsOf(WordStore::ReadListWords(key)), QStringList({"1:keep1", "2:keep2"}));
    }

    void blankTemplateTakesTheNextKeyAndTheDefaults()
    {
        TestDatabase db;
        QCOMPARE(TemplateStore::CreateBlank(QStringLiteral("One"), 0), 1);
        // Moves the only template from key 1 to 7. The next key must then be 8, one above the
        // highest, where counting rows would give 2.
        TestDatabase::exec(QStringLiteral("UPDATE Template SET DocumentID = 7"));
        const int key = TemplateStore::CreateBlank(QStringLiteral("Two"), 3);
        QCOMPARE(key, 8);
        TemplateStore store;
        store.OpenByID(key);
        QVERIFY(store.Read());
        QCOMPARE(store.DocumentName, QStringLiteral("Two"));
        QCOMPARE(store.CategoryID, 3);
        QCOMPARE(store.DocumentOrder, TemplateStore::NewTemplateOrder);
        QCOMPARE(store.Width, TemplateStore::NewTemplateWidth);
        QCOMPARE(store.Height, TemplateStore::NewTemplateHeight);
        QVERIFY(store.TemplatePictureFile.isEmpty());
        QVERIFY(!store.HasPictureData());
        store.Close();
    }
};

OVERPRINT_BACKEND_TEST(StoreWholeJobsTest);
#include "tst_readall.moc"
