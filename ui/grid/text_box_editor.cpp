// ui/grid/text_box_editor.cpp — the in-place editor of a text box's text.
#include "ui/grid/text_box_editor.h"

#include <imgui.h>
#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "chart/view/grid_objects.h"
#include "engine/command_families/command_ids.h"
#include "engine/document.h"
#include "engine/engine.h"
#include "engine/engine_access.h"
#include "model/objects/shape.h"
#include "model/sheet.h"
#include "model/workbook.h"
#include "ui/app_state/command_entry.h"
#include "ui/app_state/grid_context.h"
#include "ui/app_state/window_state.h"
#include "ui/grid/object_hits.h"
#include "ui/grid/text_box_edit.h"
#include "ui/toolkit/context.h"
#include "ui/widgets/bar_text.h"

namespace calvix::ui::grid {

namespace {

// Draws the field for the open edit over its shape and stores the resulting rectangle, which the
// next frame's press and wheel checks read. The edit is moved out of the window state while it is
// worked on and put back before a pending save command is dispatched. Focus is asked for once per
// request, together with a reset of the toolkit's text state.
constexpr float kMargin = 4;

// A shape with the right id but another kind counts as missing, which makes the caller end the
// edit. The pointer refers into the sheet's own list.
const model::Shape* text_box(const model::Sheet& sheet, std::uint32_t id) {
    for (const model::Shape& s : *sheet.shapes)
        if (s.id == id && s.kind == model::ShapeKind::TextBox) return &s;
    return nullptr;
}

// Forgets the field's cursor, selection and undo history of an earlier edit.
void fresh_text_edit_state() {
    // The same field id serves one edit after another, so the toolkit would otherwise carry on
    // with the state of the previous text.
    const ImGuiID id = text_box_editor_id();
    ImGuiContext& g = *ImGui::GetCurrentContext();
    if (g.ActiveId == id) ImGui::ClearActiveID();
    if (g.InputTextState.ID == id) g.InputTextState.ID = 0;
}

// The multi-line field over `text`, inside the editor's child area.
void text_box_editor_body(TextBoxEdit& edit, const ScreenRect& rect, float zoom) {
    const TextFont font = family_font("cell", 14 * zoom);
    if (font.font) ImGui::PushFont(font.font);
    // The scale makes up the difference between the size the font was loaded at and the size
    // wanted: loaded at 28 and wanted at 21 gives 0.75.
    ImGui::SetWindowFontScale(font.font && font.font->FontSize > 0 ? font.size / font.font->FontSize
                                                                   : 1);
    if (edit.focus_requested) {
        // This focuses the next widget submitted, so it has to come before the field.
        ImGui::SetKeyboardFocusHere();
        edit.focus_requested = false;
    }
    // The override leaves the parent window's id out of the hash. With a plain PushID the field's
    // id would differ from text_box_editor_id() and releasing the focus would find no match.
    ImGui::PushOverrideID(ImHashStr("calvix.text_box_editor"));
    // Its accessible name is "Text Box".
    ImGui::InputTextMultiline("##text", &edit.text, ImVec2(rect.width(), rect.height()));
    ImGui::PopID();
    ImGui::SetWindowFontScale(1);
    if (font.font) ImGui::PopFont();
}

}  // namespace

std::optional<std::string> take_save_shortcut(toolkit::Context& context) {
    toolkit::Modifiers save_as;
    save_as.ctrl = save_as.shift = true;
    // Asked first, so a press taken as "save as" never reaches the plain save test.
    if (context.consume_key(toolkit::Key::S, save_as)) return engine::command_ids::kFileSaveAs;
    toolkit::Modifiers save;
    save.ctrl = true;
    if (context.consume_key(toolkit::Key::S, save)) return engine::command_ids::kFileSave;
    return std::nullopt;
}

std::optional<ScreenRect> text_box_editor_rect(const ScreenRect& shape, const ScreenRect& cells) {
    const ScreenRect r{
        std::max(shape.x0 + kMargin, cells.x0), std::max(shape.y0 + kMargin, cells.y0),
        std::min(shape.x1 - kMargin, cells.x1), std::min(shape.y1 - kMargin, cells.y1)};
    // Written as negated comparisons so that a NaN edge of the shape also yields none. A shape 8
    // points wide, 100 to 108, shrinks to 104 to 104 and is rejected too.
    if (!(r.x1 > r.x0) || !(r.y1 > r.y0)) return std::nullopt;
    return r;
}

void show_text_box_editor(const GridContext& grid, toolkit::Context& context,
                          const GridGeometry& geometry, const model::Sheet& sheet) {
    WindowUiState& window = grid.window;
    if (!window.text_box_edit) return;
    TextBoxEdit edit = std::move(*window.text_box_edit);
    window.text_box_edit.reset();
    auto doc = engine::active_document(grid.engine);
    if (!doc || (*doc)->id != edit.document || (*doc)->active_sheet() != edit.sheet) {
        // While another document or sheet is active the edit is put back unchanged, and the save
        // shortcut stays in the input.
        window.text_box_edit = std::move(edit);
        return;
    }
    const model::Shape* shape = text_box(sheet, edit.shape_id);
    if (!shape) {
        // The window state is already empty here, and the edit is not put back.
        grid.services.end_text_box_edit();
        return;
    }
    const std::optional<std::string> save = take_save_shortcut(context);

    const AxisPositions positions(geometry);
    const chart::ScreenRect placed =
        chart::anchor_screen_rect(chart_geometry(geometry, positions), shape->anchor);
    ScreenRect on_screen{placed.left, placed.top, placed.right, placed.bottom};
    if (geometry.right_to_left) {
        // Mirroring maps x to axis - x, so left and right swap: in a grid from 0 to 1000, a shape
        // at 100 to 300 lands at 700 to 900.
        const float axis = geometry.rect.x0 + geometry.rect.x1;
        on_screen = ScreenRect{axis - placed.right, placed.top, axis - placed.left, placed.bottom};
    }
    ScreenRect cells = geometry.cells;
    if (geometry.right_to_left) {
        const float axis = geometry.rect.x0 + geometry.rect.x1;
        cells = ScreenRect{axis - geometry.cells.x1, cells.y0, axis - geometry.cells.x0, cells.y1};
    }
    // Stored even when none: a press at any position then counts as outside the editor.
    edit.editor_rect = text_box_editor_rect(on_screen, cells);
    if (edit.editor_rect) {
        const ScreenRect& r = *edit.editor_rect;
        // Must run before the body, which clears the request. If nothing is visible yet, the
        // request waits for a later frame.
        if (edit.focus_requested) fresh_text_edit_state();
        ImGui::SetCursorScreenPos(rect_min(r));
        ImGui::BeginChild("calvix.text_box_editor.area", ImVec2(r.width(), r.height()), false,
                          ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse);
        text_box_editor_body(edit, r, geometry.zoom);
        ImGui::EndChild();
    }
    window.text_box_edit = std::move(edit);
    // Dispatched only after the edit is back in the window state with this frame's typing, so a
    // command that looks there finds it.
    if (save) grid.commands.dispatch(*save, Json::object());
}

}  // namespace calvix::ui::grid
