// ui/sheet_tabs/tab_color_menu.cpp — the Tab Color submenu over the colour picker.
#include "ui/sheet_tabs/tab_color_menu.h"

#include <imgui.h>

#include <array>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/command_families/command_ids.h"
#include "engine/engine.h"
#include "model/styles/theme.h"
#include "model/workbook.h"
#include "ui/app_state/app_access.h"
#include "ui/host/ui_state.h"
#include "ui/i18n/tr.h"
#include "ui/widgets/color_picker.h"

namespace calvix::ui {

// Shows the colour picker for one sheet and waits for a pick: a frame without one changes nothing,
// and the frame with one dispatches the colour for that sheet and closes the menu.
void tab_color_menu(AppAccess& app, toolkit::Context& context, std::uint64_t sheet) {
    // The active workbook's theme colours; black without a workbook.
    std::array<std::uint32_t, model::kThemeColorCount> theme{};
    if (auto doc = engine_of(app).active_document()) theme = (*doc)->workbook().theme->colors;
    const std::string first(tr("No Color", ui_state_of(app).language));
    const std::optional<std::string> picked = color_palette(context, theme, first, true);
    if (!picked) return;
    app.dispatch(engine::command_ids::kSheetTabColor,
                 nlohmann::json{{"sheet", sheet}, {"color", *picked}});
    // Called from inside the submenu, this closes the tab's menu above it too, so no popup is left
    // open after a pick.
    ImGui::CloseCurrentPopup();
}

}  // namespace calvix::ui
