// ui/app_state/ui_state_json.h — the interface settings as the JSON object the
// control channel reports (the keys of ui.json).
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

#include "core/expected.h"
#include "ui/host/ui_state.h"

namespace calvix::ui {

[[nodiscard]] calvix::Expected<nlohmann::json, std::string> ui_state_to_json(const UiState& state);

}  // namespace calvix::ui
