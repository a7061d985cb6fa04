// ui/app_state/paste_read.cpp — the clipboard read ahead of a paste key.
#include "ui/app_state/paste_read.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace calvix::ui {

namespace {

// A key or a button pressed: what a person does in one go. Modifiers pressed
// go with the act they modify, text with the key that typed it.
bool begins_an_act(const toolkit::InputEvent& event) {
    if (const auto* key = std::get_if<toolkit::KeyEvent>(&event))
        return key->pressed && !toolkit::is_modifier_key(key->key);
    if (const auto* button = std::get_if<toolkit::PointerButtonEvent>(&event))
        return button->pressed;
    return false;
}

bool modifier_pressed(const toolkit::InputEvent& event) {
    const auto* key = std::get_if<toolkit::KeyEvent>(&event);
    return key && key->pressed && toolkit::is_modifier_key(key->key);
}

// Where the act of the key or button at `at` begins: with the modifiers
// pressed just before it.
using EventIt = std::vector<toolkit::InputEvent>::iterator;
EventIt act_start(EventIt first, EventIt at) {
    while (at != first && modifier_pressed(*std::prev(at))) --at;
    return at;
}

// Hands the frame the held input up to its second act: what was held is fed
// an act a frame, as it came, so that a paste's message or dialog is up
// before the next key reaches the window.
void release_one_act(PasteRead& read, std::vector<toolkit::InputEvent>& events) {
    auto& held = read.held;
    auto end = std::find_if(held.begin(), held.end(), begins_an_act);
    if (end != held.end())
        end = act_start(std::next(end), std::find_if(std::next(end), held.end(), begins_an_act));
    events.assign(std::make_move_iterator(held.begin()), std::make_move_iterator(end));
    held.erase(held.begin(), end);
}

}  // namespace

void read_for_paste_keys(PasteRead& read, const HostHooks& hooks, toolkit::RawInput& input,
                         std::chrono::milliseconds wait) {
    // A frame's content lasts for that frame's input alone.
    read.now.reset();
    auto& events = input.events;
    // Input held earlier goes first; this frame's joins its end.
    if (!read.held.empty()) {
        read.held.insert(read.held.end(), std::make_move_iterator(events.begin()),
                         std::make_move_iterator(events.end()));
        events.clear();
    }
    if (read.waiting) {
        std::optional<ClipboardContent> content = read.waiting->take();
        if (!content) return;
        read.now = std::move(*content);
        read.waiting.reset();
        // The paste key's act, with the content read for it.
        release_one_act(read, events);
        return;
    }
    if (!read.held.empty()) release_one_act(read, events);
    const auto key = std::ranges::find_if(events, toolkit::is_paste_key);
    if (key == events.end() || !hooks.clipboard_fetch) return;
    std::shared_ptr<ClipboardFetch> fetch = hooks.clipboard_fetch();
    if (std::optional<ClipboardContent> content = fetch->take(wait)) {
        read.now = std::move(*content);
        return;
    }
    read.waiting = std::move(fetch);
    const auto start = act_start(events.begin(), key);
    read.held.insert(read.held.begin(), std::make_move_iterator(start),
                     std::make_move_iterator(events.end()));
    events.erase(start, events.end());
}

}  // namespace calvix::ui
