// ui/grid/text_box_edit.cpp — the frame's steps around an open text box edit.
#include "ui/grid/text_box_edit.h"

#include <imgui_internal.h>

#include "ui/app_state/app_access.h"
#include "ui/app_state/window_state.h"
#include "ui/i18n/tr.h"
#include "ui/toolkit/context.h"

namespace calvix::ui {

// Decides, from the editor rectangle stored by the last draw, whether this frame's input ends an
// open text box edit or belongs to the editor. Ending an edit also drops the toolkit's active id,
// which is computed here by the same hash that the drawn field gets, so the two must change
// together.
ImGuiID text_box_editor_id() {
    return ImHashStr("##text", 0, ImHashStr("calvix.text_box_editor"));
}

void release_text_box_editor_focus() {
    // With no toolkit context there is no active id to read; comparing ids leaves the focus of
    // other fields alone.
    if (ImGui::GetCurrentContext() && ImGui::GetActiveID() == text_box_editor_id())
        ImGui::ClearActiveID();
}

namespace {

bool inside(const grid::ScreenRect& r, ImVec2 p) {
    return p.x >= r.x0 && p.x <= r.x1 && p.y >= r.y0 && p.y <= r.y1;
}

// A pointer button went down in this frame away from the drawn editor
// (anywhere, while it is not drawn).
bool pressed_outside(const std::optional<grid::ScreenRect>& editor) {
    const ImGuiIO& io = ImGui::GetIO();
    for (int b = 0; b < IM_ARRAYSIZE(io.MouseClicked); ++b)
        if (io.MouseClicked[b] && (!editor || !inside(*editor, io.MouseClickedPos[b]))) return true;
    return false;
}

}  // namespace

void finish_text_box_edit(AppAccess& app, toolkit::Context& context) {
    WindowUiState& window = window_of(app);
    if (!window.text_box_edit) return;
    // Escape is tested before the press, so when both arrive in one frame the edit is dropped, not
    // committed.
    if (context.consume_key(toolkit::Key::Escape)) {
        app.end_text_box_edit();
        release_text_box_editor_focus();
        return;
    }
    if (!pressed_outside(window.text_box_edit->editor_rect)) return;
    // A refused commit returns before the focus is released, so typing can go on.
    if (auto error = app.commit_text_box_edit()) {
        window.message_box = MessageBox{"Text Box", strip_command_prefix(*error)};
        return;
    }
    release_text_box_editor_focus();
}

bool pointer_over_text_box_editor(const AppAccess& app, toolkit::Context& context) {
    const WindowUiState& window = window_of(app);
    if (!window.text_box_edit || !window.text_box_edit->editor_rect) return false;
    // GetIO reads whichever context is current, so this one is selected first.
    context.make_current();
    const ImGuiIO& io = ImGui::GetIO();
    return ImGui::IsMousePosValid(&io.MousePos) &&
           inside(*window.text_box_edit->editor_rect, io.MousePos);
}

}  // namespace calvix::ui
