// ui/ribbon/menus/notes_calc_menus.cpp — the Review tab's Notes drop-down,
// the Formulas tab's Calculation Options and its function-category lists,
// whose rows show each function's description when hovered.
#include <imgui.h>

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <vector>

#include "engine/command_families/command_ids.h"
#include "engine/command_families/formulas/function_list.h"
#include "engine/engine.h"
#include "ui/app_state/command_entry.h"
#include "ui/app_state/ribbon_context.h"
#include "ui/formula_text/function_help.h"
#include "ui/formula_text/local_function_names.h"
#include "ui/host/ui_state.h"
#include "ui/i18n/language.h"
#include "ui/ribbon/menus/menus.h"
#include "ui/toolkit/popup_look.h"

namespace calvix::ui {

namespace {

constexpr float kCategoryMaxHeight = 420;
constexpr float kFunctionRowHeight = 22;

// The names of one category's functions, in the list's order. The list is
// fixed for the run, so each category is gathered once.
const std::vector<std::string_view>& category_functions(std::string_view category) {
    static std::map<std::string, std::vector<std::string_view>, std::less<>> cache;
    auto it = cache.find(category);
    if (it != cache.end()) return it->second;
    static const std::vector<engine::FunctionListEntry> all = engine::function_list();
    std::vector<std::string_view> names;
    for (const engine::FunctionListEntry& entry : all)
        if (entry.category == category) names.push_back(entry.name);
    return cache.emplace(std::string(category), std::move(names)).first->second;
}

// The rows' labels: the names in Spanish where the interface is, unless the
// active workbook gives that spelling to a name or a table; the command
// always sends the English name.
std::vector<std::string> category_labels(const std::vector<std::string_view>& names,
                                         const RibbonContext& ribbon) {
    std::vector<std::string> english(names.begin(), names.end());
    const auto doc = ribbon.engine.active_document();
    if (language_from_index(ribbon.settings.language) != Language::Spanish || !doc) return english;
    return local_function_names(english, true, ribbon.engine, (*doc)->active_sheet());
}

}  // namespace

void notes_menu(const RibbonContext& ribbon, toolkit::Context& context) {
    const std::array<MenuItem, 5> items = {{
        dialog_item("New Note", DialogId::Comment, Json{{"threaded", false}}),
        {"Show/Hide Note", engine::command_ids::kReviewShowNote},
        {"Show All Notes", engine::command_ids::kReviewShowAllNotes},
        {"-", ""},
        {"Convert to Comments", engine::command_ids::kReviewConvertToComments},
    }};
    menu_command_item(ribbon, context, items);
}

void calculation_options_menu(const RibbonContext& ribbon, toolkit::Context& context) {
    // Nothing shows the mode in force: choosing it again still sends it.
    const std::array<MenuItem, 3> items = {{
        {"Automatic", engine::command_ids::kFormulasCalculationOptions,
         Json{{"mode", "automatic"}}},
        {"Automatic Except for Data Tables", engine::command_ids::kFormulasCalculationOptions,
         Json{{"mode", "automaticExceptTables"}}},
        {"Manual", engine::command_ids::kFormulasCalculationOptions, Json{{"mode", "manual"}}},
    }};
    menu_command_item(ribbon, context, items);
}

void function_category_menu(std::string_view category, const RibbonContext& ribbon,
                            toolkit::Context& context) {
    const std::vector<std::string_view>& names = category_functions(category);
    const std::uint8_t language = ribbon.settings.language;
    const std::vector<std::string> labels = category_labels(names, ribbon);
    const ImGuiStyle& style = ImGui::GetStyle();
    const float row = kFunctionRowHeight + style.ItemSpacing.y;
    const float full = row * static_cast<float>(names.size()) - style.ItemSpacing.y;
    const float height = std::min(kCategoryMaxHeight - 2 * style.WindowPadding.y, full);
    ImGui::BeginChild("function_category", ImVec2(240, std::max(height, 1.0f)));
    // Only the rows in view are laid out.
    ImGuiListClipper clipper;
    clipper.Begin(static_cast<int>(names.size()), row);
    while (clipper.Step())
        for (int i = clipper.DisplayStart; i < clipper.DisplayEnd; ++i) {
            const std::string_view name = names[static_cast<std::size_t>(i)];
            const Response entry = menu_entry_button(context, labels[static_cast<std::size_t>(i)],
                                                     220, kFunctionRowHeight);
            if (entry.hovered)
                if (const auto description = function_description(name, false, language))
                    toolkit::tooltip(*description);
            if (!entry.clicked) continue;
            ribbon.commands.dispatch(engine::command_ids::kFormulasInsertFunction,
                                     Json{{"name", name}});
            ImGui::CloseCurrentPopup();
        }
    ImGui::EndChild();
}

}  // namespace calvix::ui
