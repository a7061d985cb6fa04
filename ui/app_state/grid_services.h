// ui/app_state/grid_services.h — GridServices: the few operations the grid asks
// of the program beyond running commands and reading and setting the
// App's parts its GridContext holds.
//
// They are the keyboard handler's (ui/app_state/grid_key_services.h) and those
// of the grid's menus, gestures and drawing that belong to the App or to
// layers the grid cannot see from the App's side. This interface names
// exactly those; each call acts at once, as the function of the same name
// does. The program's implementation over the App is AppGridServices
// (ui/grid/app_grid_services.cpp).
#pragma once

#include <cstdint>
#include <optional>
#include <utility>

#include "ui/app_state/grid_key_services.h"

struct ImVec2;

namespace calvix::ui {

struct TextFont;
namespace toolkit {
using Id = std::uint64_t;
}  // namespace toolkit
namespace paper_view {
struct PaperViewState;
class PageGeometryCache;
struct PaperViewFrame;
}  // namespace paper_view

class GridServices : public GridKeyServices {
  public:
    // -- The cell edit, the text box edit, the objects -------------------------
    // Enters the open cell edit and moves by (`row_step`, `col_step`); false
    // when the entry was refused (the edit stays open).
    virtual bool finish_cell_edit(std::int64_t row_step, std::int64_t col_step, bool array,
                                  bool fill) const = 0;
    // Opens the text box edit of `shape`; false when it has none to edit.
    virtual bool begin_text_box_edit(std::uint32_t shape) const = 0;
    // Drops the open text box edit (the shape keeps its text).
    virtual void end_text_box_edit() const = 0;
    // True while the pointer's latest position lies inside the drawn text
    // box editor.
    virtual bool pointer_over_text_box_editor(toolkit::Context& context) const = 0;
    // The object `id` selected, and the chart with it when it is one.
    virtual void select_object(std::uint32_t id) const = 0;
    // The cell edit field `field` at the layout cursor, `width` × `height`
    // points (ui/formula_bar/cell_edit_field.h), its function popup kept
    // inside `popup_area` (min, max) when given.
    virtual void cell_edit_field(
        toolkit::Context& context, toolkit::Id field, const TextFont& font, bool multi_line,
        float width, float height,
        const std::optional<std::pair<ImVec2, ImVec2>>& popup_area) const = 0;

    // -- The page layout view --------------------------------------------------
    // The paper view's pointer input of the frame, run before the grid's own
    // (ui/paper_view/paper_view_input.h).
    virtual void paper_view_input(toolkit::Context& context, paper_view::PaperViewState& state,
                                  paper_view::PageGeometryCache& cache,
                                  const paper_view::PaperViewFrame& frame) const = 0;

    // -- Screenshots and time --------------------------------------------------
    // A screenshot request is still open: the grid's animations jump to
    // their end.
    virtual bool screenshot_open() const = 0;

    // The App's monotonic clock in milliseconds, which toasts age by.
    virtual double now_ms() const = 0;
};

}  // namespace calvix::ui
