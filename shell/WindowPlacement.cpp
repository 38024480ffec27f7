/*
 * Keeps a main window's position, size and dock layout in the settings file between runs. Save
 * writes two opaque byte arrays, which Restore reads back under the same keys; Restore then checks
 * the result against the screens present now, since a monitor may have gone or changed its
 * resolution. The fitting itself is plain rectangle arithmetic that needs no window.
 */
#include "WindowPlacement.h"

#include "Settings.h"

#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>
#include <QSettings>
#include <QStyle>
#include <QWindow>
#include <algorithm>

namespace {

const QString GeometryKey = QStringLiteral("Window/Geometry");
const QString StateKey = QStringLiteral("Window/State");

// The primary screen goes first because both callers of the list fall back on its first entry.
QList<QRect> availableAreas()
{
    QList<QRect> areas;
    if (QScreen *primary = QGuiApplication::primaryScreen())
        areas << primary->availableGeometry();
    for (QScreen *screen : QGuiApplication::screens()) {
        if (screen != QGuiApplication::primaryScreen())
            areas << screen->availableGeometry();
    }
    return areas;
}

} // namespace

namespace WindowPlacement {

QRect FitToScreens(const QRect &wanted, const QList<QRect> &available)
{
    if (available.isEmpty())
        return wanted;
    for (const QRect &area : available) {
        if (area.contains(wanted))
            return wanted;
    }
    // Picks the screen that shows most of the window. Only a larger overlap replaces the choice,
    // so a window lying on no screen at all goes to the first one.
    QRect screen = available.first();
    qint64 best = 0;
    for (const QRect &area : available) {
        const QRect common = area.intersected(wanted);
        const qint64 overlap = qint64(common.width()) * common.height();
        if (overlap > best) {
            best = overlap;
            screen = area;
        }
    }
    // Shrinking comes before moving: it keeps the upper limit of each clamp from falling below the
    // lower one, which std::clamp requires. On a screen from 0 to 1920, a window 800 wide at x
    // 1500 moves to 1120.
    const QSize size = wanted.size().boundedTo(screen.size());
    const int x =
        std::clamp(wanted.x(), screen.left(), screen.left() + screen.width() - size.width());
    const int y =
        std::clamp(wanted.y(), screen.top(), screen.top() + screen.height() - size.height());
    return QRect(QPoint(x, y), size);
}

bool Restore(QMainWindow &window, const QSize &preferred)
{
    const QSettings store(Settings::FilePath(), QSettings::IniFormat);
    const QByteArray geometry = store.value(GeometryKey).toByteArray();
    const QByteArray state = store.value(StateKey).toByteArray();
    const QList<QRect> areas = availableAreas();
    if (geometry.isEmpty() || !window.restoreGeometry(geometry)) {
        // The first start: the size the layout was made for, but never beyond the screen,
        // with room left for the window's frame and title.
        const QRect area = areas.isEmpty() ? QRect(QPoint(0, 0), preferred) : areas.first();
        // On an available area of 1280 by 720 the window gets at most 1264 by 672.
        const QSize size = preferred.boundedTo(area.size() - QSize(16, 48));
        window.setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size, area));
    } else if (!window.isMaximized() && !window.isFullScreen()) {
        // What must fit is the window with its frame, where the platform knows the frame.
        window.winId();
        // The winId() call forces the native window into being, as there may be no window handle
        // to ask before that.
        const QMargins frame =
            window.windowHandle() ? window.windowHandle()->frameMargins() : QMargins();
        // geometry() leaves the frame out, so the margins are added for the check and taken off
        // again before the result is set.
        const QRect wanted = window.geometry().marginsAdded(frame);
        const QRect fitted = FitToScreens(wanted, areas);
        if (fitted != wanted)
            window.setGeometry(fitted.marginsRemoved(frame));
    }
    // Reports only whether the dock and tool bar layout came back, so the first start gives false
    // although the window was placed. Docks and tool bars must already exist, with their object
    // names, for their state to be matched.
    return !state.isEmpty() && window.restoreState(state);
}

void Save(const QMainWindow &window)
{
    QSettings store(Settings::FilePath(), QSettings::IniFormat);
    store.setValue(GeometryKey, window.saveGeometry());
    store.setValue(StateKey, window.saveState());
    store.sync();
}

} // namespace WindowPlacement
