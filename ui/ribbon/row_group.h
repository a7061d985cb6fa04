// ui/ribbon/row_group.h — ribbon buttons drawn from the interface rows: a
// whole group, the buttons whose rows place them in it, in their order; or
// one button whose click the tab handles itself.
#pragma once

#include <string_view>

#include "ui/widgets/widget_response.h"

namespace calvix::ui {

struct TabFrame;

// Draws the buttons the rows place in `group` of `tab_name`: large buttons
// side by side, a run of small ones as one stack. A click opens the row's
// dialog when the place names one, and runs the command with {} otherwise.
void tab_row_group(const TabFrame& tab, std::string_view tab_name, std::string_view group);

// Draws the button of the row of `id` with its keytip badge, for a tab whose
// click on it does more than the row says; nothing (no click) when the row
// holds no place. A toggle shows the state `on` the tab reads.
Response tab_row_button(const TabFrame& tab, std::string_view id, bool on = false);

// Draws the button of the row of `id` as `tab_row_group` would, a click
// doing what the row says, for a stack or row that holds a control of the
// tab's own between rows' buttons.
void tab_row_command(const TabFrame& tab, std::string_view id, bool on = false);

}  // namespace calvix::ui
