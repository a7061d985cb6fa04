// engine/command_families/slicer/slicer_items.cpp — slicer lookup and items.
#include "engine/command_families/slicer/slicer_items.h"

#include <algorithm>
#include <functional>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string_view>
#include <unordered_set>

#include "core/name_compare.h"
#include "engine/display/cell_text.h"
#include "engine/engine.h"
#include "model/objects/slicer.h"
#include "model/objects/table.h"
#include "model/sheet.h"
#include "model/styles/style_table.h"
#include "model/workbook.h"

namespace calvix::engine {

namespace {

struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const noexcept {
        return std::hash<std::string_view>{}(text);
    }
};

}  // namespace

calvix::Expected<SlicerAt, CommandError> slicer_arg(const Engine& engine,
                                                    const nlohmann::json& params) {
    auto doc = engine.active_document();
    if (!doc) return std::unexpected(CommandError::no_workbook());
    const model::Workbook& book = (*doc)->workbook();
    const model::Sheet* sheet = book.find_sheet(book.active_sheet.get());
    if (!sheet) return std::unexpected(CommandError::no_workbook());
    const auto& slicers = *sheet->slicers;
    const auto none = [] { return CommandError::invalid("slicer", "no slicer on this sheet"); };
    if (params.is_object()) {
        const auto it = params.find("slicer");
        if (it != params.end() && (it->is_number_unsigned() ||
                                   (it->is_number_integer() && it->get<std::int64_t>() >= 0))) {
            const std::uint64_t wide = it->get<std::uint64_t>();
            const auto id = static_cast<std::uint32_t>(std::min<std::uint64_t>(wide, 0xFFFFFFFFu));
            for (std::size_t i = 0; i < slicers.size(); ++i)
                if (slicers[i].id == id) return SlicerAt{i, id};
            return std::unexpected(none());
        }
    }
    if (slicers.empty()) return std::unexpected(none());
    return SlicerAt{slicers.size() - 1, slicers.back().id};
}

namespace {

// The items of one column as computed from one version of a sheet. The
// entry holds that version, so it cannot change or be freed while cached:
// any edit of the sheet writes a copy, which the entry no longer matches.
struct CachedItems {
    model::SheetPtr sheet;
    Cow<model::StyleTable> styles;
    model::DateSystem dates = model::DateSystem::D1900;
    std::string table;
    std::string column;
    std::vector<std::string> items;
};
constexpr std::size_t kCachedColumns = 8;

// One cache for every thread (the grid asks on the interface thread, the
// commands on the engine's), so that dropping what no document holds any
// more reaches all of it.
struct ItemsCache {
    std::mutex lock;
    std::vector<CachedItems> entries;
};

ItemsCache& items_cache() {
    static ItemsCache cache;
    return cache;
}

// Drops the entries whose sheet version only the cache still holds: that of
// a closed document, or one every open version has moved past. Call with the
// lock held.
void drop_unheld(std::vector<CachedItems>& entries) {
    // Several columns of one sheet version share it: those references are
    // the cache's own.
    const auto cached = [&](const model::SheetPtr& sheet) {
        return static_cast<std::uint32_t>(std::ranges::count_if(
            entries, [&](const CachedItems& c) { return c.sheet.same(sheet); }));
    };
    std::vector<bool> held(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i)
        held[i] = entries[i].sheet.use_count() > cached(entries[i].sheet);
    std::vector<CachedItems> kept;
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (held[i]) kept.push_back(std::move(entries[i]));
    entries = std::move(kept);
}

std::vector<std::string> compute_items(const model::Workbook& workbook, const model::Sheet* sheet,
                                       std::string_view table_name, std::string_view column_name) {
    std::vector<std::string> out;
    const auto table = std::ranges::find_if(*sheet->tables, [&](const model::Table& t) {
        return eq_ignore_ascii_case(t.name, table_name);
    });
    if (table == sheet->tables->end()) return out;
    const auto column = table->column_index(column_name);
    if (!column) return out;
    const std::uint32_t first_row =
        std::min(table->range.start.row, table->range.end.row) + (table->header_row ? 1u : 0u);
    const std::uint32_t range_last = std::max(table->range.start.row, table->range.end.row);
    if (table->totals_row && range_last == 0) return out;
    const std::uint32_t last_row = range_last - (table->totals_row ? 1u : 0u);
    if (last_row < first_row) return out;
    const auto col = static_cast<std::uint32_t>(
        std::min(table->range.start.col, table->range.end.col) + *column);
    std::unordered_set<std::string, TextHash, std::equal_to<>> seen;
    const auto add = [&](std::string_view text) {
        if (text.empty() || seen.find(text) != seen.end()) return;
        seen.emplace(text);
        out.emplace_back(text);
    };
    for (std::uint32_t row = first_row;; ++row) {
        model::CellPtr cell = sheet->cells().get(row, col);
        if (sheet->show_formulas && cell && cell->has_formula() &&
            !formula_hidden(workbook, *sheet, row, col)) {
            add("=" + std::string(cell->formula->text()));
        } else if (const Value* v = cell ? &cell->value : nullptr;
                   v && v->is_text() && !cell->has_formula() &&
                   workbook.styles->get(sheet->style_at(row, col)).num_fmt.view() == "General") {
            // A text under the General format shows as it is.
            add(v->as_text());
        } else {
            add(cell_display_text(workbook, *sheet, row, col));
        }
        if (row == last_row) break;
    }
    return out;
}

}  // namespace

std::vector<std::string> slicer_items(const model::Workbook& workbook, std::size_t sheet_index,
                                      std::string_view table, std::string_view column) {
    if (sheet_index >= workbook.sheets.size()) return {};
    const model::SheetPtr& sheet = workbook.sheets[sheet_index];
    ItemsCache& cache = items_cache();
    {
        const std::lock_guard held(cache.lock);
        drop_unheld(cache.entries);
        std::vector<CachedItems>& entries = cache.entries;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const CachedItems& c = entries[i];
            if (c.sheet.same(sheet) && c.styles.same(workbook.styles) &&
                c.dates == workbook.date_system && c.table == table && c.column == column) {
                std::rotate(entries.begin(), entries.begin() + static_cast<std::ptrdiff_t>(i),
                            entries.begin() + static_cast<std::ptrdiff_t>(i) + 1);
                return entries.front().items;
            }
        }
    }
    // Computed without the lock: a long column keeps no other thread waiting.
    std::vector<std::string> items = compute_items(workbook, &*sheet, table, column);
    const std::lock_guard held(cache.lock);
    if (cache.entries.size() >= kCachedColumns) cache.entries.resize(kCachedColumns - 1);
    cache.entries.insert(cache.entries.begin(),
                         CachedItems{sheet, workbook.styles, workbook.date_system,
                                     std::string(table), std::string(column), items});
    return items;
}

void release_unheld_slicer_items() {
    ItemsCache& cache = items_cache();
    const std::lock_guard held(cache.lock);
    drop_unheld(cache.entries);
}

}  // namespace calvix::engine
