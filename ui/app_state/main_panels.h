// ui/app_state/main_panels.h — MainPanels and MacroEditorHooks: what the layers
// above the App install in it (the main window's drawing steps, the macro
// editor's questions), for the files that call or install them without the
// rest of the App.
#pragma once

#include <functional>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/expected.h"
#include "ui/app_state/app_fwd.h"
#include "ui/command_rows/dialog_id.h"

namespace calvix::ui {

// A dialog's state (ui/app_state/window_state.h).
struct Dialog;
// The program's own widgets' frame answer (ui/widgets/widget_response.h).
struct Response;

namespace toolkit {
class Context;
}

// What the App asks of the macro editor, installed by the editor's layer;
// absent, the App treats the editor as gone.
struct MacroEditorHooks {
    // Asks the open editor to close through its own flow (the stop and save
    // prompts): `quit` closes the main window after it; `file_close` is the
    // "file.close" parameters to run again after it. False when there is no
    // editor or nothing to ask (the caller goes ahead itself).
    std::function<bool(AppAccess&, bool quit, const nlohmann::json* file_close)> ask_close;
    // Closes the editor at once as an agent asks, without its prompts: the
    // refusal's text while a macro is being debugged or the editor holds
    // unsaved steps (nothing changes then).
    std::function<calvix::Expected<void, std::string>(AppAccess&)> close_for_agent;
};

// The panels of the main window that the layers above the App draw (the
// title bar, the grid view with its sheet tabs and status bar, the formula
// bar). Each is installed by the program at start-up; an absent one leaves
// its place empty. They are called in the main window's fixed order: the
// title bar first, the others below the ribbon and the notice bar.
struct MainPanels {
    using Draw = std::function<void(AppAccess&, toolkit::Context&)>;
    // The title bar along the window's top edge.
    Draw title_bar;
    Draw formula_bar_panel;
    Draw status_bar;
    Draw sheet_tabs_panel;
    Draw grid_view;
    // The grid's horizontal scrollbar, which the sheet tab row hosts in the
    // rectangle (min x, min y, max x, max y); absent, the place stays empty.
    std::function<void(AppAccess&, toolkit::Context&, float, float, float, float)> sheet_hscrollbar;
    // The statistic texts of the status bar for the active selection;
    // absent, the bar shows none.
    std::function<std::vector<std::string>(toolkit::Context&, const AppAccess&)> status_bar_stats;
    // The dialog framework: the opener of dialogs by id and the window of
    // the open dialog; absent, the App keeps the records of its own few
    // dialogs and draws only the result views. The opener is asked for a
    // name that is no id's too (none): nothing opens, and the framework
    // settles the dialog slot as for any opening that gives none.
    std::function<std::optional<Dialog>(AppAccess&, std::optional<DialogId>, nlohmann::json)>
        open_dialog;
    Draw dialog_window;
    // The ribbon with its card and scrolling body in place of the shell's
    // plain panel, and the bodies of the tabs by tab name; a tab without a
    // body installed draws an empty body.
    Draw ribbon;
    // Keytip mode's step, run on the frame's input before anything is
    // drawn: takes the keys it uses out of the input and runs what they
    // reach.
    Draw keytip_step;
    std::map<std::string, Draw, std::less<>> ribbon_bodies;
    // The File view, drawn in place of the ribbon and the sheet while the
    // App holds a BackstageState; absent, a notice says it is missing.
    Draw backstage;
    // The docked panels at the right edge (the pivot pane and the task
    // pane), drawn in the area from below the formula bar down to the sheet
    // tab row, `width` × `height` points from the cursor; gives the width
    // they took, which the grid leaves them. Absent, the grid takes it all.
    std::function<float(AppAccess&, toolkit::Context&, float width, float height)> side_panes;
    // The ribbon's drop-down by popup id for the bars outside the ribbon
    // (the quick-access toolbar's lists): toggled by a click on `anchor`,
    // drawn below it; absent, those popups open empty.
    std::function<bool(AppAccess&, toolkit::Context&, std::string_view popup,
                       const Response& anchor)>
        dropdown;
    // The waiting macro question's window, drawn after the message box.
    Draw macro_question;
};

}  // namespace calvix::ui
