// ui/grid/app_grid_services.h — AppGridServices: the grid's services
// (ui/app/grid_services.h) carried out on the program's App.
//
// The grid's installed panel makes one for the frame it draws and builds
// the GridContext with it; it lives in the grid's layer because the Ctrl+key
// table, the paper view and the formula bar's edit field belong to layers
// above the App. Each call forwards to the function of the same name.
#pragma once

#include "ui/app/grid_services.h"

namespace calvix::ui {

class App;

class AppGridServices final : public GridServices {
  public:
    explicit AppGridServices(App& app) noexcept : app_(app) {}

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
    App& app_;
};

}  // namespace calvix::ui
