// ui/macro_editor/editor_window.h — the macro editor's floating window, run
// every frame while the open dialog is "macroEditor": it takes the editor's
// record out of the App's slot, runs what is due (a pending debugger reply, the
// opening Check or debugger start), draws the body, carries out the close
// flow with its stop and save prompts, and puts the record back or drops it
// (putting back the grid selection the reference boxes took).
#pragma once

#include <imgui.h>

#include "ui/app_state/dialog.h"

namespace calvix::ui {

struct MacroEditorContext;
namespace toolkit {
class Context;
}

// The toolkit id of the window.
inline constexpr const char* kMacroEditorWindowId = "calvix.macro_editor";

// The window's default and minimum sizes for a content area of `content`.
struct EditorWindowSizes {
    ImVec2 default_size;
    ImVec2 minimum;
};
EditorWindowSizes editor_window_sizes(ImVec2 content) noexcept;

// One frame; clears `keep_open` when the editor closes.
void show_macro_editor(const MacroEditorContext& editor, toolkit::Context& context, Dialog& dialog,
                       bool& keep_open);

}  // namespace calvix::ui
