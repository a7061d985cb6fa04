// ui/app/frame_widgets.h — the App's small windows and bars drawn every
// frame: the message box, the toast, the notice bar, the open dialog, and
// the keys of the open cell edit.
#pragma once

namespace calvix::ui {

class App;
namespace theme {
struct Palette;
}
namespace toolkit {
class Context;
}

// Draws the message box; OK, Enter or Escape dismisses it.
void draw_message_box(App& app, toolkit::Context& context);
// Draws the toast for 2500 ms after it was posted, then drops it.
void draw_toast(App& app, toolkit::Context& context);
// Draws the notice with its action link and a dismiss button.
void draw_notice_bar(App& app, toolkit::Context& context, const theme::Palette& palette);
// Draws the open dialog ("saveChanges", "openPassword").
void dialog_renderer(App& app, toolkit::Context& context);
// The keys of the cell edit while no grid view is installed (the grid's keys
// and the cell edit field take them then): typing or F2 starts one, Enter
// and Tab enter it and move, Escape drops it; text keys edit it.
void cell_edit_keys(App& app, toolkit::Context& context);

}  // namespace calvix::ui
