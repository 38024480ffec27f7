#include "TemplateStore.h"

#include "App.h"
#include "FieldBarcodeStore.h"
#include "Libpq.h"
#include "PictureFormat.h"
#include "PngDecoder.h"
#include "PngEncoder.h"
#include "SqlDialect.h"
#include "SqliteBlob.h"
#include "StoreError.h"
#include "StoreQuery.h"
#include "Transaction.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QSqlQuery>

using namespace StoreQuery;

namespace {
const QString kColumns = QStringLiteral(
    "DocumentID, CategoryID, DocumentName, DocumentOrder, Width, Height, TemplatePictureFile");

QImage decode(const QByteArray &bytes, QImage into = QImage())
{
    // The pictures the store writes itself decode in well under half of Qt's time; anything
    // else goes to Qt's reader.
    if (PngDecoder::Decode(bytes, into))
        return into;
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    // Qt's readers fill an image of the right size and format in place.
    if (!reader.read(&into))
        return QImage();
    return into;
}
} // namespace

TemplateStore::TemplateStore() : StoreConnection(App::Connection()) {}

TemplateStore::~TemplateStore() = default;

QString TemplateStore::pictureLength() const
{
    return SqlDialect::of(StoreConnection).byteLength(QStringLiteral("TemplatePicture"));
}

void TemplateStore::OpenAll()
{
    // The picture's length tells whether there is one without reading it.
    cursor_ = OpenCursor(StoreConnection,
                         QStringLiteral("SELECT %1, %2 FROM Template "
                                        "ORDER BY DocumentOrder, DocumentID")
                             .arg(kColumns, pictureLength()),
                         {});
}

void TemplateStore::OpenByID(int documentID)
{
    cursor_ = OpenCursor(StoreConnection,
                         QStringLiteral("SELECT %1, %2 FROM Template WHERE DocumentID = ?")
                             .arg(kColumns, pictureLength()),
                         {documentID});
}

namespace {
[[noreturn]] void throwNullColumn()
{
    throw StoreError(QCoreApplication::translate("TemplateStore",
                                                 "The template table holds an empty "
                                                 "(NULL) value in a column that needs "
                                                 "one."));
}
} // namespace

bool TemplateStore::Read()
{
    if (!cursor_ || !Next(*cursor_))
        return false;
    const QSqlQuery &q = *cursor_;
    for (int column = 0; column < 7; ++column) {
        if (q.value(column).isNull())
            throwNullColumn();
    }
    DocumentID = q.value(0).toInt();
    CategoryID = q.value(1).toInt();
    DocumentName = q.value(2).toString();
    DocumentOrder = q.value(3).toInt();
    Width = q.value(4).toDouble();
    Height = q.value(5).toDouble();
    TemplatePictureFile = q.value(6).toString();
    image_ = QImage();
    bytes_.clear();
    if (q.value(7).isNull()) {
        picture_ = Picture::None;
    } else {
        picture_ = Picture::Deferred;
        deferredID_ = DocumentID;
    }
    return true;
}

void TemplateStore::Close()
{
    cursor_.reset();
}

void TemplateStore::fetchBytes()
{
    if (picture_ != Picture::Deferred)
        return;
    // On a SQLite file the bytes come straight from the file's pages into one buffer; where
    // that cannot be done (a server, a value that is not a blob, any error) it is read
    // as below.
    if (std::optional<QByteArray> read =
            SqliteBlob::Read(StoreConnection, "Template", "TemplatePicture", deferredID_)) {
        bytes_ = std::move(*read);
        picture_ = Picture::Encoded;
        return;
    }
    // From a server the bytes come as they are stored, not as text twice their size.
    switch (Libpq::ReadBytes(StoreConnection,
                             "SELECT TemplatePicture FROM Template WHERE DocumentID = $1",
                             deferredID_, &bytes_)) {
    case Libpq::Outcome::Read:
        picture_ = Picture::Encoded;
        return;
    case Libpq::Outcome::Missing:
        picture_ = Picture::None;
        return;
    case Libpq::Outcome::Unavailable:
        break;
    }
    QSqlQuery q = Run(StoreConnection,
                      QStringLiteral("SELECT TemplatePicture FROM Template WHERE DocumentID = ?"),
                      {deferredID_});
    // isNull() asks the cursor; value() on the server unescapes the whole blob each call.
    if (Next(q) && !q.isNull(0)) {
        bytes_ = q.value(0).toByteArray();
        picture_ = Picture::Encoded;
    } else {
        picture_ = Picture::None;
    }
}

QImage TemplateStore::TemplatePicture()
{
    return TemplatePicture(QImage());
}

QImage TemplateStore::TemplatePicture(QImage reuse)
{
    fetchBytes();
    if (picture_ == Picture::Encoded) {
        image_ = decode(bytes_, std::move(reuse));
        picture_ = Picture::Decoded;
    }
    return image_;
}

QByteArray TemplateStore::TemplatePictureBytes()
{
    fetchBytes();
    return bytes_;
}

bool TemplateStore::HasPictureData() const
{
    return picture_ != Picture::None;
}

void TemplateStore::setTemplatePicture(const QImage &picture)
{
    image_ = picture;
    bytes_.clear();
    picture_ = picture.isNull() ? Picture::None : Picture::Replaced;
}

QList<std::pair<int, QString>> TemplateStore::ListNames()
{
    // Two columns and a flag instead of the whole row: with a few hundred templates, turning
    // every column of every row into values was most of filling the list.
    const std::unique_ptr<QSqlQuery> cursor =
        OpenCursor(App::Connection(),
                   QStringLiteral("SELECT DocumentID, DocumentName, CategoryID IS NULL OR "
                                  "DocumentOrder IS NULL OR Width IS NULL OR Height IS NULL OR "
                                  "TemplatePictureFile IS NULL FROM Template "
                                  "ORDER BY DocumentOrder, DocumentID"),
                   {});
    QList<std::pair<int, QString>> names;
    while (Next(*cursor)) {
        const QVariant id = cursor->value(0);
        const QVariant name = cursor->value(1);
        if (id.isNull() || name.isNull() || cursor->value(2).toBool())
            throwNullColumn();
        names.emplace_back(id.toInt(), name.toString());
    }
    return names;
}

bool TemplateStore::IsPng(const QByteArray &bytes)
{
    return bytes.startsWith(QByteArrayLiteral("\x89PNG\r\n\x1a\n"));
}

QByteArray TemplateStore::EncodePng(const QImage &image)
{
    // The store's own writer for what pictures almost always are, so that they decode on
    // several cores; Qt's writer for the rest (palettes, 1 and 16 bits, colour profiles).
    const QImage storable = PictureFormat::Storable(image);
    QByteArray bytes = PngEncoder::Encode(storable);
    if (!bytes.isEmpty())
        return bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(storable))
        throw StoreError(QCoreApplication::translate("TemplateStore",
                                                     "The picture could not be stored as PNG: %1")
                             .arg(writer.errorString()));
    return bytes;
}

QByteArray TemplateStore::CompactedPng(const QByteArray &png, const QImage &decoded)
{
    if (!IsPng(png) || PictureFormat::IsGreyPng(png) || !PictureFormat::WouldConvert(decoded))
        return QByteArray();
    QByteArray grey = EncodePng(decoded);
    return grey.size() < png.size() ? grey : QByteArray();
}

QVariant TemplateStore::pictureColumnValue()
{
    const QVariant null{QMetaType(QMetaType::QByteArray)};
    if (TemplatePictureFile.isEmpty())
        return null;

    if (!PictureSourcePath.isEmpty() && QFileInfo::exists(PictureSourcePath)) {
        QImageReader reader(PictureSourcePath);
        reader.setAutoTransform(true);
        const QImage chosen = reader.read();
        if (chosen.isNull())
            throw StoreError(QCoreApplication::translate("TemplateStore",
                                                         "The picture \"%1\" could not be read: "
                                                         "%2")
                                 .arg(PictureSourcePath, reader.errorString()));
        setTemplatePicture(chosen);
    }

    fetchBytes();
    switch (picture_) {
    case Picture::None:
        return null;
    case Picture::Deferred: // fetched above
    case Picture::Encoded:
    case Picture::Decoded:
        // The stored bytes are still what the row held. PNG bytes are already what a
        // re-encoding would give (same pixels), so they go back as they are, unless they hold
        // a grey picture in colour, which is converted now; a grey PNG is not even decoded.
        // Other formats are converted too. Bytes that do not decode are kept rather than thrown
        // away.
        if (IsPng(bytes_) && PictureFormat::IsGreyPng(bytes_))
            return bytes_;
        if (picture_ == Picture::Encoded) {
            image_ = decode(bytes_);
            picture_ = Picture::Decoded;
        }
        if (image_.isNull())
            return bytes_;
        if (IsPng(bytes_)) {
            const QByteArray compacted = CompactedPng(bytes_, image_);
            return compacted.isEmpty() ? bytes_ : compacted;
        }
        return EncodePng(image_);
    case Picture::Replaced:
        return EncodePng(image_);
    }
    return null;
}

bool TemplateStore::Save()
{
    const QVariant picture = pictureColumnValue();
    if (IsNew) {
        Run(StoreConnection,
            QStringLiteral("INSERT INTO Template (DocumentID, DocumentOrder, DocumentName, "
                           "CategoryID, Width, Height, TemplatePictureFile, TemplatePicture) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
            {DocumentID, DocumentOrder, DocumentName, CategoryID, Width, Height,
             TemplatePictureFile, picture});
    } else {
        QSqlQuery q = Run(StoreConnection,
                          QStringLiteral("UPDATE Template SET DocumentOrder = ?, DocumentName = ?, "
                                         "CategoryID = ?, Width = ?, Height = ?, "
                                         "TemplatePictureFile = ?, TemplatePicture = ? "
                                         "WHERE DocumentID = ?"),
                          {DocumentOrder, DocumentName, CategoryID, Width, Height,
                           TemplatePictureFile, picture, DocumentID});
        if (q.numRowsAffected() == 0)
            throw StoreError(
                QCoreApplication::translate("TemplateStore", "The template %1 no longer exists.")
                    .arg(DocumentID));
    }
    return true;
}

int TemplateStore::GetMaxID()
{
    cursor_ =
        OpenCursor(StoreConnection, QStringLiteral("SELECT MAX(DocumentID) FROM Template"), {});
    const int maxID = Next(*cursor_) ? IntOrZero(*cursor_, 0) : 0;
    Close();
    return maxID;
}

int TemplateStore::NewKey()
{
    return StoreQuery::NewKey(StoreConnection, QStringLiteral("Template"),
                              QStringLiteral("DocumentID"), QStringLiteral("TemplateKey"));
}

int TemplateStore::Delete(int documentID)
{
    // The template and its fields go together or not at all.
    Transaction transaction(StoreConnection);
    QSqlQuery templates = Run(
        StoreConnection, QStringLiteral("DELETE FROM Template WHERE DocumentID = ?"), {documentID});
    QSqlQuery fields = Run(StoreConnection,
                           QStringLiteral("DELETE FROM Field WHERE DocumentID = ?"), {documentID});
    // Left behind, the barcodes would turn up on the fields of a later template with this key.
    FieldBarcodeStore::DeleteByTemplate(StoreConnection, documentID);
    transaction.commit();
    return templates.numRowsAffected() + fields.numRowsAffected();
}

int TemplateStore::CreateBlank(const QString &name, int categoryID)
{
    TemplateStore store;
    const int key = store.NewKey();
    store.IsNew = true;
    store.DocumentID = key;
    store.DocumentName = name;
    store.DocumentOrder = NewTemplateOrder;
    store.CategoryID = categoryID;
    store.Width = NewTemplateWidth;
    store.Height = NewTemplateHeight;
    store.Save();
    return key;
}
