#pragma once

#include "WorkerConnection.h"

#include <QImage>
#include <QString>
#include <QTimer>
#include <chrono>
#include <future>
#include <optional>

class TemplateStore;

// The decoded picture of the template shown last, so that recomposing a preview never decodes
// a large scan again, and the decoding of the next one on a worker thread while its caller
// builds everything else. A scan that nothing shows any more gives its memory to the next
// decode: a fresh 35 MB image costs thousands of page faults to fill. That memory is kept only
// while it is likely to be used: for a next scan of the size now shown, and not for long.
class PictureCache
{
public:
    PictureCache();
    ~PictureCache();
    PictureCache(const PictureCache &) = delete;
    PictureCache &operator=(const PictureCache &) = delete;

    // Starts decoding the picture of templateID on a worker thread, through a read-only
    // connection of its own to database (the file or the server), unless it is the cached
    // one. Whatever goes wrong there only leaves the picture to PictureFor.
    void Prefetch(int templateID, const WorkerConnection &database);
    // The same from the database file databasePath.
    void Prefetch(int templateID, const QString &databasePath);
    // Whether a prefetch is under way and not finished yet.
    bool IsDecoding() const;
    // Waits for the prefetch, if any, and makes its picture the cached one.
    void TakePrefetched();

    // The picture of the template whose row store has just read: the cached one when it is
    // that template's, else decoded now and cached.
    QImage PictureFor(TemplateStore &store);
    // Whether the cached picture's stored bytes did not decode.
    bool IsUnreadable() const { return unreadable_; }
    int CachedID() const { return pictureID_; }

    // Drops the cached picture of templateID (it has been changed or deleted).
    void Forget(int templateID);
    // Keeps the memory of the picture shown before the cached one for the next decode, once
    // nothing else holds it and when it has the cached picture's size and format; call when
    // the preview shows the new one. Unless a prefetch takes it, it is freed after a while.
    void RecycleReleased();
    // Whether such memory is kept now.
    bool HoldsSpare() const { return !spare_.isNull(); }
    // How long kept memory waits for the next prefetch (a few seconds unless set).
    void setSpareLifetime(std::chrono::milliseconds lifetime);

private:
    struct Decoded
    {
        QImage picture;
        bool unreadable = false;
    };

    int pictureID_ = 0;
    QImage picture_;
    bool unreadable_ = false;
    QImage previous_;
    QImage spare_;
    QTimer spareTimer_;
    int pendingID_ = 0;
    std::future<std::optional<Decoded>> pending_;
};
