// ui/ribbon/app_ribbon_services.cpp — the ribbon's services
// (ui/app_state/ribbon_services.h) carried out on the program's App, and the
// ribbon's context built with them for one call.
//
// They live in the ribbon's layer because Run Macro and the header and
// footer editor belong to layers above the App; each call forwards to the
// App's, the macro paths' or the paper view's function of the same name.
// No header names the class: the installer (ribbon_frame.cpp), the tests
// and the benchmarks reach it through `with_app_ribbon` alone.
#include <nlohmann/json.hpp>

#include "core/function_ref.h"
#include "engine/engine_access.h"
#include "ui/app_state/app_access.h"
#include "ui/app_state/app_contexts.h"
#include "ui/app_state/app_macro_run_services.h"
#include "ui/app_state/maker_links.h"
#include "ui/app_state/object_selection.h"
#include "ui/app_state/paper_view_context.h"
#include "ui/app_state/ribbon_context.h"
#include "ui/app_state/ribbon_services.h"
#include "ui/macro_run/macro_run.h"
#include "ui/paper_view/app_paper_view_services.h"
#include "ui/paper_view/header_footer_editor.h"
#include "ui/paper_view/page_geometry_cache.h"
#include "ui/ribbon/app_ribbon.h"
#include "ui/ribbon/ribbon_tabs.h"

namespace calvix::ui {

namespace {

// The methods are const yet many change the program: constness covers this object alone, and its
// one member is a reference to the App. An instance owns nothing and must not outlive that App.
class AppRibbonServices final : public RibbonServices {
  public:
    explicit AppRibbonServices(AppAccess& app) noexcept : app_(app) {}

    void copy_to_clipboard(toolkit::Context& context, const std::string& id) const override;
    void paste() const override;
    void clear_format_painter() const override;
    void run_macro(std::string_view name) const override;
    void stop_macro_recording() const override;
    bool record_relative() const override;
    void set_record_relative(bool relative) const override;
    std::span<const std::string> recent_macros() const override;
    CommandOutcome print() const override;
    void cancel_header_footer_editor(toolkit::Context& context) const override;
    void switch_header_footer(toolkit::Context& context, bool footer) const override;
    void set_header_footer_option(toolkit::Context& context, std::string_view key,
                                  bool value) const override;
    void show_task_pane(std::optional<std::string> name) const override;
    void clear_object_selection() const override;
    const std::optional<toolkit::Rect>& grid_rect() const override;
    const model::Table* table_at_active_cell() const override;
    void open_maker_link(std::string_view address) const override;
    std::vector<std::string> contextual_tabs() const override;
    void tab_row(toolkit::Context& context, const RibbonTabColours& colours,
                 bool collapsed_at_start,
                 std::vector<std::pair<std::string, Response>>* drawn) const override;
    void tab_body(toolkit::Context& context) const override;

  private:
    AppAccess& app_;
};

void AppRibbonServices::copy_to_clipboard(toolkit::Context& context, const std::string& id) const {
    // The `ui::` is needed. Inside the class the plain name finds the member function first and
    // hides the free one, and the member does not take these arguments. The same holds for the
    // other calls below qualified with `ui::` or `paper_view::` that share a member's name.
    ui::copy_to_clipboard(app_, context, id);
}

void AppRibbonServices::paste() const {
    ui::paste(app_);
}

void AppRibbonServices::clear_format_painter() const {
    // The format painter is cleared in the engine, reached through the App, and not in the
    // ribbon's own state.
    engine::clear_format_painter(engine_of(app_));
}

void AppRibbonServices::run_macro(std::string_view name) const {
    // The macro services are a temporary that lasts to the end of this full expression, so they
    // are there for the whole run. Building the context in a statement of its own would destroy
    // them before the macro starts if the context refers to them.
    run_macro_by_name(macro_run_context(app_, AppMacroRunServices(app_)), name);
}

void AppRibbonServices::stop_macro_recording() const {
    ui::stop_macro_recording(macro_run_context(app_, AppMacroRunServices(app_)));
}

bool AppRibbonServices::record_relative() const {
    return record_relative_of(app_);
}

void AppRibbonServices::set_record_relative(bool relative) const {
    // Assigns through the same accessor that record_relative reads, so the two cannot disagree.
    record_relative_of(app_) = relative;
}

std::span<const std::string> AppRibbonServices::recent_macros() const {
    // The span is a view and copies no names. A caller that needs them after the list may have
    // changed, for instance after running a macro, must copy them first.
    return recent_macros_of(app_);
}

CommandOutcome AppRibbonServices::print() const {
    // The empty object means that the ribbon passes no print parameters of its own; the outcome
    // goes back to the caller unchanged.
    return submit_print_job(app_, nlohmann::json::object());
}

void AppRibbonServices::cancel_header_footer_editor(toolkit::Context& context) const {
    // The editor's state comes from the toolkit context, not from the App, so the caller must pass
    // the context whose paper view is being edited. Another context would give another state.
    paper_view::cancel_header_footer_editor(paper_view_context(app_, AppPaperViewServices(app_)),
                                            paper_view::paper_view_state(context));
}

void AppRibbonServices::switch_header_footer(toolkit::Context& context, bool footer) const {
    // Unlike the cancel, this also needs the page geometry cache, taken from the same toolkit
    // context as the state so that the two belong together. The option setter below does the same.
    paper_view::switch_header_footer(paper_view_context(app_, AppPaperViewServices(app_)),
                                     paper_view::paper_view_state(context),
                                     paper_view::page_geometry_cache(context), footer);
}

void AppRibbonServices::set_header_footer_option(toolkit::Context& context, std::string_view key,
                                                 bool value) const {
    paper_view::set_header_footer_option(paper_view_context(app_, AppPaperViewServices(app_)),
                                         paper_view::paper_view_state(context),
                                         paper_view::page_geometry_cache(context), key, value);
}

void AppRibbonServices::show_task_pane(std::optional<std::string> name) const {
    // An empty optional is stored as it is and so leaves no pane named; a name replaces the one
    // before it.
    task_pane_of(app_) = std::move(name);
}

void AppRibbonServices::clear_object_selection() const {
    ui::clear_object_selection(app_);
}

const std::optional<toolkit::Rect>& AppRibbonServices::grid_rect() const {
    // Hands out a reference to an optional, not a copy: check that it holds a rectangle before
    // reading it, and copy the rectangle if it is needed after the App may have updated it.
    return grid_rect_of(app_);
}

const model::Table* AppRibbonServices::table_at_active_cell() const {
    return ui::table_at_active_cell(app_);
}

void AppRibbonServices::open_maker_link(std::string_view address) const {
    ui::open_maker_link(app_, address);
}

std::vector<std::string> AppRibbonServices::contextual_tabs() const {
    return contextual_ribbon_tabs(app_);
}

void AppRibbonServices::tab_row(toolkit::Context& context, const RibbonTabColours& colours,
                                bool collapsed_at_start,
                                std::vector<std::pair<std::string, Response>>* drawn) const {
    // `drawn` is passed on without being looked at, so what a null pointer means is decided by
    // ribbon_tab_row.
    ribbon_tab_row(context, app_, colours, collapsed_at_start, drawn);
}

void AppRibbonServices::tab_body(toolkit::Context& context) const {
    ribbon_tab_body(context, app_);
}

}  // namespace

// The services and the context live on the stack for the one call: made
// for every frame the ribbon draws, they cost no allocation.
void with_app_ribbon(AppAccess& app, FunctionRef<void(const RibbonContext&)> draw) {
    const AppRibbonServices services(app);
    // The context is a temporary that lasts until `draw` returns, and the services end right after
    // it. `draw` must finish its work within the call: a reference or pointer to either, kept or
    // returned through on_app_ribbon, would dangle.
    draw(ribbon_context(app, services));
}

}  // namespace calvix::ui
