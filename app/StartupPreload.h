#pragma once

#include <thread>

// Work every start needs before the window's first frame, done on a thread of its own while the
// window thread builds the window: reading the system's font list (the first text measured
// waits for it, about a third of a bare Qt window's start) and loading the image-format
// plugins (the first icon read from a file asks every one of them whether it reads the file).
// Both end in Qt's shared state behind its own locks, so whichever thread comes first does the
// work and the other finds it done. Made right after the application object; the destructor
// waits for the thread.
class StartupPreload
{
public:
    StartupPreload();
    ~StartupPreload();
    StartupPreload(const StartupPreload &) = delete;
    StartupPreload &operator=(const StartupPreload &) = delete;

    // Waits until the thread is done; then the font list and the plugins are loaded.
    void wait();

private:
    std::thread fonts_;
    std::thread plugins_;
};
