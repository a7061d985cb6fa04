// ui/grid/keyboard/checkbox_cell.h — whether the active cell is shown and
// used as a check box: its effective style's number format is "checkbox".
#pragma once

namespace calvix::engine {
class Engine;
}

namespace calvix::model {
struct Sheet;
}

namespace calvix::ui {

bool is_checkbox_cell(const model::Sheet& sheet, const engine::Engine& engine);

}  // namespace calvix::ui
