#pragma once

#include <functional>

// Runs a picture's independent pieces of work (its bands of rows) on several cores: the calling
// thread and helpers from a small pool of the process's own, at most one thread per core in
// all. Helpers that get no core in time find the work done and leave; the caller never waits
// for one that has not started, so on a busy or a one-core machine this is a plain loop.
namespace ParallelTasks {
// Calls task(i) for every i from 0 to count - 1, each exactly once, in no given order, and
// returns when all have returned. When a call of task throws, the calls not yet begun are left
// out and Run throws that exception again once none is running any more.
void Run(int count, const std::function<void(int)> &task);
// The threads Run may use at most, the caller's included.
int Threads();
} // namespace ParallelTasks
