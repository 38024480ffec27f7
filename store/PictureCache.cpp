#include "PictureCache.h"

#include "App.h"
#include "FreedMemory.h"
#include "PictureFormat.h"
#include "StoreError.h"
#include "TemplateStore.h"

#include <QSqlDatabase>
#include <chrono>
#include <memory>
#include <utility>

namespace {

// The format a PNG of that colour type and bit depth decodes to, by our decoder and by Qt's
// reader alike; Format_Invalid where that is not known beforehand.
QImage::Format decodedFormat(int colourType, int bitDepth)
{
    if (bitDepth != 8)
        return QImage::Format_Invalid;
    switch (colourType) {
    case 0:
        return QImage::Format_Grayscale8;
    case 2:
        return QImage::Format_RGB32;
    case 6:
        return QImage::Format_ARGB32;
    default:
        return QImage::Format_Invalid;
    }
}

// Whether png decodes into memory of reuse's size and format, read from its header alone. A
// decoder handed an image that does not fit makes a new one before it lets go of the old;
// dropped first, the two are never held together.
bool fits(const QImage &reuse, const QByteArray &png)
{
    // Signature, the header's length and type, then width, height, depth and colour type.
    if (png.size() < 33 || !TemplateStore::IsPng(png) || png.mid(12, 4) != "IHDR")
        return false;
    const auto *header = reinterpret_cast<const uchar *>(png.constData()) + 16;
    const auto big = [](const uchar *p) {
        return qint64(p[0]) << 24 | qint64(p[1]) << 16 | qint64(p[2]) << 8 | qint64(p[3]);
    };
    return reuse.width() == big(header) && reuse.height() == big(header + 4) &&
           reuse.format() == decodedFormat(header[9], header[8]);
}

} // namespace

PictureCache::PictureCache()
{
    // A scan let go of is to leave the resident size at once, not stay in a heap.
    FreedMemory::KeepLargeBlocksApart();
}

PictureCache::~PictureCache()
{
    // The worker holds nothing of ours but its own connection; let it finish before we go.
    if (worker_.valid())
        worker_.wait();
    if (released_.valid())
        released_.wait();
}

void PictureCache::Prefetch(int templateID, const QString &databasePath, std::optional<View> view)
{
    Prefetch(templateID, WorkerConnection::ForFile(databasePath), view);
}

void PictureCache::Prefetch(int templateID, const WorkerConnection &database,
                            std::optional<View> view)
{
    if (pending_.valid()) {
        // A picture being read again for a zoom is taken first, so that the open finds it
        // cached; left under way, the open would take it for a picture still dropped.
        if (pendingID_ == templateID && !redecoding_)
            return;
        TakePrefetched();
    }
    if ((templateID == pictureID_ && !dropped_) || !database.IsUsable())
        return;
    // The cached picture is the next one's memory from now on; its copy for the preview goes
    // with it.
    QImage reuse = std::exchange(picture_, QImage());
    handedBytes_ = reuse.sizeInBytes();
    returnedID_ = dropped_ ? 0 : pictureID_;
    pictureID_ = 0;
    dropped_ = false;
    shown_ = QImage();
    unreadable_ = false;
    start(templateID, database, view, std::move(reuse), {});
}

bool PictureCache::CanDrop(int templateID) const
{
    return !pending_.valid() && templateID != 0 && pictureID_ == templateID && !picture_.isNull();
}

bool PictureCache::DropPicture(int templateID)
{
    if (!CanDrop(templateID))
        return false;
    // Held by nothing else now, the scan's pages are unmapped when it goes, which would keep
    // the window's thread a millisecond or two: they go on a thread of their own.
    if (released_.valid())
        released_.wait();
    released_ =
        std::async(std::launch::async,
                   [picture = std::exchange(picture_, QImage())]() mutable { picture = QImage(); });
    shown_ = QImage();
    dropped_ = true;
    return true;
}

bool PictureCache::IsDropped(int templateID) const
{
    return dropped_ && templateID != 0 && pictureID_ == templateID;
}

bool PictureCache::Redecode(const WorkerConnection &database, std::optional<View> view,
                            std::function<void()> delivered)
{
    if (!dropped_ || pending_.valid() || !database.IsUsable())
        return false;
    // Until it is taken the picture stays dropped, so that an Apply meanwhile keeps the copy.
    start(pictureID_, database, view, QImage(), std::move(delivered));
    redecoding_ = true;
    return true;
}

void PictureCache::start(int templateID, const WorkerConnection &database, std::optional<View> view,
                         QImage reuse, std::function<void()> delivered)
{
    // Made here: a store takes the window's connection first, which only this thread may use.
    auto store = std::make_unique<TemplateStore>();
    store->StoreConnection = QSqlDatabase();
    std::promise<Delivery> promise;
    pending_ = promise.get_future();
    pendingID_ = templateID;
    redecoding_ = false;
    // The worker before this one has handed its picture over already; at most its thread is
    // still ending.
    auto job = [store = std::move(store), database, templateID, view, promise = std::move(promise),
                reuse = std::move(reuse), delivered = std::move(delivered)]() mutable {
        try {
            Delivery result = Decode(*store, database, templateID, view, std::move(reuse));
            // Its connection is gone, and once the store is, nothing here holds the picture:
            // the window need not wait for the thread to end as well.
            store.reset();
            promise.set_value(std::move(result));
            // What the decode freed (the stored bytes, the connection's pages) leaves the
            // worker's own heap now, where nothing waits on it; left there, it would stay.
            FreedMemory::GiveBack();
        } catch (...) {
            promise.set_exception(std::current_exception());
        }
        if (delivered)
            delivered();
    };
    if (database.IsServer()) {
        // On a thread that stays, with the connection it keeps from one open to the next.
        if (!serverThread_)
            serverThread_ = std::make_unique<WorkerThread>();
        worker_ = serverThread_->Post(std::move(job));
    } else {
        // The file costs next to nothing to open; a server connection kept from before is not
        // going to be used again (the Database setting has changed).
        serverThread_.reset();
        worker_ = std::async(std::launch::async, std::move(job));
    }
}

PictureCache::Delivery PictureCache::Decode(TemplateStore &store, const WorkerConnection &database,
                                            int templateID, std::optional<View> view, QImage reuse)
{
    Delivery result;
    database.Run([&](const QSqlDatabase &db) {
        try {
            store.StoreConnection = db;
            store.OpenByID(templateID);
            if (store.Read()) {
                Decoded read;
                read.bytesKey = qHash(store.TemplatePictureBytes());
                // Memory that does not fit, or that something still holds, would only be
                // copied or held beside the new picture: it goes before the new one is made.
                if (!reuse.isDetached() || !fits(reuse, store.TemplatePictureBytes()))
                    reuse = QImage();
                read.picture = store.TemplatePicture(std::move(reuse));
                read.unreadable = read.picture.isNull() && store.HasPictureData();
                if (view && !read.picture.isNull()) {
                    const QSizeF page(store.Width / App::MMperPixel,
                                      store.Height / App::MMperPixel);
                    read.shown = PictureFormat::ShownCopy(
                        read.picture,
                        PictureFormat::ShownSize(page, view->zoom, view->zoom, view->ratio),
                        view->ratio);
                }
                result.read = std::move(read);
            }
        } catch (const StoreError &) {
        }
        store.Close();
        store.StoreConnection = QSqlDatabase();
    });
    // Not read at all: the memory still holds the picture it was given as.
    if (!result.read)
        result.untouched = std::move(reuse);
    return result;
}

bool PictureCache::IsDecoding() const
{
    return pending_.valid() &&
           pending_.wait_for(std::chrono::seconds(0)) != std::future_status::ready;
}

void PictureCache::TakePrefetched()
{
    if (!pending_.valid())
        return;
    const int id = std::exchange(pendingID_, 0);
    const int returned = std::exchange(returnedID_, 0);
    handedBytes_ = 0;
    const bool redecoded = std::exchange(redecoding_, false);
    redecodedAnother_ = false;
    Delivery delivery = pending_.get();
    if (redecoded) {
        // Only pixels that came back replace the dropped ones; anything else leaves the
        // preview's copy as what is shown.
        if (pictureID_ == id && delivery.read && !delivery.read->picture.isNull()) {
            picture_ = std::move(delivery.read->picture);
            shown_ = std::move(delivery.read->shown);
            dropped_ = false;
            redecodedAnother_ = delivery.read->bytesKey != bytesKey_;
            bytesKey_ = delivery.read->bytesKey;
        }
    } else if (delivery.read) {
        picture_ = std::move(delivery.read->picture);
        shown_ = std::move(delivery.read->shown);
        unreadable_ = delivery.read->unreadable;
        bytesKey_ = delivery.read->bytesKey;
        pictureID_ = id;
    } else if (returned != 0 && pictureID_ == 0 && !delivery.untouched.isNull()) {
        // Nothing was decoded into it: the picture cached before is still what it was.
        picture_ = std::move(delivery.untouched);
        pictureID_ = returned;
    }
}

QImage PictureCache::PictureFor(TemplateStore &store)
{
    if (pending_.valid() && pendingID_ == store.DocumentID)
        TakePrefetched();
    if (pictureID_ != store.DocumentID || dropped_) {
        picture_ = store.TemplatePicture(std::exchange(picture_, QImage()));
        bytesKey_ = qHash(store.TemplatePictureBytes());
        shown_ = QImage();
        unreadable_ = picture_.isNull() && store.HasPictureData();
        pictureID_ = store.DocumentID;
        dropped_ = false;
    }
    return picture_;
}

QImage PictureCache::PictureCopyFor(TemplateStore &store)
{
    // A picture being read again is the preview's to take: this one is read for itself.
    if (pending_.valid() && pendingID_ == store.DocumentID && !redecoding_)
        TakePrefetched();
    if (IsDropped(store.DocumentID))
        return store.TemplatePicture();
    return PictureFor(store);
}

QImage PictureCache::TakeShownCopy()
{
    return std::exchange(shown_, QImage());
}

bool PictureCache::Holds(int templateID) const
{
    return templateID != 0 && ((pictureID_ == templateID && !dropped_) ||
                               (pending_.valid() && pendingID_ == templateID));
}

qint64 PictureCache::PictureBytes() const
{
    return picture_.sizeInBytes() + (pending_.valid() ? handedBytes_ : 0);
}

void PictureCache::Forget(int templateID)
{
    if (pending_.valid() && pendingID_ == templateID) {
        // What the worker decodes is already out of date; its result goes unused.
        pending_.wait();
        pending_ = {};
        pendingID_ = 0;
        returnedID_ = 0;
        redecoding_ = false;
        handedBytes_ = 0;
    }
    // Handed to a decode under way, it is not to come back as this template's picture.
    if (returnedID_ == templateID)
        returnedID_ = 0;
    if (pictureID_ == templateID) {
        pictureID_ = 0;
        picture_ = QImage();
        shown_ = QImage();
        unreadable_ = false;
        dropped_ = false;
        FreedMemory::GiveBackSoon();
    }
}
