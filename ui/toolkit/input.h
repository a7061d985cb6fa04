// ui/toolkit/input.h — the input of one frame as the window layer (or an
// agent) delivers it: an ordered list of events plus what the window
// reports about itself, and the events a frame hands to widgets.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "ui/toolkit/keys.h"

namespace calvix::ui::toolkit {

struct Modifiers {
    bool alt = false;
    bool ctrl = false;
    bool shift = false;
    bool mac_cmd = false;
    // The platform's shortcut modifier (Ctrl here).
    bool command = false;

    friend bool operator==(const Modifiers&, const Modifiers&) = default;
};

enum class PointerButton : std::uint8_t { Primary, Secondary, Middle };

struct PointerMoved {
    float x = 0, y = 0;
    friend bool operator==(const PointerMoved&, const PointerMoved&) = default;
};
// When the window layer took an event from the system, in seconds on the
// toolkit's monotonic clock: the event happened no earlier than `earliest`
// and no later than `latest`. An event that waited in the queue while a slow
// frame was drawn knows only that span.
struct EventTime {
    double earliest = 0, latest = 0;
    friend bool operator==(const EventTime&, const EventTime&) = default;
};
struct PointerButtonEvent {
    float x = 0, y = 0;
    PointerButton button = PointerButton::Primary;
    bool pressed = false;
    Modifiers modifiers;
    // Set by a window layer that knows it: clicks are then counted by when
    // they happened, not by the frames that took them (one transition a
    // frame), so a double click on a slow frame is still one.
    std::optional<EventTime> when = std::nullopt;
    friend bool operator==(const PointerButtonEvent&, const PointerButtonEvent&) = default;
};
struct KeyEvent {
    Key key = Key::Escape;
    // The key at that position of a US layout, when the window layer knows it.
    std::optional<Key> physical;
    bool pressed = false;
    bool repeat = false;
    Modifiers modifiers;
    friend bool operator==(const KeyEvent&, const KeyEvent&) = default;
};
struct TextEvent {
    std::string text;
    friend bool operator==(const TextEvent&, const TextEvent&) = default;
};
struct WheelEvent {
    float dx = 0, dy = 0;
    Modifiers modifiers;
    friend bool operator==(const WheelEvent&, const WheelEvent&) = default;
};
// Made by the frame from Ctrl+C, Ctrl+X and Ctrl+V (paste carries the
// clipboard's text).
struct CopyEvent {
    friend bool operator==(const CopyEvent&, const CopyEvent&) = default;
};
struct CutEvent {
    friend bool operator==(const CutEvent&, const CutEvent&) = default;
};
struct PasteEvent {
    std::string text;
    friend bool operator==(const PasteEvent&, const PasteEvent&) = default;
};
struct FocusEvent {
    bool focused = false;
    friend bool operator==(const FocusEvent&, const FocusEvent&) = default;
};

// An image of the window as it was drawn, RGBA, top row first.
struct RgbaImage {
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;
};
// The answer to a screenshot command: the frame after the one that asked.
struct ScreenshotEvent {
    std::shared_ptr<const RgbaImage> image;
    friend bool operator==(const ScreenshotEvent&, const ScreenshotEvent&) = default;
};

using InputEvent = std::variant<PointerMoved, PointerButtonEvent, KeyEvent, TextEvent, WheelEvent,
                                CopyEvent, CutEvent, PasteEvent, FocusEvent, ScreenshotEvent>;

// Ctrl+V pressed, which the frame turns into a PasteEvent carrying the
// clipboard's text.
inline bool is_paste_key(const InputEvent& event) noexcept {
    const auto* key = std::get_if<KeyEvent>(&event);
    if (!key || !key->pressed || key->key != Key::V) return false;
    const Modifiers& m = key->modifiers;
    return (m.ctrl || m.command) && !m.alt && !m.shift;
}

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const Rect&, const Rect&) = default;
};

// What the window reports about itself for a frame.
struct ViewportInfo {
    std::uint64_t id = 0;
    // Physical pixels per logical point as the system reports it.
    std::optional<float> native_pixels_per_point;
    // The drawable area and the whole window, in points.
    std::optional<Rect> inner_rect;
    std::optional<Rect> outer_rect;
    std::optional<bool> minimized;
    std::optional<bool> maximized;
    std::optional<bool> focused;
    // The user asked to close the window (title-bar button, SIGTERM …).
    bool close_requested = false;
};

// The raw input of one frame.
struct RawInput {
    // The screen area the interface may use, in points.
    std::optional<Rect> screen_rect;
    // Largest texture side the renderer accepts; 0 when unknown.
    std::uint64_t max_texture_side = 0;
    ViewportInfo viewport;
    // Seconds on the window layer's clock; none: the toolkit's own.
    std::optional<double> time;
    std::vector<InputEvent> events;
};

}  // namespace calvix::ui::toolkit
