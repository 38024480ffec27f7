#pragma once

#include "WorkerConnection.h"
#include "WorkerThread.h"

#include <QImage>
#include <QString>
#include <QTimer>
#include <chrono>
#include <future>
#include <memory>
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

    // How the preview is going to show the picture: its zoom and the screen's device pixel
    // ratio, so that the worker can make the copy it paints as well.
    struct View
    {
        double zoom = 1.0;
        double ratio = 1.0;
    };
    // Starts decoding the picture of templateID on a worker thread, through a read-only
    // connection of its own to database (the file or the server; a server's connection is
    // kept for the next prefetch), unless it is the cached one or already under way. With a view,
    // the worker also makes the copy the preview paints (PictureFormat::ShownCopy). Whatever goes
    // wrong there only leaves the picture to PictureFor.
    void Prefetch(int templateID, const WorkerConnection &database,
                  std::optional<View> view = std::nullopt);
    // The same from the database file databasePath.
    void Prefetch(int templateID, const QString &databasePath,
                  std::optional<View> view = std::nullopt);
    // Whether a prefetch is under way and not finished yet.
    bool IsDecoding() const;
    // Waits for the prefetch, if any, and makes its picture the cached one.
    void TakePrefetched();

    // The picture of the template whose row store has just read: the cached one when it is
    // that template's, else decoded now and cached.
    QImage PictureFor(TemplateStore &store);
    // The copy of the cached picture made beside its decode for the view given to Prefetch,
    // handed over once (null when none was made); the cache keeps none, so that a copy the
    // preview has replaced after a zoom change does not stay in memory.
    QImage TakeShownCopy();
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
        QImage shown;
        bool unreadable = false;
    };

    // Reads and decodes the picture on the calling thread, through a connection of its own.
    static std::optional<Decoded> Decode(TemplateStore &store, const WorkerConnection &database,
                                         int templateID, std::optional<View> view, QImage reuse);

    int pictureID_ = 0;
    QImage picture_;
    QImage shown_;
    bool unreadable_ = false;
    QImage previous_;
    QImage spare_;
    QTimer spareTimer_;
    int pendingID_ = 0;
    std::future<std::optional<Decoded>> pending_;
    // The worker's thread, which hands the picture over before it ends.
    std::future<void> worker_;
    // The thread that reads from a server, made with the first prefetch from one.
    std::unique_ptr<WorkerThread> serverThread_;
};
