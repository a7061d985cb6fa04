// ui/app/scroll_offsets.cpp — the grid's scroll offset per window and sheet,
// from the sheet's saved view, and back into the workbook before a save.
#include <algorithm>

#include "engine/engine.h"
#include "model/geometry.h"
#include "model/sheet.h"
#include "model/workbook.h"
#include "ui/app/app.h"
#include "ui/app_state/active_sheet.h"

namespace calvix::ui {

namespace {

std::pair<std::uint32_t, std::uint32_t> frozen(const model::Sheet& sheet) {
    return sheet.freeze.value_or(std::pair<std::uint32_t, std::uint32_t>{0, 0});
}

}  // namespace

std::pair<float, float> default_scroll_offset(const engine::Engine& engine) {
    const model::Sheet* sheet = active_sheet(engine);
    if (!sheet || sheet->view != model::SheetView::Normal) return {0.0f, 0.0f};
    const auto [fr, fc] = frozen(*sheet);
    const CellRef top_left = sheet->view_top_left;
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
    if (it == documents.scroll_offsets.end())
        it = documents.scroll_offsets.emplace(key, default_scroll_offset(engine)).first;
    return &it->second;
}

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
            if (key.first != *engine->active_window || key.second >= wb.sheets.size()) continue;
            const model::Sheet& sheet = wb.sheet(key.second);
            if (sheet.view != model::SheetView::Normal) continue;
            const auto [fr, fc] = frozen(sheet);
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
