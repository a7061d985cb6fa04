// ui/ribbon/menus/notes_calc_menus.cpp — the Review tab's Notes drop-down,
// the Formulas tab's Calculation Options and its function-category lists.
#include <imgui.h>

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <vector>

#include "engine/cmd/formulas/function_list.h"
#include "ui/app/app.h"
#include "ui/ribbon/menus/menus.h"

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

}  // namespace

void notes_menu(App& app, toolkit::Context& context) {
    const std::array<MenuItem, 5> items = {{
        {"New Note", "dialog:comment", Json{{"threaded", false}}},
        {"Show/Hide Note", "review.showNote"},
        {"Show All Notes", "review.showAllNotes"},
        {"-", ""},
        {"Convert to Comments", "review.convertToComments"},
    }};
    menu_command_item(app, context, items);
}

void calculation_options_menu(App& app, toolkit::Context& context) {
    // Nothing shows the mode in force: choosing it again still sends it.
    const std::array<MenuItem, 3> items = {{
        {"Automatic", "formulas.calculationOptions", Json{{"mode", "automatic"}}},
        {"Automatic Except for Data Tables", "formulas.calculationOptions",
         Json{{"mode", "automaticExceptTables"}}},
        {"Manual", "formulas.calculationOptions", Json{{"mode", "manual"}}},
    }};
    menu_command_item(app, context, items);
}

void function_category_menu(std::string_view category, App& app, toolkit::Context& context) {
    const std::vector<std::string_view>& names = category_functions(category);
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
            if (!menu_entry_button(context, name, 220, kFunctionRowHeight).clicked) continue;
            app.dispatch("formulas.insertFunction", Json{{"name", name}});
            ImGui::CloseCurrentPopup();
        }
    ImGui::EndChild();
}

}  // namespace calvix::ui
