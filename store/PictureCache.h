#pragma once

#include "WorkerConnection.h"
#include "WorkerThread.h"

#include <QImage>
#include <QString>
#include <functional>
#include <future>
#include <memory>
#include <optional>

class TemplateStore;

// The decoded picture of the template shown last, so that recomposing a preview never decodes
// a large scan again, and the decoding of the next one on a worker thread while its caller
// builds everything else. The next scan is decoded into the memory of the one cached now: a
// fresh 35 MB image costs thousands of page faults to fill, and keeping the old one beside
// the new would cost a second scan. So whoever shows the cached picture lets go of it before
// asking for another (the preview paints its shown-size copy meanwhile); memory something
// else still holds is never written into, and the decode then makes an image of its own.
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
    // kept for the next prefetch), unless it is the cached one or already under way. The cached
    // picture goes to the worker to be decoded into when the next one has its size and format,
    // and is freed before the decode otherwise. With a view, the worker also makes the copy the
    // preview paints (PictureFormat::ShownCopy). Whatever goes wrong there only leaves the
    // picture to PictureFor; when nothing was decoded, the cached picture comes back untouched.
    void Prefetch(int templateID, const WorkerConnection &database,
                  std::optional<View> view = std::nullopt);
    // The same from the database file databasePath.
    void Prefetch(int templateID, const QString &databasePath,
                  std::optional<View> view = std::nullopt);
    // Whether a prefetch is under way and not finished yet.
    bool IsDecoding() const;
    // Waits for the prefetch, if any, and makes its picture the cached one.
    void TakePrefetched();

    // Lets go of the cached picture's pixels while the preview paints only its shown-size
    // copy, keeping which template it is; false when that is not the one cached, or a decode
    // is under way.
    bool DropPicture(int templateID);
    // Whether DropPicture(templateID) would let go of it.
    bool CanDrop(int templateID) const;
    // Whether the cached picture is templateID's with its pixels let go of.
    bool IsDropped(int templateID) const;
    // Decodes the dropped picture again on a worker, as Prefetch does (with the copy for
    // view), and calls delivered on the worker's thread when it is done; false when there is
    // nothing dropped or a decode is under way already.
    bool Redecode(const WorkerConnection &database, std::optional<View> view,
                  std::function<void()> delivered);
    // Whether the decode under way, or finished and not taken yet, is a Redecode.
    bool IsRedecoding() const { return pending_.valid() && redecoding_; }
    // Whether the last Redecode taken read other stored bytes than the picture dropped had
    // (another workstation has put a new scan on the template since): the copy kept of the
    // old one is then not this picture's.
    bool RedecodedAnother() const { return redecodedAnother_; }

    // The picture of the template whose row store has just read: the cached one when it is
    // that template's, else decoded now (into the cached one's memory when nothing else holds
    // it) and cached.
    QImage PictureFor(TemplateStore &store);
    // The same, but a picture whose pixels were dropped is decoded for the caller alone and
    // not kept: for a job that reads the scan once, such as a test print.
    QImage PictureCopyFor(TemplateStore &store);
    // The copy of the cached picture made beside its decode for the view given to Prefetch,
    // handed over once (null when none was made); the cache keeps none, so that a copy the
    // preview has replaced after a zoom change does not stay in memory.
    QImage TakeShownCopy();
    // Whether the cached picture's stored bytes did not decode.
    bool IsUnreadable() const { return unreadable_; }
    int CachedID() const { return pictureID_; }
    // The cached picture itself (null while dropped).
    QImage CachedPicture() const { return picture_; }
    // Whether PictureFor(templateID) hands out a picture decoded already or under way, rather
    // than one decoded on the caller's thread.
    bool Holds(int templateID) const;
    // The bytes of full-size pictures in the cache's hands: the cached one and the memory a
    // decode under way was given. One scan's worth after a switch, not two.
    qint64 PictureBytes() const;

    // Drops the cached picture of templateID (it has been changed or deleted).
    void Forget(int templateID);

private:
    struct Decoded
    {
        QImage picture;
        QImage shown;
        bool unreadable = false;
        size_t bytesKey = 0;
    };
    // What a worker hands back: the picture read, if the row was; and the memory it was given
    // when it did not get as far as decoding into it.
    struct Delivery
    {
        std::optional<Decoded> read;
        QImage untouched;
    };

    // Reads and decodes the picture on the calling thread, through a connection of its own.
    static Delivery Decode(TemplateStore &store, const WorkerConnection &database, int templateID,
                           std::optional<View> view, QImage reuse);
    // Starts the worker's decode of templateID into reuse.
    void start(int templateID, const WorkerConnection &database, std::optional<View> view,
               QImage reuse, std::function<void()> delivered);

    int pictureID_ = 0;
    QImage picture_;
    QImage shown_;
    bool unreadable_ = false;
    bool dropped_ = false;
    bool redecoding_ = false;
    bool redecodedAnother_ = false;
    // Tells the stored bytes the cached picture was decoded from from others.
    size_t bytesKey_ = 0;
    int pendingID_ = 0;
    // The template whose cached picture the decode under way was given.
    int returnedID_ = 0;
    // Bytes of the cached picture handed to the decode under way.
    qint64 handedBytes_ = 0;
    std::future<Delivery> pending_;
    // The worker's thread, which hands the picture over before it ends.
    std::future<void> worker_;
    // Where a dropped picture's pages are handed back to the system.
    std::future<void> released_;
    // The thread that reads from a server, made with the first prefetch from one.
    std::unique_ptr<WorkerThread> serverThread_;
};
