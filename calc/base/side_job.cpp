// calc/base/side_job.cpp — running work beside the thread that starts it.
#include "calc/base/side_job.h"

#include <utility>

namespace calvix::calc {

// The new thread keeps whatever the work throws in failure_, and wait() rethrows it after joining.
SideJob::SideJob(std::function<void()> work)
    : thread_([this, work = std::move(work)] {
          try {
              work();
          } catch (...) {
              failure_ = std::current_exception();
          }
          // Reached after a throw too, so await_end() also returns for failed work.
          ended_.store(true, std::memory_order_release);
          ended_.notify_all();
      }) {}

void SideJob::wait() {
    if (thread_.joinable()) thread_.join();
    // The exchange empties failure_, so a second wait() throws nothing.
    if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
}

}  // namespace calvix::calc
