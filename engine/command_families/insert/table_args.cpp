// engine/command_families/insert/table_args.cpp — table lookup, source ranges and table
// names.
#include "engine/command_families/insert/table_args.h"

#include <algorithm>

#include "core/name_compare.h"
#include "core/unicode.h"
#include "engine/command_kit/param_readers.h"
#include "engine/engine.h"
#include "engine/helpers/sheet_regions.h"
#include "model/defined_name.h"
#include "model/objects/table.h"
#include "model/sheet.h"

namespace calvix::engine {

// Helpers that table commands use to find a table, choose its source range, vet or invent its name
// and guess whether it has a header. The range tests pass their input through ordered first, so
// corners may come in any order: D4:B2 is treated as B2:D4. Lookups with no explicit argument fall
// back on the active document's selection, and nothing here changes the workbook.
RangeRef ordered(const RangeRef& range) noexcept {
    return {{std::min(range.start.row, range.end.row), std::min(range.start.col, range.end.col)},
            {std::max(range.start.row, range.end.row), std::max(range.start.col, range.end.col)}};
}

// Both ends are inclusive, so a one-cell range holds its own cell.
bool range_holds(const RangeRef& range, std::uint32_t row, std::uint32_t col) noexcept {
    const RangeRef r = ordered(range);
    return r.start.row <= row && row <= r.end.row && r.start.col <= col && col <= r.end.col;
}

// Ranges overlap when neither ends before the other starts, on rows and on columns alike. A1:B2
// and B2:C3 meet in B2, while A1:B2 and C1:D2 merely touch and do not meet.
bool ranges_meet(const RangeRef& a, const RangeRef& b) noexcept {
    const RangeRef x = ordered(a), y = ordered(b);
    return x.end.row >= y.start.row && y.end.row >= x.start.row && x.end.col >= y.start.col &&
           y.end.col >= x.start.col;
}

// A "table" string decides the outcome alone: if no table has that name the call fails and the
// selection is not tried. A missing or non-string "table" leads to the first table on the active
// sheet that holds the active cell.
calvix::Expected<model::TableLocation, CommandError> resolve_table_param(
    const Engine& engine, const nlohmann::json& params) {
    auto doc = engine.active_document();
    if (!doc) return std::unexpected(CommandError::no_workbook());
    const model::Workbook& book = (*doc)->workbook();
    if (params.is_object()) {
        if (const auto it = params.find("table"); it != params.end() && it->is_string()) {
            const std::string& name = it->get_ref<const std::string&>();
            if (auto found = book.find_table(name)) return *found;
            return std::unexpected(
                CommandError::invalid_fmt("table", "no table named `" + name + "`"));
        }
    }
    const std::size_t sheet = book.active_sheet.get();
    const model::Sheet* active = book.find_sheet(sheet);
    if (!active) return std::unexpected(CommandError::no_workbook());
    const CellRef at = (*doc)->selection.active;
    for (std::size_t i = 0; i < active->tables->size(); ++i)
        if (range_holds((*active->tables)[i].range, at.row, at.col))
            return model::TableLocation{sheet, i};
    return std::unexpected(CommandError::not_available("table", "select a cell in a table"));
}

calvix::Expected<RangeRef, CommandError> source_range_arg(const Engine& engine,
                                                          const nlohmann::json& params) {
    if (params.is_object() && params.contains("range")) {
        auto ranges = ranges_arg(engine, params);
        if (!ranges) return std::unexpected(ranges.error());
        // Only the first of several given ranges is used, and an empty list gives a default
        // RangeRef.
        return ranges->empty() ? RangeRef{} : ranges->front();
    }
    auto doc = engine.active_document();
    if (!doc) return std::unexpected(CommandError::no_workbook());
    const model::Workbook& book = (*doc)->workbook();
    const model::Sheet* sheet = book.find_sheet(book.active_sheet.get());
    if (!sheet) return std::unexpected(CommandError::no_workbook());
    const Selection& sel = (*doc)->selection;
    const RangeRef last =
        sel.ranges.empty() ? RangeRef{sel.active, sel.active} : ordered(sel.ranges.back());
    // A selection of more than one cell is taken literally. A single cell is widened to the region
    // around the active cell, so the user need not select the data first.
    if (last.start != last.end) return last;
    return current_region(*sheet, sel.active.row, sel.active.col);
}

// Accepts R or C alone, each with optional digits, and the two together in that order, in either
// case. "R1C1" is consumed to the end and matches; "Rate" stops after its first letter and does
// not.
bool is_r1c1_reference(std::string_view t) noexcept {
    std::size_t i = 0;
    const auto digits = [&] {
        while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i;
    };
    if (i < t.size() && (t[i] == 'R' || t[i] == 'r')) {
        ++i;
        digits();
        if (i < t.size() && (t[i] == 'C' || t[i] == 'c')) {
            ++i;
            digits();
        }
        return i == t.size();
    }
    if (i < t.size() && (t[i] == 'C' || t[i] == 'c')) {
        ++i;
        digits();
        return i == t.size();
    }
    return false;
}

bool is_valid_table_name(std::string_view name) {
    std::size_t count = 0;
    std::size_t pos = 0;
    while (pos < name.size()) {
        const char32_t cp = next_code_point(name, pos);
        const bool first = count == 0;
        ++count;
        // The limit of 255 counts code points, not bytes, so accented letters cost no more than
        // plain ones.
        if (count > 255) return false;
        // A backslash is allowed only as the first character.
        if (cp == '\\') {
            if (!first) return false;
            continue;
        }
        if (first) {
            if (!is_alphabetic(cp) && cp != '_') return false;
        } else if (!is_alphanumeric(cp) && cp != '.' && cp != '_') {
            return false;
        }
    }
    if (count == 0) return false;
    // Refuses a name only if a cell reference uses up all of it; one with text left over after the
    // reference can still pass.
    if (const auto prefix = parse_cell_ref_prefix(name); prefix && prefix->rest.empty())
        return false;
    return !is_r1c1_reference(name);
}

// Returns the lowest free number, so with Table1 and Table3 taken it gives Table2. The loop ends
// because a workbook holds finitely many tables.
std::string next_table_name(const model::Workbook& workbook) {
    for (std::uint64_t n = 1;; ++n) {
        std::string candidate = "Table" + std::to_string(n);
        if (!workbook.find_table(candidate)) return candidate;
    }
}

// Needs at least two rows and text in every cell of the top one; a single blank or number there
// means no header.
bool detect_header_row(const model::Workbook& workbook, std::size_t sheet_index,
                       const RangeRef& range) {
    const model::Sheet* sheet = workbook.find_sheet(sheet_index);
    if (!sheet) return false;
    const RangeRef r = ordered(range);
    if (r.end.row == r.start.row) return false;
    for (std::uint32_t c = r.start.col; c <= r.end.col; ++c) {
        const Value* v = sheet->value_ref_at(r.start.row, c);
        if (!v || !v->is_text()) return false;
        // Leaves before the increment, since with the largest column number c would wrap to zero
        // and the loop would never end.
        if (c == r.end.col) break;
    }
    return true;
}

// Ignores case for ASCII letters only, so "Sales" matches "SALES" but "É" does not match "é".
bool defined_name_exists(const model::Workbook& workbook, std::string_view name) {
    return std::ranges::any_of(*workbook.names, [&](const model::DefinedName& n) {
        return eq_ignore_ascii_case(n.name, name);
    });
}

// Returns a changed copy and leaves params alone; an existing value under the key is replaced, and
// non-object params become a fresh object.
nlohmann::json with_param(const nlohmann::json& params, std::string_view key,
                          nlohmann::json value) {
    nlohmann::json out = params.is_object() ? params : nlohmann::json::object();
    out[std::string(key)] = std::move(value);
    return out;
}

}  // namespace calvix::engine
