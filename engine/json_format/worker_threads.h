// engine/json_format/worker_threads.h — running one piece of shared work on
// several threads at once, for the readers and writers that split a large
// cell store among threads.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

#include "core/function_ref.h"

namespace calvix::engine {

// Calls `work(i)` for every i below `count`, each once, on up to `threads`
// threads (the calling thread among them), handing the indexes out in
// ascending order as threads come free; returns once every call has ended.
// An exception thrown by a call is thrown again here (the first one, by
// index) after all calls have ended. Threads that cannot be started leave
// the calls to those that run.
inline void run_indexed_work(std::size_t count, unsigned threads,
                             FunctionRef<void(std::size_t)> work) {
    std::vector<std::exception_ptr> failures(count);
    std::atomic<std::size_t> next{0};
    const auto run = [&] {
        for (std::size_t i; (i = next.fetch_add(1)) < count;) {
            try {
                work(i);
            } catch (...) {
                failures[i] = std::current_exception();
            }
        }
    };
    {
        std::vector<std::jthread> helpers;
        const std::size_t extra = std::min<std::size_t>(threads, count);
        if (extra > 1) helpers.reserve(extra - 1);
        // A thread the system cannot start (no memory for its stack) leaves
        // its share to the threads that run, the calling one at the least.
        try {
            for (std::size_t t = 1; t < extra; ++t) helpers.emplace_back(run);
        } catch (const std::system_error&) {
        }
        run();
    }  // the helpers join here
    for (const std::exception_ptr& failure : failures)
        if (failure) std::rethrow_exception(failure);
}

}  // namespace calvix::engine
