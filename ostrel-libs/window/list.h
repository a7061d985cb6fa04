// ostrel-libs/window/list.h — WindowList: the document windows a shell shows
// as OS windows of their own. One of them is drawn in the OS window the
// program started with (the root viewport); every other one gets a viewport
// of its own, found by an id made from its entry's key. The list keeps, per
// entry, what its OS window reported last (rectangles, monitor, focus), so
// that a new window can open next to the most recently active one and a
// window that moves into the root viewport keeps its place.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace ostrel::window {

struct Point {
    float x = 0, y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
    float width = 0, height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

struct WindowRect {
    float x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const WindowRect&, const WindowRect&) = default;
};

// An OS window's icon: RGBA pixels, top row first.
struct WindowIcon {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
};

// How an OS window is to be made: the shell's settings for document windows,
// copied for every window and given that window's title. A position is
// applied when the window is made; later the user places it.
struct ViewportBuilder {
    std::optional<std::string> title;
    std::optional<std::string> app_id;
    // Outer position (the window's frame included).
    std::optional<Point> position;
    std::optional<Size> inner_size;
    std::optional<Size> min_inner_size;
    std::optional<Size> max_inner_size;
    bool decorations = true;
    bool resizable = true;
    // Shared by every copy, never copied itself.
    std::shared_ptr<const WindowIcon> icon;
};

// What the list knows of one OS window: the title last sent to it, its
// position, and what the window layer reported after its last frame.
struct ViewportRecord {
    std::optional<std::string> title;
    bool position_known = false;
    Point position;
    std::optional<WindowRect> inner;
    std::optional<WindowRect> outer;
    std::optional<Size> monitor_size;
    bool focused = false;
};

struct WindowListEntry {
    // Unique for the process; never reused.
    std::uint64_t key = 0;
    // The engine's id of the window shown.
    std::uint64_t window = 0;
    bool outer_known = false;
    float x = 0, y = 0, width = 0, height = 0;
};

struct WindowList {
    ViewportBuilder base;
    // In the order they were added.
    std::vector<WindowListEntry> entries;
    // Entry keys, the most recently active window first.
    std::vector<std::uint64_t> order;
    std::map<std::uint64_t, ViewportRecord> records;
    // The entry drawn in the root viewport.
    std::optional<std::uint64_t> main_key;
    // Where new windows are kept; absent: the reference window's monitor.
    std::optional<WindowRect> screen_area;
    float cascade_step = 28;
    bool close_when_empty = true;
    bool root_hidden = false;
    // A window shown for the active document keeps asking for the keyboard
    // focus until its OS window reports it: the window system may take a
    // new window's focus request only once the window is on screen, and
    // until then keys would go to the window in front before it.
    std::optional<std::uint64_t> focus_pending;
    int focus_requests_left = 0;
    // The entry the program last made active (asking the window system to
    // focus its OS window). It stays the most recently active one until the
    // user acts in a window: a focus another window reports meanwhile may be
    // an earlier request's, or the window system's own, arriving late, and
    // is no choice of the user's.
    std::optional<std::uint64_t> activation_held;

    WindowListEntry* entry(std::uint64_t key) noexcept;
    const WindowListEntry* entry(std::uint64_t key) const noexcept;
    WindowListEntry* entry_for_window(std::uint64_t window) noexcept;
    // Moves `key` to the front of `order`; true when it was not first.
    bool bring_to_front(std::uint64_t key);
    // The program made `key` the active window and asks the window system
    // to focus its OS window; that activation holds until the user acts,
    // and another new window stops asking for the focus.
    void request_focus(std::uint64_t key);
    // What the window system reported of `key`'s OS window this frame:
    // whether it has the focus, and whether the user acted in it (pressed a
    // key or a pointer button there) since its last report. A window the
    // user acted in comes to the front and ends the program's hold, and a
    // new window still asking for the focus gives up; a window that gained
    // the focus comes to the front unless the program's activation of
    // another window holds.
    void store_focus(std::uint64_t key, bool focused, bool user_acted = false);
    // Adds an entry for `window` under a new key, first in `order`.
    WindowListEntry& add(std::uint64_t window);
};

// The next value of the process-wide key counter (the first is 1).
std::uint64_t next_entry_key() noexcept;

// The viewport id of a non-root entry: the hash of "ostrel_window" with the
// key.
std::uint64_t viewport_id(std::uint64_t key) noexcept;

// A copy of `base` titled with the window's title from `titles` (the empty
// title when the map has none); the icon is shared.
ViewportBuilder window_settings_for(const ViewportBuilder& base,
                                    const std::unordered_map<std::uint64_t, std::string>& titles,
                                    std::uint64_t window);

// Where the new entry `key` opens: the most recently active other window
// with a known position, moved by the cascade step on both axes; an axis on
// which the window would not fit in the area (the screen area, or that
// window's monitor cell) uses the area's start. None when no other window's
// position is known, or no area is: the OS places the window.
std::optional<Point> first_position(const WindowList& list, std::uint64_t key,
                                    const ViewportBuilder& builder);

}  // namespace ostrel::window
