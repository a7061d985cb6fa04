// ui/app_state/app_contexts.h — the App's parts as each layer's context takes them:
// the builders of the narrow contexts (ui/app_state/*_context.h) over the
// program's App, each with the layer's services (which must outlive the
// context) for the rest.
#pragma once

#include "ui/app_state/app_fwd.h"
#include "ui/app_state/backstage_context.h"
#include "ui/app_state/control_context.h"
#include "ui/app_state/dialogs_context.h"
#include "ui/app_state/formula_bar_context.h"
#include "ui/app_state/grid_context.h"
#include "ui/app_state/keytip_context.h"
#include "ui/app_state/macro_editor_context.h"
#include "ui/app_state/macro_run_context.h"
#include "ui/app_state/pane_context.h"
#include "ui/app_state/paper_view_context.h"
#include "ui/app_state/ribbon_context.h"
#include "ui/app_state/tabs_context.h"

namespace calvix::ui {

// The App's parts for the File view, with `services` (which must outlive
// the context) for the rest.
BackstageContext backstage_context(AppAccess& app, const BackstageServices& services);

// The App's parts for this frame's channel, with `services` (which must
// outlive the context) for the rest.
ControlContext control_context(AppAccess& app, const ControlServices& services);

// The App's parts for this frame's dialogs, with `services` (which must
// outlive the context) for the rest.
DialogsContext dialogs_context(AppAccess& app, const DialogServices& services);

// The App's parts for the formula bar's widgets, with `services` (which
// must outlive the context) for the rest.
FormulaBarContext formula_bar_context(AppAccess& app, const FormulaBarServices& services);

// The App's parts for this frame's grid, with `services` (which must
// outlive the context) for the rest.
GridContext grid_context(AppAccess& app, const GridServices& services);

// The App's parts for keytip mode, with `services` (which must outlive the
// context) for the rest.
KeytipContext keytip_context(AppAccess& app, const KeytipServices& services);

// The App's parts for the macro editor, with `services` (which must outlive
// the context) for the rest.
MacroEditorContext macro_editor_context(AppAccess& app, const MacroEditorServices& services);

// The App's parts for the macro paths, with `services` (which must outlive
// the context) for the rest.
MacroRunContext macro_run_context(AppAccess& app, const MacroRunServices& services);

// The App's parts for the side panes.
PaneContext pane_context(AppAccess& app);

// The App's parts for the page layout view, with `services` (which must
// outlive the context) for the rest.
PaperViewContext paper_view_context(AppAccess& app, const PaperViewServices& services);

// The App's parts for this frame's ribbon, with `services` (which must
// outlive the context) for the rest.
RibbonContext ribbon_context(AppAccess& app, const RibbonServices& services);

// The App's parts for the strips under the grid, with `services` (which
// must outlive the context) for the rest.
TabsContext tabs_context(AppAccess& app, const TabsServices& services);

}  // namespace calvix::ui
