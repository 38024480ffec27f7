#include "FreedMemory.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

// Memory handed back is paged in again by the next decode that needs it, so it waits until the
// user has stopped switching documents for a moment.
constexpr int IdleDelayMs = 2000;

// Below a scan's size by far, above what a form or a text allocates in one piece: glibc's own
// limit starts at 128 KiB and rises to the largest block freed so far, up to 32 MiB, after
// which a freed scan stays in the heap until it is trimmed.
constexpr int LargeBlockBytes = 1024 * 1024;

} // namespace

namespace FreedMemory {

void KeepLargeBlocksApart()
{
#if defined(__GLIBC__)
    static const bool once = [] { return mallopt(M_MMAP_THRESHOLD, LargeBlockBytes) == 1; }();
    Q_UNUSED(once);
#endif
}

void GiveBack()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

void GiveBackSoon()
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app) {
        GiveBack();
        return;
    }
    static QPointer<QTimer> timer;
    if (!timer) {
        timer = new QTimer(app);
        timer->setSingleShot(true);
        timer->setInterval(IdleDelayMs);
        QObject::connect(timer, &QTimer::timeout, timer, &GiveBack);
    }
    timer->start();
}

} // namespace FreedMemory
