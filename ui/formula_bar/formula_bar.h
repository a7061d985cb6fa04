// ui/formula_bar/formula_bar.h — the formula bar panel between the ribbon
// and the grid: its height (one line growing with the text up to five, or
// five while expanded, animated), its frame, and the row inside it with the
// name box and the cell edit field.
#pragma once

#include <cstddef>

namespace calvix::ui {

class AppAccess;

// The bar's target height for `rows` laid-out text rows (0: none laid out
// yet) with one row `row_height` high.
float formula_bar_target_height(std::size_t rows, bool expanded, float row_height);

// Installs the panel in the App's main window. Each frame it draws the bar;
// the row's layout of the frame (its rows of text, where the name box, the
// buttons and the field box lie) is kept in toolkit memory under
// "formula_bar.layout" for the next frame's height.
void install_formula_bar(AppAccess& app);

}  // namespace calvix::ui
