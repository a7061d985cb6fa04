// ui/toolkit/keys.cpp — key names.
#include "ui/toolkit/keys.h"

#include <array>
#include <string>
#include <utility>

namespace calvix::ui::toolkit {

namespace {

struct NamedKey {
    Key key;
    std::string_view name;
};

constexpr std::array kNamed = {
    NamedKey{Key::Space, "Space"},
    NamedKey{Key::Quote, "Quote"},
    NamedKey{Key::Comma, "Comma"},
    NamedKey{Key::Minus, "Minus"},
    NamedKey{Key::Period, "Period"},
    NamedKey{Key::Slash, "Slash"},
    NamedKey{Key::Semicolon, "Semicolon"},
    NamedKey{Key::Equals, "Equals"},
    NamedKey{Key::OpenBracket, "OpenBracket"},
    NamedKey{Key::Backslash, "Backslash"},
    NamedKey{Key::CloseBracket, "CloseBracket"},
    NamedKey{Key::Backtick, "Backtick"},
    NamedKey{Key::Escape, "Escape"},
    NamedKey{Key::Enter, "Enter"},
    NamedKey{Key::Tab, "Tab"},
    NamedKey{Key::Backspace, "Backspace"},
    NamedKey{Key::Insert, "Insert"},
    NamedKey{Key::Delete, "Delete"},
    NamedKey{Key::ArrowRight, "ArrowRight"},
    NamedKey{Key::ArrowLeft, "ArrowLeft"},
    NamedKey{Key::ArrowDown, "ArrowDown"},
    NamedKey{Key::ArrowUp, "ArrowUp"},
    NamedKey{Key::PageUp, "PageUp"},
    NamedKey{Key::PageDown, "PageDown"},
    NamedKey{Key::Home, "Home"},
    NamedKey{Key::End, "End"},
    NamedKey{Key::Plus, "Plus"},
};

constexpr std::array<std::string_view, 26> kLetters = {"A", "B", "C", "D", "E", "F", "G", "H", "I",
                                                       "J", "K", "L", "M", "N", "O", "P", "Q", "R",
                                                       "S", "T", "U", "V", "W", "X", "Y", "Z"};
constexpr std::array<std::string_view, 10> kDigits = {"Num0", "Num1", "Num2", "Num3", "Num4",
                                                      "Num5", "Num6", "Num7", "Num8", "Num9"};
constexpr std::array<std::string_view, 20> kFunctionKeys = {
    "F1",  "F2",  "F3",  "F4",  "F5",  "F6",  "F7",  "F8",  "F9",  "F10",
    "F11", "F12", "F13", "F14", "F15", "F16", "F17", "F18", "F19", "F20"};

bool named_code(int code) noexcept {
    if (code >= static_cast<int>(Key::A) && code <= static_cast<int>(Key::Z)) return true;
    if (code >= static_cast<int>(Key::Num0) && code <= static_cast<int>(Key::Num9)) return true;
    if (code >= static_cast<int>(Key::F1) && code <= static_cast<int>(Key::F20)) return true;
    for (const NamedKey& n : kNamed)
        if (static_cast<int>(n.key) == code) return true;
    return false;
}

}  // namespace

std::string_view key_name(Key key) noexcept {
    const int code = static_cast<int>(key);
    if (code >= static_cast<int>(Key::A) && code <= static_cast<int>(Key::Z))
        return kLetters[static_cast<std::size_t>(code - static_cast<int>(Key::A))];
    if (code >= static_cast<int>(Key::Num0) && code <= static_cast<int>(Key::Num9))
        return kDigits[static_cast<std::size_t>(code - static_cast<int>(Key::Num0))];
    if (code >= static_cast<int>(Key::F1) && code <= static_cast<int>(Key::F20))
        return kFunctionKeys[static_cast<std::size_t>(code - static_cast<int>(Key::F1))];
    for (const NamedKey& n : kNamed)
        if (n.key == key) return n.name;
    return {};
}

std::optional<Key> key_from_name(std::string_view name) noexcept {
    for (std::size_t i = 0; i < kLetters.size(); ++i)
        if (kLetters[i] == name) return static_cast<Key>(static_cast<int>(Key::A) + int(i));
    for (std::size_t i = 0; i < kDigits.size(); ++i)
        if (kDigits[i] == name) return static_cast<Key>(static_cast<int>(Key::Num0) + int(i));
    for (std::size_t i = 0; i < kFunctionKeys.size(); ++i)
        if (kFunctionKeys[i] == name) return static_cast<Key>(static_cast<int>(Key::F1) + int(i));
    for (const NamedKey& n : kNamed)
        if (n.name == name) return n.key;
    return std::nullopt;
}

std::optional<Key> key_from_code(int code) noexcept {
    if (code == static_cast<int>(Key::KeypadEnter)) return Key::Enter;
    if (code >= static_cast<int>(Key::Keypad0) && code <= static_cast<int>(Key::Keypad9))
        return static_cast<Key>(static_cast<int>(Key::Num0) + code -
                                static_cast<int>(Key::Keypad0));
    if (code == static_cast<int>(Key::KeypadSubtract)) return Key::Minus;
    if (code == static_cast<int>(Key::KeypadEqual)) return Key::Equals;
    if (code >= static_cast<int>(Key::LeftShift) && code <= static_cast<int>(Key::RightSuper))
        return static_cast<Key>(code);
    if (!named_code(code)) return std::nullopt;
    return static_cast<Key>(code);
}

}  // namespace calvix::ui::toolkit
