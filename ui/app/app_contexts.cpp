// ui/app/app_contexts.cpp — the App's parts as each layer's context takes
// them.
#include "ui/app_state/app_contexts.h"

#include "ui/app/app.h"

namespace calvix::ui {

// Builds, for each layer of the interface, the context that hands it the parts of the App it works
// with. Each function fills its context by position, so the order of the values has to follow the
// order in which that context type takes them. The App itself goes in at more than one place,
// since one object serves the layer in more than one role. The engine is dereferenced without a
// test, so the App must hold one before a context is built.
BackstageContext backstage_context(App& app, const BackstageServices& services) {
    return BackstageContext{app, *app.engine, app.ui_state, app, app.panes, app.hooks, services};
}

ControlContext control_context(App& app, const ControlServices& services) {
    return ControlContext{app,           *app.engine,   app.ui_state,    app,          app.control,
                          app.documents, app.grid_rect, app.frame_times, app.quitting, services};
}

DialogsContext dialogs_context(App& app, const DialogServices& services) {
    return DialogsContext{app, *app.engine, app.ui_state, app, app.hooks, services};
}

FormulaBarContext formula_bar_context(App& app, const FormulaBarServices& services) {
    return FormulaBarContext{app, *app.engine, app.ui_state, app, app.name_index, services};
}

GridContext grid_context(App& app, const GridServices& services) {
    return GridContext{app,         *app.engine, app.ui_state,  app,     app.documents,
                       app.editors, app.panes,   app.grid_rect, services};
}

KeytipContext keytip_context(App& app, const KeytipServices& services) {
    return KeytipContext{app, *app.engine, app.ui_state, app, app.ribbon, services};
}

MacroEditorContext macro_editor_context(App& app, const MacroEditorServices& services) {
    return MacroEditorContext{app,         *app.engine,   app.ui_state, app,
                              app.editors, app.documents, services};
}

// Unlike the other contexts, this one gets no ui_state, so code that needs the interface settings
// cannot take them from it directly.
MacroRunContext macro_run_context(App& app, const MacroRunServices& services) {
    return MacroRunContext{app, *app.engine, app, app.editors, services};
}

// The one context built without a services argument; it needs the App alone.
PaneContext pane_context(App& app) {
    return PaneContext{app, *app.engine, app.ui_state, app, app.panes};
}

PaperViewContext paper_view_context(App& app, const PaperViewServices& services) {
    return PaperViewContext{app, *app.engine, app.ui_state, app, app.grid_rect, services};
}

RibbonContext ribbon_context(App& app, const RibbonServices& services) {
    return RibbonContext{app, *app.engine, app.ui_state, app, app.ribbon, services};
}

TabsContext tabs_context(App& app, const TabsServices& services) {
    return TabsContext{app, *app.engine, app.ui_state, app, services};
}

}  // namespace calvix::ui
