// ui/app/text_box_edit.cpp — editing the text of a text box on the sheet.
#include "ui/app/text_box_edit.h"

#include <imgui_internal.h>

#include "engine/command_families/command_ids.h"
#include "engine/command_kit/run_command.h"
#include "engine/engine.h"
#include "model/objects/shape.h"
#include "model/workbook.h"
#include "ui/app_state/app_access.h"
#include "ui/app_state/object_selection.h"
#include "ui/app_state/window_state.h"
#include "ui/toolkit/context.h"

namespace calvix::ui {

// Runs the life of a text box edit: begin_text_box_edit copies the shape's text into the window's
// text_box_edit, and commit_text_box_edit writes it back through an engine command or
// end_text_box_edit drops it. finish_text_box_edit picks between the two from the frame's input,
// Escape dropping the text and a press outside the editor entering it. The editor rectangle stored
// in the edit decides what counts as outside. A failed commit puts the edit back, so the typed
// text survives.
bool App::begin_text_box_edit(std::uint32_t shape_id) {
    if (!finish_cell_edit(0, 0, false, false)) return false;
    if (auto error = commit_text_box_edit()) {
        message_box = MessageBox{"Text Box", strip_command_prefix(*error)};
        return false;
    }
    auto doc = engine->active_document();
    if (!doc) return false;
    const model::Workbook& workbook = (*doc)->workbook();
    const std::uint64_t sheet_index = (*doc)->active_sheet();
    if (sheet_index >= workbook.sheets.size()) return false;
    const model::Sheet& sheet = workbook.sheet(sheet_index);
    // Looked up only after the commit above, since its command may change the shapes this pointer
    // refers to.
    const model::Shape* found = nullptr;
    for (const model::Shape& shape : *sheet.shapes)
        if (shape.id == shape_id && shape.kind == model::ShapeKind::TextBox) {
            found = &shape;
            break;
        }
    if (!found) return false;
    if (sheet.protection->has_value()) {
        message_box = MessageBox{
            "Text Box", "The cell or chart you're trying to change is on a protected sheet."};
        return false;
    }
    const std::string text(found->text.view());
    // The text is stored twice, as the working copy and as the initial text that the commit
    // compares with. The editor rectangle starts empty.
    text_box_edit = TextBoxEdit{text, text, (*doc)->id, sheet_index, std::nullopt, shape_id, true};
    select_object(*this, shape_id);
    grid_drag.reset();
    cell_drag_active = false;
    set_status_mode(engine::InputMode::Edit);
    return true;
}

void App::end_text_box_edit() {
    text_box_edit.reset();
    set_status_mode(engine::InputMode::Ready);
}

std::optional<std::string> App::commit_text_box_edit() {
    if (!text_box_edit) return std::nullopt;
    // Taken out before the command runs, so code reached from it sees no open edit; both failure
    // paths below must put it back.
    TextBoxEdit edit = std::move(*text_box_edit);
    text_box_edit.reset();
    auto doc = engine->active_document();
    if (!doc || (*doc)->id != edit.document || (*doc)->active_sheet() != edit.sheet) {
        text_box_edit = std::move(edit);
        return "The text box's worksheet is no longer active.";
    }
    if (edit.text != edit.initial_text) {
        auto result = engine::run_command_text(*engine, engine::command_ids::kShapeSetText,
                                               Json{{"id", edit.shape_id}, {"text", edit.text}});
        if (!result) {
            text_box_edit = std::move(edit);
            return std::move(result.error());
        }
    }
    set_status_mode(engine::InputMode::Ready);
    drain_ui_requests();
    return std::nullopt;
}

ImGuiID text_box_editor_id() {
    // This equals the id ImGui gives a widget labelled "##text" directly inside a window of that
    // name. Renaming either, or pushing another id around the widget, breaks the match.
    return ImHashStr("##text", 0, ImHashStr("calvix.text_box_editor"));
}

void release_text_box_editor_focus() {
    // GetActiveID needs a current context, hence the first test. The comparison keeps another
    // widget's focus from being cleared.
    if (ImGui::GetCurrentContext() && ImGui::GetActiveID() == text_box_editor_id())
        ImGui::ClearActiveID();
}

namespace {

bool inside(const grid::ScreenRect& r, ImVec2 p) {
    // All four edges count as inside: with x0 = 10 and x1 = 110, a press at 110 is inside and one
    // at 111 is not.
    return p.x >= r.x0 && p.x <= r.x1 && p.y >= r.y0 && p.y <= r.y1;
}

// A pointer button went down in this frame away from the drawn editor
// (anywhere, while it is not drawn).
bool pressed_outside(const std::optional<grid::ScreenRect>& editor) {
    const ImGuiIO& io = ImGui::GetIO();
    // Uses the position of each button's press, not the current pointer position; one press
    // outside is enough.
    for (int b = 0; b < IM_ARRAYSIZE(io.MouseClicked); ++b)
        if (io.MouseClicked[b] && (!editor || !inside(*editor, io.MouseClickedPos[b]))) return true;
    return false;
}

}  // namespace

void finish_text_box_edit(AppAccess& app, toolkit::Context& context) {
    WindowUiState& window = window_of(app);
    if (!window.text_box_edit) return;
    // Escape comes first, so a press in the same frame cannot enter text the user is abandoning.
    if (context.consume_key(toolkit::Key::Escape)) {
        app.end_text_box_edit();
        release_text_box_editor_focus();
        return;
    }
    if (!pressed_outside(window.text_box_edit->editor_rect)) return;
    // On failure the edit is open again and the editor keeps its focus, so the user can go on
    // after the message.
    if (auto error = app.commit_text_box_edit()) {
        window.message_box = MessageBox{"Text Box", strip_command_prefix(*error)};
        return;
    }
    release_text_box_editor_focus();
}

bool pointer_over_text_box_editor(const AppAccess& app, toolkit::Context& context) {
    const WindowUiState& window = window_of(app);
    if (!window.text_box_edit || !window.text_box_edit->editor_rect) return false;
    // GetIO reads whichever ImGui context is current, so this window's context must be selected
    // first.
    context.make_current();
    const ImGuiIO& io = ImGui::GetIO();
    return ImGui::IsMousePosValid(&io.MousePos) &&
           inside(*window.text_box_edit->editor_rect, io.MousePos);
}

}  // namespace calvix::ui
