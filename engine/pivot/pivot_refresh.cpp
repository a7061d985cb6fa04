// engine/pivot/pivot_refresh.cpp — placing, checking and writing a pivot
// report, and widening the columns it needs.
#include "engine/pivot/pivot_refresh.h"

#include <algorithm>
#include <map>
#include <unordered_map>

#include "core/limits.h"
#include "core/sheet_name.h"
#include "engine/display/cell_text.h"
#include "engine/limits.h"
#include "engine/pivot/pivot_cache.h"
#include "engine/pivot/pivot_chart_series.h"
#include "engine/pivot/pivot_compute.h"
#include "engine/text_metrics/estimate_text_width.h"
#include "model/objects/table.h"
#include "model/sheet_values.h"
#include "model/workbook.h"
#include "numfmt/format_cache.h"

namespace calvix::engine {

namespace {

// Computes a pivot's report, finds its place on the sheet, and writes it there with styles and
// column widths. refresh_pivot works in two phases: every check that can fail comes first, and
// only then are styles interned, cells queued and the sheet changed, so a failure leaves the
// workbook as it was. Queued writes carry the cells between the phases; widths are estimated from
// them before their values are moved into the sheet. The new range is recorded last, just before
// the charts are refreshed, and later refreshes use it to recognise the pivot's own cells.
struct QueuedWrite {
    std::uint32_t row = 0;
    std::uint32_t col = 0;
    Value value;
    std::uint32_t style = 0;
};

// Lets a style serve as a key of an unordered_map. Equality still decides a match, so two styles
// with the same hash stay apart.
struct StyleKeyHash {
    std::size_t operator()(const model::Style& s) const noexcept { return s.hash(); }
};

}  // namespace

// The style name is ignored, so every pivot style gives the same look here. Grand totals turn bold
// by row kind or by the cell's own role, which covers a grand-total cell in an ordinary row.
model::Style plain_pivot_cell_style(std::string_view, std::uint8_t row_kind, const ReportCell& cell,
                                    bool emphasis) {
    model::Style style;
    if (cell.number_format) style.num_fmt = model::SharedText(*cell.number_format);
    style.align.indent = cell.indent;
    style.font.bold = emphasis || row_kind == kRowGrandTotal || cell.style == kRoleGrandTotal;
    style.font.italic = cell.style == kRoleMessage;
    return style;
}

std::optional<CellRef> first_key_in_range(const std::map<CellRef, Value>& keys,
                                          const RangeRef& range,
                                          const std::optional<RangeRef>& exclude) {
    // The walk starts at column 0 of the first row and ends past the last row, so keys beside the
    // range are visited and skipped. For B2:C3 it may pass A2 and D2, and it stops at the first
    // key in row 4 or below.
    for (auto it = keys.lower_bound(CellRef{range.start.row, 0});
         it != keys.end() && it->first.row <= range.end.row; ++it)
        if (range.contains(it->first) && !(exclude && exclude->contains(it->first)))
            return it->first;
    return std::nullopt;
}

calvix::Expected<RangeRef, std::string> refresh_pivot(
    model::Workbook& workbook, std::size_t sheet_index, std::size_t pivot_index, bool replace,
    PivotCellStyle style_of, const PivotCache* given_cache, std::uint64_t lambda_budget) {
    const model::Sheet* sheet = workbook.find_sheet(sheet_index);
    if (!sheet || pivot_index >= sheet->pivots->size())
        return std::unexpected("There's no such PivotTable.");
    // A copy, because the old range and the name are still needed while the sheet and its pivots
    // are being changed.
    const model::PivotTable pivot = (*sheet->pivots)[pivot_index];

    std::optional<PivotCache> built;
    if (!given_cache) {
        auto cache = build_pivot_cache(workbook, pivot.source, sheet_index);
        if (!cache) return std::unexpected(std::move(cache.error()));
        built = std::move(*cache);
        given_cache = &*built;
    }
    PivotComputeLimits limits;
    limits.lambda_budget = lambda_budget;
    auto computed = pivot_compute(workbook, pivot, *given_cache, nullptr, limits);
    // Frees a cache built here as soon as the report exists. given_cache may point into it, so it
    // must not be used below this line.
    built.reset();
    if (!computed) return std::unexpected(std::move(computed.error()));
    const PivotReport& report = *computed;

    // Sizes and positions are held in 64 bits so that the sums in the limit check can't wrap
    // around.
    const std::uint64_t width = std::max<std::uint32_t>(report.width, 1);
    const std::uint64_t height = std::max<std::size_t>(report.rows.size(), 1);
    // Page rows go above the anchor when there is room for them. With 3 page rows, an anchor at
    // row 5 puts the top at row 2; an anchor at row 1 has no room, so the report starts at the
    // anchor itself.
    const std::uint64_t lift = pivot.anchor.row >= report.page_rows ? report.page_rows : 0;
    const std::uint64_t top = pivot.anchor.row - lift;
    const std::uint64_t left = pivot.anchor.col;
    if (left + width > kMaxCols || top + height > kMaxRows)
        return std::unexpected(
            "The PivotTable report will not fit on the sheet. Choose a different location.");
    const RangeRef target{{static_cast<std::uint32_t>(top), static_cast<std::uint32_t>(left)},
                          {static_cast<std::uint32_t>(top + height - 1),
                           static_cast<std::uint32_t>(left + width - 1)}};

    // The pivot's own old range is skipped, as a refresh normally lands on it. This check and the
    // ones for protection, source and tables hold even when `replace` is set.
    for (std::size_t i = 0; i < sheet->pivots->size(); ++i) {
        const auto& other = (*sheet->pivots)[i].last_range;
        if (i != pivot_index && other && other->intersects(target))
            return std::unexpected("A PivotTable report cannot overlap another PivotTable report.");
    }
    if (sheet->protection->has_value())
        return std::unexpected(
            "The cell or chart you're trying to change is on a protected sheet.");
    // A source that doesn't resolve is no error at this point; the overlap test is then passed
    // over.
    if (auto source = resolve_pivot_source(workbook, pivot.source, sheet_index);
        source && source->first == sheet_index && source->second.intersects(target))
        return std::unexpected(
            "The PivotTable report can't overlap its source data. Choose a different location.");
    for (const model::Table& table : *sheet->tables)
        if (table.range.intersects(target))
            return std::unexpected("A PivotTable report cannot overlap a table.");
    // Three kinds of content can be in the way: stored cells, spilled values and block cells. They
    // are searched in that order, and the first hit is the one named in the message.
    if (!replace) {
        std::optional<CellRef> in_way;
        for (const model::StoredCell& stored : sheet->cells().range_iter(target)) {
            if (pivot.last_range && pivot.last_range->contains(stored.row, stored.col)) continue;
            // A cell that has only formatting doesn't block the report.
            if (!stored.cell.value.is_empty() || stored.cell.has_formula()) {
                in_way = CellRef{stored.row, stored.col};
                break;
            }
        }
        if (!in_way) in_way = first_key_in_range(*sheet->spill_values, target, pivot.last_range);
        if (!in_way)
            model::for_each_block_cell(*sheet, target, [&](CellRef at, const Value&) {
                // Returning true carries on with the next cell, false ends the walk.
                if (pivot.last_range && pivot.last_range->contains(at)) return true;
                in_way = at;
                return false;
            });
        if (in_way)
            return std::unexpected("There's already data in " + quote_sheet_name(sheet->name) +
                                   "!" + in_way->to_a1() +
                                   ". Do you want to replace it? (Run again with replace: true to "
                                   "overwrite.)");
    }

    // Styles and writes.
    std::size_t last_header = report.rows.size();
    // Without a header row the value stays at rows.size(), which no row index reaches, so no row
    // is emphasised as a header.
    for (std::size_t i = 0; i < report.rows.size(); ++i)
        if (report.row_kinds[i] == kRowHeader) last_header = i;
    // Remembers the index of each distinct style, so a large report with few looks interns only a
    // few styles.
    std::unordered_map<model::Style, std::uint32_t, StyleKeyHash> interned;
    model::StyleTable* styles = nullptr;
    std::vector<QueuedWrite> writes;
    for (std::size_t i = 0; i < report.rows.size(); ++i) {
        const std::uint8_t kind = report.row_kinds[i];
        if (kind == kRowFilterGap) continue;
        for (std::size_t j = 0; j < report.rows[i].size(); ++j) {
            const ReportCell& cell = report.rows[i][j];
            if ((kind == kRowFilter || kind == kRowMessage) && cell.value.is_empty()) continue;
            const bool emphasis = i == last_header || (kind == kRowFilter && j == 0);
            model::Style style = style_of(pivot.style, kind, cell, emphasis);
            auto at = interned.find(style);
            if (at == interned.end()) {
                if (!styles) styles = &workbook.styles.write();
                const std::uint32_t index = styles->intern(style);
                at = interned.emplace(std::move(style), index).first;
            }
            // An empty cell is queued only when its style index isn't 0.
            if (at->second != 0 || !cell.value.is_empty())
                writes.push_back({static_cast<std::uint32_t>(top + i),
                                  static_cast<std::uint32_t>(left + j), cell.value, at->second});
        }
    }

    std::map<std::uint32_t, float> estimates;
    const bool date1904 = workbook.date_system == model::DateSystem::D1904;
    for (const QueuedWrite& w : writes) {
        if (w.value.is_empty()) continue;
        const model::Style& style = workbook.styles->get(w.style);
        const std::string text = format_value_with(
            *numfmt::compile_number_format_cached(style.num_fmt.view()), date1904, w.value);
        // Indent and padding are added before the cap: an indent of 2 adds 18 + 14 = 32 pixels to
        // the text's width.
        const float px = std::min(estimate_text_width(text, style.font.size, style.font.bold) +
                                      9.0f * style.align.indent + 14.0f,
                                  kMaxPivotColumnWidth);
        float& best = estimates[w.col];
        best = std::max(best, px);
    }

    model::Sheet& out = workbook.sheet_mut(sheet_index);
    // The old range is taken as well as the new one, since a report that shrank or moved had cells
    // outside the target.
    if (pivot.last_range) out.take_range(*pivot.last_range);
    out.take_range(target);
    for (QueuedWrite& w : writes) {
        model::Cell cell;
        cell.value = std::move(w.value);
        cell.style = w.style;
        (void)out.set_cell(w.row, w.col, std::move(cell));
    }
    for (const auto& [col, px] : estimates) {
        const auto it = out.cols->find(col);
        const model::LineInfo* line = it == out.cols->end() ? nullptr : &it->second;
        // Hidden columns keep their recorded size, and the others only ever grow: an estimate of
        // 80 widens a column of 64, one of 50 leaves it alone.
        if (line && line->hidden) continue;
        const float current = line && line->size ? *line->size : out.default_col_width;
        if (px > current) out.cols.write()[col].size = px;
    }
    out.pivots.write()[pivot_index].last_range = target;
    // Charts bound to the pivot follow its report.
    const std::string sheet_name = out.name;
    // Charts get the report's real top-left cell, which lies above the anchor when page rows were
    // lifted.
    refresh_pivot_charts(workbook, sheet_name, pivot.name, target.start.row, target.start.col,
                         report);
    return target;
}

}  // namespace calvix::engine
