// ui/grid/text_box_edit.h — the frame's steps around an open text box edit
// that the App runs itself: the end check before anything is drawn (Escape
// drops the edit, a press outside the editor commits it) and whether the
// pointer lies over the editor, which then keeps the wheel. The editor's
// text field is drawn by the grid view.
#pragma once

#include <imgui.h>

namespace calvix::ui {

class AppAccess;
namespace toolkit {
class Context;
}

// The toolkit id of the editor's text field.
ImGuiID text_box_editor_id();

// Per frame, before drawing: Escape or a press outside the editor ends the
// open edit (a refused commit shows the message box and keeps it open).
void finish_text_box_edit(AppAccess& app, toolkit::Context& context);

// True while the pointer's latest position lies inside the drawn editor.
bool pointer_over_text_box_editor(const AppAccess& app, toolkit::Context& context);

// Gives up the keyboard focus when the editor's field holds it.
void release_text_box_editor_focus();

}  // namespace calvix::ui
