// ui/app_state/tabs_services.h — TabsServices: the few operations the strips
// under the grid (the sheet tab strip, the status bar) ask of the program
// beyond running commands.
//
// The strips draw their frames, their menu and the macro strip themselves;
// the rows inside them work on the whole App: the sheet tab bar (tabs,
// navigation, New sheet, the split handle and the horizontal scrollbar,
// ui/sheet_tabs/sheet_tab_bar.h) and the status bar's mode, notes and
// right-hand controls (ui/status_bar/status_bar_rows.h). The macro strip
// asks the macro paths whether a macro is being debugged or recorded and
// stops a recording. This interface names exactly those, so that the
// strips reach nothing else of the App. The program's implementation over
// the App is `AppTabsServices` (ui/grid/app_tabs_services.cpp); each call
// acts at once, as the function of the same name does.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ui/theme/palette.h"

namespace calvix::ui {

struct StatusNote;
struct StatusRightColours;
namespace toolkit {
class Context;
}  // namespace toolkit

class TabsServices {
  public:
    virtual ~TabsServices() = default;

    // -- The rows over the App ------------------------------------------------
    // The sheet tab bar's row at the layout cursor.
    virtual void sheet_tab_bar_row(toolkit::Context& context,
                                   const theme::Palette& palette) const = 0;
    // The status bar's left part (mode word and notes) in `a` and `b`, then
    // its right part.
    virtual void status_messages(toolkit::Context& context, theme::Color a, theme::Color b,
                                 const StatusRightColours& right) const = 0;
    // The notes after the mode word, as the left part shows them.
    virtual std::vector<StatusNote> status_notes() const = 0;
    // Whether the interface is drawn dark this frame.
    virtual bool dark() const = 0;

    // -- The macro paths ------------------------------------------------------
    // The macro the engine's debugger holds, if any.
    virtual std::optional<std::string> debugged_macro() const = 0;
    // The recorder's step count while a recording runs.
    virtual std::optional<std::uint64_t> recording_steps() const = 0;
    virtual void stop_macro_recording() const = 0;
};

}  // namespace calvix::ui
