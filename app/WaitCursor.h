#pragma once

#include <QCursor>
#include <QGuiApplication>

// Shows a busy cursor for as long as it lives, or until Release(): a command that fails or
// returns early cannot leave the cursor spinning.
class WaitCursor
{
public:
    explicit WaitCursor(Qt::CursorShape shape = Qt::WaitCursor)
    {
        QGuiApplication::setOverrideCursor(shape);
    }
    ~WaitCursor() { Release(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;

    // Gives the normal cursor back now, before a message the user has to answer.
    void Release()
    {
        if (active_)
            QGuiApplication::restoreOverrideCursor();
        active_ = false;
    }

private:
    bool active_ = true;
};
