#include "WorkerThread.h"

#include "WorkerConnection.h"

WorkerThread::WorkerThread() : thread_([this] { loop(); }) {}

WorkerThread::~WorkerThread()
{
    {
        std::lock_guard lock(mutex_);
        ending_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

std::future<void> WorkerThread::post(std::packaged_task<void()> task)
{
    std::future<void> done = task.get_future();
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(task));
    }
    wake_.notify_one();
    return done;
}

void WorkerThread::loop()
{
    WorkerConnection::KeepServerConnection();
    for (;;) {
        std::packaged_task<void()> task;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return ending_ || !jobs_.empty(); });
            if (jobs_.empty())
                break;
            task = std::move(jobs_.front());
            jobs_.pop_front();
        }
        task();
    }
    WorkerConnection::CloseKeptConnection();
}
