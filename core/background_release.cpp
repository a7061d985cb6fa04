// core/background_release.cpp — the release thread and its short queue.
#include "core/background_release.h"

#include <unistd.h>

#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>

namespace calvix {

namespace {

constexpr std::size_t kMostWaiting = 2;

class Releaser {
  public:
    // False when no thread could be had: the caller destroys `held` itself.
    bool hand_over(std::move_only_function<void()>& held) {
        std::unique_lock lock(mutex_);
        if (::getpid() != owner_ || queue_.size() >= kMostWaiting) return false;
        if (!thread_.joinable()) {
            try {
                thread_ = std::thread([this] { run(); });
            } catch (const std::system_error&) {
                return false;
            }
        }
        try {
            queue_.push_back(std::move(held));
        } catch (const std::bad_alloc&) {
            return false;
        }
        wake_.notify_one();
        return true;
    }

    void wait() {
        std::unique_lock lock(mutex_);
        if (::getpid() != owner_) return;
        idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
    }

  private:
    // Never returns: the thread lives as long as the process, and the
    // wait registered for the process's end lets it finish its work first.
    [[noreturn]] void run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return !queue_.empty(); });
            std::move_only_function<void()> held = std::move(queue_.front());
            queue_.pop_front();
            busy_ = true;
            lock.unlock();
            held = nullptr;  // what it holds is destroyed here; it is never called
            lock.lock();
            busy_ = false;
            if (queue_.empty()) idle_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::move_only_function<void()>> queue_;
    bool busy_ = false;
    const pid_t owner_ = ::getpid();
    std::thread thread_;
};

// Made once and never destroyed: its thread may still be freeing while the
// process's other static objects go, and the wait at exit comes first.
Releaser& releaser() {
    static Releaser* const made = [] {
        auto* r = new Releaser;
        std::atexit([] { wait_for_background_release(); });
        return r;
    }();
    return *made;
}

}  // namespace

void release_in_background(std::move_only_function<void()> held) {
    if (!releaser().hand_over(held)) held = nullptr;
}

void wait_for_background_release() {
    releaser().wait();
}

}  // namespace calvix
