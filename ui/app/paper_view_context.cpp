// ui/app/paper_view_context.cpp — the App's parts as the page layout view
// takes them.
#include "ui/app/paper_view_context.h"

#include "ui/app/app.h"

namespace calvix::ui {

PaperViewContext paper_view_context(App& app, const PaperViewServices& services) {
    return PaperViewContext{app, *app.engine, app.ui_state, app, app.grid_rect, services};
}

}  // namespace calvix::ui
