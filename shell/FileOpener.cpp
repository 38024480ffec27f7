#include "FileOpener.h"

#include "FileCommands.h"
#include "MainWindow.h"

#include <QApplication>
#include <QScopedValueRollback>
#include <QTimer>

FileOpener::FileOpener(MainWindow &window, QObject *parent) : QObject(parent), window_(window) {}

void FileOpener::open(const QStringList &paths)
{
    queue_ << paths;
    if (window_.isMinimized())
        window_.setWindowState(window_.windowState() & ~Qt::WindowMinimized);
    window_.raise();
    window_.activateWindow();
    later(0);
}

void FileOpener::start()
{
    started_ = true;
    later(0);
}

void FileOpener::later(int milliseconds)
{
    if (scheduled_ || queue_.isEmpty())
        return;
    scheduled_ = true;
    QTimer::singleShot(milliseconds, this, [this] {
        scheduled_ = false;
        next();
    });
}

void FileOpener::next()
{
    // The import shows messages and may open a document: inside another file's import or on
    // top of the user's open dialog it would pull the window out from under them.
    if (!started_ || busy_ || queue_.isEmpty())
        return;
    if (QApplication::activeModalWidget()) {
        later(250);
        return;
    }
    const QScopedValueRollback<bool> busy(busy_, true);
    FileCommands(window_).OpenFile(queue_.takeFirst());
    later(0);
}
