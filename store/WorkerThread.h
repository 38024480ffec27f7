#pragma once

#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>
#include <thread>

// One thread that runs the jobs given to it one after another and keeps the server connection
// they read through (WorkerConnection::Run) from one job to the next. A Qt connection belongs
// to the thread that opened it, so keeping one means keeping its thread.
class WorkerThread
{
public:
    WorkerThread();
    // Runs the jobs already given, closes the kept connection on the thread and ends it.
    ~WorkerThread();
    WorkerThread(const WorkerThread &) = delete;
    WorkerThread &operator=(const WorkerThread &) = delete;

    // Queues job; the future is ready once it has run, and carries what it threw.
    template <class Job> std::future<void> Post(Job &&job)
    {
        return post(std::packaged_task<void()>(std::forward<Job>(job)));
    }

private:
    std::future<void> post(std::packaged_task<void()> task);
    void loop();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::packaged_task<void()>> jobs_;
    bool ending_ = false;
    std::thread thread_;
};
