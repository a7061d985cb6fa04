// ui/theme/accessibility.h — what the program's own widgets tell a screen
// reader: role, enabled, checked state and label. Dear ImGui keeps no
// accessibility tree, so `describe` builds nothing until the toolkit has a
// node to hand a description to.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace calvix::ui::theme {

enum class AccessRole : unsigned char { Button, CheckBox };

struct AccessDescription {
    AccessRole role = AccessRole::Button;
    bool enabled = true;
    std::optional<bool> checked;  // check boxes only
    std::string label;

    friend bool operator==(const AccessDescription&, const AccessDescription&) = default;
};

// The title bar's Dark Mode toggle; `label` is the translated "Dark Mode".
AccessDescription dark_mode_description(std::string_view label, bool dark);
// A button whose label is given as it stands: the sheet tab bar's All
// sheets button (translated label), large and small ribbon buttons,
// splitters, scroll arrows, File view tiles and recent-file rows.
AccessDescription button_description(std::string_view label, bool enabled = true);
// The arrow half of a split button: its label followed by " options".
AccessDescription split_arrow_description(std::string_view label, bool enabled);
// A toggle button: a check box, checked while on.
AccessDescription toggle_button_description(std::string_view label, bool enabled, bool on);

// Whether the toolkit has an accessibility node for widgets this frame
// (never with Dear ImGui); descriptions are built only then.
constexpr bool accessibility_active() noexcept {
    return false;
}

// Builds the description with `make` only when the toolkit can take it.
template <class Make>
std::optional<AccessDescription> describe(Make&& make) {
    if (!accessibility_active()) return std::nullopt;
    return make();
}

}  // namespace calvix::ui::theme
