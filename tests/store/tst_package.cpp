/*
 * Checks that one template can be written to an SQLite package file and taken in again as a new
 * template. Helpers fill a fresh main database, Export copies one template out under DocumentID 0,
 * and Import adds it back under the next free key. What Export wrote is mostly read with the
 * sqlite3 command-line tool, so those checks do not lean on the code under test. Refused packages
 * and failed exports must raise PackageError and leave the database and the files as they were.
 * All tests share one temporary folder, so file names and the order of the tests matter.
 */
#include "App.h"
#include "FieldStore.h"
#include "FileSizeLimit.h"
#include "PipesAndDevices.h"
#include "Schema.h"
#include "TemplatePackage.h"
#include "TemplateStore.h"
#include "TestDatabase.h"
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
#include <QtEndian>

#include <QFileInfo>

#include <climits>
#include <optional>
#include <sys/stat.h>

namespace {

// Serves both as the picture put into a template and as the expected result after the round trip.
// Flat, opaque colours in a lossless format come back exactly, which is what lets samePixels
// demand equality.
QImage formPicture()
{
    QImage image(120, 80, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.fillRect(10, 10, 40, 20, QColor(200, 30, 40));
    p.fillRect(60, 40, 50, 30, QColor(10, 120, 220));
    return image;
}

// QImage's comparison also takes the pixel format into account, and a decoded PNG need not have
// the format of the picture it was made from. Bringing both sides to ARGB32 first leaves just size
// and pixels to differ.
bool samePixels(const QImage &a, const QImage &b)
{
    return a.convertToFormat(QImage::Format_ARGB32) == b.convertToFormat(QImage::Format_ARGB32);
}

// Derives most values from the id, so that fields mixed up or columns swapped on the way show as a
// difference. Field 3, for instance, gets Left 30.75, Top 23.5 and FontSize 13.5. The fractions
// are exact in binary, so they survive storage as doubles and can be compared without a tolerance.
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
    // Field 3 refers to field 1 by its number within the template. The round trip therefore also
    // shows that field numbers are kept, since renumbered fields would leave this reference
    // pointing elsewhere.
    f.BondFieldID = id == 3 ? 1 : 0;
    return f;
}

// Two of the three FUWID values are not zero (2 and 5). Without that, nobody could tell whether an
// export clears them, which several tests expect.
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
    // One above the largest key in use. Tests rely on this when they expect an import that follows
    // directly to get key + 1.
    const int key = store.GetMaxID() + 1;
    store.IsNew = true;
    store.DocumentID = key;
    // Not zero on purpose: packages and imported copies are expected to hold category 0, and a
    // source that had 0 already would prove nothing. The order 7 below likewise lets the round
    // trip expect 8 for the copy.
    store.CategoryID = 4;
    store.DocumentName = name;
    store.DocumentOrder = 7;
    store.Width = 148.5;
    store.Height = 210.25;
    // Without a picture the file name and the picture both stay unset, which
    // templateWithoutFieldsOrPicture expects to find as NULL in the package.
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
    return FieldStore::ReadTemplateFields(App::Connection(), key);
}

// The text goes into the statement as it stands, so a condition may follow the table name, as in
// "Template WHERE DocumentName = 'Twice'". A query that yields no value would count as 0.
int rowCount(const QString &table)
{
    return TestDatabase::scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt();
}

// Runs statements on a file of our own making through a connection of its own.
void makeSqlite(const QString &path, const QStringList &statements)
{
    // The connection name contains the path, so fixtures for different files do not replace each
    // other's connection. A file that exists already is opened and changed, not started anew;
    // valuesAtTheLimitsAreImported uses this to alter an exported package.
    const QString name = QStringLiteral("fixture-") + path;
    {
        // The inner block ends the life of the query and the database object before removeDatabase
        // runs. Qt warns about a connection still in use when any object refers to it at that
        // point.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QSqlQuery query(db);
        // One statement for each exec, because Qt's SQLite driver accepts no more than one at a
        // time. They run in list order, so tables have to come before the rows that go into them.
        // A failed check returns from this helper, not from the test that called it.
        for (const QString &statement : statements)
            QVERIFY2(query.exec(statement), qPrintable(query.lastError().text() + statement));
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

// Returns the tool's output in its default form: columns joined by "|", rows on lines of their
// own, the final newline trimmed. A failure comes back as text too, so the comparison in the test
// fails and prints the reason. The read-only switch keeps the check itself from altering the
// package.
QString sqlite3(const QString &file, const QString &sql)
{
    QProcess tool;
    tool.start(QStringLiteral("sqlite3"), {QStringLiteral("-readonly"), file, sql});
    if (!tool.waitForFinished() || tool.exitCode() != 0)
        return QStringLiteral("sqlite3 failed: ") + QString::fromUtf8(tool.readAllStandardError());
    return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
}

// A file that cannot be opened gives the same empty result as an empty file. Tests that compare
// before and after thus rely on the file having had content, or on another check that it exists.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// DocumentID 0 is the key under which a package holds its template. Columns not named here take
// the defaults of the table, so a test can spoil one value and know that the rest is accepted.
const QString kGoodTemplateRow = QStringLiteral(
    "INSERT INTO Template (DocumentID, DocumentName, Width, Height) VALUES (0, 'Form', 100, 50)");
const QString kGoodFieldRow = QStringLiteral(
    "INSERT INTO Field (FieldID, DocumentID, FieldName, FontSize) VALUES (1, 0, 'A', 12)");

// Computes the checksum PNG stores after each chunk, bit by bit and without a table, which is fast
// enough for the 17 bytes it is used on. Empty input gives 0, since the start value is inverted
// again at the end.
quint32 crc32(const QByteArray &bytes)
{
    quint32 crc = 0xffffffffu;
    for (const char byte : bytes) {
        crc ^= quint8(byte);
        // The subtraction makes a mask from the lowest bit. If that bit is 1, 0 - 1 wraps to
        // 0xffffffff and the polynomial is mixed in after the shift; if it is 0, the mask is 0 and
        // the step is a plain shift.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A small PNG whose header claims another size: readers learn the size before any pixel.
QByteArray pngClaiming(quint32 width, quint32 height)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImage(4, 4, QImage::Format_RGB32).save(&buffer, "PNG");
    // Signature (8), IHDR length (4) and type (4), then width and height, big-endian.
    qToBigEndian(width, png.data() + 16);
    // The height follows the four bytes of the width, so it starts at 16 + 4 = 20.
    qToBigEndian(height, png.data() + 20);
    // The checksum covers the chunk's type and data but not its length: 4 + 13 = 17 bytes from
    // offset 12, which ends at 29, where the checksum itself sits. It must be computed after both
    // sizes are written. With a stale one, a reader would reject the header as damaged before
    // looking at the size.
    qToBigEndian(crc32(png.mid(12, 17)), png.data() + 29);
    return png;
}

// SQL for a text of n copies of one character (zeroblob's hex digits, replaced).
QString repeated(const QString &character, int n)
{
    // Each zero byte gives two hex digits, so n is halved and rounded up. For n = 255 that is 128
    // bytes and 256 zeros, which substr cuts to 255. It counts characters, so this also holds for
    // characters of two bytes. The statement stays short even for 20 million. The character stands
    // between quotes in the SQL and must not be a quote itself.
    return QStringLiteral("substr(replace(hex(zeroblob(%1)), '0', '%2'), 1, %3)")
        .arg((n + 1) / 2)
        .arg(character)
        .arg(n);
}

} // namespace

// Each test makes its own TestDatabase, so row counts and keys start afresh, while files written
// to the shared folder stay until the test object goes. A new test therefore needs a file name
// that no other test uses, unless it means to overwrite.
class TemplatePackageTest : public QObject
{
    Q_OBJECT

private:
    // Created with the test object and deleted with it, not between tests.
    QTemporaryDir dir_;
    QString path(const QString &name) const { return dir_.filePath(name); }

private Q_SLOTS:
    void init()
    {
        // Qt Test calls init before each test function and each data row, and a failure here skips
        // that function. A missing tool is thus reported by name, not as a string of puzzling
        // comparison failures.
        if (!QStandardPaths::findExecutable(QStringLiteral("sqlite3")).isEmpty())
            return;
        QFAIL("the sqlite3 command-line tool is missing: install sqlite3 (setup.sh does)");
    }

    // Has to remain the first test that writes to the shared folder: its last check lists the
    // whole folder and expects a single file. Qt Test runs the slots in the order of their
    // declaration.
    void exportWritesItsTablesAndOneTemplate()
    {
        TestDatabase db;
        // A second template in the database shows that the export picks the one asked for, not
        // simply whatever the table holds.
        addTemplate(QStringLiteral("Other"));
        const int key = addTemplate(QStringLiteral("Delivery note"));
        const QString file = path(QStringLiteral("export.opkg"));
        TemplatePackage::Export(key, file);

        // The source's own key and its category 4 both become 0, as they mean something in the
        // main database alone. Order, sizes and picture name are taken over unchanged.
        QCOMPARE(sqlite3(file, QStringLiteral("SELECT DocumentID, CategoryID, DocumentName, "
                                              "DocumentOrder, Width, Height, TemplatePictureFile "
                                              "FROM Template")),
                 QStringLiteral("0|0|Delivery note|7|148.5|210.25|scan.bmp"));
        // These eight bytes are the PNG signature. The stored picture is a PNG although the file
        // name beside it still ends in .bmp.
        QCOMPARE(sqlite3(file, QStringLiteral("SELECT hex(substr(TemplatePicture, 1, 8)) FROM "
                                              "Template")),
                 QStringLiteral("89504E470D0A1A0A"));
        // Field numbers stay 1 to 3 while the document number becomes 0, and the FUWID values 2, 0
        // and 5 are all cleared.
        QCOMPARE(sqlite3(file, QStringLiteral("SELECT group_concat(FieldID || ':' || "
                                              "DocumentID || ':' || FUWID, ' ') FROM Field")),
                 QStringLiteral("1:0:0 2:0:0 3:0:0"));
        // Lists tables, indexes, views and triggers alike, apart from SQLite's own entries. An
        // additional object of any kind in the package would therefore fail the comparison.
        QCOMPARE(sqlite3(file, QStringLiteral("SELECT group_concat(name, ' ') FROM (SELECT name "
                                              "FROM sqlite_schema WHERE name NOT LIKE "
                                              "'sqlite_%' ORDER BY name)")),
                 QStringLiteral("Field FieldBarcode Template"));
        for (const QString &table : {QStringLiteral("Template"), QStringLiteral("Field"),
                                     QStringLiteral("FieldBarcode")}) {
            // SQLite keeps the text of the CREATE statement, so comparing it covers column names,
            // types, defaults and constraints in one go.
            QCOMPARE(sqlite3(file, QStringLiteral("SELECT sql FROM sqlite_schema WHERE name = '%1'")
                                       .arg(table)),
                     Schema::CreateStatement(table));
        }
        // Readable like any other file the user saves, not private like a temporary file.
        QVERIFY(QFileInfo(file).permissions().testFlag(QFileDevice::ReadOther) ||
                (::umask(::umask(0)) & S_IROTH));
        // The main database is only read.
        QCOMPARE(rowCount(QStringLiteral("Template")), 2);
        // The FUWID is cleared in the package, not in the source: the first field still has its 2.
        QCOMPARE(fieldsOf(key).value(0).FUWID, 2);
        // Hidden files are listed as well, so a temporary file or a journal left beside the
        // package would show up.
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
        QCOMPARE(copy.DocumentOrder, 8); // after the source's 7, the largest there
        // The source had category 4. The package does not carry it, so the copy starts in 0.
        QCOMPARE(copy.CategoryID, 0);
        QCOMPARE(copy.Width, 148.5);
        QCOMPARE(copy.Height, 210.25);
        QCOMPARE(copy.TemplatePictureFile, QStringLiteral("scan.bmp"));
        // Compares pixels, not stored bytes: two PNG encodings of the same picture may differ.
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
        // The source must keep its own FUWID values. An import that wrote to the wrong template
        // would be caught here.
        QCOMPARE(fieldsOf(key), threeFields());
    }

    void roundTripKeepsTheBarcodes()
    {
        TestDatabase db;
        FieldDataList fields = threeFields();
        // Index 1 is the field with number 2. The four values are symbology, show text, error
        // correction and source field, as the query below shows: this one reads 0:2:Code128:0:0:1,
        // taking its value from field 1. The next, on field 3, sets the two values this one leaves
        // at zero.
        fields[1].Barcode = {BarcodeKind::Code128, false, 0, 1};
        fields[2].Barcode = {BarcodeKind::PDF417, true, 5, 0};
        const int key = addTemplate(QStringLiteral("Delivery note"), false, fields);
        const QString file = path(QStringLiteral("barcodes.opkg"));
        TemplatePackage::Export(key, file);
        // Two rows for three fields: field 1 has no barcode and gets no row in the table.
        QCOMPARE(sqlite3(file, QStringLiteral("SELECT group_concat(DocumentID || ':' || FieldID "
                                              "|| ':' || Symbology || ':' || ShowText || ':' || "
                                              "ErrorCorrection || ':' || SourceFieldID, ' ') "
                                              "FROM FieldBarcode")),
                 QStringLiteral("0:2:Code128:0:0:1 0:3:PDF417:1:5:0"));

        const TemplatePackage::Imported imported = TemplatePackage::Import(file);
        FieldDataList expected = fields;
        for (FieldData &f : expected)
            f.FUWID = 0;
        QCOMPARE(fieldsOf(imported.DocumentID), expected);
        QCOMPARE(fieldsOf(key), fields);
    }

    // Packages written before barcodes existed hold two tables; the main database may lack the
    // barcode table too.
    void packageWithoutBarcodeTableImportsAsBefore()
    {
        TestDatabase db;
        TestDatabase::exec(QStringLiteral("DROP TABLE FieldBarcode"));
        const QString file = path(QStringLiteral("older.opkg"));
        makeSqlite(file, {Schema::CreateStatement(QStringLiteral("Template")),
                          Schema::CreateStatement(QStringLiteral("Field")), kGoodTemplateRow,
                          kGoodFieldRow});
        const TemplatePackage::Imported imported = TemplatePackage::Import(file);
        const FieldDataList fields = fieldsOf(imported.DocumentID);
        QCOMPARE(fields.size(), 1);
        QCOMPARE(fields.at(0).FieldName, QStringLiteral("A"));
        QCOMPARE(fields.at(0).Barcode, FieldBarcode());
        // The import must not create the missing table along the way; a package without barcodes
        // has no need of it.
        QCOMPARE(TestDatabase::scalar(QStringLiteral("SELECT count(*) FROM sqlite_schema WHERE "
                                                     "name = 'FieldBarcode'"))
                     .toInt(),
                 0);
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
        // Writes the BMP bytes straight into the table, past TemplateStore, because the test needs
        // a row that holds something other than PNG.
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
            // makeSqlite takes plain statements without bound values, so the picture needs a
            // connection of its own here. The block again ends before the connection is removed.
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
        // The conversion is thus needed on both ways: Export turns an old BMP into PNG, and Import
        // does the same for a package that holds one.
        QVERIFY(TemplateStore::IsPng(stored));
        QVERIFY(samePixels(QImage::fromData(stored), formPicture()));
    }

    void templateWithoutFieldsOrPicture()
    {
        TestDatabase db;
        const int key = addTemplate(QStringLiteral("Blank"), false, {});
        const QString file = path(QStringLiteral("blank.opkg"));
        TemplatePackage::Export(key, file);
        // No picture means NULL, not an empty blob. The import is held to the same rule further
        // down.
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
            // The block closes the source database before the target is made. The template
            // exported is the second one there, so key 1 in the target shows that the key comes
            // from the receiving database and not from the package.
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
        // The source and its two copies share one name: an import neither renames a template nor
        // merges it with one of the same name.
        QCOMPARE(rowCount(QStringLiteral("Template WHERE DocumentName = 'Twice'")), 3);
    }

    // The window appends the imported template to its list; the next start lists the templates
    // by order, so the template must be last there too, whatever orders the others have.
    void importedTemplateIsListedLast_data()
    {
        QTest::addColumn<QList<int>>("orders"); // of the templates already there
        QTest::addColumn<int>("importedOrder");
        QTest::newRow("one template") << QList<int>{7} << 8;
        // The last template added is the one exported, here with order 3. The copy gets 101, one
        // above the largest order in the database, not 4.
        QTest::newRow("above the package's own order") << QList<int>{100, -5, 3} << 101;
        // The largest order is -20, so the copy gets -19. A search for the maximum that started
        // from 0 would give 1 instead.
        QTest::newRow("all below zero") << QList<int>{-20, -30} << -19;
        // One above INT_MAX would overflow, so the order stays at INT_MAX and two templates share
        // it. The new one must still come last in the list, so the order of equal entries matters
        // too.
        QTest::newRow("largest order taken") << QList<int>{INT_MAX, 5} << INT_MAX;
    }
    void importedTemplateIsListedLast()
    {
        QFETCH(QList<int>, orders);
        QFETCH(int, importedOrder);
        TestDatabase db;
        int key = 0;
        for (const int order : std::as_const(orders)) {
            key = addTemplate(QStringLiteral("Order %1").arg(order), false);
            // addTemplate stores order 7 for all, so the wanted order is set afterwards by SQL.
            TestDatabase::exec(
                QStringLiteral("UPDATE Template SET DocumentOrder = %1 WHERE DocumentID = %2")
                    .arg(order)
                    .arg(key));
        }
        const QString file = path(QStringLiteral("last.opkg"));
        TemplatePackage::Export(key, file);
        const int imported = TemplatePackage::Import(file).DocumentID;

        // The list the window fills at start-up.
        const QList<std::pair<int, QString>> listed = TemplateStore::ListNames();
        QCOMPARE(listed.size(), orders.size() + 1);
        QCOMPARE(listed.constLast().first, imported);
        QCOMPARE(TestDatabase::scalar(
                     QStringLiteral("SELECT DocumentOrder FROM Template WHERE DocumentID = %1")
                         .arg(imported))
                     .toInt(),
                 importedOrder);
    }

    // Reading a package changes nothing in its folder: a package in WAL mode would otherwise get
    // -wal and -shm files beside it, left behind for the user to wonder about.
    void importLeavesThePackageFolderAsItWas_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("wal");
        QTest::newRow("rollback journal") << "plain.opkg" << false;
        QTest::newRow("WAL mode") << "wal.opkg" << true;
        // In an SQLite URI, "?" starts the parameters, "#" ends the path and "%" begins an escape.
        // Unless they are escaped, a file name with these characters would lead to another file or
        // to none.
        QTest::newRow("characters URIs give meaning to") << "a #1? 100% é&x=y.opkg" << false;
        QTest::newRow("WAL mode, odd name") << "b #2? 50%.opkg" << true;
    }
    void importLeavesThePackageFolderAsItWas()
    {
        QFETCH(QString, name);
        QFETCH(bool, wal);
        TestDatabase db;
        const int key = addTemplate(QStringLiteral("Folder"));
        // Each row gets a folder of its own, so the listing at the end can expect exactly one
        // name.
        const QString folder = path(QStringLiteral("untouched-%1").arg(QTest::currentDataTag()));
        QVERIFY(QDir().mkpath(folder));
        const QString file = folder + QLatin1Char('/') + name;
        TemplatePackage::Export(key, file);
        if (wal) {
            {
                QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"),
                                                               QStringLiteral("make-wal"));
                other.setDatabaseName(file);
                QVERIFY(other.open());
                QSqlQuery q(other);
                QVERIFY(q.exec(QStringLiteral("PRAGMA journal_mode = WAL")));
                QVERIFY(q.next());
                QCOMPARE(q.value(0).toString(), QStringLiteral("wal"));
                q.finish();
                other.close();
            }
            QSqlDatabase::removeDatabase(QStringLiteral("make-wal"));
        }
        // Read after the switch to WAL, since that changes the file. From here on nothing but the
        // import touches it.
        const QByteArray before = readAll(file);

        const TemplatePackage::Imported imported = TemplatePackage::Import(file);
        QCOMPARE(imported.DocumentName, QStringLiteral("Folder"));
        QCOMPARE(fieldsOf(imported.DocumentID).size(), 3);
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{name});
        QCOMPARE(readAll(file), before);
    }

    void exportOverAnExistingFileReplacesIt()
    {
        TestDatabase db;
        const QString file = path(QStringLiteral("old.opkg"));
        // An older package with more than a new one would hold: a foreign table, a second template
        // and a field with number 7. Whatever survives the export shows that the file was added to
        // and not replaced.
        makeSqlite(file, {Schema::CreateStatement(QStringLiteral("Template")),
                          Schema::CreateStatement(QStringLiteral("Field")),
                          QStringLiteral("CREATE TABLE Leftover (x)"),
                          QStringLiteral("INSERT INTO Template (DocumentID, DocumentName) VALUES "
                                         "(0, 'Old'), (9, 'Older')"),
                          QStringLiteral("INSERT INTO Field (FieldID, DocumentID, FieldName) "
                                         "VALUES (7, 0, 'Old field')")});
        // Owner and user flags are both needed, because Qt reports both when the current user owns
        // the file. Others get no access here, so a new file with ordinary default permissions
        // would differ from this.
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
        // The data rows share this file name, so what an earlier row left is removed first.
        QFile::remove(file);
        TemplatePackage::Export(addTemplate(QStringLiteral("Small"), false), file);
        const QByteArray old = readAll(file);
        const int key = addTemplate(QStringLiteral("Big"));
        {
            // Held by pointer because just one of the two rows needs the limit. It is lifted at
            // the end of the block, before the files are read and listed. Half the size of the
            // small package is too little even for that one, and the template exported here has a
            // picture on top.
            std::unique_ptr<FileSizeLimit> limit;
            if (fullDisk)
                limit = std::make_unique<FileSizeLimit>(old.size() / 2);
            try {
                // Key 99 belongs to no template, as the fresh database holds two.
                TemplatePackage::Export(missingTemplate ? 99 : key, file);
                QFAIL("the export succeeded");
            } catch (const PackageError &error) {
                QVERIFY2(error.message().contains(file), qPrintable(error.message()));
            }
        }
        QCOMPARE(readAll(file), old);
        // The pattern also finds a temporary file named after the package, with something before
        // or after the name. Files of other tests are in the folder by now, so a full listing
        // would not do.
        QCOMPARE(
            QDir(dir_.path()).entryList({QStringLiteral("*keep*")}, QDir::Files | QDir::Hidden),
            QStringList{QStringLiteral("keep.opkg")});
    }

    // No user can create a file below a regular file, not even root. A folder without write
    // permission would be no obstacle to root, and the test would then depend on who runs it.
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

    // Each row gives either raw bytes or SQL statements, and a part of the message to expect. The
    // statements decide: if there are none, the bytes are written, even when they are empty as in
    // the second row.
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
        // The replacement has to match the text of the Field statement in Schema to the letter. If
        // that text changes, nothing is removed, the package is complete and this row fails. The
        // computed column further down depends on the Template statement in the same way.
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
        // A view can run functions whenever it is read, so it has to be recognised by its kind
        // before any row is fetched from it.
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
        const QString barcodeTable = Schema::CreateStatement(QStringLiteral("FieldBarcode"));
        // A sound package with one template and field 1, plus one barcode row. The values follow
        // the order DocumentID, FieldID, Symbology, ShowText, ErrorCorrection, SourceFieldID, so
        // each row below spoils one of them.
        const auto withBarcode = [&](const QString &row) {
            return QStringList{templateTable,
                               fieldTable,
                               barcodeTable,
                               kGoodTemplateRow,
                               kGoodFieldRow,
                               QStringLiteral("INSERT INTO FieldBarcode (DocumentID, FieldID, "
                                              "Symbology, ShowText, ErrorCorrection, "
                                              "SourceFieldID) VALUES ") +
                                   row};
        };
        QTest::newRow("barcode of no field")
            << QByteArray() << withBarcode(QStringLiteral("(0, 2, 'Code128', 1, 0, 0)"))
            << QStringLiteral("belongs to no field");
        QTest::newRow("unknown symbology")
            << QByteArray() << withBarcode(QStringLiteral("(0, 1, 'Aztec', 1, 0, 0)"))
            << QStringLiteral("\"Aztec\"");
        QTest::newRow("symbology as a number")
            << QByteArray() << withBarcode(QStringLiteral("(0, 1, 7, 1, 0, 0)"))
            << QStringLiteral("symbology \"7\"");
        QTest::newRow("symbology as binary data")
            << QByteArray() << withBarcode(QStringLiteral("(0, 1, x'5152', 1, 0, 0)"))
            << QStringLiteral("names no symbology");
        QTest::newRow("error correction beyond QR's levels")
            << QByteArray() << withBarcode(QStringLiteral("(0, 1, 'QRCode', 1, 4, 0)"))
            << QStringLiteral("levels 0 to 3");
        QTest::newRow("show text as a text")
            << QByteArray() << withBarcode(QStringLiteral("(0, 1, 'Code128', 'yes', 0, 0)"))
            << QStringLiteral("not a whole number");
        QTest::newRow("show text neither yes nor no")
            << QByteArray() << withBarcode(QStringLiteral("(0, 1, 'Code128', 2, 0, 0)"))
            << QStringLiteral("yes (1) or no (0)");
        QTest::newRow("value from a field the template lacks")
            << QByteArray() << withBarcode(QStringLiteral("(0, 1, 'Code128', 1, 0, 9)"))
            << QStringLiteral("field 9");
        // The source field 1 does exist, unlike the 9 in the row before, but it is the field the
        // barcode belongs to.
        QTest::newRow("value from itself")
            << QByteArray() << withBarcode(QStringLiteral("(0, 1, 'Code128', 1, 0, 1)"))
            << QStringLiteral("field 1");
        QTest::newRow("field beyond the form")
            << QByteArray()
            << QStringList{templateTable, fieldTable, kGoodTemplateRow, kGoodFieldRow,
                           QStringLiteral(
                               "INSERT INTO Field (FieldID, DocumentID) VALUES (101, 0)")}
            << QStringLiteral("101");
        // The regular table fills unnamed columns with defaults, so this one is declared without
        // types or constraints. The first field has all 19 values and is fine; the second has two
        // and leaves the other 17 NULL.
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

        // A sound package with one template and one field, then one value spoilt.
        const auto spoilt = [&](const char *tag, const QString &update, const QString &reason) {
            QTest::newRow(tag) << QByteArray()
                               << QStringList{templateTable, fieldTable, kGoodTemplateRow,
                                              kGoodFieldRow, update}
                               << reason;
        };
        // The reason gives the length found and the limit, so the message must report the size
        // without quoting the text.
        spoilt("template name of 20 million characters",
               "UPDATE Template SET DocumentName = " + repeated("n", 20000000),
               "\"DocumentName\" holds a text of 20000000 characters; at most 255");
        spoilt("template name one too long",
               "UPDATE Template SET DocumentName = " + repeated("n", 256),
               "\"DocumentName\" holds a text of 256 characters");
        spoilt("picture file name too long",
               "UPDATE Template SET TemplatePictureFile = " + repeated("p", 300),
               "\"TemplatePictureFile\" holds a text of 300 characters");
        // Characters, not bytes: each of these takes two bytes in the file.
        spoilt("field name too long", "UPDATE Field SET FieldName = " + repeated(u"\u00e9"_qs, 256),
               "\"FieldName\" of field 1 holds a text of 256 characters");
        spoilt("default value too long", "UPDATE Field SET DefaultValue = " + repeated("d", 1000),
               "\"DefaultValue\" of field 1 holds a text of 1000 characters");
        spoilt("font name too long", "UPDATE Field SET FontName = " + repeated("f", 256),
               "\"FontName\" of field 1 holds a text of 256 characters");
        // A "#" and 18 digits make 19 characters. The column takes 16, the length of the longest
        // colour name tried in valuesAtTheLimitsAreImported.
        spoilt("colour one too long", "UPDATE Field SET ForeColor = '#FF0000000000000000'",
               "\"ForeColor\" of field 1 holds a text of 19 characters; at most 16");
        // SQLite keeps a text in a number column when it cannot be converted, so a declared type
        // is no guarantee for what a row holds. The import has to look at the type of each value.
        spoilt("text in the font size", "UPDATE Field SET FontSize = 'twelve'",
               "\"FontSize\" of field 1 holds text where a number belongs");
        spoilt("text in the paper width", "UPDATE Template SET Width = '210mm'",
               "\"Width\" holds text where a number belongs");
        spoilt("text in a yes-no column", "UPDATE Field SET WordWrap = 'yes'",
               "\"WordWrap\" of field 1 holds text where a number belongs");
        // Says "a field" without a number, as the number itself is the value that cannot be read.
        spoilt("text in the field number", "UPDATE Field SET FieldID = 'one'",
               "\"FieldID\" of a field holds text where a number belongs");
        spoilt("binary in a text column", "UPDATE Field SET FieldName = x'00ff'",
               "\"FieldName\" of field 1 holds binary data where a text belongs");
        spoilt("binary in a number column", "UPDATE Field SET \"Left\" = x'01'",
               "\"Left\" of field 1 holds binary data where a number belongs");
        spoilt("negative paper width", "UPDATE Template SET Width = -210",
               "\"Width\" holds the negative size -210 mm");
        // 1e999 is too large for a double, and SQLite stores it as infinity. A check for negative
        // sizes alone would let it pass.
        spoilt("endless paper", "UPDATE Template SET Height = 1e999",
               "\"Height\" holds inf, which is not a finite number");
        spoilt("paper wider than any printer", "UPDATE Template SET Width = 1e12",
               "\"Width\" holds 1e+12 mm, more than the 10000 mm");
        spoilt("negative field height", "UPDATE Field SET Height = -0.5",
               "\"Height\" of field 1 holds the negative size -0.5 mm");
        spoilt("endless position", "UPDATE Field SET \"Left\" = -1e999",
               "\"Left\" of field 1 holds -inf, which is not a finite number");
        // The limit applies to the distance in both directions; -10000 is still accepted in the
        // tests of the limits.
        spoilt("position far off the page", "UPDATE Field SET Top = 20000",
               "\"Top\" of field 1 holds 20000 mm, farther off than the 10000 mm");
        spoilt("endless spacing", "UPDATE Field SET RowSpacing = 1e999",
               "\"RowSpacing\" of field 1 holds inf, which is not a finite number");
        spoilt("font size below one", "UPDATE Field SET FontSize = 0.5",
               "\"FontSize\" of field 1 holds the font size 0.5; sizes from 1 to 4000");
        spoilt("font size beyond the renderer", "UPDATE Field SET FontSize = 4000.5",
               "\"FontSize\" of field 1 holds the font size 4000.5");
        // SQLite leaves 1.5 as it is in an INTEGER column, because converting it would lose the
        // fraction.
        spoilt("fraction in a whole number column", "UPDATE Field SET BondFieldID = 1.5",
               "\"BondFieldID\" of field 1 holds 1.5 where a whole number belongs");
        // This is 2 to the power of 32. Cut to 32 bits it would become 0, a perfectly ordinary
        // value, so the range must be checked before the number is narrowed.
        spoilt("whole number beyond 32 bits", "UPDATE Field SET FUWID = 4294967296",
               "\"FUWID\" of field 1 holds 4294967296, outside the whole numbers");
        // A PNG whose header says 40000 x 40000: 6.4 GB once decoded.
        spoilt("picture too large to decode",
               "UPDATE Template SET TemplatePictureFile = 'huge.png', TemplatePicture = x'" +
                   QString::fromLatin1(pngClaiming(40000, 40000).toHex()) + "'",
               "picture is too large: 40000 x 40000 pixels");
        // Begins with a valid PNG signature followed by nothing usable. Looking at the signature
        // is not enough; the picture must really be decoded.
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
        // The row's name becomes part of the file name, so it must not contain a slash, and each
        // row starts with a file that does not exist yet. On an existing one the CREATE TABLE
        // statements would fail.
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
        // What was there before is still there and nothing was added: one template and its three
        // fields.
        QCOMPARE(rowCount(QStringLiteral("Template")), 1);
        QCOMPARE(rowCount(QStringLiteral("Field")), 3);
        QCOMPARE(readAll(file), before); // read-only: not even a journal was played back
    }

    // What the editors can make, and a little more that reads the same, still comes in.
    void valuesAtTheLimitsAreImported_data()
    {
        QTest::addColumn<QString>("update");   // run on an exported package
        QTest::addColumn<QString>("readBack"); // on the main database; %1 is the new key
        QTest::addColumn<QString>("expected");
        // Two placeholders for two moments: %2 is filled in the data rows, %1 with the key once
        // the import has given it.
        const QString field1 = QStringLiteral("SELECT %2 FROM Field WHERE DocumentID = %1 AND "
                                              "FieldID = 1");
        const QString form = QStringLiteral("SELECT %2 FROM Template WHERE DocumentID = %1");
        const QString e255 = QString(255, u'\u00e9');
        // Both arguments go in with a single call, which puts "%1" back in place of %1 and leaves
        // it for the key. Two chained calls would not do: the second would replace that restored
        // %1. The name takes 510 bytes but counts as 255 characters.
        QTest::newRow("name of 255 two-byte characters")
            << "UPDATE Template SET DocumentName = " + repeated(u"\u00e9"_qs, 255)
            << form.arg("%1", "DocumentName") << e255;
        // The three lengths are joined as text, so 255, 255 and 255 read "255255255".
        QTest::newRow("field texts of 255 characters")
            << "UPDATE Field SET FieldName = " + repeated("n", 255) +
                   ", DefaultValue = " + repeated("d", 255) + ", FontName = " + repeated("f", 255)
            << field1.arg("%1", "length(FieldName) || length(DefaultValue) || length(FontName)")
            << "255255255";
        QTest::newRow("colour name of 16 characters")
            << "UPDATE Field SET ForeColor = 'mediumaquamarine'" << field1.arg("%1", "ForeColor")
            << "mediumaquamarine";
        QTest::newRow("smallest font size")
            << "UPDATE Field SET FontSize = 1" << field1.arg("%1", "FontSize") << "1";
        QTest::newRow("largest font size")
            << "UPDATE Field SET FontSize = 4000" << field1.arg("%1", "FontSize") << "4000";
        // Joined with a text, the numbers are written by SQLite, which gives a real number a
        // decimal point: -10000.0. The font sizes above are read as numbers and turned into text
        // by Qt, hence "1" and "4000".
        QTest::newRow("field dragged off the page")
            << "UPDATE Field SET \"Left\" = -12.5, Top = -10000"
            << field1.arg("%1", "\"Left\" || ' ' || Top") << "-12.5 -10000.0";
        QTest::newRow("paper of no size") << "UPDATE Template SET Width = 0, Height = 0"
                                          << form.arg("%1", "Width || ' ' || Height") << "0.0 0.0";
        QTest::newRow("largest paper")
            << "UPDATE Template SET Width = 10000" << form.arg("%1", "Width || ''") << "10000.0";
        // A 2 in this column comes in as no (0), whereas the ShowText column of a barcode refuses
        // the same value.
        QTest::newRow("yes-no stored as 2")
            << "UPDATE Field SET WordWrap = 2" << field1.arg("%1", "WordWrap") << "0";
        // Import keeps the FUWID it finds, here the smallest 32-bit number. It is Export that
        // clears the column.
        QTest::newRow("whole numbers at the 32-bit ends")
            << "UPDATE Field SET BondFieldID = 2147483647, FUWID = -2147483648"
            << field1.arg("%1", "BondFieldID || ' ' || FUWID") << "2147483647 -2147483648";
    }

    void valuesAtTheLimitsAreImported()
    {
        QFETCH(QString, update);
        QFETCH(QString, readBack);
        QFETCH(QString, expected);
        TestDatabase db;
        const QString file = path(QStringLiteral("limits-%1.opkg").arg(QTest::currentDataTag()));
        TemplatePackage::Export(addTemplate(QStringLiteral("Limits")), file);
        // Runs on the package just exported, which has three fields; an UPDATE on Field changes
        // them all, and field 1 is the one read back.
        makeSqlite(file, {update});
        const int key = TemplatePackage::Import(file).DocumentID;
        QCOMPARE(TestDatabase::scalar(readBack.arg(key)).toString(), expected);
    }

    // A package picked from a pipe or a device is refused without SQLite opening it: opening a
    // pipe would wait for a writer that never comes.
    void importRefusesWhatIsNotAFile_data() { PipesAndDevices::addRefusalRows(); }

    void importRefusesWhatIsNotAFile()
    {
        QFETCH(PipesAndDevices::Kind, kind);
        QFETCH(QString, reason);
        TestDatabase db;
        if (PipesAndDevices::checkRefused<PackageError>(
                kind, PipesAndDevices::Use::Read, QStringLiteral("special.opkg"), reason,
                [](const QString &special) { TemplatePackage::Import(special); }))
            QCOMPARE(rowCount(QStringLiteral("Template")), 0);
    }

    // Moving the finished package over a pipe or a device would destroy it (as root, the
    // system's /dev/full) and report success.
    void exportRefusesWhatIsNotAFile_data() { PipesAndDevices::addRefusalRows(); }

    void exportRefusesWhatIsNotAFile()
    {
        QFETCH(PipesAndDevices::Kind, kind);
        QFETCH(QString, reason);
        TestDatabase db;
        const int key = addTemplate(QStringLiteral("Source"));
        PipesAndDevices::checkRefused<PackageError>(
            kind, PipesAndDevices::Use::Write, QStringLiteral("special.opkg"), reason,
            [key](const QString &special) { TemplatePackage::Export(key, special); });
    }

    // Through a symbolic link the package replaces the file the link names; the link stays.
    void exportWritesThroughALink()
    {
        TestDatabase db;
        const int key = addTemplate(QStringLiteral("Through a link"));
        // A folder of its own, as the link and its target have the same file name and the target's
        // folder is listed at the end.
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("real")));
        const QString target = dir.filePath(QStringLiteral("real/form.opkg"));
        const QString link = dir.filePath(QStringLiteral("form.opkg"));
        QFile old(target);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("an older file");
        old.close();
        // The link is relative, so it counts from the folder the link is in, not from the current
        // one.
        QVERIFY(QFile::link(QStringLiteral("real/form.opkg"), link));
        TemplatePackage::Export(key, link);
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(sqlite3(target, QStringLiteral("SELECT DocumentName FROM Template")),
                 QStringLiteral("Through a link"));
        // The finished package replaced the older file in the folder the link leads to, with
        // nothing left beside it.
        QCOMPARE(QDir(dir.filePath(QStringLiteral("real"))).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("form.opkg")});
    }

    void failurePartWayAddsNothing()
    {
        TestDatabase db;
        const QString file = path(QStringLiteral("partway.opkg"));
        TemplatePackage::Export(addTemplate(QStringLiteral("Source")), file);
        // Made after the source was saved, since it would refuse that template's third field as
        // well. Fields 1 and 2 pass and field 3 fails. In SQLite, ABORT undoes the failing
        // statement but keeps earlier ones of the transaction, so the counts at the end hold only
        // if the import rolls back what it had added.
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

// The class is defined in a .cpp file, so the code moc makes for it is included below, after the
// class is complete.
OVERPRINT_TEST(TemplatePackageTest);
#include "tst_package.moc"
