// ui/app_state/paste_read.cpp — the clipboard read ahead of a paste key.
#include "ui/app_state/paste_read.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace calvix::ui {

namespace {

bool modifier_pressed(const toolkit::InputEvent& event) {
    const auto* key = std::get_if<toolkit::KeyEvent>(&event);
    return key && key->pressed && toolkit::is_modifier_key(key->key);
}

}  // namespace

void read_for_paste_keys(PasteRead& read, const HostHooks& hooks, toolkit::RawInput& input,
                         bool input_pending, std::chrono::milliseconds wait) {
    // The content lasts while the input it was read for is still being fed.
    if (!input_pending && !read.waiting) read.now.reset();
    auto& events = input.events;
    if (read.waiting) {
        read.held.insert(read.held.end(), std::make_move_iterator(events.begin()),
                         std::make_move_iterator(events.end()));
        events.clear();
        std::optional<ClipboardContent> content = read.waiting->take();
        if (!content) return;
        read.now = std::move(*content);
        read.waiting.reset();
        events = std::exchange(read.held, {});
        return;
    }
    const auto key = std::ranges::find_if(events, toolkit::is_paste_key);
    if (key == events.end() || !hooks.clipboard_fetch) return;
    std::shared_ptr<ClipboardFetch> fetch = hooks.clipboard_fetch();
    if (std::optional<ClipboardContent> content = fetch->take(wait)) {
        read.now = std::move(*content);
        return;
    }
    // The key waits with the modifiers pressed just before it.
    auto start = key;
    while (start != events.begin() && modifier_pressed(*std::prev(start))) --start;
    read.now.reset();
    read.waiting = std::move(fetch);
    read.held.assign(std::make_move_iterator(start), std::make_move_iterator(events.end()));
    events.erase(start, events.end());
}

}  // namespace calvix::ui
