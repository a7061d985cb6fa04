// ui/grid/app_grid_services.cpp — the grid's services
// (ui/app_state/grid_services.h) carried out on the program's App, and the grid's
// context built with them for one call.
//
// They live in the grid's layer because the Ctrl+key table, the paper view
// and the formula bar's edit field belong to layers above the App; each
// call forwards to the function of the same name. No header names the
// class: the installer (main_area.cpp) reaches it through `with_app_grid`,
// the tests and the benchmarks through ui/grid/tests/app_grid.h.
#include <imgui.h>

#include <memory>
#include <utility>

#include "core/function_ref.h"
#include "ui/app_state/app_access.h"
#include "ui/app_state/app_contexts.h"
#include "ui/app_state/control_state.h"
#include "ui/app_state/formula_bar_context.h"
#include "ui/app_state/grid_context.h"
#include "ui/app_state/grid_services.h"
#include "ui/app_state/keytip_context.h"
#include "ui/app_state/object_selection.h"
#include "ui/app_state/paper_view_context.h"
#include "ui/formula_bar/app_formula_bar_services.h"
#include "ui/formula_bar/cell_edit_field.h"
#include "ui/grid/app_grid.h"
#include "ui/grid/text_box_edit.h"
#include "ui/keytips/app_keytips.h"
#include "ui/keytips/ctrl_shortcut.h"
#include "ui/paper_view/app_paper_view_services.h"
#include "ui/paper_view/paper_view_input.h"

namespace calvix::ui {

namespace {

class AppGridServices final : public GridServices {
  public:
    explicit AppGridServices(AppAccess& app) noexcept : app_(app) {}

    void copy_to_clipboard(toolkit::Context& context, const std::string& id) const override;
    void paste() const override;
    void paste_external(const std::string& text) const override;
    void begin_cell_edit(std::optional<std::string> text, bool in_formula_bar) const override;
    void move_after_edit(std::int64_t row_step, std::int64_t col_step) const override;
    void clear_object_selection() const override;
    void ctrl_shortcut(toolkit::Key key, const toolkit::Modifiers& modifiers,
                       const Clock& clock) const override;
    bool finish_cell_edit(std::int64_t row_step, std::int64_t col_step, bool array,
                          bool fill) const override;
    bool begin_text_box_edit(std::uint32_t shape) const override;
    void end_text_box_edit() const override;
    bool pointer_over_text_box_editor(toolkit::Context& context) const override;
    void select_object(std::uint32_t id) const override;
    void cell_edit_field(toolkit::Context& context, toolkit::Id field, const TextFont& font,
                         bool multi_line, float width, float height,
                         const std::optional<std::pair<ImVec2, ImVec2>>& popup_area) const override;
    void paper_view_input(toolkit::Context& context, paper_view::PaperViewState& state,
                          paper_view::PageGeometryCache& cache,
                          const paper_view::PaperViewFrame& frame) const override;
    bool screenshot_open() const override;
    double now_ms() const override;

  private:
    AppAccess& app_;
};

void AppGridServices::copy_to_clipboard(toolkit::Context& context, const std::string& id) const {
    ui::copy_to_clipboard(app_, context, id);
}

void AppGridServices::paste() const {
    ui::paste(app_);
}

void AppGridServices::paste_external(const std::string& text) const {
    ui::paste_external(app_, text);
}

void AppGridServices::begin_cell_edit(std::optional<std::string> text, bool in_formula_bar) const {
    ui::begin_cell_edit(app_, std::move(text), in_formula_bar);
}

void AppGridServices::move_after_edit(std::int64_t row_step, std::int64_t col_step) const {
    ui::move_after_edit(app_, row_step, col_step);
}

void AppGridServices::clear_object_selection() const {
    ui::clear_object_selection(app_);
}

void AppGridServices::ctrl_shortcut(toolkit::Key key, const toolkit::Modifiers& modifiers,
                                    const Clock& clock) const {
    with_app_keytips(app_, [&](const KeytipContext& keytips) {
        keytips::ctrl_shortcut(keytips, key, modifiers, clock);
    });
}

bool AppGridServices::finish_cell_edit(std::int64_t row_step, std::int64_t col_step, bool array,
                                       bool fill) const {
    return ui::finish_cell_edit(app_, row_step, col_step, array, fill);
}

bool AppGridServices::begin_text_box_edit(std::uint32_t shape) const {
    return ui::begin_text_box_edit(app_, shape);
}

void AppGridServices::end_text_box_edit() const {
    ui::end_text_box_edit(app_);
}

bool AppGridServices::pointer_over_text_box_editor(toolkit::Context& context) const {
    return ui::pointer_over_text_box_editor(app_, context);
}

void AppGridServices::select_object(std::uint32_t id) const {
    ui::select_object(app_, id);
}

void AppGridServices::cell_edit_field(
    toolkit::Context& context, toolkit::Id field, const TextFont& font, bool multi_line,
    float width, float height, const std::optional<std::pair<ImVec2, ImVec2>>& popup_area) const {
    (void)ui::cell_edit_field(formula_bar_context(app_, AppFormulaBarServices(app_)), context,
                              field, font, multi_line, width, height, popup_area);
}

void AppGridServices::paper_view_input(toolkit::Context& context, paper_view::PaperViewState& state,
                                       paper_view::PageGeometryCache& cache,
                                       const paper_view::PaperViewFrame& frame) const {
    paper_view::paper_view_input(paper_view_context(app_, AppPaperViewServices(app_)), context,
                                 state, cache, frame);
}

bool AppGridServices::screenshot_open() const {
    const auto& open = control_of(app_).hooks.screenshot_open;
    return open && open(app_);
}

double AppGridServices::now_ms() const {
    return ui::now_ms(app_);
}

}  // namespace

// The services and the context live on the stack for the one call: made
// for every frame the grid draws, they cost no allocation.
void with_app_grid(AppAccess& app, FunctionRef<void(const GridContext&)> draw) {
    const AppGridServices services(app);
    draw(grid_context(app, services));
}

// For a fixture that keeps the grid's context over many frames.
std::unique_ptr<const GridServices> make_app_grid_services(AppAccess& app) {
    return std::make_unique<const AppGridServices>(app);
}

}  // namespace calvix::ui
