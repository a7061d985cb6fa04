// ui/app/frame_widgets.h — the App's small windows drawn every frame: the
// toast, the open result view, and the keys of the open cell edit (the message
// box and the notice bar are the App's own, `App::show_message_box` and
// `App::notice_bar`).
#pragma once

namespace calvix::ui {

class App;
namespace theme {
struct Palette;
}
namespace toolkit {
class Context;
}

// Draws the pending toast over the grid's bottom until it is 2500 ms old on
// the App's clock, then drops it; nothing is drawn before the grid has a
// rectangle.
void show_toast(App& app, toolkit::Context& context);
// Draws the open dialog when it is a command's result view (the dialog
// framework draws every other dialog).
void dialog_renderer(App& app, toolkit::Context& context);
// The keys of the cell edit while no grid view is installed (the grid's keys
// and the cell edit field take them then): typing or F2 starts one, Enter
// and Tab enter it and move, Escape drops it; text keys edit it.
void cell_edit_keys(App& app, toolkit::Context& context);

}  // namespace calvix::ui
