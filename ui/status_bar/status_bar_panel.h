// ui/status_bar/status_bar_panel.h — the status bar at the bottom of the main
// window: its 26-point strip, the right-click area that covers it with the
// menu choosing which statistics it shows, and the bar's contents drawn on
// top by the shell's rows.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/prefs.h"

namespace calvix::ui {
class AppAccess;
struct TabsContext;
namespace toolkit {
class Context;
}
}  // namespace calvix::ui

namespace calvix::ui::status_bar {

inline constexpr float kStatusBarHeight = 26.0f;

// One statistic the bar can show: its label, its key in "view.statusBar"
// and its flag in the engine's choice.
struct StatusStatistic {
    std::string_view label;
    std::string_view key;
    bool engine::StatusBarStats::*flag;
};

// In the order the bar shows them.
inline constexpr std::array<StatusStatistic, 6> kStatusStatistics{{
    {"Average", "average", &engine::StatusBarStats::average},
    {"Count", "count", &engine::StatusBarStats::count},
    {"Numerical Count", "numericalCount", &engine::StatusBarStats::numerical_count},
    {"Minimum", "minimum", &engine::StatusBarStats::minimum},
    {"Maximum", "maximum", &engine::StatusBarStats::maximum},
    {"Sum", "sum", &engine::StatusBarStats::sum},
}};

// The strip "status_bar" as wide as the space left, at the layout cursor.
void show_status_bar_panel(const TabsContext& strip, toolkit::Context& context);

// The right-click menu's content, inside its open popup: one checkbox per
// statistic; a change sends "view.statusBar" with that statistic's key alone.
void status_bar_menu(const TabsContext& strip, toolkit::Context& context);

// The macro strip, drawn into the bar's row at the layout cursor: while the
// debugger holds a macro, its dot, "Debugging “name”" and (while the step
// editor is closed) Show; while the recorder runs, its dot, "Recording · n
// steps" and Stop. Nothing while neither runs.
void show_macro_status_strip(const TabsContext& strip, toolkit::Context& context);
// "Recording · 3 steps", "Recording" in the interface language.
std::string recording_strip_text(std::uint64_t steps, std::uint8_t language);

// Makes the shell's status bar rows take their statistics from here.
void install_status_bar_statistics(AppAccess& app);

}  // namespace calvix::ui::status_bar
