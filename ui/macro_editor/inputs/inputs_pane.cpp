// ui/macro_editor/inputs/inputs_pane.cpp — the Inputs and Output pages.
#include "ui/macro_editor/inputs/inputs_pane.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>
#include <string_view>

#include "core/limits.h"
#include "engine/display/cell_text.h"
#include "engine/document.h"
#include "engine/engine_access.h"
#include "model/sheet.h"
#include "model/workbook.h"
#include "ui/app_state/macro_editor_context.h"
#include "ui/grid/macro_overlay/macro_overlay.h"
#include "ui/macro_editor/inputs/macro_inputs.h"
#include "ui/macro_editor/step_details.h"
#include "ui/panes/macro_editor_state.h"
#include "ui/theme/palette.h"
#include "ui/toolkit/context.h"
#include "ui/toolkit/popup_look.h"
#include "ui/widgets/combo_instances.h"

namespace calvix::ui {

namespace {

void secondary_text(const theme::Palette& palette, const char* text) {
    ImGui::PushStyleColor(ImGuiCol_Text, palette.text_secondary.packed());
    // A wrap position of 0 means the right edge of the window or table column.
    ImGui::PushTextWrapPos(0);
    ImGui::TextUnformatted(text);
    ImGui::PopTextWrapPos();
    ImGui::PopStyleColor();
}

// Must be called inside a two-column table. It leaves the cursor in the second column, where the
// caller draws the control; an empty text gives a row with a control only.
void row_label(const char* text) {
    ImGui::TableNextRow();
    ImGui::TableSetColumnIndex(0);
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted(text);
    ImGui::TableSetColumnIndex(1);
}

// "at least " and "at most " side by side on one pair of bounds.
void bounds_fields(const char* id, model::CountBounds& bounds, std::uint32_t limit) {
    // Both calls use the labels "##least" and "##most", so the pushed id is what keeps the row
    // bounds and the column bounds apart.
    ImGui::PushID(id);
    const std::uint32_t lo = 0, hi = limit;
    ImGui::SetNextItemWidth(110);
    ImGui::DragScalar("##least", ImGuiDataType_U32, &bounds.least, 0.25f, &lo, &hi, "at least %u",
                      ImGuiSliderFlags_AlwaysClamp);
    ImGui::SameLine();
    ImGui::SetNextItemWidth(110);
    ImGui::DragScalar("##most", ImGuiDataType_U32, &bounds.most, 0.25f, &lo, &hi, "at most %u",
                      ImGuiSliderFlags_AlwaysClamp);
    ImGui::PopID();
    // The drag fields clamp only what the user enters. These lines also pull in a stored value
    // above the limit: with a limit of 100, a stored 500 becomes 100 without a click. Since the
    // pane compares its copy with the stored input, that counts as an edit. `least` is not
    // compared with `most` here.
    bounds.least = std::min(bounds.least, limit);
    bounds.most = std::min(bounds.most, limit);
}

void input_list_row(MacroEditorState& state) {
    model::Macro& macro = state.macro;
    for (std::size_t i = 0; i < macro.inputs.size(); ++i) {
        // The index serves as the id, so two inputs with the same name remain separate items.
        ImGui::PushID(static_cast<int>(i));
        const std::string& name = macro.inputs[i].name;
        // The width is given because a Selectable otherwise fills the rest of the row, leaving no
        // room for the items after it. At least 8 pixels keep an unnamed input clickable.
        const float width = std::max(ImGui::CalcTextSize(name.c_str()).x, 8.0f);
        if (ImGui::Selectable(name.empty() ? "##unnamed" : name.c_str(), state.selected_input == i,
                              0, {width, 0}))
            state.selected_input = i;
        ImGui::PopID();
        ImGui::SameLine();
    }
    if (ImGui::SmallButton("Add")) {
        // No value means that nothing was added, so neither the selection nor the modified flag
        // changes. Remove below follows the same rule, and the index it returns becomes the new
        // selection.
        if (const auto added = add_macro_input(macro)) {
            state.selected_input = *added;
            state.modified = true;
        }
    }
    ImGui::SameLine();
    ImGui::BeginDisabled(macro.inputs.empty());
    const bool remove = ImGui::SmallButton("Remove");
    ImGui::EndDisabled();
    if (remove && !macro.inputs.empty()) {
        if (const auto after = remove_macro_input(macro, state.selected_input)) {
            state.selected_input = *after;
            state.modified = true;
        }
    }
}

void shape_rows(model::NamedInput& copy) {
    row_label("Name:");
    ImGui::SetNextItemWidth(140);
    ImGui::InputText("##me_in_name", &copy.name);
    row_label("Shape:");
    if (ImGui::RadioButton("range", copy.kind == model::InputKind::Range))
        copy.kind = model::InputKind::Range;
    ImGui::SameLine();
    if (ImGui::RadioButton("single cell", copy.kind == model::InputKind::Cell))
        copy.kind = model::InputKind::Cell;
    // The kind was updated just above, so a click on a shape shows or hides these rows in the same
    // frame. Hiding them leaves the bounds and the header flag in `copy` as they were.
    if (copy.kind == model::InputKind::Range) {
        row_label("Data rows:");
        bounds_fields("rows", copy.rows, kMaxRows);
        row_label("Columns:");
        bounds_fields("cols", copy.cols, kMaxCols);
        row_label("");
        ImGui::Checkbox("First row holds column names", &copy.header);
    }
    row_label("");
    ImGui::Checkbox("Every cell must hold something", &copy.nonEmpty);
}

void column_type_grid(toolkit::Context& context, std::uint32_t count,
                      const std::vector<std::string>& names, model::NamedInput& copy) {
    ImGui::TextUnformatted("Each column must hold:");
    std::vector<std::uint8_t> codes;
    // The types are edited as plain codes. `count` can exceed the number of stored types, because
    // the first input also gets rows for its example's columns, so the combo receives the whole
    // vector and the row's index instead of one element.
    for (const model::ColType t : copy.colTypes) codes.push_back(static_cast<std::uint8_t>(t));
    const std::vector<std::uint8_t> before = codes;
    ImGui::PushStyleVar(ImGuiStyleVar_CellPadding, {4, 2});
    if (ImGui::BeginTable("me_types", 2, ImGuiTableFlags_SizingFixedFit)) {
        for (std::uint32_t j = 0; j < count; ++j) {
            ImGui::TableNextRow();
            ImGui::TableSetColumnIndex(0);
            ImGui::AlignTextToFramePadding();
            ImGui::TextUnformatted(input_column_label(names, j).c_str());
            ImGui::TableSetColumnIndex(1);
            column_type_combo(context, j, codes);
        }
        ImGui::EndTable();
    }
    ImGui::PopStyleVar();
    // Without a change colTypes is left untouched, so drawing the grid does not by itself make the
    // input count as edited.
    if (codes == before) return;
    copy.colTypes.clear();
    for (const std::uint8_t c : codes) copy.colTypes.push_back(static_cast<model::ColType>(c));
}

void example_rows(const MacroEditorContext& editor, toolkit::Context& context,
                  nlohmann::json& fields, MacroEditorState& state) {
    ImGui::TextUnformatted("Example (what Check, Run and Debug use here):");
    reference_parameter_row(editor, context, fields, state, "@example", "example", state.example,
                            ImGui::GetContentRegionAvail().x);
    if (ImGui::Button("Use current selection as example")) {
        // Changes the example text and the box's text together, using the same "@example" and
        // "example" pair that reference_parameter_row was given above. The two must keep matching
        // for the box to be found.
        use_selection_as_example(editor.engine, state);
        // The box shows the new example, or its old text would be written
        // back over it next frame.
        if (fields.is_object()) fields[reference_box_key("@example", "example")] = state.example;
    }
    ImGui::SameLine();
    if (state.macro.inputs.empty()) return;
    model::NamedInput& first = state.macro.inputs.front();
    // The checkbox has no flag of its own; it is ticked while the first input has a default range.
    // Ticking copies the example text as it stands at that moment, and unticking removes the
    // range.
    bool always = first.defaultRef.has_value();
    if (ImGui::Checkbox("Always run on this range", &always)) {
        if (always)
            first.defaultRef = state.example;
        else
            first.defaultRef.reset();
        state.modified = true;
    }
    if (ImGui::IsItemHovered()) toolkit::tooltip("Otherwise the macro runs on the selection");
}

}  // namespace

std::uint32_t column_type_rows(const MacroEditorState& state, const model::NamedInput& input) {
    if (input.kind != model::InputKind::Range) return 0;
    // `input` is expected to be the selected one, because the example is counted only when the
    // selected index is 0. With two stored types and an example five columns wide, the first input
    // gets five rows and another input two, as far as kInferColumns allows. The count is capped in
    // 64 bits before it is narrowed.
    std::uint64_t count = input.colTypes.size();
    if (state.selected_input == 0)
        count = std::max<std::uint64_t>(count, example_column_count(state.example).value_or(0));
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(count, kInferColumns));
}

std::vector<std::string> example_column_names(const engine::Engine& engine,
                                              const MacroEditorState& state) {
    std::vector<std::string> names;
    // The emptiness test must come before front(). An empty result is normal: the grid still draws
    // its rows, and input_column_label is given the empty list.
    if (state.selected_input != 0 || state.macro.inputs.empty() ||
        !state.macro.inputs.front().header || !engine::active_window(engine))
        return names;
    std::vector<SheetRange> ranges;
    read_reference_list(state.example, "", ranges);
    auto doc = engine::active_document(engine);
    if (ranges.empty() || !doc) return names;
    const model::Workbook& wb = (*doc)->workbook();
    std::size_t index = (*doc)->active_sheet();
    // A range without a sheet name is read on the active sheet, and so is one whose sheet name the
    // workbook does not know.
    if (!ranges.front().sheet.empty()) index = wb.sheet_index(ranges.front().sheet).value_or(index);
    const model::Sheet* sheet = wb.find_sheet(index);
    if (!sheet) return names;
    const RangeRef& r = ranges.front().range;
    // Only the first row of the first range is read, for at most kInferColumns columns. A range
    // from column 2 to column 4 gives three names, in column order, so the position in the list
    // equals the row number in the type grid.
    const std::uint32_t last = std::min(r.end.col, r.start.col + (kInferColumns - 1));
    for (std::uint32_t c = r.start.col; c <= last; ++c)
        names.push_back(engine::cell_view_text(wb, *sheet, r.start.row, c));
    return names;
}

void draw_inputs_pane(const MacroEditorContext& editor, toolkit::Context& context,
                      nlohmann::json& fields, MacroEditorState& state) {
    const theme::Palette palette = theme::palette(context);
    secondary_text(palette,
                   "The ranges the macro works on. Each is checked before the macro runs.");
    input_list_row(state);
    // Tested after the list row, because Add and Remove there can change both the number of inputs
    // and the selection.
    if (state.selected_input >= state.macro.inputs.size()) {
        secondary_text(palette, "No inputs: the macro works on fixed cells only.");
        return;
    }
    const model::NamedInput& stored = state.macro.inputs[state.selected_input];
    // The widgets edit a copy, so one comparison at the end finds any change, and consistent_input
    // receives both the new and the previous values. `stored` refers into the vector, so no input
    // may be added or removed between here and the write-back.
    model::NamedInput copy = stored;
    ImGui::PushStyleVar(ImGuiStyleVar_CellPadding, {4, 2});
    if (ImGui::BeginTable("me_input", 2, ImGuiTableFlags_SizingFixedFit)) {
        shape_rows(copy);
        ImGui::EndTable();
    }
    ImGui::PopStyleVar();
    // Takes the copy, not the stored input: switching to a single cell gives 0 and removes the
    // type grid in the same frame.
    if (const std::uint32_t count = column_type_rows(state, copy); count > 0)
        column_type_grid(context, count, example_column_names(editor.engine, state), copy);
    if (copy != stored) {
        state.macro.inputs[state.selected_input] = consistent_input(std::move(copy), stored);
        state.modified = true;
    }
    // Must stay after the write-back. example_rows changes the first input's default range
    // directly in the macro, and the older copy could otherwise overwrite it.
    if (state.selected_input == 0) example_rows(editor, context, fields, state);
}

void draw_output_pane(const MacroEditorContext& editor, toolkit::Context& context,
                      nlohmann::json& fields, MacroEditorState& state) {
    const theme::Palette palette = theme::palette(context);
    model::Macro& macro = state.macro;
    ImGui::TextUnformatted("Output anchor (what the Output token stands for):");
    // An absent anchor is shown as an empty box.
    reference_parameter_row(editor, context, fields, state, "@output", "anchor",
                            macro.output.anchor.value_or(""), ImGui::GetContentRegionAvail().x);
    secondary_text(palette,
                   "Leave it empty when no step uses Output. A token such as Input.right keeps it "
                   "beside the data.");
    ImGui::Dummy({0, 6});
    ImGui::TextUnformatted("When results would land on cells that hold data:");
    using model::OnConflict;
    static constexpr std::array<std::pair<OnConflict, const char*>, 5> kPolicies = {{
        {OnConflict::Ask, "Ask (overwrite, shift down or shift right)"},
        {OnConflict::Fail, "Don't run"},
        {OnConflict::Overwrite, "Overwrite the data"},
        {OnConflict::ShiftDown, "Shift the data down"},
        {OnConflict::ShiftRight, "Shift the data right"},
    }};
    // RadioButton also reports a click on the choice that is already set. The second test keeps
    // such a click from marking the macro as modified.
    for (const auto& [policy, text] : kPolicies)
        if (ImGui::RadioButton(text, macro.output.onConflict == policy) &&
            macro.output.onConflict != policy) {
            macro.output.onConflict = policy;
            state.modified = true;
        }
    secondary_text(
        palette,
        "Agents and other programs that run the macro get an error instead of the question.");
    // The permissions are listed for reading only, and a macro without any ends the page here.
    if (macro.permissions.empty()) return;
    ImGui::Dummy({0, 6});
    std::string joined;
    for (const std::string& id : macro.permissions) {
        if (!joined.empty()) joined += ", ";
        joined += id;
    }
    // The joined temporary lives until the end of the full expression, so the pointer from c_str()
    // is valid during the call.
    ImGui::TextUnformatted(("May use files through: " + joined).c_str());
}

}  // namespace calvix::ui
