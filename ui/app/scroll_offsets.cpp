// ui/app/scroll_offsets.cpp — the App's grid scroll offset per window and
// sheet (ui/app_state/scroll_offsets.cpp), and back into the workbook before
// a save.
#include <algorithm>

#include "engine/engine.h"
#include "model/geometry.h"
#include "model/sheet.h"
#include "model/workbook.h"
#include "ui/app/app.h"

namespace calvix::ui {

// Gives access to the grid's scroll offsets and turns them into first visible cells for the
// workbook. The three accessors forward to the free functions of the same names; store_view_state
// goes through the active window's stored pixel offsets, finds a row and column for each sheet in
// normal view, and hands the list to the document.
std::pair<float, float> App::default_scroll_offset() const {
    return ui::default_scroll_offset(*engine);
}

std::pair<float, float> App::scroll_offset() const {
    return ui::scroll_offset(*engine, documents);
}

std::pair<float, float>* App::scroll_offset_mut() {
    return ui::scroll_offset_mut(*engine, documents);
}

void App::store_view_state() {
    auto doc = engine->active_document();
    if (!doc) return;
    engine::Document& document = **doc;
    std::vector<std::tuple<std::uint64_t, std::uint32_t, std::uint32_t>> views;
    if (engine->active_window) {
        const model::Workbook& wb = document.workbook();
        for (const auto& [key, offset] : documents.scroll_offsets) {
            // The key holds a window id and a sheet index. An offset can outlast its sheet, so the
            // index is checked before wb.sheet uses it.
            if (key.first != *engine->active_window || key.second >= wb.sheets.size()) continue;
            const model::Sheet& sheet = wb.sheet(key.second);
            if (sheet.view != model::SheetView::Normal) continue;
            const auto [fr, fc] =
                sheet.freeze.value_or(std::pair<std::uint32_t, std::uint32_t>{0, 0});
            // Offsets count from the first unfrozen row. With rows 20 high and two frozen, an
            // offset of 60 gives 40 + 60 + 0.01, which is row 5 counted from zero. The 0.01 keeps
            // rounding from choosing the row above at an exact edge.
            const std::uint32_t row =
                model::index_at_offset(sheet.row_top(fr) + std::max(offset.second, 0.0f) + 0.01,
                                       sheet.default_row_height, *sheet.rows, kLastRow + 1);
            const std::uint32_t col =
                model::index_at_offset(sheet.col_left(fc) + std::max(offset.first, 0.0f) + 0.01,
                                       sheet.default_col_width, *sheet.cols, kLastCol + 1);
            views.emplace_back(key.second, row, col);
        }
    }
    document.sync_view_to_sheets(views);
}

}  // namespace calvix::ui
