// core/side_by_side.h — run_side_by_side: the jobs 0 to count - 1 of one
// step shared among up to `threads` threads, the calling one among them;
// each thread takes the next job when done with one. SideBySideCrew: the
// same for many small steps one after another, on threads kept between them.
#pragma once

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "core/function_ref.h"

namespace calvix {

// The State of jobs that need none.
struct NoJobState {};

// Steps of jobs, the jobs 0 to count - 1 of each, on up to `threads`
// threads, the calling one among them; the others are started at the first
// step that has more than one job and kept, waiting, until the crew goes.
// For a loop of short steps: starting and joining threads for each would cost
// about as much as the step. Each thread keeps one State from step to step.
// Steps are run from one thread at a time.
template <class State>
class SideBySideCrew {
  public:
    explicit SideBySideCrew(unsigned threads) : threads_(std::max(threads, 1u)) {}
    SideBySideCrew(const SideBySideCrew&) = delete;
    SideBySideCrew& operator=(const SideBySideCrew&) = delete;
    ~SideBySideCrew() {
        {
            const std::lock_guard lock(mutex_);
            stop_ = true;
        }
        start_.notify_all();
        // The helpers are joined as their vector goes, before the rest.
    }

    unsigned threads() const noexcept { return threads_; }

    // Calls fn(state, job) for every job and returns once all are done;
    // rethrows the first failure (the jobs not yet started are then left
    // out). std::system_error when the helpers cannot be started; the crew
    // then runs every step on the calling thread alone.
    template <class Fn>
    void run(std::size_t count, Fn&& fn) {
        if (count <= 1 || threads_ <= 1) {
            for (std::size_t job = 0; job < count; ++job) fn(own_, job);
            return;
        }
        if (helpers_.empty()) start_helpers();
        FunctionRef<void(State&, std::size_t)> job(fn);
        {
            const std::lock_guard lock(mutex_);
            job_ = &job;
            count_ = count;
            next_.store(0, std::memory_order_relaxed);
            failure_ = nullptr;
            open_ = true;
            ++step_;
        }
        start_.notify_all();
        work(own_);
        // Every job is taken once this thread finds none left; the step ends
        // when the helpers that took some are done with them. A helper that
        // wakes after that finds the step closed and waits for the next.
        std::unique_lock lock(mutex_);
        open_ = false;
        done_.wait(lock, [&] { return inside_ == 0; });
        job_ = nullptr;
        if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
    }

  private:
    void start_helpers() {
        try {
            helpers_.reserve(threads_ - 1);
            for (unsigned w = 1; w < threads_; ++w) helpers_.emplace_back([this] { help(); });
        } catch (...) {
            {
                const std::lock_guard lock(mutex_);
                stop_ = true;
            }
            start_.notify_all();
            helpers_.clear();
            stop_ = false;
            threads_ = 1;
            throw;
        }
    }

    void help() {
        State state;
        std::uint64_t seen = 0;
        while (true) {
            {
                std::unique_lock lock(mutex_);
                start_.wait(lock, [&] { return stop_ || step_ != seen; });
                if (stop_) return;
                seen = step_;
                if (!open_) continue;
                ++inside_;
            }
            work(state);
            {
                const std::lock_guard lock(mutex_);
                if (--inside_ != 0 || open_) continue;
            }
            done_.notify_one();
        }
    }

    void work(State& state) {
        try {
            for (std::size_t j = next_++; j < count_; j = next_++) (*job_)(state, j);
        } catch (...) {
            const std::lock_guard lock(mutex_);
            if (!failure_) failure_ = std::current_exception();
            next_.store(count_, std::memory_order_relaxed);
        }
    }

    unsigned threads_;
    State own_;  // the calling thread's
    std::mutex mutex_;
    std::condition_variable start_;
    std::condition_variable done_;
    bool stop_ = false;
    std::uint64_t step_ = 0;
    bool open_ = false;       // the step's jobs may still be taken
    std::size_t inside_ = 0;  // helpers taking the step's jobs
    // The step's jobs; set under the lock before the step is counted.
    FunctionRef<void(State&, std::size_t)>* job_ = nullptr;
    std::size_t count_ = 0;
    std::atomic<std::size_t> next_{0};
    std::exception_ptr failure_;
    std::vector<std::jthread> helpers_;  // last: joined first
};

// Calls fn(state, job) for every job, `state` a State of the thread's own
// (made when the thread starts) that it passes from one job to its next.
// Returns once every job is done; rethrows the first failure (the jobs not
// yet started are then left out). One step of a crew of its own.
template <class State, class Fn>
void run_side_by_side(std::size_t count, unsigned threads, Fn&& fn) {
    SideBySideCrew<State> crew(
        static_cast<unsigned>(std::min<std::size_t>(std::max(threads, 1u), count)));
    crew.run(count, fn);
}

}  // namespace calvix
