// ui/sheet_tabs/sheet_tab_bar.h — the bar along the bottom of the grid: Previous
// and Next sheet, All sheets with its navigator, the tab strip, New sheet,
// the handle splitting the bar between tabs and scrollbar, and the grid's
// horizontal scrollbar.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "ui/sheet_tabs/sheet_tab_strip.h"
#include "ui/theme/palette.h"

namespace calvix::engine {
class Document;
}

namespace calvix::ui {

// One tab per sheet that is not hidden, in workbook order.
std::vector<SheetTab> sheet_tabs_of(const engine::Document& document);

// One sheet of the navigator: its key (the sheet index in decimal) and the
// name the row shows.
struct ListEntry {
    std::string key;
    std::string label;
};

// The navigator's entries: the sheet index in decimal and its name, per
// sheet that is not hidden.
std::vector<ListEntry> sheet_navigator_entries(const engine::Document& document);

// The share of the row the tab strip takes: the stored ratio clamped to
// [32 / W, max((right - 108 - X) / W, 32 / W)], 0.6 when the row is not a
// usable width; none without a stored ratio.
std::optional<float> tab_split_ratio(std::optional<float> stored, float x, float w, float right);

// The strip's width for a split ratio (or none).
float sheet_strip_width(std::optional<float> ratio, float w);

// Draws the row; the layout cursor is at its left end.
void sheet_tab_bar_row(toolkit::Context& context, const theme::Palette& palette, AppAccess& app);

}  // namespace calvix::ui
