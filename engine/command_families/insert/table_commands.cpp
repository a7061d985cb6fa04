// engine/command_families/insert/table_commands.cpp — making a table from a range, its
// style and style options, and its total row.
#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "core/limits.h"
#include "core/name_compare.h"
#include "engine/command_families/command_ids.h"
#include "engine/command_families/insert/table_args.h"
#include "engine/command_families/insert/table_handlers.h"
#include "engine/command_families/sheet/sheet_carry.h"
#include "engine/command_families/sheet/structure_edits.h"
#include "engine/command_kit/param_readers.h"
#include "engine/commit/transaction.h"
#include "engine/engine.h"
#include "engine/limits.h"
#include "formula/printer.h"
#include "formula/rewrite.h"
#include "model/cells/formula.h"
#include "model/objects/table.h"
#include "model/sheet.h"

namespace calvix::engine {

namespace {

using Json = nlohmann::json;
using model::TotalsFunction;

// Used by insert_table and table_style when "style" is missing, so a style command without that
// key sets this style even on a table that has another one.
constexpr std::string_view kDefaultStyle = "TableStyleMedium2";

// Whether a formula filling more than one cell as one array meets `range`.
bool array_formula_meets(const model::Sheet& sheet, const RangeRef& range) {
    // The range spans the whole sheet because the cell that stores an array formula can lie
    // outside `range` while its block reaches in. Looking only at the cells of `range` would miss
    // such a block.
    const RangeRef all{{0, 0}, {kLastRow, kLastCol}};
    for (const model::StoredCell& c : sheet.cells().range_iter(all)) {
        // Cells without a formula, and formulas that fill no array, can't block a table.
        if (!c.cell.formula || !c.cell.formula->array()) continue;
        const RangeRef block = ordered(*c.cell.formula->array());
        // A block whose start equals its end covers one cell, and such an array formula is allowed
        // in a table.
        if (block.start != block.end && ranges_meet(block, range)) return true;
    }
    return false;
}

// The column names from the header row's shown texts, made unique ignoring
// ASCII case: Name, name, (empty), Name give Name, name2, Column3, Name3.
std::vector<std::string> unique_column_names(const model::Sheet& sheet, const RangeRef& range) {
    // For each lowercased base name, the next number to try, so a header repeated many times
    // doesn't count up from 2 again for each column.
    std::map<std::string, std::uint64_t> suffix;
    std::set<std::string> taken;
    std::vector<std::string> names;
    // The end test sits at the bottom of the loop so that the last column is handled too. It only
    // matches if the corners are ordered, so the caller must pass an ordered range.
    for (std::uint32_t c = range.start.col;; ++c) {
        // The column's place in the table, counted from 1 and not from the sheet's column A: in a
        // table starting at D, an empty header in F becomes Column3.
        const std::uint64_t k = c - range.start.col + 1;
        const Value* v = sheet.value_ref_at(range.start.row, c);
        std::string base = v ? v->display_text() : std::string();
        if (base.empty()) base = "Column" + std::to_string(k);
        const std::string lower = ascii_lowercase(base);
        const auto it = suffix.find(lower);
        std::uint64_t n = it == suffix.end() ? 2 : it->second;
        // The plain text is tried first and numbers come only on a clash. A made-up name is
        // checked like a real one: Name, Name2, Name gives Name3 for the third, and Name, Name,
        // Name2 gives Name22, since the second column already took Name2.
        std::string candidate = base;
        while (taken.contains(ascii_lowercase(candidate))) candidate = base + std::to_string(n++);
        // Stored after the loop has moved `n` past the number it used: the second Name takes 2 and
        // leaves 3 for the next one.
        suffix[lower] = n;
        taken.insert(ascii_lowercase(candidate));
        names.push_back(std::move(candidate));
        if (c == range.end.col) break;
    }
    return names;
}

}  // namespace

// Checks what can be checked on the open document first, then makes the changes in one commit: a
// header row is pushed in if there is none, the header cells are turned into unique texts, and the
// table is added last, with one column per header cell.
CommandResult insert_table(Engine& engine, const Json& params) {
    auto range_arg = source_range_arg(engine, params);
    if (!range_arg) return std::unexpected(range_arg.error());
    // The corners can come in any order, and the loops and subtractions below need start at or
    // before end.
    const RangeRef range = ordered(*range_arg);
    auto sheet_index = sheet_arg(engine, params);
    if (!sheet_index) return std::unexpected(sheet_index.error());
    auto doc = engine.active_document();
    if (!doc) return std::unexpected(CommandError::no_workbook());
    const model::Workbook& book = (*doc)->workbook();
    const model::Sheet* sheet = book.find_sheet(*sheet_index);
    if (!sheet) return std::unexpected(CommandError::no_workbook());
    for (const model::Table& t : *sheet->tables)
        if (ranges_meet(t.range, range))
            return std::unexpected(CommandError::message("A table can't overlap another table."));
    if (array_formula_meets(*sheet, range))
        return std::unexpected(
            CommandError::message("Multi-cell array formulas aren't allowed in tables."));
    // Rows times columns, both ends counted, so A1:C5 gives 5 * 3 = 15. The widening comes before
    // the arithmetic so that a large range can't wrap round and slip under the limit.
    const std::uint64_t cells = (std::uint64_t(range.end.row) - range.start.row + 1) *
                                (std::uint64_t(range.end.col) - range.start.col + 1);
    if (cells > kMaxTableCells)
        return std::unexpected(CommandError::invalid(command_ids::kInsertTable, "range too large"));
    // An explicit "header" wins, whatever the cells hold. Only without it does detect_header_row
    // decide, and for a range of one row it answers no, so a header row gets pushed in above.
    const std::optional<bool> header_param = param_bool(params, "header");
    const bool header = header_param ? *header_param : detect_header_row(book, *sheet_index, range);
    const std::string name = std::string(param_str(params, "name").value_or(next_table_name(book)));
    // A name made by next_table_name goes through the same checks as one from the caller.
    if (!is_valid_table_name(name))
        return std::unexpected(CommandError::message(kInvalidTableName));
    if (book.find_table(name) || defined_name_exists(book, name))
        return std::unexpected(CommandError::message(kTableNameTaken));
    // Without a header row, cells are pushed down in the range's columns alone. A table below that
    // shares any of these columns would be moved, or torn if it is wider than the range, so it
    // stops the command.
    if (!header) {
        for (const model::Table& t : *sheet->tables) {
            const RangeRef tr = ordered(t.range);
            // Tables that meet the range were refused earlier, so a table that shares a column and
            // ends at or below the range's first row lies wholly beneath it.
            if (tr.end.row >= range.start.row && tr.end.col >= range.start.col &&
                tr.start.col <= range.end.col)
                return std::unexpected(CommandError::message(
                    "This operation isn't allowed: it would shift cells in a table on your "
                    "worksheet."));
        }
    }
    const std::string style = std::string(param_str(params, "style").value_or(kDefaultStyle));
    auto id = book.next_object_id();
    if (!id) return std::unexpected(CommandError::message(id.error()));

    return commit(engine, [&](Transaction& tx) -> CommandResult {
        auto writable = tx.sheet_mut(*sheet_index);
        if (!writable) return std::unexpected(writable.error());
        RangeRef table_range = range;
        if (!header) {
            model::Sheet& s = **writable;
            // The shift moves every cell of these columns down one row, so anything stored in the
            // sheet's last row would fall off. The loop serves as a test for "at least one cell"
            // and returns on the first it finds.
            for (const model::RowCell& c :
                 s.cells().row_range(kLastRow, range.start.col, range.end.col)) {
                (void)c;
                return std::unexpected(CommandError::message(
                    "To prevent possible loss of data, cells can't be pushed off the end of the "
                    "worksheet."));
            }
            // Describes the same shift for the two adjust calls: one row of cells, as wide as the
            // range, inserted at its first row. It has to agree with the columns, row and count
            // given to shift_cell_rows_in_columns.
            const formula::SheetEdit edit(formula::SheetEdit::InsertCells{
                RangeRef{{range.start.row, range.start.col}, {range.start.row, range.end.col}},
                false});
            const std::string sheet_name = s.name;
            // The cells move before the labels are written. In the other order, the new labels
            // would be shifted down with the data.
            s.shift_cell_rows_in_columns(range.start.col, range.end.col, range.start.row, 1);
            adjust_sheet_for_edit(s, edit);
            adjust_workbook_for_edit(tx, sheet_name, edit);
            for (std::uint32_t c = range.start.col;; ++c) {
                const std::string text = "Column" + std::to_string(c - range.start.col + 1);
                if (auto w = tx.set_value(*sheet_index, range.start.row, c,
                                          Value::text_from_string(std::string(text)));
                    !w)
                    return std::unexpected(w.error());
                if (c == range.end.col) break;
            }
            // The data moved down one row, so the table ends one row lower: B3:D7 without a header
            // becomes B3:D8, with the labels in row 3. The end stays within the sheet when the
            // range already reached the last row.
            table_range.end.row = std::min(range.end.row + 1, kLastRow);
        }
        const model::Sheet& now = tx.workbook.sheet(*sheet_index);
        // Read from the transaction's sheet after the shift, so the first row of `table_range` is
        // the header row in both cases, whether found or just written.
        const std::vector<std::string> names = unique_column_names(now, table_range);
        model::Table table;
        table.id = *id;
        table.name = name;
        table.range = table_range;
        table.header_row = true;
        table.style = style;
        table.banded_rows = true;
        table.filter_button = true;
        for (std::size_t i = 0; i < names.size(); ++i) {
            const auto col = static_cast<std::uint32_t>(table_range.start.col + i);
            const Value* shown = now.value_ref_at(table_range.start.row, col);
            model::CellPtr stored = now.cells().get(table_range.start.row, col);
            // A header cell is left alone only if it already stores its column name as plain text.
            // A number 2024 becomes the text "2024", a formula gives way to the text it showed,
            // and a second Name becomes Name2, so cells and column names agree.
            const bool same = shown && shown->is_text() && shown->as_text() == names[i] && stored &&
                              !stored->has_formula();
            if (!same) {
                if (auto w = tx.set_value(*sheet_index, table_range.start.row, col,
                                          Value::text_from_str(names[i]));
                    !w)
                    return std::unexpected(w.error());
            }
            model::TableColumn column;
            column.name = names[i];
            table.columns.push_back(std::move(column));
        }
        auto target = tx.sheet_mut(*sheet_index);
        if (!target) return std::unexpected(target.error());
        (*target)->tables.write().push_back(std::move(table));
        tx.structural = true;
        return Json{{"range", table_range.to_a1()}, {"table", name}};
    });
}

CommandResult table_style(Engine& engine, const Json& params) {
    auto at = resolve_table_param(engine, params);
    if (!at) return std::unexpected(at.error());
    const std::string style = std::string(param_str(params, "style").value_or(kDefaultStyle));
    return commit(engine, [&](Transaction& tx) -> CommandResult {
        const model::Sheet* sheet = tx.workbook.find_sheet(at->sheet);
        if (!sheet) return std::unexpected(CommandError::message("no such sheet"));
        // An index past the end or a style that is already set ends the command before sheet_mut
        // is called, with the transaction marked as having changed nothing.
        if (at->table >= sheet->tables->size() || (*sheet->tables)[at->table].style == style) {
            tx.nothing_changed = true;
            return Json();
        }
        auto writable = tx.sheet_mut(at->sheet);
        if (!writable) return std::unexpected(writable.error());
        (*writable)->tables.write()[at->table].style = style;
        return Json();
    });
}

// Restyles the table if the chosen range lies wholly inside one, else makes a new table. A range
// only partly inside a table goes on to insert_table, which refuses an overlap.
CommandResult format_as_table(Engine& engine, const Json& params) {
    RangeRef range;
    if (params.is_object() && params.contains("range")) {
        auto ranges = ranges_arg(engine, params);
        if (!ranges) return std::unexpected(ranges.error());
        range = ranges->empty() ? RangeRef{} : ranges->front();
    } else {
        auto doc = engine.active_document();
        if (!doc) return std::unexpected(CommandError::no_workbook());
        const Selection& sel = (*doc)->selection;
        // Taken as selected, without growing a single cell to its region as source_range_arg does.
        // The question here is only whether the selection lies in a table; insert_table works out
        // its own range from `params`.
        range = sel.ranges.empty() ? RangeRef{sel.active, sel.active} : sel.ranges.back();
    }
    auto sheet_index = sheet_arg(engine, params);
    if (!sheet_index) return std::unexpected(sheet_index.error());
    auto doc = engine.active_document();
    if (!doc) return std::unexpected(CommandError::no_workbook());
    const model::Sheet* sheet = (*doc)->workbook().find_sheet(*sheet_index);
    if (sheet) {
        for (const model::Table& t : *sheet->tables) {
            // Tables are rectangles, so holding both corners means holding the whole range.
            if (!range_holds(t.range, range.start.row, range.start.col) ||
                !range_holds(t.range, range.end.row, range.end.col))
                continue;
            // Name and range are copied before table_style commits, so the answer doesn't depend
            // on `t`, which points into the workbook as it was before that change.
            const std::string name = t.name;
            const std::string a1 = t.range.to_a1();
            // Naming the table makes resolve_table_param pick this one, even when the active cell
            // is elsewhere or `params` carries another "table".
            auto done = table_style(engine, with_param(params, "table", name));
            if (!done) return std::unexpected(done.error());
            return Json{{"range", a1}, {"table", name}};
        }
    }
    return insert_table(engine, params);
}

// -- Style options ----------------------------------------------------------

namespace {

// Each value stands for one flag of a table, found through option_field, so that the six commands
// below can share style_option.
enum class TableOption { Header, Totals, BandedRows, BandedCols, FirstCol, LastCol };

constexpr std::string_view kNoRoomForTotals = "There's no room below the table for the total row.";

// Returns a pointer into `t`, used both to read and to set the flag, and valid only as long as `t`
// is. Header maps to filter_button; header_row isn't touched by these options.
bool* option_field(model::Table& t, TableOption option) {
    switch (option) {
        case TableOption::Header:
            return &t.filter_button;
        case TableOption::Totals:
            return &t.totals_row;
        case TableOption::BandedRows:
            return &t.banded_rows;
        case TableOption::BandedCols:
            return &t.banded_cols;
        case TableOption::FirstCol:
            return &t.first_col;
        case TableOption::LastCol:
            return &t.last_col;
    }
    return nullptr;
}

// Grows or shrinks the table by one row and then fills or clears that row. The caller has checked
// that `index` exists and that the flag really changes; a second call with the same `on` would
// move the range again.
CommandResult switch_total_row(Transaction& tx, std::size_t sheet_index, std::size_t index,
                               bool on) {
    auto writable = tx.sheet_mut(sheet_index);
    if (!writable) return std::unexpected(writable.error());
    model::Sheet& sheet = **writable;
    const model::Table before = (*sheet.tables)[index];
    // The range before the change. Both branches count from it, so when switching off, r.end.row
    // is still the old total row after t.range has shrunk.
    const RangeRef r = ordered(before.range);
    if (on) {
        if (r.end.row >= kLastRow) return std::unexpected(CommandError::message(kNoRoomForTotals));
        // The row below becomes the total row: content there is never
        // written over.
        for (std::uint32_t c = r.start.col;; ++c) {
            // A cell showing part of a spilled result counts as taken too, though its value comes
            // from a formula elsewhere.
            if (sheet.cells().has_content(r.end.row + 1, c) || sheet.spill_anchor(r.end.row + 1, c))
                return std::unexpected(CommandError::message(kNoRoomForTotals));
            if (c == r.end.col) break;
        }
        model::Table& t = sheet.tables.write()[index];
        t.totals_row = true;
        // A1:C5 becomes A1:C6, with row 6 as the total row.
        t.range = RangeRef{r.start, {r.end.row + 1, r.end.col}};
        if (!t.columns.empty()) {
            t.columns.front().totals_label = "Total";
            // The last column gets a sum only if it has no function yet, so a function chosen
            // earlier survives switching the row off and on. In a table of one column the label
            // "Total" takes the cell and no sum is added.
            if (t.columns.size() > 1 && t.columns.back().totals == TotalsFunction::None)
                t.columns.back().totals = TotalsFunction::Sum;
        }
    } else {
        model::Table& t = sheet.tables.write()[index];
        t.totals_row = false;
        // The inner max keeps the unsigned row from wrapping below zero when the table ends in row
        // 0.
        t.range = RangeRef{r.start, {std::max(r.end.row, 1u) - 1, r.end.col}};
        for (std::uint32_t c = r.start.col;; ++c) {
            if (auto w = tx.remove_cell(sheet_index, r.end.row, c); !w)
                return std::unexpected(w.error());
            if (c == r.end.col) break;
        }
    }
    // After switching on, this writes the labels and formulas. After switching off it returns at
    // once, since totals_row is false by then and the cells were removed above.
    write_total_row(tx, sheet_index, index);
    tx.structural = true;
    return Json();
}

// The shared body of the six option commands. Without "on" the flag is flipped; with it, the flag
// is set to that value, and asking for the present value changes nothing.
CommandResult style_option(Engine& engine, const Json& params, TableOption option) {
    auto at = resolve_table_param(engine, params);
    if (!at) return std::unexpected(at.error());
    const std::optional<bool> on = param_bool(params, "on");
    return commit(engine, [&](Transaction& tx) -> CommandResult {
        const model::Sheet* sheet = tx.workbook.find_sheet(at->sheet);
        if (!sheet) return std::unexpected(CommandError::message("no such sheet"));
        if (at->table >= sheet->tables->size()) {
            tx.nothing_changed = true;
            return Json();
        }
        // A copy, because option_field needs a table it may write to while the sheet here is
        // const. The real table is changed further down, through sheet_mut.
        model::Table current = (*sheet->tables)[at->table];
        const bool value = on.value_or(!*option_field(current, option));
        if (value == *option_field(current, option)) {
            tx.nothing_changed = true;
            return Json();
        }
        // The total row also changes the table's range and cells, so it takes its own path. The
        // other options only set a flag.
        if (option == TableOption::Totals) return switch_total_row(tx, at->sheet, at->table, value);
        auto writable = tx.sheet_mut(at->sheet);
        if (!writable) return std::unexpected(writable.error());
        model::Table& t = (*writable)->tables.write()[at->table];
        *option_field(t, option) = value;
        // Turning the Header option off also drops the table's filter criteria.
        if (option == TableOption::Header && !value) t.filter.clear();
        return Json();
    });
}

}  // namespace

// This command and the five after it differ only in the option they pass on.
CommandResult table_header_row(Engine& engine, const Json& params) {
    return style_option(engine, params, TableOption::Header);
}
CommandResult table_total_row(Engine& engine, const Json& params) {
    return style_option(engine, params, TableOption::Totals);
}
CommandResult table_banded_rows(Engine& engine, const Json& params) {
    return style_option(engine, params, TableOption::BandedRows);
}
CommandResult table_banded_columns(Engine& engine, const Json& params) {
    return style_option(engine, params, TableOption::BandedCols);
}
CommandResult table_first_column(Engine& engine, const Json& params) {
    return style_option(engine, params, TableOption::FirstCol);
}
CommandResult table_last_column(Engine& engine, const Json& params) {
    return style_option(engine, params, TableOption::LastCol);
}

// -- Total row -----------------------------------------------------------------

namespace {

// The function number for SUBTOTAL. Those above 100 also leave out rows hidden by hand. Count is
// 103, which counts all non-empty cells, and CountNums is 102, which counts numbers only.
std::optional<int> subtotal_number(TotalsFunction f) noexcept {
    switch (f) {
        case TotalsFunction::Average:
            return 101;
        case TotalsFunction::Count:
            return 103;
        case TotalsFunction::CountNums:
            return 102;
        case TotalsFunction::Max:
            return 104;
        case TotalsFunction::Min:
            return 105;
        case TotalsFunction::Sum:
            return 109;
        case TotalsFunction::StdDev:
            return 107;
        case TotalsFunction::Var:
            return 110;
        case TotalsFunction::None:
        case TotalsFunction::Custom:
            return std::nullopt;
    }
    return std::nullopt;
}

// Names are matched exactly, case included. "sum" isn't in the list: it gets Sum from the
// fallback, as do a missing "function" and any unknown text.
TotalsFunction function_param(const Json& params) {
    constexpr std::pair<std::string_view, TotalsFunction> kNames[] = {
        {"none", TotalsFunction::None},     {"average", TotalsFunction::Average},
        {"count", TotalsFunction::Count},   {"countNums", TotalsFunction::CountNums},
        {"max", TotalsFunction::Max},       {"min", TotalsFunction::Min},
        {"stdDev", TotalsFunction::StdDev}, {"var", TotalsFunction::Var}};
    if (const auto text = param_str(params, "function"))
        for (const auto& [name, f] : kNames)
            if (*text == name) return f;
    return TotalsFunction::Sum;
}

}  // namespace

// Brings the table's last row in line with its columns: a function gives a formula, else a label
// gives a text, else the cell is removed. It does nothing for a missing table or one without a
// total row, so callers needn't test for that. The range must already include the total row.
void write_total_row(Transaction& tx, std::size_t sheet_index, std::size_t index) {
    const model::Sheet* sheet = tx.workbook.find_sheet(sheet_index);
    if (!sheet || index >= sheet->tables->size()) return;
    // A copy, since the loop writes to the workbook that holds the table.
    const model::Table table = (*sheet->tables)[index];
    if (!table.totals_row) return;
    const RangeRef r = ordered(table.range);
    for (std::size_t i = 0; i < table.columns.size(); ++i) {
        const model::TableColumn& column = table.columns[i];
        const auto col = static_cast<std::uint32_t>(r.start.col + i);
        // The function goes before the label, so a first column with both a function and the label
        // "Total" shows the formula. Sum over Price in Table1 gives =SUBTOTAL(109,Table1[Price]).
        if (const auto number = subtotal_number(column.totals)) {
            // Column names go in with their escapes, so Price [USD] or Q1 #
            // still make a formula that reads.
            const std::string text = "=SUBTOTAL(" + std::to_string(*number) + "," + table.name +
                                     "[" + formula::escape_struct_name(column.name) + "])";
            model::Cell cell;
            cell.formula = model::FormulaPtr::make(model::Formula::from_text(text));
            // The new cell replaces the old one whole, so the style the place has now is carried
            // over.
            cell.style = tx.workbook.sheet(sheet_index).style_at(r.end.row, col);
            (void)tx.set_cell(sheet_index, r.end.row, col, std::move(cell));
        } else if (column.totals_label) {
            (void)tx.set_value(sheet_index, r.end.row, col,
                               Value::text_from_str(*column.totals_label));
        } else {
            (void)tx.remove_cell(sheet_index, r.end.row, col);
        }
    }
}

// Sets one column's function and rewrites the total row. With the total row off, the choice is
// only stored and shows once the row is switched on.
CommandResult table_total_function(Engine& engine, const Json& params) {
    auto at = resolve_table_param(engine, params);
    if (!at) return std::unexpected(at.error());
    const auto column = param_str(params, "column");
    if (!column)
        return std::unexpected(
            CommandError::invalid(command_ids::kTableTotalFunction, "missing `column`"));
    const std::string name(*column);
    const TotalsFunction function = function_param(params);
    return commit(engine, [&](Transaction& tx) -> CommandResult {
        auto writable = tx.sheet_mut(at->sheet);
        if (!writable) return std::unexpected(writable.error());
        if (at->table < (*writable)->tables->size()) {
            // A column name that isn't found leaves all functions as they are.
            const auto found = (*(*writable)->tables)[at->table].column_index(name);
            if (found) (*writable)->tables.write()[at->table].columns[*found].totals = function;
        }
        // Runs after the function is stored, since it reads the columns from the transaction's
        // workbook. Choosing "none" brings back the column's label if it has one, else empties the
        // cell.
        write_total_row(tx, at->sheet, at->table);
        tx.structural = true;
        return Json();
    });
}

}  // namespace calvix::engine
