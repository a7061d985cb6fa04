// ui/app_state/ui_state_json.cpp — the interface settings as JSON: the ui.json
// text of the settings files, read back as a value, so both always carry
// the same keys.
#include "ui/app_state/ui_state_json.h"

#include <nlohmann/json.hpp>

#include "ui/host/settings_files.h"

namespace calvix::ui {

calvix::Expected<nlohmann::json, std::string> ui_state_to_json(const UiState& state) {
    nlohmann::json out =
        nlohmann::json::parse(write_ui_state(state), nullptr, /*allow_exceptions=*/false);
    if (out.is_discarded() || !out.is_object())
        return std::unexpected("the interface state could not be written as JSON");
    return out;
}

}  // namespace calvix::ui
