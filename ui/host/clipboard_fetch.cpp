// ui/host/clipboard_fetch.cpp — the clipboard's content handed from the
// reader's thread to the interface's.
#include "ui/host/clipboard_fetch.h"

#include <utility>

namespace calvix::ui {

void ClipboardFetch::answer(ClipboardContent content) {
    {
        const std::lock_guard lock(mutex_);
        if (content_) return;
        content_ = std::move(content);
    }
    arrived_.notify_all();
}

std::optional<ClipboardContent> ClipboardFetch::take(std::chrono::milliseconds wait) {
    std::unique_lock lock(mutex_);
    arrived_.wait_for(lock, wait, [&] { return content_.has_value(); });
    if (content_) return std::exchange(content_, ClipboardContent{});
    if (Clock::now() >= deadline_) return ClipboardContent{};
    return std::nullopt;
}

}  // namespace calvix::ui
