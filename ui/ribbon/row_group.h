// ui/ribbon/row_group.h — ribbon buttons drawn from the interface rows: a
// whole group, the buttons whose rows place them in it, in their order, with
// the controls the tab draws itself in its rows' places; or one button whose
// click the tab handles itself.
#pragma once

#include <string_view>

#include "ui/widgets/widget_response.h"

namespace calvix::ui {

struct TabFrame;
struct InterfaceRow;

// What a tab adds to the buttons it draws from the rows: the state its
// toggles show, and the controls of the rows whose place is its own (a box,
// a split button, a drop-down), each drawn where the row's order puts it.
class RowCells {
  public:
    virtual bool on(std::string_view id) const = 0;
    virtual void draw(const InterfaceRow& row) const = 0;

  protected:
    ~RowCells() = default;
};

// Draws the buttons the rows place in `group` of `tab_name`: large buttons
// side by side, a run of small ones as one stack, a run of icons, toggles
// and the tab's own controls as one line, which the next control continues
// (a line that ends the group ends the layout's line too). A click opens the
// row's dialog when the place names one, and runs the command with {}
// otherwise. Without `cells`, toggles show off and a row whose place is the
// tab's own draws nothing.
void tab_row_group(const TabFrame& tab, std::string_view tab_name, std::string_view group,
                   const RowCells* cells = nullptr);

// Draws the button of the row of `id` with its keytip badge, for a tab whose
// click on it does more than the row says; nothing (no click) when the row
// holds no place or a place of the tab's own. A toggle shows the state `on`
// the tab reads.
Response tab_row_button(const TabFrame& tab, std::string_view id, bool on = false);

// Draws the button of the row of `id` as `tab_row_group` would, a click
// doing what the row says, for a stack or row that holds a control of the
// tab's own between rows' buttons.
void tab_row_command(const TabFrame& tab, std::string_view id, bool on = false);

}  // namespace calvix::ui
