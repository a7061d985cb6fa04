// engine/command_families/edit/clipboard_copy.cpp — "edit.copy" and "edit.cut": the
// ranges trimmed to the used area, several ranges compacted into one block,
// the text and HTML flavours, and the Clipboard they leave.
#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "core/limits.h"
#include "engine/command_families/edit/clipboard.h"
#include "engine/command_families/edit/clipboard_commands.h"
#include "engine/command_families/edit/html_writer.h"
#include "engine/command_kit/param_readers.h"
#include "engine/display/range_text.h"
#include "engine/engine.h"
#include "model/objects/comment.h"
#include "model/sheet_values.h"
#include "model/workbook.h"

namespace calvix::engine {

namespace {

using Json = nlohmann::json;

constexpr std::string_view kMultipleSelections = "This action won't work on multiple selections.";

// Whole columns or whole rows end at the used area (not before their own
// first row and column); any other range stays as it is. A sheet with
// nothing used counts as used up to the range's own first cell, as a sheet
// used only at its corner would: copying B:D of an empty sheet copies B1.
RangeRef trim_to_used_area(const model::Sheet& sheet, RangeRef range) {
    const bool whole_cols = range.start.row == 0 && range.end.row == kLastRow;
    const bool whole_rows = range.start.col == 0 && range.end.col == kLastCol;
    if (!whole_cols && !whole_rows) return range;
    const RangeRef used = sheet.used_range().value_or(
        RangeRef{range.start, CellRef{range.start.row, whole_cols ? range.start.col : 0u}});
    range.end.row = std::min(range.end.row, std::max(range.start.row, used.end.row));
    range.end.col = std::min(range.end.col, std::max(range.start.col, used.end.col));
    return range;
}

template <class Map>
void erase_in(Cow<Map>& map, const RangeRef& area) {
    std::vector<typename Map::key_type> gone;
    for (const auto& [key, item] : *map)
        if (area.contains(key)) gone.push_back(key);
    if (gone.empty()) return;
    Map& m = map.write();
    for (const auto& key : gone) m.erase(key);
}

struct Compacted {
    model::Workbook workbook;
    RangeRef area;
};

// The ranges copied as one block of values and formats: side by side (same
// rows) or stacked (same columns), sorted, not overlapping, on the grid.
std::optional<Compacted> compact_ranges(const model::Workbook& book, std::size_t sheet_index,
                                        std::vector<RangeRef> ranges) {
    if (ranges.empty() || sheet_index >= book.sheets.size()) return std::nullopt;
    const RangeRef& first = ranges.front();
    const auto same = [&](auto part) {
        return std::all_of(ranges.begin(), ranges.end(),
                           [&](const RangeRef& r) { return part(r) == part(first); });
    };
    const bool side_by_side =
        same([](const RangeRef& r) { return std::pair(r.start.row, r.end.row); });
    if (!side_by_side && !same([](const RangeRef& r) { return std::pair(r.start.col, r.end.col); }))
        return std::nullopt;
    std::stable_sort(ranges.begin(), ranges.end(), [&](const RangeRef& a, const RangeRef& b) {
        return side_by_side ? a.start.col < b.start.col : a.start.row < b.start.row;
    });
    std::uint64_t length = 0;
    for (std::size_t i = 0; i < ranges.size(); ++i) {
        if (i > 0 && ranges[i - 1].intersects(ranges[i])) return std::nullopt;
        length += side_by_side ? ranges[i].end.col - ranges[i].start.col + 1
                               : ranges[i].end.row - ranges[i].start.row + 1;
    }
    const CellRef top_left = ranges.front().start;
    const std::uint64_t last_row =
        side_by_side ? first.end.row : std::uint64_t(top_left.row) + length - 1;
    const std::uint64_t last_col =
        side_by_side ? std::uint64_t(top_left.col) + length - 1 : first.end.col;
    if (last_row > kLastRow || last_col > kLastCol) return std::nullopt;
    const RangeRef block{top_left, {std::uint32_t(last_row), std::uint32_t(last_col)}};

    Compacted out{book, block};
    const model::Sheet& from = book.sheet(sheet_index);
    model::Sheet& to = out.workbook.sheet_mut(sheet_index);
    (void)to.take_range(block);
    erase_in(to.spill_values, block);
    if (std::any_of(to.spill_ranges->begin(), to.spill_ranges->end(),
                    [&](const auto& s) { return s.first.intersects(block); }))
        std::erase_if(to.spill_ranges.write(),
                      [&](const auto& s) { return s.first.intersects(block); });
    erase_in(to.cell_pictures, block);
    erase_in(to.comments, block);
    if (std::any_of(to.merges->begin(), to.merges->end(),
                    [&](const RangeRef& m) { return m.intersects(block); }))
        std::erase_if(to.merges.write(), [&](const RangeRef& m) { return m.intersects(block); });
    {
        Cow<model::LineMap>& lines = side_by_side ? to.cols : to.rows;
        const std::uint32_t lo = side_by_side ? block.start.col : block.start.row;
        const std::uint32_t hi = side_by_side ? block.end.col : block.end.row;
        if (lines->lower_bound(lo) != lines->upper_bound(hi)) {
            auto& m = lines.write();
            m.erase(m.lower_bound(lo), m.upper_bound(hi));
        }
    }

    std::uint32_t next = side_by_side ? block.start.col : block.start.row;
    for (const RangeRef& r : ranges) {
        const std::int64_t dr = side_by_side ? 0 : std::int64_t(next) - r.start.row;
        const std::int64_t dc = side_by_side ? std::int64_t(next) - r.start.col : 0;
        const auto place = [&](CellRef at) -> std::optional<CellRef> {
            const std::int64_t row = at.row + dr, col = at.col + dc;
            if (row < 0 || col < 0 || row > kLastRow || col > kLastCol) return std::nullopt;
            return CellRef{std::uint32_t(row), std::uint32_t(col)};
        };
        std::vector<CellRef> shown;
        for (const model::StoredCell c : from.cells().range_iter(r))
            shown.push_back({c.row, c.col});
        for (const auto& [at, value] : *from.spill_values)
            if (r.contains(at) && !from.cells().get(at.row, at.col)) shown.push_back(at);
        model::for_each_block_cell(from, r, [&](CellRef at, const Value&) {
            if (!from.cells().get(at.row, at.col)) shown.push_back(at);
            return true;
        });
        for (const CellRef& at : shown) {
            const auto dest = place(at);
            if (!dest) continue;
            model::CellPtr stored = from.cells().get(at.row, at.col);
            model::Cell cell{from.value_at(at.row, at.col), {}, stored ? stored->style : 0u};
            (void)to.set_cell(dest->row, dest->col, std::move(cell));
        }
        for (const auto& [at, picture] : *from.cell_pictures)
            if (r.contains(at))
                if (const auto dest = place(at))
                    (void)to.set_cell_picture(dest->row, dest->col, picture);
        for (const auto& [at, comment] : *from.comments)
            if (r.contains(at))
                if (const auto dest = place(at)) to.comments.write()[*dest] = comment;
        for (const RangeRef& m : *from.merges) {
            if (!r.contains(m)) continue;
            const auto a = place(m.start), b = place(m.end);
            if (a && b) to.merges.write().push_back({*a, *b});
        }
        const model::LineMap& src_lines = side_by_side ? *from.cols : *from.rows;
        Cow<model::LineMap>& dst_lines = side_by_side ? to.cols : to.rows;
        const std::uint32_t lo = side_by_side ? r.start.col : r.start.row;
        const std::uint32_t hi = side_by_side ? r.end.col : r.end.row;
        for (auto it = src_lines.lower_bound(lo); it != src_lines.end() && it->first <= hi; ++it)
            dst_lines.write()[std::uint32_t(it->first + (side_by_side ? dc : dr))] = it->second;
        next += side_by_side ? r.end.col - r.start.col + 1 : r.end.row - r.start.row + 1;
    }
    return out;
}

CommandResult clipboard_copy(Engine& engine, const Json& params, bool cut) {
    auto sheet_index = sheet_arg(engine, params);
    if (!sheet_index) return std::unexpected(sheet_index.error());
    auto ranges = ranges_arg(engine, params);
    if (!ranges) return std::unexpected(ranges.error());
    if (cut && ranges->size() > 1)
        return std::unexpected(CommandError::message(kMultipleSelections));
    auto active = engine.active_document();
    if (!active) return std::unexpected(active.error());
    const Document& doc = **active;
    const model::Sheet* sheet = doc.workbook().find_sheet(*sheet_index);
    if (!sheet) return std::unexpected(CommandError::message("no such sheet"));

    Clipboard clip;
    clip.first_range = ranges->empty() ? RangeRef{} : ranges->front();
    if (ranges->size() <= 1) {
        clip.copied_range = trim_to_used_area(*sheet, clip.first_range);
        clip.snapshot = doc.workbook_ptr();
    } else {
        std::vector<RangeRef> trimmed;
        for (const RangeRef& r : *ranges) trimmed.push_back(trim_to_used_area(*sheet, r));
        auto compact = compact_ranges(doc.workbook(), *sheet_index, trimmed);
        if (!compact) return std::unexpected(CommandError::message(kMultipleSelections));
        clip.copied_range = compact->area;
        clip.source_ranges = std::move(trimmed);
        clip.snapshot = make_workbook_ptr(std::move(compact->workbook));
    }
    clip.sheet_index = *sheet_index;
    clip.sheet_id = sheet->runtime_id;
    clip.copied_text = range_to_tsv(*clip.snapshot, clip.sheet_index, clip.copied_range);
    clip.document = doc.id;
    clip.cut = cut;
    clip.from_file = doc.from_file;

    Json result = Json::object();
    result["range"] = clip.copied_range.to_a1();
    result["text"] = clip.copied_text;
    if (param_bool(params, "html").value_or(false)) {
        if (auto made = clipboard_html(*clip.snapshot, clip.sheet_index, clip.copied_range,
                                       clip.copied_text.size()))
            result["html"] = std::move(*made);
    }
    set_engine_clipboard(engine, std::move(clip));
    return result;
}

}  // namespace

CommandResult run_copy(Engine& engine, const Json& params) {
    return clipboard_copy(engine, params, false);
}

CommandResult run_cut(Engine& engine, const Json& params) {
    return clipboard_copy(engine, params, true);
}

}  // namespace calvix::engine
