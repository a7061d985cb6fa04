// ui/app_state/scroll_offsets.cpp — the grid's scroll offset per window and
// sheet, from the sheet's saved view.
#include <algorithm>

#include "engine/engine.h"
#include "model/sheet.h"
#include "model/workbook.h"
#include "ui/app_state/active_sheet.h"
#include "ui/app_state/documents_state.h"

namespace calvix::ui {

namespace {

// Gives the grid's scroll position as x, then y, measured from the edge of the frozen panes. An
// offset stored for the active window and its active sheet wins; without one the position is
// worked out from the sheet's saved top-left cell. The read path leaves the map alone, while the
// mutable path stores the worked-out value on first use.
std::pair<std::uint32_t, std::uint32_t> frozen(const model::Sheet& sheet) {
    return sheet.freeze.value_or(std::pair<std::uint32_t, std::uint32_t>{0, 0});
}

}  // namespace

std::pair<float, float> default_scroll_offset(const engine::Engine& engine) {
    const model::Sheet* sheet = active_sheet(engine);
    if (!sheet || sheet->view != model::SheetView::Normal) return {0.0f, 0.0f};
    const auto [fr, fc] = frozen(*sheet);
    const CellRef top_left = sheet->view_top_left;
    // With 2 frozen rows and a saved top row of 10, y is row_top(10) - row_top(2); a saved row
    // inside the frozen part is raised to 2 and gives 0.
    const double y = sheet->row_top(std::max(top_left.row, fr)) - sheet->row_top(fr);
    const double x = sheet->col_left(std::max(top_left.col, fc)) - sheet->col_left(fc);
    return {static_cast<float>(std::max(x, 0.0)), static_cast<float>(std::max(y, 0.0))};
}

std::pair<float, float> scroll_offset(const engine::Engine& engine,
                                      const DocumentsState& documents) {
    if (engine.active_window && engine.has_active_document())
        if (auto doc = engine.active_document()) {
            const auto it =
                documents.scroll_offsets.find({*engine.active_window, (*doc)->active_sheet()});
            if (it != documents.scroll_offsets.end()) return it->second;
        }
    return default_scroll_offset(engine);
}

std::pair<float, float>* scroll_offset_mut(const engine::Engine& engine,
                                           DocumentsState& documents) {
    if (!engine.active_window) return nullptr;
    auto doc = engine.active_document();
    if (!doc) return nullptr;
    const auto key = std::make_pair(*engine.active_window, (*doc)->active_sheet());
    auto it = documents.scroll_offsets.find(key);
    // Seeded with the saved view, so a first relative change starts from where the grid already
    // stands.
    if (it == documents.scroll_offsets.end())
        it = documents.scroll_offsets.emplace(key, default_scroll_offset(engine)).first;
    return &it->second;
}

}  // namespace calvix::ui
