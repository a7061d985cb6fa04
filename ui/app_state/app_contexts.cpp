// ui/app_state/app_contexts.cpp — the App's parts as each layer's context takes
// them.
#include "ui/app_state/app_contexts.h"

#include "ui/app_state/app_access.h"

namespace calvix::ui {

// Builds each layer's context by asking the App for its parts one by one and brace-initialising
// the result, so the arguments must stand in the order of the context's members. In
// BackstageContext the first argument, the App itself, binds to the CommandEntry reference, and
// the parts and services are held by reference too. Nothing is copied there, and the references
// stay bound to what the App returned at the call, so the App must outlive the context as the
// services must.
BackstageContext backstage_context(AppAccess& app, const BackstageServices& services) {
    return BackstageContext{app,
                            app.engine_part(),
                            app.ui_state_part(),
                            app.window_part(),
                            app.panes_part(),
                            app.hooks_part(),
                            services};
}

// The longest list: the control, frame times and quitting parts are handed out by this builder
// alone, while the documents and grid rectangle parts also go to the grid's context.
ControlContext control_context(AppAccess& app, const ControlServices& services) {
    return ControlContext{app,
                          app.engine_part(),
                          app.ui_state_part(),
                          app.window_part(),
                          app.control_part(),
                          app.documents_part(),
                          app.grid_rect_part(),
                          app.frame_times_part(),
                          app.quitting_part(),
                          services};
}

DialogsContext dialogs_context(AppAccess& app, const DialogServices& services) {
    return DialogsContext{
        app, app.engine_part(), app.ui_state_part(), app.window_part(), app.hooks_part(), services};
}

FormulaBarContext formula_bar_context(AppAccess& app, const FormulaBarServices& services) {
    return FormulaBarContext{
        app,     app.engine_part(), app.ui_state_part(), app.window_part(), app.name_index_part(),
        services};
}

// Here the documents part comes before the editors part, but macro_editor_context passes them the
// other way round; each list follows its own struct, so don't copy one onto the other.
GridContext grid_context(AppAccess& app, const GridServices& services) {
    return GridContext{app,
                       app.engine_part(),
                       app.ui_state_part(),
                       app.window_part(),
                       app.documents_part(),
                       app.editors_part(),
                       app.panes_part(),
                       app.grid_rect_part(),
                       services};
}

KeytipContext keytip_context(AppAccess& app, const KeytipServices& services) {
    return KeytipContext{
        app,     app.engine_part(), app.ui_state_part(), app.window_part(), app.ribbon_part(),
        services};
}

MacroEditorContext macro_editor_context(AppAccess& app, const MacroEditorServices& services) {
    return MacroEditorContext{app,
                              app.engine_part(),
                              app.ui_state_part(),
                              app.window_part(),
                              app.editors_part(),
                              app.documents_part(),
                              services};
}

// The one builder that leaves out the interface settings part. AppMacroRunServices calls it again
// when a sliced command ends, with services that live only for that callback.
MacroRunContext macro_run_context(AppAccess& app, const MacroRunServices& services) {
    return MacroRunContext{app, app.engine_part(), app.window_part(), app.editors_part(), services};
}

// The only builder without a services argument, so a PaneContext depends on the App's lifetime
// alone.
PaneContext pane_context(AppAccess& app) {
    return PaneContext{app, app.engine_part(), app.ui_state_part(), app.window_part(),
                       app.panes_part()};
}

PaperViewContext paper_view_context(AppAccess& app, const PaperViewServices& services) {
    return PaperViewContext{
        app,     app.engine_part(), app.ui_state_part(), app.window_part(), app.grid_rect_part(),
        services};
}

RibbonContext ribbon_context(AppAccess& app, const RibbonServices& services) {
    return RibbonContext{
        app,     app.engine_part(), app.ui_state_part(), app.window_part(), app.ribbon_part(),
        services};
}

TabsContext tabs_context(AppAccess& app, const TabsServices& services) {
    return TabsContext{app, app.engine_part(), app.ui_state_part(), app.window_part(), services};
}

}  // namespace calvix::ui
