// ui/app/ui_state_json.cpp — the interface settings as JSON.
#include "ui/app/ui_state_json.h"

#include "ui/app/names.h"

namespace calvix::ui {

// Fills one JSON object from the interface settings, setting by setting, and gives an error text
// instead of the object when the language index has no code.
std::expected<nlohmann::json, std::string> ui_state_to_json(const UiState& state) {
    nlohmann::json out = nlohmann::json::object();
    out["dark"] = state.dark;
    out["systemTheme"] = state.system_theme;
    out["ribbonTab"] = state.ribbon_tab;
    out["ribbonCollapsed"] = state.ribbon_collapsed;
    out["formulaBarExpanded"] = state.formula_bar_expanded;
    out["statusBar"] = state.status_bar;
    out["animations"] = state.animations;
    out["autocomplete"] = state.autocomplete;
    out["autosave"] = state.autosave;
    out["recent"] = state.recent;
    // Tested before language_code sees the index; an index equal to kLanguageCount is already
    // refused, and the partly filled object is dropped.
    if (state.language >= kLanguageCount)
        return std::unexpected("interface language index " + std::to_string(state.language) +
                               " has no code");
    out["language"] = std::string(language_code(state.language));
    out["interfaceScale"] = state.interface_scale;
    return out;
}

}  // namespace calvix::ui
