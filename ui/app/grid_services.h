// ui/app/grid_services.h — GridServices: the few operations the grid asks
// of the program beyond running commands and reading and setting the
// App's parts its GridContext holds.
//
// They are the keyboard handler's (ui/app/grid_key_services.h) and those
// of the grid's menus, gestures and drawing that belong to the App or to
// layers the grid cannot see from the App's side. This interface names
// exactly those; each call acts at once, as the function of the same name
// does. The program's implementation over the App is AppGridServices
// (ui/grid/app_grid_services.h).
#pragma once

#include <cstdint>

#include "ui/app/grid_key_services.h"

namespace calvix::ui {

class GridServices : public GridKeyServices {
  public:
    // -- The cell edit, the text box edit, the objects -------------------------
    // Enters the open cell edit and moves by (`row_step`, `col_step`); false
    // when the entry was refused (the edit stays open).
    virtual bool finish_cell_edit(std::int64_t row_step, std::int64_t col_step, bool array,
                                  bool fill) const = 0;
    // Opens the text box edit of `shape`; false when it has none to edit.
    virtual bool begin_text_box_edit(std::uint32_t shape) const = 0;
    // The object `id` selected, and the chart with it when it is one.
    virtual void select_object(std::uint32_t id) const = 0;

    // -- Time ------------------------------------------------------------------
    // The App's monotonic clock in milliseconds, which toasts age by.
    virtual double now_ms() const = 0;
};

}  // namespace calvix::ui
