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
// Long enough for a user stepping through documents, short enough that an idle window does
// not keep a second scan's memory.
constexpr std::chrono::milliseconds DefaultSpareLifetime{3000};
} // namespace

PictureCache::PictureCache()
{
    // A scan let go of is to leave the resident size at once, not stay in a heap.
    FreedMemory::KeepLargeBlocksApart();
    spareTimer_.setSingleShot(true);
    spareTimer_.setInterval(DefaultSpareLifetime);
    QObject::connect(&spareTimer_, &QTimer::timeout, &spareTimer_, [this] {
        spare_ = QImage();
        FreedMemory::GiveBack();
    });
}

void PictureCache::setSpareLifetime(std::chrono::milliseconds lifetime)
{
    spareTimer_.setInterval(lifetime);
}

PictureCache::~PictureCache()
{
    // The worker holds nothing of ours but its own connection; let it finish before we go.
    if (worker_.valid())
        worker_.wait();
}

void PictureCache::Prefetch(int templateID, const QString &databasePath, std::optional<View> view)
{
    Prefetch(templateID, WorkerConnection::ForFile(databasePath), view);
}

void PictureCache::Prefetch(int templateID, const WorkerConnection &database,
                            std::optional<View> view)
{
    if (pending_.valid()) {
        if (pendingID_ == templateID)
            return;
        TakePrefetched();
    }
    if (templateID == pictureID_ || !database.IsUsable())
        return;
    // Made here: a store takes the window's connection first, which only this thread may use.
    auto store = std::make_unique<TemplateStore>();
    store->StoreConnection = QSqlDatabase();
    std::promise<std::optional<Decoded>> delivered;
    pending_ = delivered.get_future();
    pendingID_ = templateID;
    spareTimer_.stop();
    // The worker before this one has handed its picture over already; at most its thread is
    // still ending.
    auto job = [store = std::move(store), database, templateID, view,
                delivered = std::move(delivered),
                reuse = std::exchange(spare_, QImage())]() mutable {
        try {
            std::optional<Decoded> result =
                Decode(*store, database, templateID, view, std::move(reuse));
            // Its connection is gone, and once the store is, nothing here holds the picture:
            // the window need not wait for the thread to end as well.
            store.reset();
            delivered.set_value(std::move(result));
            // What the decode freed (the stored bytes, the connection's pages) leaves the
            // worker's own heap now, where nothing waits on it; left there, it would stay.
            FreedMemory::GiveBack();
        } catch (...) {
            delivered.set_exception(std::current_exception());
        }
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

std::optional<PictureCache::Decoded> PictureCache::Decode(TemplateStore &store,
                                                          const WorkerConnection &database,
                                                          int templateID, std::optional<View> view,
                                                          QImage reuse)
{
    std::optional<Decoded> result;
    database.Run([&](const QSqlDatabase &db) {
        try {
            store.StoreConnection = db;
            store.OpenByID(templateID);
            if (store.Read()) {
                Decoded read;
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
                result = std::move(read);
            }
        } catch (const StoreError &) {
        }
        store.Close();
        store.StoreConnection = QSqlDatabase();
    });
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
    if (std::optional<Decoded> read = pending_.get()) {
        previous_ = std::exchange(picture_, std::move(read->picture));
        shown_ = std::move(read->shown);
        unreadable_ = read->unreadable;
        pictureID_ = pendingID_;
    }
    pendingID_ = 0;
}

QImage PictureCache::PictureFor(TemplateStore &store)
{
    if (pending_.valid() && pendingID_ == store.DocumentID)
        TakePrefetched();
    if (pictureID_ != store.DocumentID) {
        picture_ = store.TemplatePicture();
        shown_ = QImage();
        unreadable_ = picture_.isNull() && store.HasPictureData();
        pictureID_ = store.DocumentID;
    }
    return picture_;
}

QImage PictureCache::TakeShownCopy()
{
    return std::exchange(shown_, QImage());
}

void PictureCache::Forget(int templateID)
{
    if (pending_.valid() && pendingID_ == templateID) {
        // What the worker decodes is already out of date; its result goes unused.
        pending_.wait();
        pending_ = {};
        pendingID_ = 0;
    }
    if (pictureID_ == templateID) {
        pictureID_ = 0;
        picture_ = QImage();
        shown_ = QImage();
        unreadable_ = false;
        FreedMemory::GiveBackSoon();
    }
}

void PictureCache::RecycleReleased()
{
    if (!previous_.isNull() && previous_.isDetached())
        spare_ = std::move(previous_);
    previous_ = QImage();
    // A next scan of another size or format could not be decoded into it: a new image would
    // be made beside it, and the two together would cost twice the scan. The size shown now
    // is the best guess of the next one's.
    if (spare_.size() != picture_.size() || spare_.format() != picture_.format()) {
        if (!spare_.isNull())
            FreedMemory::GiveBackSoon();
        spare_ = QImage();
    }
    if (!spare_.isNull())
        spareTimer_.start();
}
