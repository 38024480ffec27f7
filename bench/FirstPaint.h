#pragma once

// Notes the first paint of a window: for the start-up benchmarks, which time a program from
// process start to its first paint, and for the memory benchmarks, which read its resident
// memory then. Qt alone, so that the bare window program links nothing else.

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QWidget>
#include <cstdio>
#include <ctime>
#include <unistd.h>

class FirstPaint : public QObject
{
public:
    explicit FirstPaint(QWidget *window) : window_(window) { qApp->installEventFilter(this); }
    ~FirstPaint() override { qApp->removeEventFilter(this); }

    // Only paints from now on count.
    void arm() { armed_ = true; }
    bool painted() const { return painted_; }
    // Runs the event loop until the window has painted, false if it never did.
    bool wait()
    {
        const QDeadlineTimer deadline(10000);
        while (!painted_ && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        return painted_;
    }

    // Nanoseconds on the monotonic clock, as the benchmark notes them when it starts a process
    // (in BENCH_STARTED_NS).
    static qint64 nowNs()
    {
        timespec t{};
        clock_gettime(CLOCK_MONOTONIC, &t);
        return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
    }

    static long residentKiB()
    {
        long pages = 0, resident = 0;
        if (FILE *f = std::fopen("/proc/self/statm", "r")) {
            if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
                resident = 0;
            std::fclose(f);
        }
        return resident * (sysconf(_SC_PAGESIZE) / 1024);
    }

    // For a process the benchmark started: waits for the first paint, then prints the
    // milliseconds since the benchmark started it and the resident KiB, on one line.
    static int report(FirstPaint &paint)
    {
        const qint64 started = qEnvironmentVariable("BENCH_STARTED_NS").toLongLong();
        if (!paint.wait())
            return 1;
        std::printf("%.3f %ld\n", double(nowNs() - started) / 1e6, residentKiB());
        std::fflush(stdout);
        return 0;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (armed_ && event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget *>(watched)->window() == window_)
            painted_ = true;
        return false;
    }

private:
    QWidget *window_;
    bool armed_ = false;
    bool painted_ = false;
};
