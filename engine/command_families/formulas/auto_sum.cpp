// engine/command_families/formulas/auto_sum.cpp — "formulas.autoSum": one total next to the
// numbers above or left of a cell (through "cell.set"), or the totals of a
// block (bottom row, right column and corner) entered in one commit.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/limits.h"
#include "engine/command_families/command_ids.h"
#include "engine/command_families/edit/cell_entry.h"
#include "engine/command_families/formulas/formulas_handlers.h"
#include "engine/command_kit/param_readers.h"
#include "engine/command_kit/run_command.h"
#include "engine/commit/transaction.h"
#include "engine/engine.h"

namespace calvix::engine {

namespace {

using Json = nlohmann::json;

// One formula to be written: a zero-based cell position and the text including its leading "=".
// Collecting these first keeps the layout decision apart from the writing.
struct Total {
    std::uint32_t row;
    std::uint32_t col;
    std::string formula;
};

// Without a range the parentheses stay empty, as in "=SUM()", which is the text offered for
// editing when no numbers are found.
std::string auto_sum_formula(std::string_view function, std::optional<RangeRef> summed) {
    return "=" + std::string(function) + "(" + (summed ? summed->to_a1() : std::string()) + ")";
}

bool holds_number(const model::Sheet& sheet, std::uint32_t row, std::uint32_t col) {
    const Value* v = sheet.value_ref_at(row, col);
    return v && v->is_number();
}

// A cell that isn't stored and a stored cell with an empty value, for instance one that only
// carries a style, both count as empty.
bool auto_sum_cell_empty(const model::Sheet& sheet, std::uint32_t row, std::uint32_t col) {
    const Value* v = sheet.value_ref_at(row, col);
    return !v || v->is_empty();
}

// The rectangle a single cell's total sums, or none.
std::optional<RangeRef> single_target(const model::Sheet& sheet, std::uint32_t r, std::uint32_t c) {
    // Takes the unbroken run of numbers ending just left of the cell: for D5 with numbers in B5
    // and C5 and text in A5 it gives B5:C5. The test for column 0 comes first because `c - 1` is
    // unsigned and would wrap.
    const auto leftwards = [&]() -> std::optional<RangeRef> {
        if (c == 0 || !holds_number(sheet, r, c - 1)) return std::nullopt;
        std::uint32_t first = c - 1;
        while (first > 0 && holds_number(sheet, r, first - 1)) --first;
        return RangeRef{{r, first}, {r, c - 1}};
    };
    // The top row has nothing above it, and `r - 1` below would wrap.
    if (r == 0) return leftwards();
    // Numbers directly above take precedence; the row to the left is used only when the cell above
    // holds none.
    if (!holds_number(sheet, r - 1, c) && c > 0 && holds_number(sheet, r, c - 1))
        return leftwards();
    if (holds_number(sheet, r - 1, c)) {
        std::uint32_t top = r - 1;
        while (top > 0) {
            const std::uint32_t up = top - 1;
            // Upwards, a single empty cell is bridged if a number stands right above it. For A6
            // with numbers in A2, A4 and A5, an empty A3 and text in A1, the result is A2:A5. Two
            // empty cells in a row or a text end the run.
            if (holds_number(sheet, up, c) ||
                (auto_sum_cell_empty(sheet, up, c) && up > 0 && holds_number(sheet, up - 1, c)))
                top = up;
            else
                break;
        }
        return RangeRef{{top, c}, {r - 1, c}};
    }
    return leftwards();
}

// Decides where totals go without writing anything. Expects `block` with start not after end. An
// empty sheet gives an empty list, which is no error.
[[nodiscard]] calvix::Expected<std::vector<Total>, CommandError> block_totals(
    const model::Sheet& sheet, const RangeRef& block, std::string_view fn) {
    std::vector<Total> totals;
    const std::optional<RangeRef> extent = sheet.cells().extent();
    if (!extent) return totals;
    const std::uint32_t U = extent->end.col, L = extent->end.row;
    const std::uint32_t r1 = block.start.row, r2 = block.end.row;
    const std::uint32_t c1 = block.start.col, c2 = block.end.col;
    const bool all_columns = c1 == 0 && c2 == kMaxCols - 1;
    const auto sum = [&](std::uint32_t row, std::uint32_t col, RangeRef range) {
        totals.push_back({row, col, auto_sum_formula(fn, range)});
    };
    if (r1 == r2) {
        // With whole rows selected, the last used column stands in for the end of the block, so
        // the total lands beside the data and not in the sheet's last column.
        const std::uint32_t e = all_columns ? std::min(c2, U) : c2;
        // An empty last cell receives the total, otherwise the next column does. A1:D1 with D1
        // empty puts SUM(A1:C1) in D1; with D1 filled, SUM(A1:D1) goes in E1. Requiring `e > c1`
        // keeps at least one cell to sum.
        if (e > c1 && auto_sum_cell_empty(sheet, r1, e)) {
            sum(r1, e, {{r1, c1}, {r1, e - 1}});
        } else {
            if (e + 1 >= kMaxCols)
                return std::unexpected(CommandError::message(
                    "There's no room to the right of the selection for the total."));
            sum(r1, e + 1, {{r1, c1}, {r1, e}});
        }
        return totals;
    }
    // Limits the loops to the used area, so selecting whole columns or rows doesn't visit every
    // cell of the sheet.
    const std::uint32_t m = std::min(c2, U), rl = std::min(r2, L);
    bool right_empty = c2 > c1 && !all_columns;
    for (std::uint32_t j = r1; right_empty && j <= rl; ++j)
        right_empty = auto_sum_cell_empty(sheet, j, c2);
    // Last column that counts as data: the one before the empty total column, or the last used
    // column of the block.
    const std::uint32_t s = right_empty ? c2 - 1 : m;
    bool bottom_empty = true;
    for (std::uint32_t k = c1; bottom_empty && k <= m && m >= c1; ++k)
        bottom_empty = auto_sum_cell_empty(sheet, r2, k);
    const auto right_totals = [&](std::uint32_t last_data_row) {
        for (std::uint32_t j = r1; j <= std::min(rl, last_data_row); ++j)
            sum(j, c2, {{j, c1}, {j, s}});
    };
    if (bottom_empty) {
        // With A1:C3 selected and numbers in A1:B2, A3 and B3 get the column sums, C1 and C2 the
        // row sums, and the corner C3 gets SUM(A1:B2). The data rows end at `r2 - 1`, so no total
        // includes its own row.
        for (std::uint32_t k = c1; k <= std::min(m, s) && m >= c1; ++k)
            sum(r2, k, {{r1, k}, {r2 - 1, k}});
        if (right_empty) {
            right_totals(r2 - 1);
            sum(r2, c2, {{r1, c1}, {r2 - 1, s}});
        }
    } else if (right_empty) {
        // The bottom row holds data here, so it gets a row total too and there is no corner.
        right_totals(r2);
    } else {
        if (r2 + 1 >= kMaxRows)
            return std::unexpected(
                CommandError::message("There's no room below the selection for the totals."));
        for (std::uint32_t k = c1; k <= std::min(m, s); ++k) sum(r2 + 1, k, {{r1, k}, {r2, k}});
    }
    return totals;
}

}  // namespace

// Only queues a request for the user interface; no cell is written and no undo step arises here.
void start_formula(Engine& engine, const std::string& text) {
    engine.ui_requests.push_back(UiRequest::begin_edit(text));
}

CommandResult auto_sum(Engine& engine, const Json& params) {
    std::string fn = "SUM";
    if (params.is_object())
        if (const auto it = param_str(params, "function")) fn = std::string(*it);
    // Upper-cases ASCII letters only, independent of the locale: "average" becomes "AVERAGE". The
    // name isn't checked against known functions here.
    for (char& ch : fn)
        if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    auto active = engine.active_document();
    if (!active) return std::unexpected(active.error());
    const Document& doc = **active;
    // Falls back to the active cell. A `range` text takes precedence over the selection and its
    // first range is used; otherwise the last range of the selection is.
    RangeRef area{doc.selection.active, doc.selection.active};
    if (params.is_object() && params.contains("range") && params["range"].is_string()) {
        auto ranges = ranges_arg(engine, params);
        if (!ranges) return std::unexpected(ranges.error());
        if (!ranges->empty()) area = ranges->front();
    } else if (!doc.selection.ranges.empty()) {
        area = doc.selection.ranges.back();
    }
    // A selection may run from bottom right to top left. The single-cell test and the loops of
    // block_totals need start at the upper left.
    area =
        RangeRef{{std::min(area.start.row, area.end.row), std::min(area.start.col, area.end.col)},
                 {std::max(area.start.row, area.end.row), std::max(area.start.col, area.end.col)}};
    const std::size_t sheet_index = doc.active_sheet();
    const model::Sheet* sheet = doc.workbook().find_sheet(sheet_index);
    if (!sheet) return std::unexpected(CommandError::message("no such sheet"));

    if (area.start == area.end) {
        const CellRef at = area.start;
        const std::optional<RangeRef> summed = single_target(*sheet, at.row, at.col);
        if (!summed) {
            start_formula(engine, auto_sum_formula(fn, std::nullopt));
            return Json();
        }
        const std::string text = auto_sum_formula(fn, summed);
        // With `enter` false the proposed formula is only opened for editing, and the result looks
        // the same as after a real entry.
        const bool enter = *param_bool(params, "enter", true);
        if (!enter) {
            start_formula(engine, text);
            return Json{{"formula", text}};
        }
        auto set = run_command(engine, command_ids::kCellSet,
                               Json{{"cell", at.to_a1()}, {"input", text}, {"sheet", sheet_index}});
        if (!set) return std::unexpected(set.error());
        return Json{{"formula", text}};
    }

    // All ranges are settled before the first write, so a total already entered can't be taken for
    // data by a later one.
    auto totals = block_totals(*sheet, area, fn);
    if (!totals) return std::unexpected(totals.error());
    // Returns before the commit, so there is no transaction when nothing is to be totalled.
    if (totals->empty()) return Json();
    return commit(engine, [&](Transaction& tx) -> CommandResult {
        for (const Total& total : *totals) {
            auto content =
                interpret_cell_entry(total.formula, sheet_index, total.row, total.col, tx.workbook);
            if (!content) return std::unexpected(content.error());
            // An entry that interprets to no content removes the cell; otherwise the content is
            // written. Any error ends the loop and becomes the result of the callback.
            auto written = *content ? tx.set_cell(sheet_index, total.row, total.col, **content)
                                    : tx.remove_cell(sheet_index, total.row, total.col);
            if (!written) return std::unexpected(written.error());
        }
        return Json();
    });
}

}  // namespace calvix::engine
