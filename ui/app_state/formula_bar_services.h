// ui/app_state/formula_bar_services.h — FormulaBarServices: the operations the
// cell edit field asks of the program beyond running commands.
//
// The field edits the active window's cell edit in place; ending it is the
// App's own work (the edit is entered into the cell, or dropped, and the
// selection moves on), so it comes through this interface rather than the
// App. The program's implementation over the App is
// `AppFormulaBarServices` (ui/formula_bar/app_formula_bar_services.h);
// each call acts at once, as the App's function of the same name does.
#pragma once

#include <cstdint>

namespace calvix::ui {

class FormulaBarServices {
  public:
    virtual ~FormulaBarServices() = default;

    // Enters the open edit and moves the active cell by (`dr`, `dc`); as an
    // array formula over the selection, or filled into it. False when the
    // edit cannot be entered (it stays open).
    virtual bool finish_cell_edit(std::int64_t dr, std::int64_t dc, bool array,
                                  bool fill) const = 0;
    // Drops the open edit.
    virtual void cancel_cell_edit() const = 0;
};

}  // namespace calvix::ui
