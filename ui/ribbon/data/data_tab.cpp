// ui/ribbon/data/data_tab.cpp — the Data tab's large buttons and its four
// stacks of small buttons.
#include "ui/ribbon/data/data_tab.h"

#include <imgui.h>

#include <array>
#include <optional>
#include <span>
#include <string>

#include "engine/cmd/command_ids.h"
#include "ui/app/app_access.h"
#include "ui/ribbon/menus/what_if.h"
#include "ui/ribbon/tab_frame.h"

namespace calvix::ui {

namespace {

// One control's action: a command with {}, or a dialog by name with {}.
void act(const TabFrame& tab, std::string_view action) {
    if (action.starts_with("dialog:"))
        tab.open(action.substr(7));
    else
        tab.send(action);
}

struct DataItem {
    std::uint8_t icon;
    std::string_view label;
    std::string_view tooltip;
    std::string_view action;
    std::optional<std::string_view> badge;
};

void large(const TabFrame& tab, const DataItem& item) {
    const Response r = tab_large(tab, item.tooltip, item.icon, item.label, item.tooltip, false);
    if (item.badge) tab.badge(*item.badge, r);
    if (r.clicked) act(tab, item.action);
}

void small_stack(const TabFrame& tab, std::span<const DataItem> items) {
    tab_column([&] {
        for (const DataItem& item : items) {
            const Response r =
                tab_small(tab, item.tooltip, item.icon, item.label, item.tooltip, false);
            if (item.badge) tab.badge(*item.badge, r);
            if (r.clicked) act(tab, item.action);
        }
    });
}

constexpr std::array<DataItem, 2> kSort = {{
    {80, "", "Sort A to Z", engine::command_ids::kDataSortAscending,
     engine::command_ids::kDataSortAscending},
    {81, "", "Sort Z to A", engine::command_ids::kDataSortDescending,
     engine::command_ids::kDataSortDescending},
}};
constexpr std::array<DataItem, 3> kFilter = {{
    {39, "Clear", "Clear Filter", engine::command_ids::kDataClearFilter,
     engine::command_ids::kDataClearFilter},
    {43, "Reapply", "Reapply", engine::command_ids::kDataReapply,
     engine::command_ids::kDataReapply},
    {79, "Advanced", "Advanced Filter", "dialog:advancedFilter", "dialog:advancedFilter"},
}};
constexpr std::array<DataItem, 3> kOutline = {{
    {85, "Group", "Group", engine::command_ids::kDataGroup, engine::command_ids::kDataGroup},
    {86, "Ungroup", "Ungroup", engine::command_ids::kDataUngroup,
     engine::command_ids::kDataUngroup},
    {87, "Subtotal", "Subtotal", "dialog:subtotal", "dialog:subtotal"},
}};
constexpr std::array<DataItem, 3> kDetail = {{
    {52, "Show Detail", "Show Detail", engine::command_ids::kDataShowDetail, std::nullopt},
    {58, "Hide Detail", "Hide Detail", engine::command_ids::kDataHideDetail, std::nullopt},
    {103, "Settings", "Outline Settings", "dialog:outlineSettings", std::nullopt},
}};

}  // namespace

void data_tab(App& app, toolkit::Context& context, RibbonControls* drawn) {
    const TabFrame tab(app, context, drawn);
    large(tab, {108, "Get Data\n(Text/CSV)", "Import a text or CSV file", "dialog:open",
                engine::command_ids::kDataGetData});
    tab_separator();
    small_stack(tab, kSort);
    large(tab, {40, "Sort", "Custom Sort", "dialog:sort", "dialog:sort"});
    large(tab, {79, "Filter", "Filter", engine::command_ids::kDataFilter,
                engine::command_ids::kDataFilter});
    small_stack(tab, kFilter);
    tab_separator();
    large(tab, {83, "Text to\nColumns", "Text to Columns", "dialog:textToColumns",
                "dialog:textToColumns"});
    large(tab, {38, "Flash\nFill", "Flash Fill", engine::command_ids::kEditFlashFill,
                engine::command_ids::kEditFlashFill});
    large(tab, {82, "Remove\nDuplicates", "Remove Duplicates", "dialog:removeDuplicates",
                "dialog:removeDuplicates"});
    const Response validation =
        tab_large(tab, "Data Validation", 84, "Data\nValidation", "Data Validation", true);
    static constexpr std::array<std::string_view, 2> kValidation = {
        engine::command_ids::kDataValidation, engine::command_ids::kDataCircleInvalid};
    tab.group_prefix_badges(kValidation, validation);
    tab_menu(tab, "data_validation_menu", validation);
    tab_separator();
    const Response what_if =
        tab_large(tab, "What-If Analysis", 78, "What-If\nAnalysis", "What-If Analysis", true);
    static constexpr std::array<std::string_view, 3> kWhatIf = {
        "dialog:goalSeek", "dialog:scenarioManager", "dialog:dataTable"};
    tab.group_prefix_badges(kWhatIf, what_if);
    ribbon_dropdown("what_if_menu", what_if, false, [&] { what_if_menu(app, context); });
    large(tab, {63, "Forecast\nSheet", "Forecast Sheet", "dialog:forecastSheet", std::nullopt});
    tab_separator();
    small_stack(tab, kOutline);
    small_stack(tab, kDetail);
    tab_separator();
    large(tab, {62, "Data\nAnalysis", "Data Analysis", "dialog:analysisToolPak", std::nullopt});
    tab_separator();
    large(tab, {75, "Solver", "Solver", "dialog:solver", std::nullopt});
}

}  // namespace calvix::ui
