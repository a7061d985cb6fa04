// ui/grid/menus/filter_dropdown.cpp — the autofilter dropdown.
#include "ui/grid/menus/filter_dropdown.h"

#include <imgui.h>
#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>

#include "core/cell_ref.h"
#include "core/unicode.h"
#include "engine/command_families/command_ids.h"
#include "engine/command_families/data/data_args.h"
#include "engine/command_kit/run_command.h"
#include "engine/document.h"
#include "engine/engine_access.h"
#include "model/objects/table.h"
#include "model/sheet.h"
#include "model/workbook.h"
#include "ui/app_state/command_entry.h"
#include "ui/app_state/grid_context.h"
#include "ui/app_state/window_state.h"
#include "ui/grid/geometry.h"
#include "ui/grid/popup_close.h"
#include "ui/toolkit/context.h"
#include "ui/toolkit/popup_look.h"
#include "ui/toolkit/popup_place.h"
#include "ui/toolkit/widget_map.h"
#include "ui/widgets/strong_label.h"

namespace calvix::ui::grid {

namespace {

using ButtonIds = std::array<ImGuiID, 4>;

// Keys into the toolkit's memory for what has to last from one frame to the next: the edited value
// list, the search text and the ids of the four buttons.
struct DropdownIds {
    toolkit::Id selection, search, buttons;
};

// The column number is the salt, so column 2 and column 3 keep separate lists and searches.
DropdownIds ids_for(std::uint32_t column) {
    const std::string salt = std::to_string(column);
    return {toolkit::id_with(toolkit::id_of("filter_sel"), salt),
            toolkit::id_with(toolkit::id_of("filter_search"), salt),
            toolkit::id_with(toolkit::id_of("filter_buttons"), salt)};
}

// The keys tell columns apart but not sheets or documents, so the entries must go whenever the
// dropdown closes. Left behind, they would be taken for the list of the next dropdown opened on
// the same column number, and its values would not be read anew.
void forget_dropdown_state(toolkit::Context& context, const DropdownIds& ids) {
    context.memory().remove<std::vector<FilterValue>>(ids.selection);
    context.memory().remove<std::string>(ids.search);
    context.memory().remove<ButtonIds>(ids.buttons);
}

// A table whose header row holds the button needs a sheet AutoFilter over
// its range first: the dropdown lists and filters that filter's column. It
// is written straight into the document's current version, without a
// command or an undo step: the filter command, given a cell of a table,
// switches the table's own filter buttons instead. False when the sheet's
// protection forbids filtering: the refusal is shown and the dropdown does
// not open.
bool prepare_table_filter(const GridContext& grid, engine::Document& doc,
                          const FilterDropdownRequest& r) {
    const std::uint64_t index = doc.active_sheet();
    const model::Sheet& sheet = doc.workbook().sheet(index);
    // Any AutoFilter on the sheet ends the work here, including the one written below. The call is
    // made in each frame the dropdown is open, yet the write happens once.
    if (sheet.autofilter->has_value()) return true;
    for (const model::Table& table : *sheet.tables) {
        const RangeRef& range = table.range;
        // The button belongs to a table when it sits in the table's first row and within its
        // columns. For a table B3:D9 that means row 3, columns B to D.
        if (range.start.row != r.header_row || r.col < range.start.col || r.col > range.end.col)
            continue;
        if (const auto& protection = *sheet.protection; protection && !protection->autofilter) {
            grid.commands.show_error(
                engine::CommandError::protection(engine::protected_sheet_message("Filtering")));
            return false;
        }
        // Copied before the mutable access below, because `range` refers into the sheet as read
        // through the const workbook.
        const RangeRef over = range;
        doc.workbook_mut().sheet_mut(index).autofilter.write() = model::AutoFilter{over, {}};
        return true;
    }
    // No table has its header here. The dropdown still opens, and its value list is then empty, as
    // the sheet has no AutoFilter.
    return true;
}

struct BodyOutcome {
    bool close = false;
};

BodyOutcome dropdown_body(const GridContext& grid, toolkit::Context& context,
                          const FilterDropdownRequest& r, const DropdownIds& ids, bool already_open,
                          bool enter) {
    BodyOutcome out;
    const std::string letters = column_letters(r.col);
    ButtonIds buttons{};
    // Closes the dropdown whatever the command returns, as the result is dropped. The state itself
    // is cleared by show_filter_dropdown once the window has ended.
    const auto run = [&](const char* id, Json params) {
        (void)grid.commands.execute_shown(id, std::move(params));
        out.close = true;
    };
    if (ImGui::Button("\u2191  Sort Ascending", ImVec2(230, 0)))
        run(engine::command_ids::kDataSortAscending, Json{{"column", letters}});
    // GetItemID gives the item submitted last, so it has to be read right after its own button.
    // The same holds for the other three.
    buttons[0] = ImGui::GetItemID();
    toolkit::note_item("button:Sort Ascending");
    if (ImGui::Button("\u2193  Sort Descending", ImVec2(230, 0)))
        run(engine::command_ids::kDataSortDescending, Json{{"column", letters}});
    buttons[1] = ImGui::GetItemID();
    toolkit::note_item("button:Sort Descending");
    ImGui::Separator();
    strong_label("Filter");

    auto values = context.memory().get<std::vector<FilterValue>>(ids.selection);
    if (!values) {
        // Worked out once, when the dropdown opens on the column.
        auto doc = engine::active_document(grid.engine);
        values = doc ? filter_values((*doc)->workbook(), (*doc)->active_sheet(), r.col)
                     : std::vector<FilterValue>{};
    }
    std::string search = context.memory().get<std::string>(ids.search).value_or("");
    ImGui::SetNextItemWidth(230);
    // Gives the keyboard to the next item, the search field, in the opening frame alone. Done in
    // later frames too, it would pull the focus back from the check boxes and buttons.
    if (!already_open) ImGui::SetKeyboardFocusHere();
    ImGui::InputTextWithHint("##filter_search", "Search", &search);
    toolkit::note_item("field:filter_search");
    const std::string needle = filter_needle(search);

    // Derived anew each frame from the entries that match the search, so the box follows single
    // ticks made below. When nothing matches it stays true.
    bool all = true;
    for (const FilterValue& v : *values)
        if (filter_matches(v, needle) && !v.checked) all = false;
    if (ImGui::Checkbox(needle.empty() ? "(Select All)" : "(Select All Search Results)", &all))
        select_all_matching(*values, needle, all);
    toolkit::note_item("check:filter_all");
    // Sized by all values, not by the matching ones, so the panel does not change height during
    // typing. Three values give 24 × 3 + 8 = 80; from nine on (224) the cap of 220 holds and the
    // list scrolls.
    ImGui::BeginChild(
        "##filter_values",
        ImVec2(230, std::min(220.0f, 24.0f * static_cast<float>(values->size()) + 8)));
    int index = 0;
    for (FilterValue& v : *values) {
        if (!filter_matches(v, needle)) {
            // Hidden entries use up their number too, so a check box keeps its ImGui id, and with
            // it its focus, while the search narrows the list.
            ++index;
            continue;
        }
        ImGui::PushID(index++);
        ImGui::Checkbox(v.text.c_str(), &v.checked);
        toolkit::note_item("check:filter=" + v.text);
        ImGui::PopID();
    }
    ImGui::EndChild();
    // Ticks and search text were edited in local variables; without storing them here the next
    // frame would start from the old ones.
    context.memory().insert(ids.selection, *values);
    context.memory().insert(ids.search, search);
    ImGui::Separator();

    if (ImGui::Button("Clear Filter"))
        run(engine::command_ids::kDataFilterBy, Json{{"column", letters}, {"clear", true}});
    buttons[2] = ImGui::GetItemID();
    toolkit::note_item("button:Clear Filter");
    ImGui::SameLine();
    // Counts ticks the search leaves visible. Enter on a search that shows nothing ticked
    // therefore does nothing, whereas the Apply button sends the criterion regardless.
    const bool any_checked = std::any_of(values->begin(), values->end(), [&](const FilterValue& v) {
        return v.checked && filter_matches(v, needle);
    });
    const bool apply = ImGui::Button("Apply");
    buttons[3] = ImGui::GetItemID();
    toolkit::note_item("button:Apply");
    if (apply || (enter && any_checked))
        run(engine::command_ids::kDataFilterBy, filter_apply_params(*values, needle, r.col));
    // Kept for the next frame, where show_filter_dropdown needs the ids before the buttons are
    // drawn again.
    context.memory().insert(ids.buttons, buttons);
    return out;
}

}  // namespace

// "  NoRth " becomes "north". A search of white space alone becomes empty and so matches
// everything.
std::string filter_needle(std::string_view search) {
    return lowercase_full(trim_white_space(search));
}

// Finds the needle anywhere in the text. The needle must already be lowercase, as filter_needle
// makes it, since only the value is lowered here.
bool filter_matches(const FilterValue& value, std::string_view needle) {
    return needle.empty() || lowercase_full(value.text).find(needle) != std::string::npos;
}

nlohmann::json filter_apply_params(std::span<const FilterValue> values, std::string_view needle,
                                   std::uint32_t column) {
    const std::string letters = column_letters(column);
    bool blanks = false, every = true;
    Json texts = Json::array();
    for (const FilterValue& v : values) {
        // An entry hidden by the search counts as unticked. With A and B both ticked and the
        // needle "a", B is off, so the result is the values ["A"] and not "clear".
        const bool on = v.checked && filter_matches(v, needle);
        if (!on) {
            every = false;
            continue;
        }
        // The blanks entry travels as a flag and not as a text. With A and (Blanks) ticked and B
        // not, this gives values ["A"] and blanks true.
        if (v.text == kBlanksEntry)
            blanks = true;
        else
            texts.push_back(v.text);
    }
    if (every) return Json{{"column", letters}, {"clear", true}};
    return Json{{"column", letters}, {"values", std::move(texts)}, {"blanks", blanks}};
}

void select_all_matching(std::vector<FilterValue>& values, std::string_view needle, bool on) {
    // Entries the search hides keep their ticks, so clearing the search shows them as they were.
    for (FilterValue& v : values)
        if (filter_matches(v, needle)) v.checked = on;
}

void show_filter_dropdown(const GridContext& grid, toolkit::Context& context,
                          std::optional<float> cells_left) {
    if (!grid.window.filter_dropdown) return;
    auto doc = engine::active_document(grid.engine);
    // The index must be in range here, because prepare_table_filter fetches the sheet without
    // checking again.
    if (!doc || (*doc)->active_sheet() >= (*doc)->workbook().sheets.size()) return;
    // A copy, so that it stays usable after the request in the window state is reset.
    const FilterDropdownRequest request = *grid.window.filter_dropdown;
    const bool already_open = request.frame != context.frame_number();
    if (!prepare_table_filter(grid, **doc, request)) {
        forget_dropdown_state(context, ids_for(request.col));
        grid.window.filter_dropdown.reset();
        return;
    }
    const DropdownIds ids = ids_for(request.col);

    bool enter = false;
    const ButtonIds buttons = context.memory().get<ButtonIds>(ids.buttons).value_or(ButtonIds{});
    const ImGuiID focused = GImGui->NavId;
    // Enter is taken for Apply unless one of the dropdown's own buttons has the focus; then the
    // key stays in the input for that button. The test for 0 is needed because the stored ids are
    // all 0 in the first frame, where an absent focus would otherwise be found among them.
    if (focused == 0 || std::find(buttons.begin(), buttons.end(), focused) == buttons.end())
        enter = context.consume_key(toolkit::Key::Enter);

    // Hung left of the button, but never over the row headings (a button in
    // column A), and moved back inside the window where that would take it
    // past an edge (a header far down or right).
    float left = request.at.x - 180;
    // A button at x 100 gives left = -80; with the cells starting at 40 the panel moves to 40.
    if (cells_left) left = std::max(left, *cells_left);
    ImGui::SetNextWindowPos(
        toolkit::popup_inside_window("filter_menu", ImVec2(left, request.at.y + 10)));
    // The places the grid opens it from have no padding or frame of their
    // own pushed: the panel takes the theme's pop-up look.
    const toolkit::PopupLook look;
    ImGui::SetNextWindowSizeConstraints(
        ImVec2(230, 0), ImVec2(230 + 2 * ImGui::GetStyle().WindowPadding.x, FLT_MAX));
    constexpr ImGuiWindowFlags kFlags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                        ImGuiWindowFlags_AlwaysAutoResize |
                                        ImGuiWindowFlags_NoSavedSettings;
    BodyOutcome outcome;
    ScreenRect rect{};
    bool hovered = false;
    if (ImGui::Begin("filter_menu", nullptr, kFlags)) {
        ImGui::BringWindowToDisplayFront(ImGui::GetCurrentWindow());
        outcome = dropdown_body(grid, context, request, ids, already_open, enter);
        // Has to be read between Begin and End, while the dropdown is the current window.
        rect = current_window_area();
        // The value list is a child window and must count as part of the dropdown, as must the
        // pointer while an item such as the search field is active. Otherwise a press there could
        // look like one outside.
        hovered = ImGui::IsWindowHovered(ImGuiHoveredFlags_ChildWindows |
                                         ImGuiHoveredFlags_AllowWhenBlockedByActiveItem);
    }
    // ImGui wants End even when Begin returned false.
    ImGui::End();

    const bool close = outcome.close || popup_dismissed(context, rect, hovered, already_open);
    if (close) {
        // Runs after the body, which stored list, search and button ids again in this same frame;
        // clearing earlier would leave them behind.
        forget_dropdown_state(context, ids);
        grid.window.filter_dropdown.reset();
    }
}

}  // namespace calvix::ui::grid
