// ui/macro_editor/app_editor_services.cpp — the macro editor's services on
// the App: the reference boxes, the grid marks and the quit.
#include <nlohmann/json.hpp>

#include "ui/app_state/app_access.h"
#include "ui/app_state/editors_state.h"
#include "ui/grid/macro_overlay/macro_overlay.h"
#include "ui/macro_editor/app_macro_editor_services.h"
#include "ui/panes/macro_references.h"

namespace calvix::ui {

void AppMacroEditorServices::reference_field(toolkit::Context& context, nlohmann::json& fields,
                                             RefBoxState& boxes, std::string_view key,
                                             float width) const {
    ui::reference_field(engine_of(app_), context, fields, boxes, key, width);
}

void AppMacroEditorServices::publish_marks(const MacroEditorState* state) const {
    // One editor is open at a time, so the program keeps one set of marks.
    static MacroOverlayCache cache;
    if (!state) {
        editors_of(app_).macro_overlay.reset();
        cache = MacroOverlayCache();
        return;
    }
    cache.update(engine_of(app_), editors_of(app_).macro_overlay, state->document,
                 state->check_result, state->debug_state);
}

void AppMacroEditorServices::prompt_save_or_quit(toolkit::Context& context) const {
    ui::prompt_save_or_quit(app_, context);
}

}  // namespace calvix::ui
