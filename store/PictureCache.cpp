#include "PictureCache.h"

#include "FreedMemory.h"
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
    if (pending_.valid())
        pending_.wait();
}

void PictureCache::Prefetch(int templateID, const QString &databasePath)
{
    Prefetch(templateID, WorkerConnection::ForFile(databasePath));
}

void PictureCache::Prefetch(int templateID, const WorkerConnection &database)
{
    if (pending_.valid())
        TakePrefetched();
    if (templateID == pictureID_ || !database.IsUsable())
        return;
    auto store = std::make_unique<TemplateStore>();
    store->StoreConnection = QSqlDatabase();
    pendingID_ = templateID;
    spareTimer_.stop();
    pending_ =
        std::async(std::launch::async,
                   [store = std::move(store), database, templateID,
                    reuse = std::exchange(spare_, QImage())]() mutable -> std::optional<Decoded> {
                       std::optional<Decoded> result;
                       database.Run([&](const QSqlDatabase &db) {
                           try {
                               store->StoreConnection = db;
                               store->OpenByID(templateID);
                               if (store->Read()) {
                                   Decoded read;
                                   read.picture = store->TemplatePicture(std::move(reuse));
                                   read.unreadable =
                                       read.picture.isNull() && store->HasPictureData();
                                   result = std::move(read);
                               }
                           } catch (const StoreError &) {
                           }
                           store->Close();
                           store->StoreConnection = QSqlDatabase();
                       });
                       return result;
                   });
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
        unreadable_ = picture_.isNull() && store.HasPictureData();
        pictureID_ = store.DocumentID;
    }
    return picture_;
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
