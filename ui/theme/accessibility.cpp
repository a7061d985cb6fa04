// ui/theme/accessibility.cpp — the descriptions of the program's widgets.
#include "ui/theme/accessibility.h"

namespace calvix::ui::theme {

// Fills in role, enabled flag, checked state and an owned copy of the label for each kind of
// widget.
AccessDescription dark_mode_description(std::string_view label, bool dark) {
    return {AccessRole::CheckBox, true, dark, std::string(label)};
}

AccessDescription button_description(std::string_view label, bool enabled) {
    // The nullopt says a button has no checked state, which differs from being unchecked.
    return {AccessRole::Button, enabled, std::nullopt, std::string(label)};
}

AccessDescription split_arrow_description(std::string_view label, bool enabled) {
    // "Paste" becomes "Paste options"; the suffix is not translated.
    return {AccessRole::Button, enabled, std::nullopt, std::string(label) + " options"};
}

AccessDescription toggle_button_description(std::string_view label, bool enabled, bool on) {
    return {AccessRole::CheckBox, enabled, on, std::string(label)};
}

}  // namespace calvix::ui::theme
