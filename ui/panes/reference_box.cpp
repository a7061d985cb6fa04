// ui/panes/reference_box.cpp — the reference box's row, its activation and
// the selection text it follows.
#include "ui/panes/reference_box.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <algorithm>

#include "core/cell_ref.h"
#include "core/sheet_name.h"
#include "engine/document.h"
#include "engine/engine_access.h"
#include "engine/window.h"
#include "model/workbook.h"
#include "ui/theme/palette.h"
#include "ui/widgets/buttons.h"

namespace calvix::ui {

namespace {

// Draws an editable reference field with its collapse button and lets the grid selection flow into
// the active field. activate_reference_box records the selection to return to, makes a box active
// and keeps the current selection text as the baseline. In later frames reference_box_row compares
// the selection text with that baseline and copies it into the field only when it differs. All
// boxes share one RefBoxState, so at most one is active at a time.
constexpr Icon kCollapseIcon = Icon::CollapseEditor;
constexpr Icon kExpandIcon = Icon::ExpandEditor;
// What the row keeps beside the field for the collapse button.
constexpr float kButtonRoom = 30;

// The document of the active window: its view is the live one.
const engine::Document* active_window_document(const engine::Engine& engine) {
    const std::optional<std::uint64_t> active = engine::active_window(engine);
    if (!active) return nullptr;
    const engine::Window* window = engine::window_by_id(engine, *active);
    return window ? engine::document_by_id(engine, window->document) : nullptr;
}

std::string absolute_cell(CellRef cell) {
    // Rows are stored from 0 and written from 1; the widening makes the addition happen in 64
    // bits.
    return "$" + column_letters(cell.col) + "$" + std::to_string(std::uint64_t{cell.row} + 1);
}

// A debug run, paused or stepping, is held between frames.
bool debugging(const engine::Engine& engine) {
    return engine::macro_run_held(engine);
}

}  // namespace

std::string current_selection_text(const engine::Engine& engine,
                                   std::optional<std::uint64_t> anchor_sheet) {
    const engine::Document* doc = active_window_document(engine);
    if (!doc) return {};
    std::string prefix;
    const std::uint64_t sheet = doc->active_sheet();
    // The sheet is named only when it is not the anchor sheet; without an anchor it is never
    // named.
    if (anchor_sheet && *anchor_sheet != sheet && sheet < doc->workbook().sheets.size())
        prefix = quote_sheet_name(doc->workbook().sheet(sheet).name) + "!";
    std::string text;
    for (const RangeRef& range : doc->selection.ranges) {
        if (!text.empty()) text += ',';
        // Each range carries its own prefix: on another sheet whose quoted name is Data, the text
        // reads "Data!$A$1:$B$3,Data!$D$7".
        text += prefix + absolute_cell(range.start);
        if (range.end != range.start) text += ":" + absolute_cell(range.end);
    }
    return text;
}

void activate_reference_box(const engine::Engine& engine, RefBoxState& boxes,
                            std::string_view field) {
    // An existing snapshot is kept, so moving from box to box still leads back to the selection
    // from before the first one.
    if (!boxes.snapshot)
        if (const engine::Document* doc = active_window_document(engine)) {
            RefBoxSnapshot snapshot;
            for (const RangeRef& range : doc->selection.ranges) {
                if (!snapshot.ranges.empty()) snapshot.ranges += ',';
                snapshot.ranges += range.to_a1();
            }
            snapshot.sheet = doc->active_sheet();
            snapshot.active_cell = doc->selection.active.to_a1();
            boxes.snapshot = std::move(snapshot);
        }
    boxes.active = std::string(field);
    // This comes after the snapshot, whose sheet is the anchor. Making the present selection the
    // baseline keeps activation itself from overwriting the field.
    boxes.baseline = current_selection_text(
        engine, boxes.snapshot ? std::optional(boxes.snapshot->sheet) : std::nullopt);
}

void reference_box_row(const engine::Engine& engine, toolkit::Context& context,
                       const ReferenceBoxRow& row) {
    RefBoxState& boxes = *row.boxes;
    std::string& text = *row.text;

    // ImGui gives zero and negative widths a meaning of their own, so a narrow row still asks for
    // 1 px.
    ImGui::SetNextItemWidth(std::max(row.width - kButtonRoom, 1.0f));
    ImGui::InputText("##refedit", &text);
    const bool gained_focus = ImGui::IsItemActivated();
    const bool clicked = ImGui::IsItemClicked(ImGuiMouseButton_Left);
    const bool has_keyboard = ImGui::IsItemActive();
    // `row.active` dates from before this frame's input. A click in a box that is already active
    // does not reset the baseline unless the field also gains focus.
    if (gained_focus || (clicked && !row.active)) {
        activate_reference_box(engine, boxes, row.field);
    } else if (row.active && !has_keyboard && row.selection_text != boxes.baseline &&
               !debugging(engine)) {
        // Typing is never overwritten: only a box without the keyboard
        // follows the grid, and only when the selection changed.
        text = row.selection_text;
        // Without this the same selection would be copied again in later frames, replacing what
        // the user types once the field loses the keyboard.
        boxes.baseline = row.selection_text;
    }

    ImGui::SameLine();
    const bool collapsed_here = boxes.collapsed == row.field;
    const Response button = icon_button(
        context, collapsed_here ? kExpandIcon : kCollapseIcon,
        theme::palette(context).text_secondary,
        collapsed_here ? "Expand the editor" : "Collapse the editor to this box", 22, 20);
    if (!button.clicked) return;
    if (collapsed_here) {
        boxes.collapsed.reset();
    } else {
        boxes.collapsed = std::string(row.field);
        // Clicking the button does not focus the field, so the box is made active here; otherwise
        // grid selections might not reach the box the editor collapsed to.
        activate_reference_box(engine, boxes, row.field);
    }
}

}  // namespace calvix::ui
