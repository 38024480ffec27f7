#include "App.h"
#include "FieldStore.h"
#include "StoreError.h"
#include "TemplateStore.h"
#include "TestDatabase.h"
#include "TestMain.h"
#include "Transaction.h"
#include "WordListStore.h"
#include "WordStore.h"

#include <QBuffer>
#include <QImageWriter>
#include <QPainter>
#include <QSqlQuery>
#include <QTemporaryDir>

namespace {

int newTemplate(const QString &name = QStringLiteral("Form"))
{
    TemplateStore store;
    const int key = store.NewKey();
    store.IsNew = true;
    store.DocumentID = key;
    store.DocumentName = name;
    store.DocumentOrder = 100;
    store.Width = 100.0;
    store.Height = 100.0;
    store.Save();
    return key;
}

QImage testPicture()
{
    QImage image(64, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.fillRect(5, 5, 20, 10, QColor(200, 30, 40));
    p.fillRect(30, 20, 30, 15, QColor(10, 120, 220));
    return image;
}

bool samePixels(const QImage &a, const QImage &b)
{
    return a.convertToFormat(QImage::Format_ARGB32) == b.convertToFormat(QImage::Format_ARGB32);
}

QByteArray storedPicture(int key)
{
    return TestDatabase::scalar(
               QStringLiteral("SELECT TemplatePicture FROM Template WHERE DocumentID = %1")
                   .arg(key))
        .toByteArray();
}

// Saves template key the way the template editor does: read the row, change, save.
void editorSave(int key, const QString &pictureFile, const QString &sourcePath)
{
    TemplateStore store;
    store.OpenByID(key);
    QVERIFY(store.Read());
    store.TemplatePictureFile = pictureFile;
    store.PictureSourcePath = sourcePath;
    store.Save();
    store.Close();
}

FieldData field(int id, const QString &name)
{
    FieldData f;
    f.FieldID = id;
    f.FieldName = name;
    f.Left = 10.5;
    f.Top = 20.25;
    f.Width = 50;
    f.Height = 7;
    f.FontName = QStringLiteral("Liberation Sans");
    f.FontSize = 12.5;
    f.ForeColor = QStringLiteral("#FF102030");
    return f;
}

FieldDataList readFields(int key)
{
    return FieldStore::ReadTemplateFields(App::Connection(), key);
}

QStringList readWords(int list)
{
    QStringList result;
    for (const WordData &word : WordStore::ReadListWords(list))
        result << QStringLiteral("%1:%2").arg(word.WordID).arg(word.WordText);
    return result;
}

int newList(const QString &name)
{
    WordListStore store;
    const int key = store.NewKey();
    store.IsNew = true;
    store.FUWID = key;
    store.FUWName = name;
    store.Save();
    return key;
}

WordDataList words(const QStringList &texts)
{
    WordDataList result;
    for (const QString &text : texts)
        result << WordData{0, text};
    return result;
}

} // namespace

class TemplateStoreTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init() { OVERPRINT_REQUIRE_BACKEND(); }

    void keysStartAtOneAndReuseTheHighest()
    {
        TestDatabase db;
        TemplateStore store;
        QCOMPARE(store.GetMaxID(), 0);
        QCOMPARE(newTemplate(), 1);
        QCOMPARE(newTemplate(), 2);
        QCOMPARE(newTemplate(), 3);
        TemplateStore().Delete(3);
        // On the file the highest key is reused. A server never hands a key out twice: a
        // workstation that still shows the deleted template must not open another in its
        // place.
        QCOMPARE(newTemplate(), TestDatabase::onServer() ? 4 : 3);
    }

    void newTemplateRoundTrip()
    {
        TestDatabase db;
        const int key = newTemplate(QStringLiteral("Cheque"));
        TemplateStore store;
        store.OpenByID(key);
        QVERIFY(store.Read());
        QCOMPARE(store.DocumentName, QStringLiteral("Cheque"));
        QCOMPARE(store.DocumentOrder, 100);
        QCOMPARE(store.Width, 100.0);
        QCOMPARE(store.Height, 100.0);
        QVERIFY(store.TemplatePictureFile.isEmpty());
        QVERIFY(store.TemplatePicture().isNull());
        QVERIFY(TestDatabase::scalar(QStringLiteral("SELECT TemplatePicture IS NULL FROM Template"))
                    .toBool());
        QVERIFY(!store.Read());
    }

    void listingIsSortedByOrder()
    {
        TestDatabase db;
        for (const auto &[name, order] : {std::pair{"c", 30}, {"a", 10}, {"b", 20}, {"a2", 10}}) {
            TemplateStore store;
            store.IsNew = true;
            store.DocumentID = store.NewKey();
            store.DocumentName = QString::fromLatin1(name);
            store.DocumentOrder = order;
            store.Save();
        }
        QStringList names;
        TemplateStore store;
        store.OpenAll();
        while (store.Read())
            names << store.DocumentName;
        store.Close();
        QCOMPARE(names, QStringList({"a", "a2", "b", "c"}));
    }

    void missingKeyLeavesMembers()
    {
        TestDatabase db;
        newTemplate(QStringLiteral("Kept"));
        TemplateStore store;
        store.OpenByID(1);
        QVERIFY(store.Read());
        store.Close();
        store.OpenByID(42);
        QVERIFY(!store.Read());
        QCOMPARE(store.DocumentName, QStringLiteral("Kept"));
        QCOMPARE(store.DocumentID, 1);
    }

    void updatingAVanishedRowFails()
    {
        TestDatabase db;
        TemplateStore store;
        store.DocumentID = 7;
        QVERIFY_THROWS_EXCEPTION(StoreError, store.Save());
    }

    void pictureChosenKeptAndRemoved_data()
    {
        QTest::addColumn<QString>("format");
        QTest::newRow("png") << "png";
        QTest::newRow("bmp") << "bmp";
        QTest::newRow("jpeg") << "jpg";
    }
    void pictureChosenKeptAndRemoved()
    {
        QFETCH(QString, format);
        TestDatabase db;
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("scan.") + format);
        QVERIFY(testPicture().save(file, nullptr, 100));
        QImage expected(file); // what the file decodes to (JPEG is lossy)

        const int key = newTemplate();
        editorSave(key, QStringLiteral("scan.") + format, file);
        const QByteArray first = storedPicture(key);
        QVERIFY(TemplateStore::IsPng(first));
        QVERIFY(samePixels(QImage::fromData(first), expected));

        // Saving again without a new choice keeps the same pixels, still as PNG.
        editorSave(key, QStringLiteral("scan.") + format, QString());
        QVERIFY(samePixels(QImage::fromData(storedPicture(key)), expected));

        // A chosen file that has vanished by the time of the save is ignored.
        QFile::remove(file);
        editorSave(key, QStringLiteral("scan.") + format, file);
        QVERIFY(samePixels(QImage::fromData(storedPicture(key)), expected));

        TemplateStore reader;
        reader.OpenByID(key);
        QVERIFY(reader.Read());
        QVERIFY(samePixels(reader.TemplatePicture(), expected));
        reader.Close();

        // An empty picture file name removes the picture, whatever path is given.
        QVERIFY(testPicture().save(file));
        editorSave(key, QString(), file);
        QVERIFY(TestDatabase::scalar(QStringLiteral("SELECT TemplatePicture IS NULL FROM Template"))
                    .toBool());
    }

    void storedNonPngPictureIsConvertedOnSave()
    {
        TestDatabase db;
        const int key = newTemplate();
        QByteArray bmp;
        {
            QBuffer buffer(&bmp);
            buffer.open(QIODevice::WriteOnly);
            QVERIFY(testPicture().save(&buffer, "BMP"));
        }
        QSqlQuery q(db.db());
        q.prepare(QStringLiteral("UPDATE Template SET TemplatePictureFile = 'old.bmp', "
                                 "TemplatePicture = ? WHERE DocumentID = ?"));
        q.addBindValue(bmp);
        q.addBindValue(key);
        QVERIFY(q.exec());
        editorSave(key, QStringLiteral("old.bmp"), QString());
        QVERIFY(TemplateStore::IsPng(storedPicture(key)));
        QVERIFY(samePixels(QImage::fromData(storedPicture(key)), testPicture()));
    }

    void unreadableChosenPictureIsAnErrorNotALoss()
    {
        TestDatabase db;
        QTemporaryDir dir;
        const QString good = dir.filePath(QStringLiteral("good.png"));
        QVERIFY(testPicture().save(good));
        const int key = newTemplate();
        editorSave(key, QStringLiteral("good.png"), good);
        const QString bad = dir.filePath(QStringLiteral("bad.png"));
        QFile badFile(bad);
        QVERIFY(badFile.open(QIODevice::WriteOnly));
        badFile.write("not a picture");
        badFile.close();
        QVERIFY_THROWS_EXCEPTION(StoreError, editorSave(key, QStringLiteral("bad.png"), bad));
        QVERIFY(samePixels(QImage::fromData(storedPicture(key)), testPicture()));
    }

    void listingDefersThePicture()
    {
        TestDatabase db;
        const int key = newTemplate();
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("a.png"));
        QVERIFY(testPicture().save(file));
        editorSave(key, QStringLiteral("a.png"), file);
        TemplateStore store;
        store.OpenAll();
        QVERIFY(store.Read());
        store.Close();
        QVERIFY(samePixels(store.TemplatePicture(), testPicture()));
    }

    // Decoding into the memory of a picture nobody needs any more must give exactly the stored
    // picture, and must never write into one that something still shows.
    void pictureDecodesIntoAnotherPicturesMemory_data()
    {
        QTest::addColumn<QImage>("reuse");
        QTest::addColumn<bool>("stillShown");
        QImage black(64, 40, QImage::Format_RGB32);
        black.fill(Qt::black);
        QTest::newRow("same size, free") << black.copy() << false;
        QTest::newRow("same size, still shown") << black.copy() << true;
        QTest::newRow("other size") << QImage(10, 10, QImage::Format_RGB32) << false;
        QTest::newRow("other format") << QImage(64, 40, QImage::Format_Grayscale8) << false;
        QTest::newRow("none") << QImage() << false;
    }
    void pictureDecodesIntoAnotherPicturesMemory()
    {
        QFETCH(QImage, reuse);
        QFETCH(bool, stillShown);
        TestDatabase db;
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("a.png"));
        QVERIFY(testPicture().save(file));
        const int key = newTemplate();
        editorSave(key, QStringLiteral("a.png"), file);

        const QImage shown = stillShown ? reuse : QImage();
        const QImage before = shown.copy();
        TemplateStore store;
        store.OpenByID(key);
        QVERIFY(store.Read());
        const QImage picture = store.TemplatePicture(std::move(reuse));
        store.Close();
        QVERIFY(samePixels(picture, testPicture()));
        QCOMPARE(shown, before);

        // Stored bytes that do not decode give no picture, not the reused memory.
        QSqlQuery damage(db.db());
        QVERIFY(damage.prepare(QStringLiteral("UPDATE Template SET TemplatePicture = ?")));
        damage.addBindValue(QByteArray::fromHex("89504E470D0A1A0A0000"));
        QVERIFY(damage.exec());
        QImage spare(64, 40, QImage::Format_RGB32);
        spare.fill(Qt::black);
        TemplateStore broken;
        broken.OpenByID(key);
        QVERIFY(broken.Read());
        QVERIFY(broken.TemplatePicture(std::move(spare)).isNull());
        QVERIFY(broken.HasPictureData());
        broken.Close();
    }

    void textsRoundTrip_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("quotes") << QStringLiteral("O'Brien \"Ltd\"");
        QTest::newRow("sql") << QStringLiteral("x'); DROP TABLE Template; --");
        QTest::newRow("percent") << QStringLiteral("100% _match_ %s");
        QTest::newRow("scripts") << QStringLiteral(
            "Ünïcödé 日本語 עברית Ελληνικά 🧾");
        QTest::newRow("long") << QString(600, QLatin1Char('x')) + QStringLiteral("end");
        QTest::newRow("empty") << QString();
    }
    void textsRoundTrip()
    {
        QFETCH(QString, text);
        TestDatabase db;
        const int key = newTemplate(text);
        TemplateStore store;
        store.OpenByID(key);
        QVERIFY(store.Read());
        QCOMPARE(store.DocumentName, text);
        store.Close();

        FieldData f = field(1, text);
        f.DefaultValue = text;
        FieldStore::ReplaceTemplateFields(db.db(), key, {f});
        QCOMPARE(readFields(key).value(0).FieldName, text);
        QCOMPARE(readFields(key).value(0).DefaultValue, text);

        const int list = newList(text);
        QCOMPARE(WordListStore::NameOf(list), text);
        WordStore::ReplaceListWords(list, words({text}));
        QCOMPARE(readWords(list), QStringList({QStringLiteral("1:") + text}));
        QCOMPARE(TestDatabase::scalar(QStringLiteral("SELECT COUNT(*) FROM Template")).toInt(), 1);
    }

    void deleteRemovesFieldsAndKeepsWordLists()
    {
        TestDatabase db;
        const int a = newTemplate(), b = newTemplate();
        FieldStore::ReplaceTemplateFields(db.db(), a, {field(1, "a1"), field(2, "a2")});
        FieldStore::ReplaceTemplateFields(db.db(), b, {field(1, "b1")});
        newList(QStringLiteral("L"));
        TemplateStore().Delete(a);
        QVERIFY(readFields(a).isEmpty());
        QCOMPARE(readFields(b).size(), 1);
        QCOMPARE(TestDatabase::scalar(QStringLiteral("SELECT COUNT(*) FROM FUW")).toInt(), 1);
    }

    void deleteIsAllOrNothing()
    {
        TestDatabase db;
        const int key = newTemplate();
        FieldStore::ReplaceTemplateFields(db.db(), key, {field(1, "f")});
        TestDatabase::refuse(QStringLiteral("Field"), QStringLiteral("DELETE"),
                             QStringLiteral("1 = 1"), QStringLiteral("refused"));
        QVERIFY_THROWS_EXCEPTION(StoreError, TemplateStore().Delete(key));
        QCOMPARE(TestDatabase::scalar(QStringLiteral("SELECT COUNT(*) FROM Template")).toInt(), 1);
        QCOMPARE(readFields(key).size(), 1);
    }
};

class FieldStoreTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init() { OVERPRINT_REQUIRE_BACKEND(); }

    void emptyTemplateHasNoFields()
    {
        TestDatabase db;
        QVERIFY(readFields(newTemplate()).isEmpty());
    }

    void renumberedInListOrderKeepingBond()
    {
        TestDatabase db;
        const int key = newTemplate();
        FieldData copied = field(9, "c");
        copied.BondFieldID = 5;
        FieldStore::ReplaceTemplateFields(db.db(), key, {field(5, "a"), field(2, "b"), copied});
        const FieldDataList read = readFields(key);
        QCOMPARE(read.size(), 3);
        QCOMPARE(read[0].FieldName, QStringLiteral("a"));
        QCOMPARE(read[1].FieldName, QStringLiteral("b"));
        QCOMPARE(read[2].FieldName, QStringLiteral("c"));
        for (int i = 0; i < 3; ++i)
            QCOMPARE(read[i].FieldID, i + 1);
        QCOMPARE(read[2].BondFieldID, 5);
    }

    void everyMemberRoundTrips()
    {
        TestDatabase db;
        const int key = newTemplate();
        FieldData f = field(1, QStringLiteral("Total"));
        f.WordWrap = true;
        f.RowSpacing = 1.5;
        f.WordSpacing = 2.5;
        f.DefaultValue = QStringLiteral("42.00");
        f.EditHidden = true;
        f.FUWID = 3;
        f.FontItalic = true;
        f.FontBold = true;
        f.BondFieldID = 4;
        FieldStore::ReplaceTemplateFields(db.db(), key, {f});
        QCOMPARE(readFields(key), FieldDataList({f}));
    }

    void yesNoIsExactlyOne_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<bool>("expected");
        QTest::newRow("0") << 0 << false;
        QTest::newRow("1") << 1 << true;
        QTest::newRow("2") << 2 << false;
        QTest::newRow("-1") << -1 << false;
    }
    void yesNoIsExactlyOne()
    {
        QFETCH(int, stored);
        QFETCH(bool, expected);
        TestDatabase db;
        const int key = newTemplate();
        FieldStore::ReplaceTemplateFields(db.db(), key, {field(1, "f")});
        TestDatabase::exec(QStringLiteral("UPDATE Field SET WordWrap = %1, EditHidden = %1, "
                                          "FontBold = %1, FontItalic = %1")
                               .arg(stored));
        const FieldData read = readFields(key).value(0);
        QCOMPARE(read.WordWrap, expected);
        QCOMPARE(read.EditHidden, expected);
        QCOMPARE(read.FontBold, expected);
        QCOMPARE(read.FontItalic, expected);
    }

    void templatesAreIndependent()
    {
        TestDatabase db;
        const int a = newTemplate(), b = newTemplate();
        FieldStore::ReplaceTemplateFields(db.db(), a,
                                          {field(1, "a1"), field(2, "a2"), field(3, "a3")});
        FieldStore::ReplaceTemplateFields(db.db(), b,
                                          {field(1, "b1"), field(2, "b2"), field(3, "b3")});
        FieldStore().DeleteByTemplate(a);
        QVERIFY(readFields(a).isEmpty());
        QCOMPARE(readFields(b).size(), 3);
        QCOMPARE(readFields(b)[2].FieldName, QStringLiteral("b3"));
    }

    void failedReplaceKeepsPreviousFields()
    {
        TestDatabase db;
        const int key = newTemplate();
        FieldStore::ReplaceTemplateFields(db.db(), key, {field(1, "old1"), field(2, "old2")});
        // The second INSERT of the next save fails.
        TestDatabase::refuse(QStringLiteral("Field"), QStringLiteral("INSERT"),
                             QStringLiteral("NEW.FieldID = 2"), QStringLiteral("disk on fire"));
        try {
            FieldStore::ReplaceTemplateFields(db.db(), key, {field(1, "new1"), field(2, "new2")});
            QFAIL("the save should have failed");
        } catch (const StoreError &error) {
            QCOMPARE(error.message(), QStringLiteral("disk on fire"));
        }
        const FieldDataList read = readFields(key);
        QCOMPARE(read.size(), 2);
        QCOMPARE(read[0].FieldName, QStringLiteral("old1"));
    }

    void nullColumnIsAnError()
    {
        TestDatabase db;
        TestDatabase::exec(QStringLiteral("CREATE TABLE Loose AS SELECT * FROM Field"));
        TestDatabase::exec(QStringLiteral("DROP TABLE Field"));
        TestDatabase::exec(QStringLiteral("ALTER TABLE Loose RENAME TO Field"));
        TestDatabase::exec(QStringLiteral(
            "INSERT INTO Field (FieldID, DocumentID, FieldName) VALUES (1, 1, NULL)"));
        FieldStore store;
        store.OpenByTemplate(1);
        QVERIFY_THROWS_EXCEPTION(StoreError, store.Read());
    }
};

class WordStoreTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init() { OVERPRINT_REQUIRE_BACKEND(); }

    void firstListGetsKeyOneAndNoWords()
    {
        TestDatabase db;
        QCOMPARE(WordListStore().GetMaxID(), 0);
        const int key = newList(QStringLiteral("Units"));
        QCOMPARE(key, 1);
        QCOMPARE(WordListStore::NameOf(1), QStringLiteral("Units"));
        QVERIFY(readWords(1).isEmpty());
    }

    void renameUpdatesTheRow()
    {
        TestDatabase db;
        const int key = newList(QStringLiteral("Old"));
        WordListStore store;
        store.OpenByID(key);
        QVERIFY(store.Read());
        store.FUWName = QStringLiteral("New");
        store.Save();
        store.Close();
        QCOMPARE(WordListStore::NameOf(key), QStringLiteral("New"));
        QCOMPARE(TestDatabase::scalar(QStringLiteral("SELECT COUNT(*) FROM FUW")).toInt(), 1);
    }

    void wordsKeepTheirNewOrder()
    {
        TestDatabase db;
        const int key = newList(QStringLiteral("L"));
        WordStore::ReplaceListWords(key, words({"A", "B", "C"}));
        WordStore::ReplaceListWords(key, words({"C", "A", "B"}));
        QCOMPARE(readWords(key), QStringList({"1:C", "2:A", "3:B"}));
        WordStore::ReplaceListWords(key, {});
        QVERIFY(readWords(key).isEmpty());
    }

    void listsAreIndependent()
    {
        TestDatabase db;
        const int a = newList(QStringLiteral("a")), b = newList(QStringLiteral("b"));
        WordStore::ReplaceListWords(a, words({"a1", "a2", "a3"}));
        WordStore::ReplaceListWords(b, words({"b1", "b2", "b3"}));
        WordStore::ReplaceListWords(a, words({"x"}));
        QCOMPARE(readWords(b), QStringList({"1:b1", "2:b2", "3:b3"}));
        QCOMPARE(readWords(a), QStringList({"1:x"}));
    }

    void deletingAListRemovesItsWordsOnly()
    {
        TestDatabase db;
        const int a = newList(QStringLiteral("a")), b = newList(QStringLiteral("b"));
        WordStore::ReplaceListWords(a, words({"a1"}));
        WordStore::ReplaceListWords(b, words({"b1"}));
        const int form = newTemplate();
        FieldData f = field(1, "uses a");
        f.FUWID = a;
        FieldStore::ReplaceTemplateFields(db.db(), form, {f});
        WordListStore().Delete(a);
        QVERIFY(readWords(a).isEmpty());
        QCOMPARE(readWords(b).size(), 1);
        QCOMPARE(readFields(form).value(0).FUWID, a);
        QVERIFY(WordListStore::NameOf(a).isEmpty());
        QCOMPARE(newList(QStringLiteral("c")), b + 1);
    }

    void failedReplaceKeepsPreviousWords()
    {
        TestDatabase db;
        const int key = newList(QStringLiteral("L"));
        WordStore::ReplaceListWords(key, words({"keep1", "keep2"}));
        TestDatabase::refuse(QStringLiteral("Word"), QStringLiteral("INSERT"),
                             QStringLiteral("NEW.WordID = 2"), QStringLiteral("refused"));
        QVERIFY_THROWS_EXCEPTION(StoreError, WordStore::ReplaceListWords(key, words({"n1", "n2"})));
        QCOMPARE(readWords(key), QStringList({"1:keep1", "2:keep2"}));
    }
};

class TransactionTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init() { OVERPRINT_REQUIRE_BACKEND(); }

    void nestedRollbackKeepsOuterWork()
    {
        TestDatabase db;
        Transaction outer(db.db());
        newList(QStringLiteral("outer"));
        {
            Transaction inner(db.db());
            newList(QStringLiteral("inner"));
        } // rolled back
        outer.commit();
        QCOMPARE(TestDatabase::scalar(QStringLiteral("SELECT COUNT(*) FROM FUW")).toInt(), 1);
        QCOMPARE(TestDatabase::scalar(QStringLiteral("SELECT FUWName FROM FUW")).toString(),
                 QStringLiteral("outer"));
    }
};

OVERPRINT_BACKEND_TEST(TemplateStoreTest);
OVERPRINT_BACKEND_TEST(FieldStoreTest);
OVERPRINT_BACKEND_TEST(WordStoreTest);
OVERPRINT_BACKEND_TEST(TransactionTest);

#include "tst_store.moc"
