// ui/grid/keyboard/checkbox_cell.cpp — the checkbox cell test.
#include "ui/grid/keyboard/checkbox_cell.h"

#include "engine/document.h"
#include "engine/engine_access.h"
#include "model/sheet.h"
#include "model/workbook.h"

namespace calvix::ui {

bool is_checkbox_cell(const model::Sheet& sheet, const engine::Engine& engine) {
    auto doc = engine::active_document(engine);
    if (!doc) return false;
    const model::Workbook& workbook = (*doc)->workbook();
    const CellRef cell = (*doc)->selection.active;
    // The cell's own style, else its row's custom one, else its column's.
    const std::uint32_t index = sheet.style_at(cell.row, cell.col);
    const model::StyleTable& table = *workbook.styles;
    return table.get(index).num_fmt.view() == "checkbox";
}

}  // namespace calvix::ui
