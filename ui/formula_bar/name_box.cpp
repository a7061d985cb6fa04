// ui/formula_bar/name_box.cpp — the name box.
#include "ui/formula_bar/name_box.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <nlohmann/json.hpp>
#include <variant>

#include "core/cell_ref.h"
#include "core/name_compare.h"
#include "core/unicode.h"
#include "engine/command_families/command_ids.h"
#include "engine/engine.h"
#include "model/defined_name.h"
#include "model/workbook.h"
#include "ui/app_state/command_entry.h"
#include "ui/app_state/formula_bar_context.h"
#include "ui/app_state/name_range_index.h"
#include "ui/app_state/window_state.h"
#include "ui/host/ui_state.h"
#include "ui/i18n/tr.h"
#include "ui/toolkit/context.h"
#include "ui/toolkit/program_ids.h"
#include "ui/widgets/bar_text.h"
#include "ui/widgets/buttons.h"
#include "ui/widgets/frame_keys.h"

namespace calvix::ui {

namespace {

// Shows the selection as a name, size or address in an editable field, and turns what is typed or
// picked into a go-to or define-name command. Between frames the typed text lives in toolkit
// memory under a key derived from the field's id, because the input call works on a local copy
// each frame. While that entry exists it takes precedence over the text computed from the
// selection. Losing the keyboard ends the edit, and only a loss through Enter passes the trimmed
// text on to be committed.
constexpr toolkit::Id kField = ids::kNameBox;
// The text being typed, from the frame the box gains the keyboard to the
// frame it loses it.
constexpr toolkit::Id kEditing = toolkit::id_with(kField, "edit");

}  // namespace

std::string name_box_text(const FormulaBarContext& bar, bool dragging) {
    auto doc = bar.engine.active_document();
    if (!doc || !bar.engine.active_window) return {};
    const engine::Document& document = **doc;
    const engine::Selection& selection = document.selection;
    // With several ranges selected, the last one in the list decides the text; with none, the
    // active cell stands in as a range of one cell.
    const RangeRef target = selection.ranges.empty() ? RangeRef{selection.active, selection.active}
                                                     : selection.ranges.back();
    const model::Workbook& workbook = document.workbook();
    const std::uint64_t sheet = document.active_sheet();
    const std::string sheet_name = sheet < workbook.sheets.size() ? workbook.sheet(sheet).name : "";
    // An exact name wins over the drag size, which in turn wins over the address.
    if (const std::string* name = bar.names.find(workbook.names, target, sheet_name)) return *name;
    // Both ends are inclusive, hence the + 1: B2:D5 gives 4 rows and 3 columns, shown as "4R x 3C"
    // while dragging. The widening to 64 bits keeps the product in the next test from overflowing
    // for very large selections.
    const std::uint64_t rows = std::uint64_t(target.end.row) - target.start.row + 1;
    const std::uint64_t cols = std::uint64_t(target.end.col) - target.start.col + 1;
    if (dragging && rows * cols > 1)
        return std::to_string(rows) + "R x " + std::to_string(cols) + "C";
    return selection.active.to_a1();
}

std::vector<std::string> name_box_names(const std::vector<model::DefinedName>& names) {
    std::vector<std::string> out;
    for (const model::DefinedName& name : names)
        if (!name.hidden) out.push_back(name.name);
    return out;
}

void drop_enter_events(toolkit::Context& context) {
    std::erase_if(context.events(), [](const toolkit::InputEvent& event) {
        const auto* key = std::get_if<toolkit::KeyEvent>(&event);
        return key && key->key == toolkit::Key::Enter;
    });
}

void name_box_commit(const FormulaBarContext& bar, const std::string& text) {
    // The sheet prefix is cut off only to test whether the rest reads as a range: "Sheet2!B3" is
    // tested as "B3", but the command below receives the whole text.
    const std::size_t bang = text.rfind('!');
    bool place =
        parse_range_ref(bang == std::string::npos ? text : text.substr(bang + 1)).has_value();
    // Text that is no range may still be a name seen from the active sheet or a table. Whatever
    // matches none of these is taken as a new name to define; without an active document that is
    // the outcome for any text that is not a range.
    if (!place) {
        if (auto doc = bar.engine.active_document()) {
            const model::Workbook& workbook = (*doc)->workbook();
            place = workbook.find_name(text, (*doc)->active_sheet()) != nullptr ||
                    workbook.find_table(text).has_value();
        }
    }
    const CommandOutcome result =
        place ? bar.commands.try_command(engine::command_ids::kEditGoTo, Json{{"reference", text}})
              : bar.commands.execute_command(engine::command_ids::kFormulasDefineName,
                                             Json{{"name", text}});
    // A refused command leaves its reason in the window's message box; the request to reveal the
    // active cell is made in either case.
    if (!result)
        bar.window.message_box = MessageBox{"Tessary", strip_command_prefix(result.error().text())};
    bar.window.reveal_active_cell = true;
}

Response show_name_box(const FormulaBarContext& bar, toolkit::Context& context,
                       const theme::Palette& palette) {
    const std::string shown = name_box_text(bar);
    // Absent unless the box is being typed in, so an idle box follows the selection from frame to
    // frame.
    std::optional<std::string> editing = context.memory().get<std::string>(kEditing);
    std::string text = editing.value_or(shown);

    const ImVec2 min = ImGui::GetCursorScreenPos();
    const ImVec2 max(min.x + 118, min.y + 24);
    ImDrawList& painter = *ImGui::GetWindowDrawList();
    painter.AddRectFilled(min, max, palette.surface_base.packed(), 4);
    painter.AddRect(min, max, palette.line_strong.packed(), 4, 0, 1);

    const TextFont font = family_font("ui", 13);
    ImGui::SetCursorScreenPos(ImVec2(min.x + 6, min.y + 3));
    if (font.font) ImGui::PushFont(font.font);
    // Scales the font from its own size to the wanted one: a 26 pixel font wanted at 13 gets 0.5.
    // Without a font or a positive size the scale stays 1, which also avoids a division by zero.
    ImGui::SetWindowFontScale(font.font && font.font->FontSize > 0 ? font.size / font.font->FontSize
                                                                   : 1);
    // The padding brings the field to 18 pixels whatever the font size: at 13 it is 2.5 above and
    // below. With the 3 pixel offset at the top this centres the field in the 24 pixel box.
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(0, (18 - font.size) / 2));
    ImGui::PushStyleColor(ImGuiCol_FrameBg, 0u);
    ImGui::PushStyleColor(ImGuiCol_Text, palette.text.packed());
    // Starting 6 pixels in, a width of 96 ends at 102, exactly where the arrow's area begins (118
    // - 16).
    ImGui::SetNextItemWidth(96);
    ImGui::PushID(static_cast<int>(kField & 0x7FFFFFFF));
    const bool changed =
        ImGui::InputText("##calvix.name_box", &text, ImGuiInputTextFlags_AutoSelectAll);
    const bool gained = ImGui::IsItemActivated();
    const bool lost = ImGui::IsItemDeactivated();
    ImGui::PopID();
    ImGui::PopStyleColor(2);
    ImGui::PopStyleVar();
    ImGui::SetWindowFontScale(1);
    if (font.font) ImGui::PopFont();

    // These three steps depend on their order: text typed in the very frame the box gains the
    // keyboard replaces the starting text, and a loss removes the entry last, so nothing stale is
    // shown next time.
    if (gained) context.memory().insert<std::string>(kEditing, shown);
    if (changed && !lost) context.memory().insert<std::string>(kEditing, text);
    if (lost) {
        if (enter_pressed(context)) {
            // The Enter has done its work here. Left among the events, it could be read again
            // later in the frame and move the selection on from the place just reached.
            drop_enter_events(context);
            const std::string trimmed(trim_white_space(text));
            // Enter on an empty or unchanged text issues no command, so confirming the address
            // already shown does not go there again or define anything.
            if (!trimmed.empty() && trimmed != shown) name_box_commit(bar, trimmed);
        }
        context.memory().remove<std::string>(kEditing);
    }

    // The dropdown arrow and its list of names.
    const ImVec2 arrow_min(max.x - 16, min.y + 4), arrow_max(max.x - 2, min.y + 20);
    paint_icon(painter, arrow_min, arrow_max, Icon::ChevronDown, palette.text_secondary, palette);
    const Response arrow = interact_rect("calvix.name_box.arrow", arrow_min, arrow_max);
    if (arrow.clicked) ImGui::OpenPopup("calvix.name_box.names");
    ImGui::SetNextWindowPos(ImVec2(arrow_min.x, max.y));
    if (ImGui::BeginPopup("calvix.name_box.names")) {
        std::vector<std::string> names;
        // The names are copied out as strings, so running a command from inside the loop below
        // cannot disturb the list being walked.
        if (auto doc = bar.engine.active_document())
            names = name_box_names(*(*doc)->workbook().names);
        if (names.empty())
            ImGui::TextUnformatted(
                std::string(tr("No names defined", bar.settings.language)).c_str());
        for (const std::string& name : names) {
            if (!ImGui::MenuItem(name.c_str())) continue;
            (void)bar.commands.try_command(engine::command_ids::kEditGoTo,
                                           Json{{"reference", name}});
            bar.window.reveal_active_cell = true;
        }
        ImGui::EndPopup();
    }
    // Returns the cursor to the box's corner and reserves its full size, so that what follows is
    // laid out after the whole box and not after the last item drawn inside it.
    ImGui::SetCursorScreenPos(min);
    ImGui::Dummy(ImVec2(118, 24));
    Response r;
    r.min = min;
    r.max = max;
    return r;
}

}  // namespace calvix::ui
