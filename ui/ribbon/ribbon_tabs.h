// ui/ribbon/ribbon_tabs.h — the ribbon's tab row (the File button, the nine
// standard tabs and the contextual ones), which selects a tab and collapses
// or expands the ribbon, and the choice of the body drawn for the selected
// tab. The tab bodies (groups and controls) are installed by the ribbon's
// layer into `MainPanels::ribbon_bodies`.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ui/theme/palette.h"
#include "ui/widgets/widget_response.h"

namespace calvix::model {
struct Table;
}

namespace calvix::ui {

class AppAccess;
namespace toolkit {
class Context;
}

struct RibbonTabColours {
    theme::Color text, text_secondary, accent, hover;
};

// The standard tabs, in row order.
std::span<const std::string_view> standard_ribbon_tabs() noexcept;

// The contextual tabs shown in this frame, in this order: "Table Design"
// while the active cell lies in a table, "Chart Design" while the active
// sheet holds the selected chart, "Header & Footer" while a header or
// footer is edited.
std::vector<std::string> contextual_ribbon_tabs(const AppAccess& app);

// The first table, in the sheet's order, whose range holds the active cell
// of the active sheet; none without one.
const model::Table* table_at_active_cell(const AppAccess& app);

// The File button at the start of the row (46 × 30); a click opens the File
// view.
void file_tab_button(AppAccess& app, toolkit::Context& context);

// Draws the tab row in the current horizontal layout; `collapsed_at_start`
// is the ribbon's collapsed flag as the panel found it this frame.
// `drawn`, when given, receives each tab's name and rectangle ("File" for
// the File button).
using RibbonTabRects = std::vector<std::pair<std::string, Response>>;
void ribbon_tab_row(toolkit::Context& context, AppAccess& app, const RibbonTabColours& colours,
                    bool collapsed_at_start, RibbonTabRects* drawn = nullptr);

// The name of the body drawn for `tab`: the tab itself when it has a body,
// else "Home".
std::string_view ribbon_body_for(std::string_view tab) noexcept;

// Runs the installed body of the selected tab (item spacing 2 px).
void ribbon_tab_body(toolkit::Context& context, AppAccess& app);

// The ribbon panel ("ribbon"): 126 px high, 34 px while collapsed; a
// contextual tab no longer listed is replaced by "Home"; the tab row, then
// the body in a horizontal scroll area.
void ribbon_panel(AppAccess& app, toolkit::Context& context, const theme::Palette& palette);

}  // namespace calvix::ui
