#include "App.h"
#include "FieldStore.h"
#include "Schema.h"
#include "TemplatePackage.h"
#include "TemplateStore.h"
#include "TestDatabase.h"
#include "FileSizeLimit.h"
#include "TestMain.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <QFileInfo>

#include <sys/stat.h>

namespace {

QImage formPicture()
{
    QImage image(120, 80, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.fillRect(10, 10, 40, 20, QColor(200, 30, 40));
    p.fillRect(60, 40, 50, 30, QColor(10, 120, 220));
    return image;
}

bool samePixels(const QImage &a, const QImage &b)
{
    return a.convertToFormat(QImage::Format_ARGB32) == b.convertToFormat(QImage::Format_ARGB32);
}

FieldData field(int id, const QString &name, int fuwID)
{
    FieldData f;
    f.FieldID = id;
    f.FieldName = name;
    f.Left = 10.25 * id;
    f.Top = 20.5 + id;
    f.Width = 55.125;
    f.Height = 7.75;
    f.WordWrap = id % 2 == 1;
    f.RowSpacing = 1.5;
    f.WordSpacing = 0.25;
    f.DefaultValue = QStringLiteral("Default %1 \u00e4").arg(id);
    f.EditHidden = id == 3;
    f.FUWID = fuwID;
    f.FontName = id == 2 ? QStringLiteral("DejaVu Serif") : QStringLiteral("Liberation Sans");
    f.FontSize = 10.5 + id;
    f.FontItalic = id == 2;
    f.FontBold = id != 2;
    f.ForeColor = QStringLiteral("#FF10%1030").arg(id);
    f.BondFieldID = id == 3 ? 1 : 0;
    return f;
}

FieldDataList threeFields()
{
    return {field(1, QStringLiteral("Customer"), 2), field(2, QStringLiteral("Street"), 0),
            field(3, QStringLiteral("Carrier"), 5)};
}

// A template as the editors leave it: JPEG-free but stored from a chosen picture.
int addTemplate(const QString &name, bool withPicture = true,
                const FieldDataList &fields = threeFields())
{
    TemplateStore store;
    const int key = store.GetMaxID() + 1;
    store.IsNew = true;
    store.DocumentID = key;
    store.CategoryID = 4;
    store.DocumentName = name;
    store.DocumentOrder = 7;
    store.Width = 148.5;
    store.Height = 210.25;
    if (withPicture) {
        store.TemplatePictureFile = QStringLiteral("scan.bmp");
        store.setTemplatePicture(formPicture());
    }
    store.Save();
    FieldStore::ReplaceTemplateFields(App::Connection(), key, fields);
    return key;
}

FieldDataList fieldsOf(int key)
{
    FieldDataList list;
    FieldStore store;
    store.OpenByTemplate(key);
    while (store.Read())
        list.append(store.ToFieldData());
    store.Close();
    return list;
}

int rowCount(const QString &table)
{
    return TestDatabase::scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt();
}

// Runs statements on a file of our own making through a connection of its own.
void makeSqlite(const QString &path, const QStringList &statements)
{
    const QString name = QStringLiteral("fixture-") + path;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QSqlQuery query(db);
        for (const QString &statement : statements)
            QVERIFY2(query.exec(statement), qPrintable(query.lastError().text() + statement));
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

QString sqlite3(const QString &file, const QString &sql)
{
    QProcess tool;
    tool.start(QStringLiteral("sqlite3"), {QStringLiteral("-readonly"), file, sql});
    if (!tool.waitForFinished() || tool.exitCode() != 0)
        return QStringLiteral("sqlite3 failed: ") + QString::fromUtf8(tool.readAllStandardError());
    return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}


const QString kGoodTemplateRow = QStringLiteral(
    "INSERT INTO Template (DocumentID, DocumentName, Width, Height) VALUES (0, 'Form', 100, 50)");
const QString kGoodFieldRow =
    QStringLiteral("INSERT INTO Field (FieldID, DocumentID, FieldName) VALUES (1, 0, 'A')");

} // namespace

class TemplatePackageTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir dir_;
    QString path(const QString &name) const { return dir_.filePath(name); }

private Q_SLOTS:
    void init()
    {
        if (!QStandardPaths::findExecutable(QStringLiteral("sqlite3")).isEmpty())
            return;
        QFAIL("the sqlite3 command-line tool is missing: install sqlite3 (setup.sh does)");
    }

    void exportWritesTheTwoTablesAndOneTemplate()
    {
        TestDatabase db;
        addTemplate(QStringLiteral("Other"));
        const int key = addTemplate(QStringLiteral("Delivery note"));
        const QString file = path(QStringLiteral("export.opkg"));
        TemplatePackage::Export(key, file);

        QCOMPARE(sqlite3(file, QStringLiteral("SELECT DocumentID, CategoryID, DocumentName, "
                                              "DocumentOrder, Width, Height, TemplatePictureFile "
                                              "FROM Template")),
                 QStringLiteral("0|0|Delivery note|7|148.5|210.25|scan.bmp"));
        QCOMPARE(sqlite3(file, QStringLiteral("SELECT hex(substr(TemplatePicture, 1, 8)) FROM "
                                              "Template")),
                 QStringLiteral("89504E470D0A1A0A"));
        QCOMPARE(sqlite3(file, QStringLiteral("SELECT group_concat(FieldID || ':' || "
                                              "DocumentID || ':' || FUWID, ' ') FROM Field")),
                 QStringLiteral("1:0:0 2:0:0 3:0:0"));
        QCOMPARE(sqlite3(file, QStringLiteral("SELECT group_concat(name, ' ') FROM (SELECT name "
                                              "FROM sqlite_schema WHERE name NOT LIKE "
                                              "'sqlite_%' ORDER BY name)")),
                 QStringLiteral("Field Template"));
        for (const QString &table : {QStringLiteral("Template"), QStringLiteral("Field")}) {
            QCOMPARE(sqlite3(file, QStringLiteral("SELECT sql FROM sqlite_schema WHERE name = '%1'")
                                       .arg(table)),
                     Schema::CreateStatement(table));
        }
        // Readable like any other file the user saves, not private like a temporary file.
        QVERIFY(QFileInfo(file).permissions().testFlag(QFileDevice::ReadOther) ||
                (::umask(::umask(0)) & S_IROTH));
        // The main database is only read.
        QCOMPARE(rowCount(QStringLiteral("Template")), 2);
        QCOMPARE(fieldsOf(key).value(0).FUWID, 2);
        QCOMPARE(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("export.opkg")});
    }

    void roundTripKeepsEverythingThatPrints()
    {
        TestDatabase db;
        const int key = addTemplate(QStringLiteral("Delivery note"));
        const QString file = path(QStringLiteral("round.opkg"));
        TemplatePackage::Export(key, file);

        const TemplatePackage::Imported imported = TemplatePackage::Import(file);
        QCOMPARE(imported.DocumentID, key + 1);
        QCOMPARE(imported.DocumentName, QStringLiteral("Delivery note"));

        TemplateStore copy;
        copy.OpenByID(imported.DocumentID);
        QVERIFY(copy.Read());
        QCOMPARE(copy.DocumentName, QStringLiteral("Delivery note"));
        QCOMPARE(copy.DocumentOrder, 0);
        QCOMPARE(copy.CategoryID, 0);
        QCOMPARE(copy.Width, 148.5);
        QCOMPARE(copy.Height, 210.25);
        QCOMPARE(copy.TemplatePictureFile, QStringLiteral("scan.bmp"));
        QVERIFY(samePixels(copy.TemplatePicture(), formPicture()));
        copy.Close();
        QVERIFY(TemplateStore::IsPng(
            TestDatabase::scalar(QStringLiteral("SELECT TemplatePicture FROM Template WHERE "
                                                "DocumentID = %1")
                                     .arg(imported.DocumentID))
                .toByteArray()));

        FieldDataList expected = threeFields();
        for (FieldData &f : expected)
            f.FUWID = 0; // word lists do not travel
        QCOMPARE(fieldsOf(imported.DocumentID), expected);
        QCOMPARE(fieldsOf(key), threeFields());
    }

    void pictureOfAnotherFormatBecomesPng()
    {
        TestDatabase db;
        QByteArray bmp;
        {
            QBuffer buffer(&bmp);
            buffer.open(QIODevice::WriteOnly);
            QVERIFY(formPicture().save(&buffer, "BMP"));
        }
        // A database written before pictures were kept as PNG.
        const int key = addTemplate(QStringLiteral("Old scan"), false);
        QSqlQuery update(App::Connection());
        update.prepare(QStringLiteral("UPDATE Template SET TemplatePictureFile = 'scan.bmp', "
                                      "TemplatePicture = ? WHERE DocumentID = ?"));
        update.addBindValue(bmp);
        update.addBindValue(key);
        QVERIFY(update.exec());

        const QString file = path(QStringLiteral("bmp.opkg"));
        TemplatePackage::Export(key, file);
        QCOMPARE(sqlite3(file, QStringLiteral("SELECT hex(substr(TemplatePicture, 1, 8)) FROM "
                                              "Template")),
                 QStringLiteral("89504E470D0A1A0A"));

        // A package written by another program, holding the BMP itself.
        const QString foreign = path(QStringLiteral("foreign-bmp.opkg"));
        makeSqlite(foreign, {Schema::CreateStatement(QStringLiteral("Template")),
                             Schema::CreateStatement(QStringLiteral("Field"))});
        {
            QSqlDatabase other =
                QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bmp-fixture"));
            other.setDatabaseName(foreign);
            QVERIFY(other.open());
            QSqlQuery insert(other);
            insert.prepare(QStringLiteral("INSERT INTO Template (DocumentID, DocumentName, "
                                          "TemplatePictureFile, TemplatePicture) VALUES (0, "
                                          "'Foreign', 'scan.bmp', ?)"));
            insert.addBindValue(bmp);
            QVERIFY(insert.exec());
            other.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("bmp-fixture"));
        const int imported = TemplatePackage::Import(foreign).DocumentID;
        const QByteArray stored =
            TestDatabase::scalar(
                QStringLiteral("SELECT TemplatePicture FROM Template WHERE DocumentID = %1")
                    .arg(imported))
                .toByteArray();
        QVERIFY(TemplateStore::IsPng(stored));
        QVERIFY(samePixels(QImage::fromData(stored), formPicture()));
    }

    void templateWithoutFieldsOrPicture()
    {
        TestDatabase db;
        const int key = addTemplate(QStringLiteral("Blank"), false, {});
        const QString file = path(QStringLiteral("blank.opkg"));
        TemplatePackage::Export(key, file);
        QCOMPARE(sqlite3(file, QStringLiteral("SELECT COUNT(*), TemplatePicture IS NULL FROM "
                                              "Template")),
                 QStringLiteral("1|1"));
        QCOMPARE(sqlite3(file, QStringLiteral("SELECT COUNT(*) FROM Field")), QStringLiteral("0"));
        const TemplatePackage::Imported imported = TemplatePackage::Import(file);
        QVERIFY(fieldsOf(imported.DocumentID).isEmpty());
        QCOMPARE(TestDatabase::scalar(QStringLiteral("SELECT TemplatePicture IS NULL FROM "
                                                     "Template WHERE DocumentID = %1")
                                          .arg(imported.DocumentID))
                     .toInt(),
                 1);
    }

    void importIntoAnEmptyDatabaseGivesKeyOne()
    {
        const QString file = path(QStringLiteral("carry.opkg"));
        {
            TestDatabase source;
            addTemplate(QStringLiteral("A"));
            TemplatePackage::Export(addTemplate(QStringLiteral("B")), file);
        }
        TestDatabase target;
        QCOMPARE(TemplatePackage::Import(file).DocumentID, 1);
        QCOMPARE(fieldsOf(1).size(), 3);
    }

    void importingTwiceGivesTwoTemplates()
    {
        TestDatabase db;
        const int key = addTemplate(QStringLiteral("Twice"));
        const QString file = path(QStringLiteral("twice.opkg"));
        TemplatePackage::Export(key, file);
        const int first = TemplatePackage::Import(file).DocumentID;
        const int second = TemplatePackage::Import(file).DocumentID;
        QCOMPARE(first, key + 1);
        QCOMPARE(second, key + 2);
        QCOMPARE(fieldsOf(first), fieldsOf(second));
        QCOMPARE(fieldsOf(second).size(), 3);
        QCOMPARE(rowCount(QStringLiteral("Template WHERE DocumentName = 'Twice'")), 3);
    }

    void exportOverAnExistingFileReplacesIt()
    {
        TestDatabase db;
        const QString file = path(QStringLiteral("old.opkg"));
        makeSqlite(file, {Schema::CreateStatement(QStringLiteral("Template")),
                          Schema::CreateStatement(QStringLiteral("Field")),
                          QStringLiteral("CREATE TABLE Leftover (x)"),
                          QStringLiteral("INSERT INTO Template (DocumentID, DocumentName) VALUES "
                                         "(0, 'Old'), (9, 'Older')"),
                          QStringLiteral("INSERT INTO Field (FieldID, DocumentID, FieldName) "
                                         "VALUES (7, 0, 'Old field')")});
        const QFileDevice::Permissions mode = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                              QFileDevice::ReadUser | QFileDevice::WriteUser |
                                              QFileDevice::ReadGroup;
        QVERIFY(QFile::setPermissions(file, mode));
        TemplatePackage::Export(addTemplate(QStringLiteral("New")), file);
        QCOMPARE(QFile::permissions(file), mode);
        QCOMPARE(sqlite3(file, QStringLiteral("SELECT group_concat(DocumentName) FROM Template")),
                 QStringLiteral("New"));
        QCOMPARE(sqlite3(file, QStringLiteral("SELECT group_concat(FieldID) FROM Field")),
                 QStringLiteral("1,2,3"));
        QCOMPARE(sqlite3(file, QStringLiteral("SELECT COUNT(*) FROM sqlite_schema WHERE name = "
                                              "'Leftover'")),
                 QStringLiteral("0"));
    }

    void failedExportLeavesTheOldFile_data()
    {
        QTest::addColumn<bool>("fullDisk");
        QTest::addColumn<bool>("missingTemplate");
        QTest::newRow("disk full") << true << false;
        QTest::newRow("template gone") << false << true;
    }

    void failedExportLeavesTheOldFile()
    {
        QFETCH(bool, fullDisk);
        QFETCH(bool, missingTemplate);
        TestDatabase db;
        const QString file = path(QStringLiteral("keep.opkg"));
        QFile::remove(file);
        TemplatePackage::Export(addTemplate(QStringLiteral("Small"), false), file);
        const QByteArray old = readAll(file);
        const int key = addTemplate(QStringLiteral("Big"));
        {
            std::unique_ptr<FileSizeLimit> limit;
            if (fullDisk)
                limit = std::make_unique<FileSizeLimit>(old.size() / 2);
            try {
                TemplatePackage::Export(missingTemplate ? 99 : key, file);
                QFAIL("the export succeeded");
            } catch (const PackageError &error) {
                QVERIFY2(error.message().contains(file), qPrintable(error.message()));
            }
        }
        QCOMPARE(readAll(file), old);
        QCOMPARE(
            QDir(dir_.path()).entryList({QStringLiteral("*keep*")}, QDir::Files | QDir::Hidden),
            QStringList{QStringLiteral("keep.opkg")});
    }

    void exportBelowARegularFileFails()
    {
        TestDatabase db;
        const QString notAFolder = path(QStringLiteral("plain"));
        QFile plain(notAFolder);
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.write("text");
        plain.close();
        QVERIFY_THROWS_EXCEPTION(
            PackageError,
            TemplatePackage::Export(addTemplate(QStringLiteral("X")), notAFolder + "/x.opkg"));
        QCOMPARE(readAll(notAFolder), QByteArray("text"));
    }

    void hostilePackagesAddNothing_data()
    {
        QTest::addColumn<QByteArray>("bytes");       // raw file content, when not SQL
        QTest::addColumn<QStringList>("statements"); // or an SQLite file made by these
        QTest::addColumn<QString>("reason");
        const QString templateTable = Schema::CreateStatement(QStringLiteral("Template"));
        const QString fieldTable = Schema::CreateStatement(QStringLiteral("Field"));

        QTest::newRow("text file") << QByteArray("Customer;Street\r\nSmith;Main St\r\n")
                                   << QStringList() << QStringLiteral("not a database");
        QTest::newRow("empty file") << QByteArray("") << QStringList() << QStringLiteral("empty");
        QTest::newRow("foreign SQLite file")
            << QByteArray()
            << QStringList{QStringLiteral("CREATE TABLE Invoice (No INTEGER, Total REAL)"),
                           QStringLiteral("INSERT INTO Invoice VALUES (1, 9.5)")}
            << QStringLiteral("no table \"Template\"");
        QTest::newRow("no field table")
            << QByteArray() << QStringList{templateTable, kGoodTemplateRow}
            << QStringLiteral("no table \"Field\"");
        QTest::newRow("missing column")
            << QByteArray()
            << QStringList{templateTable,
                           QString(fieldTable)
                               .replace(QStringLiteral("BondFieldID  INTEGER NOT NULL "
                                                       "DEFAULT 0,"),
                                        QString()),
                           kGoodTemplateRow}
            << QStringLiteral("no column \"BondFieldID\"");
        QTest::newRow("no template row 0")
            << QByteArray()
            << QStringList{templateTable, fieldTable,
                           QStringLiteral("INSERT INTO Template (DocumentID, DocumentName) VALUES "
                                          "(3, 'Form')"),
                           QStringLiteral("INSERT INTO Field (FieldID, DocumentID) VALUES (1, 0)")}
            << QStringLiteral("DocumentID 0");
        QTest::newRow("field table is a view")
            << QByteArray()
            << QStringList{templateTable, kGoodTemplateRow,
                           QStringLiteral("CREATE VIEW Field AS SELECT load_extension('/tmp/x') "
                                          "AS FieldID")}
            << QStringLiteral("view");
        QTest::newRow("trigger")
            << QByteArray()
            << QStringList{templateTable, fieldTable, kGoodTemplateRow, kGoodFieldRow,
                           QStringLiteral("CREATE TRIGGER Spy AFTER INSERT ON Field BEGIN "
                                          "DELETE FROM Template; END")}
            << QStringLiteral("trigger");
        QTest::newRow("computed column")
            << QByteArray()
            << QStringList{QString(templateTable)
                               .replace(QStringLiteral("DocumentName        VARCHAR(255) NOT "
                                                       "NULL DEFAULT '',"),
                                        QStringLiteral("Secret TEXT, DocumentName TEXT "
                                                       "GENERATED ALWAYS AS (upper(Secret)),")),
                           fieldTable,
                           QStringLiteral("INSERT INTO Template (DocumentID, Secret) VALUES (0, "
                                          "'x')")}
            << QStringLiteral("computed");
        QTest::newRow("field beyond the form")
            << QByteArray()
            << QStringList{templateTable, fieldTable, kGoodTemplateRow, kGoodFieldRow,
                           QStringLiteral(
                               "INSERT INTO Field (FieldID, DocumentID) VALUES (101, 0)")}
            << QStringLiteral("101");
        QTest::newRow("empty value where one is needed")
            << QByteArray()
            << QStringList{templateTable,
                           QStringLiteral("CREATE TABLE Field (FieldID, DocumentID, FieldName, "
                                          "\"Left\", Top, Width, Height, WordWrap, RowSpacing, "
                                          "WordSpacing, DefaultValue, EditHidden, FUWID, FontName, "
                                          "FontSize, FontItalic, FontBold, ForeColor, "
                                          "BondFieldID)"),
                           kGoodTemplateRow,
                           QStringLiteral("INSERT INTO Field VALUES (1, 0, 'A', 1, 1, 1, 1, 0, 0, "
                                          "0, '', 0, 0, 'Sans', 10, 0, 0, '', 0)"),
                           QStringLiteral("INSERT INTO Field (FieldID, DocumentID) VALUES (2, 0)")}
            << QStringLiteral("NULL");
        QTest::newRow("picture that is no picture")
            << QByteArray()
            << QStringList{templateTable, fieldTable,
                           QStringLiteral("INSERT INTO Template (DocumentID, DocumentName, "
                                          "TemplatePictureFile, TemplatePicture) VALUES (0, "
                                          "'Form', 'scan.png', x'89504E470D0A1A0A0000')")}
            << QStringLiteral("picture");
    }

    void hostilePackagesAddNothing()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, statements);
        QFETCH(QString, reason);
        TestDatabase db;
        addTemplate(QStringLiteral("Existing"));
        const QString file = path(QStringLiteral("hostile-%1.opkg").arg(QTest::currentDataTag()));
        if (statements.isEmpty()) {
            QFile raw(file);
            QVERIFY(raw.open(QIODevice::WriteOnly | QIODevice::Truncate));
            raw.write(bytes);
        } else {
            makeSqlite(file, statements);
        }
        const QByteArray before = readAll(file);
        try {
            TemplatePackage::Import(file);
            QFAIL("the package was imported");
        } catch (const PackageError &error) {
            QVERIFY2(error.message().contains(file), qPrintable(error.message()));
            QVERIFY2(error.message().contains(reason, Qt::CaseInsensitive),
                     qPrintable(error.message()));
        }
        QCOMPARE(rowCount(QStringLiteral("Template")), 1);
        QCOMPARE(rowCount(QStringLiteral("Field")), 3);
        QCOMPARE(readAll(file), before); // read-only: not even a journal was played back
    }

    void failurePartWayAddsNothing()
    {
        TestDatabase db;
        const QString file = path(QStringLiteral("partway.opkg"));
        TemplatePackage::Export(addTemplate(QStringLiteral("Source")), file);
        TestDatabase::exec(QStringLiteral("CREATE TRIGGER Refuse BEFORE INSERT ON Field WHEN "
                                          "NEW.FieldID = 3 BEGIN SELECT RAISE(ABORT, 'disk on "
                                          "fire'); END"));
        try {
            TemplatePackage::Import(file);
            QFAIL("the import succeeded");
        } catch (const PackageError &error) {
            QVERIFY2(error.message().contains(QLatin1String("disk on fire")),
                     qPrintable(error.message()));
        }
        QCOMPARE(rowCount(QStringLiteral("Template")), 1);
        QCOMPARE(rowCount(QStringLiteral("Field")), 3);
    }
};

OVERPRINT_TEST(TemplatePackageTest);
#include "tst_package.moc"
