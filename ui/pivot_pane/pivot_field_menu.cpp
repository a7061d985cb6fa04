// ui/pivot_pane/pivot_field_menu.cpp — the pivot field menu as a list of
// items built from fixed tables, then drawn; the list is what tests read.
#include "ui/pivot_pane/pivot_field_menu.h"

#include <imgui.h>

#include <array>
#include <utility>

#include "engine/command_families/command_ids.h"
#include "ui/app_state/command_entry.h"
#include "ui/app_state/pane_context.h"
#include "ui/host/ui_state.h"
#include "ui/i18n/tr.h"

namespace calvix::ui::pivot_pane {

namespace {

using Pair = std::pair<const char*, const char*>;

// The first string of each pair goes into a command's parameters as it stands; the second is the
// caption, translated only when drawn. The first strings here are also compared with the `area`
// argument, so they must keep the same spelling as the area keys of the fields pane.
constexpr std::array<Pair, 4> kMoves{{{"rows", "Move to Row Labels"},
                                      {"columns", "Move to Column Labels"},
                                      {"filters", "Move to Report Filter"},
                                      {"values", "Move to Values"}}};
constexpr std::array<Pair, 2> kSort{{{"asc", "Sort A to Z"}, {"desc", "Sort Z to A"}}};
constexpr std::array<Pair, 4> kGroup{{{"years", "Group by Years"},
                                      {"quarters", "Group by Quarters"},
                                      {"months", "Group by Months"},
                                      {"none", "Ungroup"}}};
constexpr std::array<Pair, 5> kSummarize{{{"sum", "Summarize by Sum"},
                                          {"count", "Summarize by Count"},
                                          {"average", "Summarize by Average"},
                                          {"max", "Summarize by Max"},
                                          {"min", "Summarize by Min"}}};
constexpr std::array<Pair, 4> kShowAs{{{"normal", "Show as No Calculation"},
                                       {"percentOfGrandTotal", "Show as % of Grand Total"},
                                       {"runningTotal", "Show as Running Total"},
                                       {"rank", "Show as Rank"}}};

}  // namespace

std::vector<FieldMenuItem> pivot_field_menu_items(std::string_view area, std::string_view name,
                                                  bool sigma, std::string_view pivot) {
    using nlohmann::json;
    // Copied for each item, so a key that one item adds never shows up in another item's
    // parameters.
    const json base{{"pivot", pivot}, {"field", name}};
    std::vector<FieldMenuItem> items;
    auto add = [&](const char* caption, const char* command, const char* key, const char* value) {
        json params = base;
        params[key] = value;
        items.push_back({caption, command, std::move(params)});
    };
    for (const auto& [to, caption] : kMoves) {
        // The field's present area is not offered: a field in "rows" gets the moves to columns,
        // filters and values. With `sigma` the next test leaves at most one of them, so from
        // "columns" only the move to rows remains.
        if (to == area) continue;
        if (sigma && std::string_view(to) != "rows" && std::string_view(to) != "columns") continue;
        json params = base;
        params["from"] = area;
        params["to"] = to;
        items.push_back({caption, engine::command_ids::kPivotMoveField, std::move(params)});
    }
    // The pseudo-field's list ends here, without separators, sorting, value settings or removal.
    if (sigma) return items;
    // A default item has an empty caption, which the drawing loop takes as a separator.
    items.push_back({});
    // An ordinary field in "rows" ends up with 12 entries: 3 moves, 2 sort orders, 4 groupings,
    // the removal and 2 separators. One in "values" has 15, with 5 summaries and 4 displays in
    // place of sorting and grouping.
    if (area != "values") {
        for (const auto& [order, caption] : kSort)
            add(caption, engine::command_ids::kPivotSort, "order", order);
        for (const auto& [by, caption] : kGroup)
            add(caption, engine::command_ids::kPivotGroup, "by", by);
    } else {
        for (const auto& [func, caption] : kSummarize)
            add(caption, engine::command_ids::kPivotValueSettings, "func", func);
        // The same command as the summaries, but with "showAs" instead of "func": each choice
        // carries just the one setting it picks.
        for (const auto& [as, caption] : kShowAs)
            add(caption, engine::command_ids::kPivotValueSettings, "showAs", as);
    }
    items.push_back({});
    json remove = base;
    remove["area"] = area;
    items.push_back({"Remove Field", engine::command_ids::kPivotRemoveField, std::move(remove)});
    return items;
}

void pivot_field_menu(const PaneContext& pane, std::string_view area, std::string_view name,
                      bool sigma, std::string_view pivot) {
    const std::uint8_t lang = pane.settings.language;
    // The list is built anew on each frame the menu is open and lives until the loop ends, so a
    // clicked item's parameters can be moved out of it.
    for (FieldMenuItem& item : pivot_field_menu_items(area, name, sigma, pivot)) {
        if (item.caption.empty()) {
            ImGui::Separator();
            continue;
        }
        // The temporary string gives ImGui a null-terminated text and lasts until MenuItem has
        // returned.
        if (ImGui::MenuItem(std::string(tr(item.caption, lang)).c_str()))
            pane.commands.dispatch(item.command, std::move(item.params));
    }
}

}  // namespace calvix::ui::pivot_pane
