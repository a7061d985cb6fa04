// calc/base/side_job.h — SideJob: work that runs on a thread of its own beside
// the thread that starts it, whose failure (running out of memory) is thrown
// to whoever waits for it rather than ending the program.
#pragma once

#include <atomic>
#include <exception>
#include <functional>
#include <thread>

namespace calvix::calc {

class SideJob {
  public:
    // Starts `work`; throws std::system_error when no thread can be had.
    explicit SideJob(std::function<void()> work);
    SideJob(const SideJob&) = delete;
    SideJob& operator=(const SideJob&) = delete;
    // Waits for the work, dropping what it threw.
    ~SideJob() = default;

    // Waits for the work; throws what it threw.
    void wait();
    // Waits until the work has ended, on any thread, throwing nothing: what
    // it threw is wait's to tell.
    void await_end() const noexcept { ended_.wait(false, std::memory_order_acquire); }

  private:
    std::exception_ptr failure_;
    std::atomic<bool> ended_{false};
    std::jthread thread_;  // declared last: joined before the rest goes
};

}  // namespace calvix::calc
