// ui/app/macro_editor_context.cpp — the App's parts as the macro editor
// takes them.
#include "ui/app/macro_editor_context.h"

#include "ui/app/app.h"

namespace calvix::ui {

MacroEditorContext macro_editor_context(App& app, const MacroEditorServices& services) {
    return MacroEditorContext{app,         *app.engine,   app.ui_state, app,
                              app.editors, app.documents, services};
}

}  // namespace calvix::ui
