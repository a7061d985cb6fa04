// core/side_by_side.h — run_side_by_side: the jobs 0 to count - 1 of one
// step shared among up to `threads` threads, the calling one among them;
// each thread takes the next job when done with one.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
#include <thread>
#include <vector>

namespace calvix {

// The State of jobs that need none.
struct NoJobState {};

// Calls fn(state, job) for every job, `state` a State of the thread's own
// (made when the thread starts) that it passes from one job to its next.
// Returns once every job is done; rethrows the first failure (the jobs not
// yet started are then left out).
template <class State, class Fn>
void run_side_by_side(std::size_t count, unsigned threads, Fn&& fn) {
    const std::size_t workers = std::min<std::size_t>(std::max(threads, 1u), count);
    if (workers <= 1) {
        State state;
        for (std::size_t job = 0; job < count; ++job) fn(state, job);
        return;
    }
    std::atomic<std::size_t> next{0};
    std::vector<std::exception_ptr> failures(workers);
    const auto work = [&](std::size_t worker) {
        try {
            State state;
            for (std::size_t job = next++; job < count; job = next++) fn(state, job);
        } catch (...) {
            failures[worker] = std::current_exception();
            next = count;
        }
    };
    {
        std::vector<std::jthread> pool;
        pool.reserve(workers - 1);
        for (std::size_t w = 1; w < workers; ++w) pool.emplace_back(work, w);
        work(0);
    }  // joins
    for (const std::exception_ptr& failure : failures)
        if (failure) std::rethrow_exception(failure);
}

}  // namespace calvix
