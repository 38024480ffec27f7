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

} // namespace

namespace FreedMemory {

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
