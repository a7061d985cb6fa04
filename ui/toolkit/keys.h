// ui/toolkit/keys.h — Key: the logical keys the interface reads, numbered as
// the window layer's key codes so that a key code maps to a Key without a
// table, and the key names agents and shortcuts use.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace calvix::ui::toolkit {

enum class Key : std::uint16_t {
    Space = 32,
    Quote = 39,
    Comma = 44,
    Minus = 45,
    Period = 46,
    Slash = 47,
    Num0 = 48,
    Num1,
    Num2,
    Num3,
    Num4,
    Num5,
    Num6,
    Num7,
    Num8,
    Num9,
    Semicolon = 59,
    Equals = 61,
    A = 65,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    OpenBracket = 91,
    Backslash = 92,
    CloseBracket = 93,
    Backtick = 96,
    Escape = 256,
    Enter = 257,
    Tab = 258,
    Backspace = 259,
    Insert = 260,
    Delete = 261,
    ArrowRight = 262,
    ArrowLeft = 263,
    ArrowDown = 264,
    ArrowUp = 265,
    PageUp = 266,
    PageDown = 267,
    Home = 268,
    End = 269,
    F1 = 290,
    F2 = 291,
    F12 = 301,
    F20 = 309,
    // The keypad's digits, minus and equals arrive as the main keys; its
    // plus (or a layout's own plus key) as Plus.
    Keypad0 = 320,
    Keypad9 = 329,
    KeypadSubtract = 333,
    Plus = 334,
    KeypadEnter = 335,
    KeypadEqual = 336,
    LeftShift = 340,
    LeftControl = 341,
    LeftAlt = 342,
    LeftSuper = 343,
    RightShift = 344,
    RightControl = 345,
    RightAlt = 346,
    RightSuper = 347,
};

// Shift, Control, Alt and Super, left or right.
inline bool is_modifier_key(Key key) noexcept {
    return key >= Key::LeftShift && key <= Key::RightSuper;
}

// Largest key code plus one: the size of the toolkit's key-state table.
inline constexpr int kKeyTableSize = 512;

// The key's name ("A", "Num1", "ArrowUp", "F5", "Enter" …), or empty for a
// code without one.
std::string_view key_name(Key key) noexcept;
// The key with exactly this name, or none.
std::optional<Key> key_from_name(std::string_view name) noexcept;
// The key for a window-layer key code (GLFW numbering), or none.
std::optional<Key> key_from_code(int code) noexcept;

}  // namespace calvix::ui::toolkit
