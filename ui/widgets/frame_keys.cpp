// ui/widgets/frame_keys.cpp — reads and removals of this frame's key presses.
#include "ui/widgets/frame_keys.h"

#include <variant>

#include "ui/toolkit/context.h"
#include "ui/toolkit/program_ids.h"

namespace calvix::ui {

namespace {

using toolkit::Key;

// Reads and edits the toolkit's list of this frame's events, which is shared by whatever is drawn
// in the same context. The key functions all go through one filter that lets only key-down events
// pass, so releases are neither reported nor removed. The reads leave the list alone while the
// consuming functions erase from it in place, so a widget has to read before it consumes. The
// reveal check works on the context's memory instead of its events.
const toolkit::KeyEvent* press(const toolkit::InputEvent& event) {
    const auto* key = std::get_if<toolkit::KeyEvent>(&event);
    return key && key->pressed ? key : nullptr;
}

// Must name the same keys as the switch in navigation_keys_pressed: a key reported there but
// missing here would stay in the list and act again on a later widget.
bool is_navigation(Key key) {
    return key == Key::ArrowDown || key == Key::ArrowLeft || key == Key::ArrowRight ||
           key == Key::ArrowUp || key == Key::Enter;
}

}  // namespace

bool enter_pressed(toolkit::Context& context) {
    for (const toolkit::InputEvent& event : context.events())
        if (const auto* key = press(event); key && key->key == Key::Enter) return true;
    return false;
}

bool escape_pressed(toolkit::Context& context) {
    for (const toolkit::InputEvent& event : context.events())
        if (const auto* key = press(event); key && key->key == Key::Escape) return true;
    return false;
}

bool consume_enter(toolkit::Context& context) {
    // With a plain Enter and a Ctrl+Enter in one frame, the plain one goes, the other stays and
    // the answer is true. Shift and Alt don't protect a press from removal.
    const auto removed = std::erase_if(context.events(), [](const toolkit::InputEvent& event) {
        const auto* key = press(event);
        return key && key->key == Key::Enter && !key->modifiers.ctrl && !key->modifiers.command &&
               !key->modifiers.mac_cmd;
    });
    return removed > 0;
}

NavigationKeys navigation_keys_pressed(toolkit::Context& context) {
    NavigationKeys keys;
    for (const toolkit::InputEvent& event : context.events()) {
        const auto* key = press(event);
        if (!key) continue;
        switch (key->key) {
            case Key::ArrowLeft:
                keys.left = true;
                break;
            case Key::ArrowRight:
                keys.right = true;
                break;
            case Key::ArrowUp:
                keys.up = true;
                break;
            case Key::ArrowDown:
                keys.down = true;
                break;
            case Key::Enter:
                keys.enter = true;
                break;
            default:
                break;
        }
    }
    return keys;
}

void consume_navigation_keys(toolkit::Context& context) {
    std::erase_if(context.events(), [](const toolkit::InputEvent& event) {
        const auto* key = press(event);
        return key && is_navigation(key->key);
    });
}

bool reveal_changed(toolkit::Context& context, toolkit::Id area, std::uint64_t key) {
    // Asking also records: the exchange stores the key whatever the answer, so on an empty slot
    // the keys 5, 5, 7 give true, false, true.
    const std::optional<std::uint64_t> stored =
        context.memory().exchange<std::uint64_t>(toolkit::id_with(area, ids::kTabsReveal), key);
    return !stored || *stored != key;
}

}  // namespace calvix::ui
