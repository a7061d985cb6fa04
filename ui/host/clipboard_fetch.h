// ui/host/clipboard_fetch.h — ClipboardFetch: the clipboard's content for a
// paste, read off the interface thread. The reader answers it from its own
// thread; the interface takes the answer when it is in, waiting no longer than
// it chooses, so a slow or silent owner never holds a frame. A fetch that is
// never answered counts as an empty clipboard once its time limit passed.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>

namespace calvix::ui {

struct ClipboardContent {
    std::optional<std::string> text, html;
};

class ClipboardFetch {
  public:
    using Clock = std::chrono::steady_clock;

    explicit ClipboardFetch(Clock::duration limit) : deadline_(Clock::now() + limit) {}
    // The first answer counts; later ones are dropped.
    void answer(ClipboardContent content);
    // The answer once it is in, waiting for it at most `wait`; past the time
    // limit without one, an empty content. Nothing while it is still to come.
    std::optional<ClipboardContent> take(std::chrono::milliseconds wait = {});

  private:
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::optional<ClipboardContent> content_;
    Clock::time_point deadline_;
};

}  // namespace calvix::ui
