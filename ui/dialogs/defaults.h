// ui/dialogs/defaults.h — the range a data dialog acts on when one cell is
// selected: the table around it without its totals row, else its current
// region. Reads the model, changes nothing.
#pragma once

#include <string>

namespace calvix::engine {
class Engine;
}

namespace calvix::ui::dialogs {

struct SharedValues;

// `selection_text` itself for a selection of several cells or without a
// document; otherwise the A1 text (relative, no sheet) of the table that
// holds the active cell, its totals row left out while a data row remains,
// or of the active cell's current region.
std::string default_data_range(const SharedValues& shared, const std::string& selection_text);
std::string default_data_range(const engine::Engine& engine, const std::string& selection_text);

}  // namespace calvix::ui::dialogs
