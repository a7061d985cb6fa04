// ostrel-libs/window/list.cpp — the window list's look-ups, keys and the
// first position of a new window.
#include "ostrel-libs/window/list.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <string_view>

namespace ostrel::window {

namespace {

std::atomic<std::uint64_t> g_next_key{1};

// FNV-1a over the bytes of `text`, then over the key's eight bytes.
std::uint64_t hash_with(std::string_view text, std::uint64_t key) noexcept {
    std::uint64_t h = 14695981039346656037ull;
    const auto mix = [&h](unsigned char c) {
        h ^= c;
        h *= 1099511628211ull;
    };
    for (const char c : text) mix(static_cast<unsigned char>(c));
    for (int i = 0; i < 8; ++i) mix(static_cast<unsigned char>(key >> (8 * i)));
    return h;
}

// One axis of the first position: the candidate when the window, starting
// there, lies within [start, start + extent]; else the start.
float fit_axis(float candidate, float size, float start, float extent) noexcept {
    if (candidate >= start && candidate + size <= start + extent) return candidate;
    return start;
}

}  // namespace

WindowListEntry* WindowList::entry(std::uint64_t key) noexcept {
    const auto it = std::ranges::find(entries, key, &WindowListEntry::key);
    return it == entries.end() ? nullptr : &*it;
}

const WindowListEntry* WindowList::entry(std::uint64_t key) const noexcept {
    const auto it = std::ranges::find(entries, key, &WindowListEntry::key);
    return it == entries.end() ? nullptr : &*it;
}

WindowListEntry* WindowList::entry_for_window(std::uint64_t window) noexcept {
    const auto it = std::ranges::find(entries, window, &WindowListEntry::window);
    return it == entries.end() ? nullptr : &*it;
}

bool WindowList::bring_to_front(std::uint64_t key) {
    const auto it = std::ranges::find(order, key);
    if (it == order.begin()) return false;
    if (it != order.end()) order.erase(it);
    order.insert(order.begin(), key);
    return true;
}

void WindowList::request_focus(std::uint64_t key) {
    activation_held = key;
    // A new window still asking for the focus gives way to a later choice.
    if (focus_pending != key) focus_pending.reset();
}

void WindowList::store_focus(std::uint64_t key, bool focused, bool user_acted) {
    ViewportRecord& record = records[key];
    const bool gained = focused && !record.focused;
    record.focused = focused;
    if (user_acted) {
        activation_held.reset();
        if (focus_pending != key) focus_pending.reset();
        bring_to_front(key);
        return;
    }
    // A held activation of a window since closed holds nothing.
    const bool held_elsewhere =
        activation_held && *activation_held != key && entry(*activation_held);
    if (gained && !held_elsewhere) bring_to_front(key);
}

WindowListEntry& WindowList::add(std::uint64_t window) {
    WindowListEntry& added = entries.emplace_back();
    added.key = next_entry_key();
    added.window = window;
    order.insert(order.begin(), added.key);
    return added;
}

std::uint64_t next_entry_key() noexcept {
    return g_next_key.fetch_add(1, std::memory_order_relaxed);
}

std::uint64_t viewport_id(std::uint64_t key) noexcept {
    return hash_with("ostrel_window", key);
}

ViewportBuilder window_settings_for(const ViewportBuilder& base,
                                    const std::unordered_map<std::uint64_t, std::string>& titles,
                                    std::uint64_t window) {
    ViewportBuilder out = base;
    const auto it = titles.find(window);
    out.title = it == titles.end() ? std::string() : it->second;
    return out;
}

std::optional<Point> first_position(const WindowList& list, std::uint64_t key,
                                    const ViewportBuilder& builder) {
    const WindowListEntry* reference = nullptr;
    for (const std::uint64_t k : list.order) {
        if (k == key) continue;
        const WindowListEntry* e = list.entry(k);
        if (e && e->outer_known) {
            reference = e;
            break;
        }
    }
    if (!reference) return std::nullopt;
    const auto record_it = list.records.find(reference->key);
    const ViewportRecord* record = record_it == list.records.end() ? nullptr : &record_it->second;

    WindowRect area;
    if (list.screen_area) {
        area = *list.screen_area;
    } else if (record && record->monitor_size) {
        const float w = record->monitor_size->width, h = record->monitor_size->height;
        area.width = w;
        area.height = h;
        area.x = w > 0 ? std::floor(reference->x / w) * w : 0;
        area.y = h > 0 ? std::floor(reference->y / h) * h : 0;
    } else {
        return std::nullopt;
    }

    // The new window's outer size: its inner size plus the reference
    // window's frame, or else the reference window's own size.
    Size size{reference->width, reference->height};
    if (builder.inner_size) {
        Size frame;
        if (record && record->inner && record->outer) {
            frame.width = std::max(0.0f, record->outer->width - record->inner->width);
            frame.height = std::max(0.0f, record->outer->height - record->inner->height);
        }
        size = Size{builder.inner_size->width + frame.width,
                    builder.inner_size->height + frame.height};
    }
    const float step = list.cascade_step;
    return Point{fit_axis(reference->x + step, size.width, area.x, area.width),
                 fit_axis(reference->y + step, size.height, area.y, area.height)};
}

}  // namespace ostrel::window
