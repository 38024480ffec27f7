#include "FreedMemory.h"

#include <QCoreApplication>
#include <QTimer>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

// Long enough for an open or a switch to have finished its layout and first paint.
constexpr int IdleDelayMs = 300;

bool pending = false;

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
    if (pending)
        return;
    pending = true;
    QTimer::singleShot(IdleDelayMs, app, [] {
        pending = false;
        GiveBack();
    });
}

} // namespace FreedMemory
