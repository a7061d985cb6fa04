// engine/command_families/edit/cell_commands.cpp — "cell.set", "range.fill",
// "range.setValues" and "edit.beginEdit": typed input written into cells,
// each entry one commit (one undo step, refused whole by the guards).
#include "engine/command_families/edit/cell_commands.h"

#include <nlohmann/json.hpp>
#include <unordered_map>

#include "core/json_value.h"
#include "core/limits.h"
#include "engine/command_families/command_ids.h"
#include "engine/command_families/data/filter_commands.h"
#include "engine/command_families/edit/cell_entry.h"
#include "engine/command_kit/param_readers.h"
#include "engine/commit/guards.h"
#include "engine/commit/transaction.h"
#include "engine/engine.h"
#include "engine/limits.h"
#include "formula/rewrite.h"
#include "model/objects/auto_filter.h"
#include "model/objects/table.h"

namespace calvix::engine::edit {

namespace {

// Carries out the cell-entry commands by resolving sheet, position and input first, then doing all
// writing inside a single commit() call. Typed text goes through interpret_cell_entry, which
// decides content and style, and the result is stored through the transaction. JSON numbers,
// booleans and unparsed strings in range_set_values skip that interpretation. An error returned
// from the body passed to commit() ends the writing at that point. begin_edit writes nothing and
// just queues a request for the interface.
std::uint64_t cell_count(const RangeRef& r) {
    // Both ends are inclusive, so rows 0 to 3 by columns 0 to 2 give 4 * 3 = 12. Widening before
    // the arithmetic keeps the product of a very large range from wrapping at 32 bits.
    return (std::uint64_t{r.end.row} - r.start.row + 1) *
           (std::uint64_t{r.end.col} - r.start.col + 1);
}

// An absent `content` removes the cell, while a present one replaces it together with its style.
CommandResult store_cell_content(Transaction& tx, std::size_t sheet, std::uint32_t row,
                                 std::uint32_t col, std::optional<model::Cell> content,
                                 bool autofilter) {
    auto w = content ? tx.set_cell(sheet, row, col, std::move(*content))
                     : tx.remove_cell(sheet, row, col);
    if (!w) return std::unexpected(w.error());
    // Runs only after the write has succeeded, which is also why the sheet is dereferenced here
    // without a check.
    if (autofilter) extend_autofilter(**tx.sheet_mut(sheet), row, col);
    return nlohmann::json();
}

CommandResult set_single(Transaction& tx, std::string_view text, std::size_t sheet, CellRef at) {
    auto content = interpret_cell_entry(text, sheet, at.row, at.col, tx.workbook);
    if (!content) return std::unexpected(content.error());
    return store_cell_content(tx, sheet, at.row, at.col, std::move(*content), true);
}

// Enters one array formula over the last selected range. With B2:C3 selected and `at` on C3, the
// formula is interpreted for B2 and stored there with B2:C3 as its extent, and the other three
// cells are emptied.
CommandResult set_array(Transaction& tx, std::string_view text, std::size_t sheet, CellRef at) {
    RangeRef block = tx.selection.ranges.empty()
                         ? RangeRef{tx.selection.active, tx.selection.active}
                         : tx.selection.ranges.back();
    // The selection applies to the active sheet, so a target on another sheet, or a cell outside
    // the block, falls back to a one-cell array.
    if (sheet != tx.workbook.active_sheet.get() || !block.contains(at)) block = RangeRef{at, at};
    if (cell_count(block) > 1) {
        if (const model::Sheet* s = tx.workbook.find_sheet(sheet)) {
            for (const model::Table& table : *s->tables)
                if (table.range.intersects(block))
                    return std::unexpected(CommandError::message(
                        "Multi-cell array formulas aren't allowed in tables."));
        }
    }
    const CellRef anchor = block.start;
    auto content = interpret_cell_entry(text, sheet, anchor.row, anchor.col, tx.workbook);
    if (!content) return std::unexpected(content.error());
    // Empty input may yield no cell at all; a blank one stands in for it, so the block is still
    // emptied and the anchor overwritten.
    model::Cell cell = content->value_or(model::Cell{});
    if (cell.has_formula()) {
        // The extent is set on a copy of the formula, which then gets a pointer of its own, rather
        // than through the pointer the cell already holds.
        model::Formula f = *cell.formula;
        f.set_array(block);
        cell.formula = model::FormulaPtr::make(std::move(f));
    }
    auto s = tx.sheet_mut(sheet);
    if (!s) return std::unexpected(s.error());
    // The rest of the block is emptied; those cells are changed too, so the
    // formulas that read them are evaluated again.
    std::vector<CellRef> emptied;
    std::uint64_t visited = 0;
    for (const model::StoredCell sc : (*s)->cells().range_iter(block)) {
        if (++visited > kArrayClearMax) break;
        // The anchor is left out because it is written whole at the end. Positions are gathered
        // first and emptied afterwards, so no write happens while the stored cells are being
        // iterated.
        if (CellRef{sc.row, sc.col} == anchor) continue;
        if (!sc.cell.value.is_empty() || sc.cell.has_formula()) emptied.push_back({sc.row, sc.col});
    }
    for (const CellRef& c : emptied)
        if (auto w = tx.set_value(sheet, c.row, c.col, Value::empty()); !w)
            return std::unexpected(w.error());
    if (auto w = tx.set_cell(sheet, anchor.row, anchor.col, std::move(cell)); !w)
        return std::unexpected(w.error());
    return nlohmann::json();
}

}  // namespace

// Writes one cell, or an array block when `array` is true, and answers with the position and the
// value displayed there after the commit.
CommandResult cell_set(Engine& engine, const Json& params) {
    auto sheet = sheet_arg(engine, params);
    if (!sheet) return std::unexpected(sheet.error());
    auto cell = cell_arg(engine, params, "cell", *sheet);
    if (!cell) return std::unexpected(cell.error());
    auto doc = engine.active_document();
    if (!doc) return std::unexpected(doc.error());
    // Without a `cell` parameter the active cell is the target.
    const CellRef at = cell->value_or((*doc)->selection.active);

    const Json* input = nullptr;
    if (params.is_object()) {
        // The presence of the key decides, not its value: {"input": null, "value": 5} uses the
        // null, which becomes empty text and blanks the cell.
        if (auto it = params.find("input"); it != params.end())
            input = &*it;
        else if (auto v = params.find("value"); v != params.end())
            input = &*v;
    }
    if (!input)
        return std::unexpected(
            CommandError::invalid(command_ids::kCellSet, "missing `input` (or `value`)"));
    const std::string text = json_to_cell_text(*input);
    const bool array = param_bool(params, "array").value_or(false);

    // Tested before the commit starts, and only when the sheet is protected and the cell's
    // effective style is locked. The refusal text from check_edit_ranges becomes a protection
    // error.
    if (const model::Sheet* s = (*doc)->workbook().find_sheet(*sheet);
        s && s->protection->has_value() &&
        (*doc)->workbook().styles->get(s->style_at(at.row, at.col)).protection.locked) {
        if (auto refused = check_edit_ranges(*s, at.row, at.col, (*doc)->unlocked_ranges))
            return std::unexpected(CommandError::protection(*refused));
    }

    const std::size_t target = *sheet;
    auto done = commit(engine, [&](Transaction& tx) {
        return array ? set_array(tx, text, target, at) : set_single(tx, text, target, at);
    });
    if (!done) return done;
    // The document is fetched again so that the reply shows the state after the commit: for a
    // formula its value, not the typed text.
    const model::Sheet* after = (*engine.active_document())->workbook().find_sheet(target);
    const Value shown = after ? after->value_at(at.row, at.col) : Value::empty();
    return Json{{"cell", at.to_a1()}, {"value", shown.display_text()}};
}

// Writes the same input into every cell of the ranges, shifting a formula's references as if it
// had been typed in the active cell and filled from there.
CommandResult range_fill(Engine& engine, const Json& params) {
    auto sheet = sheet_arg(engine, params);
    if (!sheet) return std::unexpected(sheet.error());
    auto ranges = ranges_arg(engine, params);
    if (!ranges) return std::unexpected(ranges.error());
    // Left empty when there is no `input`, in which case the fill blanks the ranges.
    std::string text;
    if (params.is_object())
        if (const auto it = param_str(params, "input")) text = std::string(*it);
    auto doc = engine.active_document();
    if (!doc) return std::unexpected(doc.error());
    // Taken before the commit as the origin for the reference shifts; it need not lie inside the
    // ranges.
    const CellRef typed_at = (*doc)->selection.active;
    const std::size_t target = *sheet;

    return commit(engine, [&](Transaction& tx) -> CommandResult {
        // One interpretation per effective style: cells sharing a style get
        // the same content, the style the input implied included.
        std::unordered_map<std::uint32_t, std::optional<model::Cell>> by_style;
        for (const RangeRef& range : *ranges) {
            // The limit holds for each range separately, not for their sum.
            if (cell_count(range) > kRangeFillCellsMax)
                return std::unexpected(
                    CommandError::invalid(command_ids::kRangeFill, "range too large"));
            auto s = tx.sheet_mut(target);
            if (!s) return std::unexpected(s.error());
            for (std::uint32_t r = range.start.row; r <= range.end.row; ++r) {
                for (std::uint32_t c = range.start.col; c <= range.end.col; ++c) {
                    // Read before this cell is written, since the write may give it another style.
                    const std::uint32_t style = (*s)->style_at(r, c);
                    auto it = by_style.find(style);
                    if (it == by_style.end()) {
                        // interpret_cell_entry uses r and c only to look up the style, so what it
                        // returns for the first cell of a style holds for the others with that
                        // style.
                        auto content = interpret_cell_entry(text, target, r, c, tx.workbook);
                        if (!content) return std::unexpected(content.error());
                        it = by_style.emplace(style, std::move(*content)).first;
                    }
                    // A copy, because the cached content is needed again for later cells while
                    // this one is shifted and moved away.
                    model::Cell cell = it->second.value_or(model::Cell{});
                    if (cell.has_formula()) {
                        // Signed, as a target may lie above or left of the active cell. With B2
                        // active and "=A1" typed, cell C4 has dr = 2 and dc = 1 and receives
                        // "=B3".
                        const std::int64_t dr = std::int64_t{r} - typed_at.row;
                        const std::int64_t dc = std::int64_t{c} - typed_at.col;
                        if (dr != 0 || dc != 0) {
                            if (auto tree = cell.formula->tree()) {
                                formula::Expr moved =
                                    formula::offset_refs(std::move(*tree), dr, dc);
                                cell.formula = model::FormulaPtr::make(
                                    model::Formula::from_tree(std::move(moved)));
                            }
                        }
                    }
                    if (auto w = tx.set_cell(target, r, c, std::move(cell)); !w)
                        return std::unexpected(w.error());
                    extend_autofilter(**s, r, c);
                }
            }
        }
        return nlohmann::json();
    });
}

// Writes rows of JSON values from the first range's top-left cell onwards. The shape of `values`
// sets the extent; the range's own size and any further ranges play no part.
CommandResult range_set_values(Engine& engine, const Json& params) {
    auto sheet = sheet_arg(engine, params);
    if (!sheet) return std::unexpected(sheet.error());
    auto ranges = ranges_arg(engine, params);
    if (!ranges) return std::unexpected(ranges.error());
    const CellRef start = ranges->empty() ? CellRef{} : ranges->front().start;
    const Json* values =
        params.is_object() && params.contains("values") ? &params["values"] : nullptr;
    if (!values || !values->is_array())
        return std::unexpected(CommandError::invalid(command_ids::kRangeSetValues,
                                                     "missing `values` (array of rows)"));
    // A missing `parse` counts as true. No value comes back only when the key is there with
    // something other than a boolean, so the message below can read params["parse"].
    const std::optional<bool> parse_given = param_bool(params, "parse", true, BoolType::Strict);
    if (!parse_given)
        return std::unexpected(CommandError::invalid_fmt(
            command_ids::kRangeSetValues, "parse " + params["parse"].dump() + ": true or false"));
    const bool parse = *parse_given;
    if (values->size() > kMaxRows)
        return std::unexpected(
            CommandError::invalid(command_ids::kRangeSetValues, "too many rows"));
    const std::size_t target = *sheet;
    // Lives outside the commit body because the reply needs it afterwards.
    std::uint64_t count = 0;

    // Stores one item, either directly as a value or by way of the typed-text rules.
    auto put = [&](Transaction& tx, std::uint32_t r, std::uint32_t c,
                   const Json& item) -> CommandResult {
        // With `parse` false, "007" is kept as the text 007, but a string starting with '=' still
        // goes through interpret_cell_entry.
        const bool direct_text =
            item.is_string() && !parse && !item.get_ref<const std::string&>().starts_with('=');
        // These values ignore the cell's number format. In a cell formatted as a percentage the
        // number 5 is stored as 5, while the parsed string "5" is stored as 0.05.
        if (item.is_boolean() || item.is_number() || direct_text) {
            Value v;
            if (item.is_boolean()) {
                v = Value::boolean(item.get<bool>());
            } else if (item.is_number()) {
                const double x = item.get<double>();
                // The comparison is also true for negative zero, which is thus stored as plain
                // zero. A number that is not finite becomes a Num error value.
                v = std::isfinite(x) ? Value::number(x == 0.0 ? 0.0 : x)
                                     : Value::error(ErrorKind::Num);
            } else {
                v = Value::text_from_str(item.get_ref<const std::string&>());
            }
            std::uint32_t style = effective_style(tx.workbook, target, r, c);
            // Interpreted text gets wrapping from interpret_cell_entry; text stored directly needs
            // the same treatment here to show its line breaks.
            if (direct_text && item.get_ref<const std::string&>().find('\n') != std::string::npos)
                style = wrapping_style(tx.workbook, style);
            return store_cell_content(tx, target, r, c, model::Cell{std::move(v), {}, style}, true);
        }
        // A null item becomes empty text, so it blanks its cell instead of leaving it as it was.
        auto content = interpret_cell_entry(json_to_cell_text(item), target, r, c, tx.workbook);
        if (!content) return std::unexpected(content.error());
        return store_cell_content(tx, target, r, c, std::move(*content), true);
    };

    auto done = commit(engine, [&](Transaction& tx) -> CommandResult {
        for (std::size_t i = 0; i < values->size(); ++i) {
            // Added in 64 bits so the sum cannot wrap. Rows beyond the grid, and columns likewise
            // below, are dropped without an error.
            const std::uint64_t r = std::uint64_t{start.row} + i;
            if (r > kLastRow) break;
            const Json& row = (*values)[i];
            // A row that is not an array fills one cell. Starting at B2, [1, [3, 4]] puts 1 in B2,
            // 3 in B3 and 4 in C3. An empty array leaves its row untouched.
            const std::size_t n = row.is_array() ? row.size() : 1;
            for (std::size_t j = 0; j < n; ++j) {
                const std::uint64_t c = std::uint64_t{start.col} + j;
                if (c > kLastCol) break;
                auto ok = put(tx, static_cast<std::uint32_t>(r), static_cast<std::uint32_t>(c),
                              row.is_array() ? row[j] : row);
                if (!ok) return ok;
                // Counts items stored, blanking ones included, but not those cut off at the grid's
                // edge.
                ++count;
            }
        }
        return nlohmann::json();
    });
    if (!done) return done;
    return Json{{"cells", count}};
}

// Needs an open document, though it changes nothing in it; the request carries no text.
CommandResult begin_edit(Engine& engine, const Json&) {
    if (!engine.has_active_document()) return std::unexpected(CommandError::no_workbook());
    engine.ui_requests.push_back(UiRequest::begin_edit(std::nullopt));
    return Json();
}

}  // namespace calvix::engine::edit
