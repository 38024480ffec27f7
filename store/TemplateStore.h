#pragma once

#include <QImage>
#include <QSqlDatabase>
#include <QString>
#include <memory>

class QSqlQuery;

// Active record over the Template table: one object holds one row in members named like the
// columns. Short-lived: open, read, save or delete, close, drop.
//
// The picture is fetched and decoded only when TemplatePicture() is first called, so listing
// templates, or composing a preview whose picture is cached, never touches picture bytes.
class TemplateStore
{
public:
    TemplateStore();
    ~TemplateStore();

    bool IsNew = false;
    int DocumentID = 0;
    int CategoryID = 0;
    QString DocumentName;
    int DocumentOrder = 0;
    double Width = 0;
    double Height = 0;
    QString TemplatePictureFile;
    // Full path of a picture the user has just chosen; only Save() reads it.
    QString PictureSourcePath;
    QSqlDatabase StoreConnection;

    // The decoded picture, or a null image when the template has none (or its stored bytes do
    // not decode).
    QImage TemplatePicture();
    // The same, decoded into the memory of a picture nobody needs any more when it has the
    // same size and format: a fresh 35 MB image costs thousands of page faults to fill.
    QImage TemplatePicture(QImage reuse);
    void setTemplatePicture(const QImage &picture);
    // Whether the row holds picture bytes (which may still fail to decode), without reading them.
    bool HasPictureData() const;
    // The picture's bytes as the row holds them, fetched now if not yet; empty when there are
    // none, or once a new picture has replaced them.
    QByteArray TemplatePictureBytes();

    void OpenAll();
    void OpenByID(int documentID);
    bool Read();
    void Close();
    bool Save();
    int GetMaxID();
    // The key a new template takes: GetMaxID() + 1 on the file; on a server one that no
    // other workstation gets, even when both add a template at the same moment.
    int NewKey();
    int Delete(int documentID);

    // Adds a blank template named name with the sizes a new template starts with, under
    // NewKey(), and returns that key.
    static int CreateBlank(const QString &name, int categoryID);
    static constexpr int NewTemplateOrder = 100;
    static constexpr double NewTemplateWidth = 100.0;
    static constexpr double NewTemplateHeight = 100.0;

    // Every template's key and name, in the order OpenAll() lists them; refuses the same rows
    // Read() refuses. For the navigation, which needs nothing else of a row.
    static QList<std::pair<int, QString>> ListNames();

    static bool IsPng(const QByteArray &bytes);
    // PNG bytes of the picture in its storable form (all-grey pictures as 8-bit grey).
    static QByteArray EncodePng(const QImage &image);
    // Smaller PNG bytes for a stored PNG whose picture is all grey but not kept as grey, given
    // its decoded pixels; empty when the bytes are already as small as they get this way.
    static QByteArray CompactedPng(const QByteArray &png, const QImage &decoded);

private:
    enum class Picture {
        None,     // no picture
        Deferred, // stored in the row of deferredID_, not fetched yet
        Encoded,  // bytes_ fetched, not decoded yet
        Decoded,  // image_ decoded from bytes_ (bytes_ still match it)
        Replaced  // image_ set by the caller or loaded from a chosen file
    };

    void fetchBytes();
    QString pictureLength() const;
    QVariant pictureColumnValue();

    std::unique_ptr<QSqlQuery> cursor_;
    Picture picture_ = Picture::None;
    int deferredID_ = 0;
    QByteArray bytes_;
    QImage image_;
};
