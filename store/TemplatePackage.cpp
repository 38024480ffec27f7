#include "TemplatePackage.h"

#include "App.h"
#include "FieldBarcodeStore.h"
#include "FieldStore.h"
#include "PackageRowCheck.h"
#include "RegularFile.h"
#include "SafeFileWrite.h"
#include "Schema.h"
#include "StoreQuery.h"
#include "TemplateStore.h"
#include "Transaction.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFileInfo>
#include <QImageReader>
#include <QSet>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QUrl>

#include <algorithm>
#include <atomic>
#include <climits>
#include <sqlite3.h>

using namespace StoreQuery;

namespace TemplatePackage {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("TemplatePackage", text);
}

// SQLite's messages end without a full stop, ours with one.
QString sentence(const QString &text)
{
    return text.endsWith(QLatin1Char('.')) ? text : text + QLatin1Char('.');
}

// Longest text or picture a package may hold; a scanned A4 form at 600 dpi is far below it,
// and no file can make the import allocate without bound.
constexpr int kMaxValueBytes = 256 * 1024 * 1024;
// The document form has this many slots; a field beyond them could never be shown.
constexpr int kMaxFields = 100;

const QStringList kTemplateColumns = {QStringLiteral("DocumentID"),
                                      QStringLiteral("CategoryID"),
                                      QStringLiteral("DocumentName"),
                                      QStringLiteral("DocumentOrder"),
                                      QStringLiteral("Width"),
                                      QStringLiteral("Height"),
                                      QStringLiteral("TemplatePictureFile"),
                                      QStringLiteral("TemplatePicture")};
const QStringList kFieldColumns = {
    QStringLiteral("FieldID"),     QStringLiteral("DocumentID"),   QStringLiteral("FieldName"),
    QStringLiteral("Left"),        QStringLiteral("Top"),          QStringLiteral("Width"),
    QStringLiteral("Height"),      QStringLiteral("WordWrap"),     QStringLiteral("RowSpacing"),
    QStringLiteral("WordSpacing"), QStringLiteral("DefaultValue"), QStringLiteral("EditHidden"),
    QStringLiteral("FUWID"),       QStringLiteral("FontName"),     QStringLiteral("FontSize"),
    QStringLiteral("FontItalic"),  QStringLiteral("FontBold"),     QStringLiteral("ForeColor"),
    QStringLiteral("BondFieldID")};

// A second connection, on the package file, for the length of one operation.
class PackageConnection
{
public:
    enum class Mode { ReadWrite, ReadOnly };

    PackageConnection(const QString &path, Mode mode)
        : name_(QStringLiteral("overprint-package-%1").arg(next_++))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
        if (mode == Mode::ReadOnly) {
            // Read as a file that does not change while we read it: SQLite then takes no locks
            // and makes no -wal or -shm file beside a package in WAL mode, so importing leaves
            // the package's folder as it was.
            db.setDatabaseName(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath())
                                   .toString(QUrl::FullyEncoded) +
                               QStringLiteral("?immutable=1"));
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI"));
        } else {
            db.setDatabaseName(path);
        }
        if (!db.open())
            throw StoreError::fromSql(db.lastError());
    }

    ~PackageConnection()
    {
        {
            QSqlDatabase db = QSqlDatabase::database(name_, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(name_);
    }

    PackageConnection(const PackageConnection &) = delete;
    PackageConnection &operator=(const PackageConnection &) = delete;

    QSqlDatabase db() const { return QSqlDatabase::database(name_, false); }

private:
    static inline std::atomic<int> next_{1};
    QString name_;
};

sqlite3 *handleOf(const QSqlDatabase &db)
{
    const QVariant handle = db.driver()->handle();
    if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0)
        return *static_cast<sqlite3 *const *>(handle.constData());
    return nullptr;
}

// Before the package's schema is even read: nothing stored in the file may run code of its
// own while we read it (triggers, views, functions in its schema), and no value may be larger
// than a package could sensibly hold.
void harden(const QSqlDatabase &db)
{
    sqlite3 *handle = handleOf(db);
    if (!handle)
        throw StoreError(tr("The SQLite connection cannot be given its safety settings."));
    const std::pair<int, int> settings[] = {{SQLITE_DBCONFIG_DEFENSIVE, 1},
                                            {SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0},
                                            {SQLITE_DBCONFIG_ENABLE_TRIGGER, 0},
                                            {SQLITE_DBCONFIG_ENABLE_VIEW, 0},
                                            {SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0}};
    for (const auto &[option, value] : settings) {
        if (sqlite3_db_config(handle, option, value, nullptr) != SQLITE_OK)
            throw StoreError(QString::fromUtf8(sqlite3_errmsg(handle)));
    }
    sqlite3_limit(handle, SQLITE_LIMIT_LENGTH, kMaxValueBytes);
}

// What makes a file a package we can read: the two tables as plain tables with every column
// the stores read, nothing in the schema that could run code while reading.
void checkSchema(const QSqlDatabase &db)
{
    QSqlQuery objects = Run(db, QStringLiteral("SELECT type, name, sql FROM sqlite_schema"), {});
    QSet<QString> tables;
    while (Next(objects)) {
        const QString type = objects.value(0).toString();
        const QString name = objects.value(1).toString();
        if (type == QLatin1String("view") || type == QLatin1String("trigger"))
            throw StoreError(
                tr("it holds a %1 (\"%2\"), which a template package never has").arg(type, name));
        if (type == QLatin1String("table")) {
            if (objects.value(2).toString().trimmed().startsWith(QLatin1String("CREATE VIRTUAL"),
                                                                 Qt::CaseInsensitive))
                throw StoreError(tr("its table \"%1\" is a virtual table").arg(name));
            tables.insert(name.toLower());
        }
    }
    const std::pair<QString, const QStringList *> needed[] = {
        {QStringLiteral("Template"), &kTemplateColumns}, {QStringLiteral("Field"), &kFieldColumns}};
    for (const auto &[table, columns] : needed) {
        if (!tables.contains(table.toLower()))
            throw StoreError(tr("it has no table \"%1\"").arg(table));
        QSqlQuery info =
            Run(db, QStringLiteral("SELECT name, hidden FROM pragma_table_xinfo(?)"), {table});
        QSet<QString> present;
        while (Next(info)) {
            // Generated columns compute their value while being read.
            if (info.value(1).toInt() != 0)
                throw StoreError(tr("the column \"%1\" of table \"%2\" is computed, not stored")
                                     .arg(info.value(0).toString(), table));
            present.insert(info.value(0).toString().toLower());
        }
        for (const QString &column : *columns) {
            if (!present.contains(column.toLower()))
                throw StoreError(tr("the table \"%1\" has no column \"%2\"").arg(table, column));
        }
    }
}

// The picture column of template documentID as stored, or a null value when it has none.
QVariant storedPicture(const QSqlDatabase &db, int documentID)
{
    QSqlQuery q =
        Run(db, QStringLiteral("SELECT TemplatePicture FROM Template WHERE DocumentID = ?"),
            {documentID});
    return Next(q) ? q.value(0) : QVariant();
}

// Whether decoding a picture of this size would need more memory than QImageReader's
// allocation limit grants, so that the reader refused it for its size, not its content.
bool beyondDecodingLimit(const QSize &size, QImage::Format format)
{
    const int limitMB = QImageReader::allocationLimit();
    if (limitMB <= 0 || !size.isValid())
        return false;
    const int bits = format == QImage::Format_Invalid
                         ? 32
                         : std::max(1, int(QImage::toPixelFormat(format).bitsPerPixel()));
    const qint64 bytesPerLine = (qint64(size.width()) * bits + 31) / 32 * 4;
    return bytesPerLine * size.height() > qint64(limitMB) * 1024 * 1024;
}

// The picture column a copy of a template gets: always a PNG of the same pixels, or null when
// the template has no picture. PNG bytes that decode are kept as they are, since re-encoding
// them would give the same pixels and costs seconds for a full-page scan; other formats are
// re-encoded. Bytes that are no readable picture are refused rather than silently dropped.
QVariant pngPicture(const QVariant &stored, const QString &pictureFile)
{
    const QVariant none{QMetaType(QMetaType::QByteArray)};
    if (pictureFile.isEmpty() || stored.isNull())
        return none;
    const QByteArray bytes = stored.toByteArray();
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    const QSize size = reader.size();
    const QImage::Format format = reader.imageFormat();
    const QImage image = reader.read();
    if (image.isNull()) {
        if (beyondDecodingLimit(size, format))
            throw StoreError(tr("the template's picture is too large: %1 x %2 pixels, more than "
                                "the %3 MB a picture may take once decoded")
                                 .arg(size.width())
                                 .arg(size.height())
                                 .arg(QImageReader::allocationLimit()));
        throw StoreError(tr("the template's picture is not a picture that can be read (%1)")
                             .arg(reader.errorString()));
    }
    return TemplateStore::IsPng(bytes) ? bytes : TemplateStore::EncodePng(image);
}

// Everything the import takes from a package, read before the main database is touched.
struct PackageContents
{
    QString DocumentName;
    double Width = 0;
    double Height = 0;
    QString TemplatePictureFile;
    QVariant Picture; // PNG bytes or null
    FieldDataList Fields;
};

PackageContents readPackage(const QString &path)
{
    const QFileInfo info(path);
    // SQLite would open a named pipe or a device as it opens a file, and wait on it.
    const RegularFile::Kind kind = RegularFile::kindOf(path);
    if (kind == RegularFile::Kind::Missing)
        throw StoreError(tr("the file does not exist"));
    if (kind != RegularFile::Kind::Regular)
        throw StoreError(tr("it is %1, not a file").arg(RegularFile::describe(kind)));
    if (info.size() == 0)
        throw StoreError(tr("the file is empty"));

    PackageContents contents;
    PackageConnection package(path, PackageConnection::Mode::ReadOnly);
    const QSqlDatabase db = package.db();
    harden(db);
    checkSchema(db);

    PackageRowCheck::CheckTemplate(db);
    TemplateStore source;
    source.StoreConnection = db;
    source.OpenByID(0);
    if (!source.Read())
        throw StoreError(tr("it holds no template (no template row with DocumentID 0)"));
    contents.DocumentName = source.DocumentName;
    contents.Width = source.Width;
    contents.Height = source.Height;
    contents.TemplatePictureFile = source.TemplatePictureFile;
    source.Close();
    contents.Picture = pngPicture(storedPicture(db, 0), contents.TemplatePictureFile);

    PackageRowCheck::CheckFields(db, kMaxFields);
    FieldStore fields;
    fields.StoreConnection = db;
    fields.OpenByTemplate(0);
    while (fields.Read())
        contents.Fields.append(fields.ToFieldData());
    fields.Close();
    QList<int> fieldIDs;
    for (const FieldData &field : std::as_const(contents.Fields))
        fieldIDs.append(field.FieldID);
    // Packages written before barcodes existed have no barcode table and import as before.
    const QHash<int, FieldBarcode> barcodes = FieldBarcodeStore::ReadPackage(db, fieldIDs);
    for (FieldData &field : contents.Fields)
        field.Barcode = barcodes.value(field.FieldID);
    return contents;
}

// The barcodes of the exported fields, under the FieldIDs they have in the package.
void writeBarcodes(const QSqlDatabase &package, int documentID, const FieldDataList &fields)
{
    const QHash<int, FieldBarcode> barcodes =
        FieldBarcodeStore::ReadTemplate(App::Connection(), documentID);
    for (const FieldData &field : fields) {
        const FieldBarcode barcode = barcodes.value(field.FieldID);
        if (barcode.IsBarcode())
            FieldBarcodeStore::Insert(package, 0, field.FieldID, barcode);
    }
}

// The package's FieldIDs are kept as they are, so its barcodes keep theirs too.
void importBarcodes(const QSqlDatabase &db, int key, const FieldDataList &fields)
{
    const bool any = std::any_of(fields.cbegin(), fields.cend(),
                                 [](const FieldData &f) { return f.Barcode.IsBarcode(); });
    if (!any)
        return;
    FieldBarcodeStore::EnsureTable(db);
    for (const FieldData &field : fields) {
        const FieldBarcode &barcode = field.Barcode;
        if (barcode.IsBarcode())
            FieldBarcodeStore::Insert(db, key, field.FieldID, barcode);
    }
}

// The order number that puts a new template after every one the database lists: the next
// after the largest. The list is sorted by order and then by key, and the new key is the
// largest, so at the largest possible order the template is still listed last.
int orderAfterLast(const QSqlDatabase &db)
{
    QSqlQuery q = Run(db, QStringLiteral("SELECT MAX(DocumentOrder) FROM Template"), {});
    if (!Next(q) || q.value(0).isNull())
        return 0;
    const qint64 largest = q.value(0).toLongLong();
    return int(std::clamp<qint64>(largest + 1, INT_MIN, INT_MAX));
}

} // namespace

void Export(int documentID, const QString &path)
{
    try {
        TemplateStore source;
        source.OpenByID(documentID);
        if (!source.Read())
            throw StoreError(tr("the template no longer exists"));

        const QString templateTable = Schema::CreateStatement(QStringLiteral("Template"));
        const QString fieldTable = Schema::CreateStatement(QStringLiteral("Field"));
        const QString barcodeTable = Schema::CreateStatement(QStringLiteral("FieldBarcode"));
        if (templateTable.isEmpty() || fieldTable.isEmpty() || barcodeTable.isEmpty())
            throw StoreError(tr("the built-in table definitions are missing"));

        SafeFileWrite target(path);
        {
            PackageConnection package(target.temporaryPath(), PackageConnection::Mode::ReadWrite);
            const QSqlDatabase db = package.db();
            // Older versions read the first two tables and pass over the third.
            Schema::Apply(db, {templateTable, fieldTable, barcodeTable});
            // One transaction for the whole package: one sync instead of one per row.
            Transaction transaction(db);

            TemplateStore copy;
            copy.StoreConnection = db;
            copy.IsNew = true;
            copy.DocumentID = 0;
            copy.CategoryID = 0;
            copy.DocumentName = source.DocumentName;
            copy.DocumentOrder = source.DocumentOrder;
            copy.Width = source.Width;
            copy.Height = source.Height;
            copy.TemplatePictureFile = source.TemplatePictureFile;
            source.Close();
            copy.Save();
            const QVariant picture =
                pngPicture(storedPicture(App::Connection(), documentID), copy.TemplatePictureFile);
            if (!picture.isNull())
                Run(db,
                    QStringLiteral("UPDATE Template SET TemplatePicture = ? WHERE DocumentID = 0"),
                    {picture});

            FieldStore fields;
            fields.OpenByTemplate(documentID);
            FieldDataList exported;
            while (fields.Read()) {
                FieldStore row;
                row.StoreConnection = db;
                row.SetFrom(fields.ToFieldData());
                row.DocumentID = 0;
                row.FUWID = 0;
                row.Save();
                exported.append(row.ToFieldData());
            }
            fields.Close();
            writeBarcodes(db, documentID, exported);
            transaction.commit();
        }
        target.commit();
    } catch (const PackageError &) {
        throw;
    } catch (const StoreError &error) {
        throw PackageError(tr("The template package \"%1\" could not be written: %2")
                               .arg(path, sentence(error.message())));
    } catch (const FileWriteError &error) {
        throw PackageError(tr("The template package \"%1\" could not be written: %2")
                               .arg(path, sentence(error.message())));
    }
}

Imported Import(const QString &path)
{
    PackageContents contents;
    try {
        contents = readPackage(path);
    } catch (const StoreError &error) {
        throw PackageError(tr("\"%1\" cannot be imported as a template package: %2")
                               .arg(path, sentence(error.message())));
    }

    try {
        const QSqlDatabase db = App::Connection();
        // The template and its fields arrive together or not at all.
        Transaction transaction(db);
        TemplateStore target;
        const int key = target.NewKey();
        target.IsNew = true;
        target.DocumentID = key;
        target.CategoryID = 0;
        // Listed where the window shows it after the import, at the end, also after a restart.
        target.DocumentOrder = orderAfterLast(db);
        target.DocumentName = contents.DocumentName;
        target.Width = contents.Width;
        target.Height = contents.Height;
        target.TemplatePictureFile = contents.TemplatePictureFile;
        target.Save();
        if (!contents.Picture.isNull())
            Run(db, QStringLiteral("UPDATE Template SET TemplatePicture = ? WHERE DocumentID = ?"),
                {contents.Picture, key});
        for (const FieldData &field : std::as_const(contents.Fields)) {
            FieldStore row;
            row.SetFrom(field);
            row.DocumentID = key;
            row.Save();
        }
        importBarcodes(db, key, contents.Fields);
        transaction.commit();
        return {key, contents.DocumentName};
    } catch (const StoreError &error) {
        throw PackageError(tr("The template from \"%1\" could not be added to the database: %2")
                               .arg(path, sentence(error.message())));
    }
}

} // namespace TemplatePackage
