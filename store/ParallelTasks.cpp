#include "ParallelTasks.h"

#include <QThread>
#include <QThreadPool>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>

namespace {

// Not Qt's global pool: Qt's smooth scaling and image conversions wait for that one, and a
// picture's decode must not queue behind them or hold them up.
QThreadPool &pool()
{
    static QThreadPool *helpers = [] {
        auto *p = new QThreadPool;
        p->setMaxThreadCount(std::max(1, QThread::idealThreadCount() - 1));
        return p;
    }();
    return *helpers;
}

// Shared with the helpers, which may start after Run has returned: they then touch nothing
// but this.
struct Work
{
    explicit Work(int count, const std::function<void(int)> &task) : count(count), task(task) {}
    const int count;
    const std::function<void(int)> &task; // used only for a piece taken before Run returns
    std::atomic<int> next{0};
    std::mutex mutex;
    std::condition_variable finished;
    int done = 0;
    // The first exception a piece threw, given to Run's caller once no piece is running; the
    // pieces not yet begun are then passed over. Out of a helper it would end the process, and
    // out of the caller's own piece it would leave helpers running on its freed frame.
    std::exception_ptr error;
    std::atomic<bool> thrown{false};

    void take()
    {
        int mine = 0;
        for (int i = next.fetch_add(1); i < count; i = next.fetch_add(1)) {
            if (!thrown.load(std::memory_order_relaxed)) {
                try {
                    task(i);
                } catch (...) {
                    const std::lock_guard lock(mutex);
                    if (!error)
                        error = std::current_exception();
                    thrown = true;
                }
            }
            ++mine;
        }
        if (mine == 0)
            return;
        const std::lock_guard lock(mutex);
        done += mine;
        if (done == count)
            finished.notify_all();
    }
};

} // namespace

int ParallelTasks::Threads()
{
    return pool().maxThreadCount() + 1;
}

void ParallelTasks::Run(int count, const std::function<void(int)> &task)
{
    const int helpers = std::min(count - 1, pool().maxThreadCount());
    if (helpers <= 0 || QThread::idealThreadCount() < 2) {
        for (int i = 0; i < count; ++i)
            task(i);
        return;
    }
    const auto work = std::make_shared<Work>(count, task);
    for (int h = 0; h < helpers; ++h)
        pool().start([work] { work->take(); });
    work->take();
    std::unique_lock lock(work->mutex);
    work->finished.wait(lock, [&] { return work->done == count; });
    if (work->error)
        std::rethrow_exception(work->error);
}
