// ui/widgets/frame_keys.h — the shared reads of this frame's key presses (Enter
// and the navigation keys), their removal for widgets drawn later in the
// frame, and the one value the sheet tab bar keeps in toolkit memory.
#pragma once

#include <cstdint>

#include "ui/toolkit/memory.h"

namespace calvix::ui {

namespace toolkit {
class Context;
}

struct NavigationKeys {
    bool left = false, right = false, up = false, down = false, enter = false;
    friend bool operator==(const NavigationKeys&, const NavigationKeys&) = default;
};

// Whether this frame holds a press (a repeat too) of Enter, whatever the
// modifiers; nothing is removed.
bool enter_pressed(toolkit::Context& context);
// Whether this frame holds a press of Escape; nothing is removed.
bool escape_pressed(toolkit::Context& context);
// Removes every press of Enter held without Ctrl and without Command; true
// when one was removed.
bool consume_enter(toolkit::Context& context);
// Which of the arrow keys and Enter were pressed this frame; nothing removed.
NavigationKeys navigation_keys_pressed(toolkit::Context& context);
// Removes every press of the arrow keys and Enter, whatever the modifiers
// and the repeat flag; every other event stays, in order. Each window has a
// context of its own, so only the window being drawn is touched.
void consume_navigation_keys(toolkit::Context& context);

// Stores `key` under `area` combined with "worksheet_tabs_reveal" and tells
// whether it differs from the key stored before (true when none was).
bool reveal_changed(toolkit::Context& context, toolkit::Id area, std::uint64_t key);

}  // namespace calvix::ui
