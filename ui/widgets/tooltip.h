// ui/widgets/tooltip.h — Tooltip: what a button shows on hover, passed to
// the button widgets (buttons.h) beside its label.
#pragma once

#include <string>
#include <string_view>

namespace calvix::ui {

// What a button shows on hover: its English tooltip (the button's id where
// it has no label) and the keys of its command, which the caller takes from
// the command's interface row (`command_shortcut`); none for most buttons.
struct Tooltip {
    std::string_view text;
    std::string_view shortcut;

    Tooltip(std::string_view text, std::string_view shortcut = {})
        : text(text), shortcut(shortcut) {}
    Tooltip(const char* text) : text(text) {}
    Tooltip(const std::string& text) : text(text) {}
};

}  // namespace calvix::ui
