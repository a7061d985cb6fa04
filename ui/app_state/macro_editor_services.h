// ui/app_state/macro_editor_services.h — MacroEditorServices: what the macro
// editor asks of the program beyond running commands and reading its parts.
//
// The editor's reference boxes are the program's shared reference box,
// which picks ranges on the grid; the grid paints the marks of the open
// editor's check and debugger replies; and closing the editor before a quit
// asks about the workbooks' unsaved changes. (Run and the debugger go
// through the macro paths and their own MacroRunContext.) This interface
// names exactly those. The program's implementation over the App is
// `AppMacroEditorServices` (ui/macro_editor/app_macro_editor_services.h).
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string_view>

namespace calvix::ui {

struct MacroEditorState;
struct RefBoxState;
namespace toolkit {
class Context;
}  // namespace toolkit

class MacroEditorServices {
  public:
    virtual ~MacroEditorServices() = default;

    // Draws the reference box of `key` from the editor's text map `fields`
    // `width` points wide and stores its text back under the key; `boxes`
    // is the editor's record of the box being picked on the grid.
    virtual void reference_field(toolkit::Context& context, nlohmann::json& fields,
                                 RefBoxState& boxes, std::string_view key, float width) const = 0;
    // The grid's marks follow `state`'s check and debugger replies (rebuilt
    // only when they or the active sheet changed); none when null.
    virtual void publish_marks(const MacroEditorState* state) const = 0;
    // The quit after the editor closed: the workbooks' save prompts, then
    // the end of the program.
    virtual void prompt_save_or_quit(toolkit::Context& context) const = 0;
};

}  // namespace calvix::ui
