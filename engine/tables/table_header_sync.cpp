// engine/tables/table_header_sync.cpp — renaming table columns from their
// header cells and rewriting the structured references that name them.
#include "engine/tables/table_header_sync.h"

#include <algorithm>
#include <map>
#include <set>

#include "core/name_compare.h"
#include "core/unicode.h"
#include "engine/display/cell_text.h"
#include "engine/helpers/sheet_walks.h"
#include "formula/expr_builder.h"
#include "formula/parser.h"
#include "model/cells/formula.h"
#include "model/workbook.h"

namespace calvix::engine {

namespace {

// The header ranges of one sheet row: column bounds.
using HeaderSpans = std::map<std::pair<std::uint64_t, std::uint32_t>,
                             std::vector<std::pair<std::uint32_t, std::uint32_t>>>;

// Per table: lower-cased column name → column index, and the next number to
// try per lower-cased base name.
struct TableNames {
    // Updated along with each rename, so a later header of the same table is checked against the
    // names already given in this run.
    std::map<std::string, std::size_t> names;
    std::map<std::string, std::uint64_t> counters;
};

// Gathers the header cells to look at: every one when `structural` is set, otherwise just the
// changed cells that fall inside a header span. The set drops duplicates and makes the order
// follow the keys, not the order of the edits.
std::set<calc::CellKey> candidates(const model::Workbook& wb,
                                   std::span<const calc::CellKey> changed, bool structural) {
    std::set<calc::CellKey> out;
    const std::vector<SheetRange> headers = table_header_rows(wb);
    if (structural) {
        for (const SheetRange& h : headers)
            for (std::uint32_t c = h.range.start.col; c <= h.range.end.col; ++c) {
                out.insert({h.sheet, h.range.start.row, c});
                // Leaves before ++c can wrap: with an end column of the largest 32-bit value, the
                // loop condition would stay true for ever.
                if (c == h.range.end.col) break;
            }
        return out;
    }
    HeaderSpans spans;
    for (const SheetRange& h : headers)
        spans[{h.sheet, h.range.start.row}].emplace_back(h.range.start.col, h.range.end.col);
    for (const calc::CellKey& key : changed) {
        const auto it = spans.find({key.sheet, key.row});
        if (it == spans.end()) continue;
        for (const auto& [c0, c1] : it->second)
            if (c0 <= key.col && key.col <= c1) {
                out.insert(key);
                break;
            }
    }
    return out;
}

// The header cell's text as the table takes it.
std::string header_text(const model::Workbook& wb, const model::Sheet& sheet, std::uint32_t row,
                        std::uint32_t col) {
    const Value value = sheet.value_at(row, col);
    if (value.is_text()) return std::string(value.as_text());
    model::CellPtr cell = sheet.cells().get(row, col);
    // With formulas shown, a header holding =1+2 names its column "=1+2", unless the formula is
    // hidden. The stored text lacks the equals sign, so it is put back here.
    if (sheet.show_formulas && cell && cell->has_formula() && !formula_hidden(wb, sheet, row, col))
        return '=' + std::string(cell->formula->text());
    return cell_display_text(wb, sheet, row, col);
}

// Finds the style a rewritten header keeps: the cell's own, else the row's, else the column's,
// else 0. A stored cell wins even with style 0, so the row and column count only where no cell
// exists.
std::uint32_t header_style(const model::Sheet& sheet, std::uint32_t row, std::uint32_t col) {
    if (model::CellPtr cell = sheet.cells().get(row, col)) return cell->style;
    if (const auto it = sheet.rows->find(row); it != sheet.rows->end() && it->second.style)
        return *it->second.style;
    if (const auto it = sheet.cols->find(col); it != sheet.cols->end() && it->second.style)
        return *it->second.style;
    return 0;
}

// The first table with a header row on `row` whose columns include `col`.
std::optional<std::size_t> header_table(const model::Sheet& sheet, std::uint32_t row,
                                        std::uint32_t col) {
    const auto& tables = *sheet.tables;
    for (std::size_t t = 0; t < tables.size(); ++t) {
        const model::Table& table = tables[t];
        // The range's corners are accepted in either column order; sync_one subtracts the same
        // left edge.
        const std::uint32_t c0 = std::min(table.range.start.col, table.range.end.col);
        const std::uint32_t c1 = std::max(table.range.start.col, table.range.end.col);
        if (table.header_row && table.range.start.row == row && table.range.end.row >= row &&
            c0 <= col && col <= c1)
            return t;
    }
    return std::nullopt;
}

// Renames the column of one header cell; appends a rename that formulas must
// follow.
void sync_one(model::Workbook& wb, const calc::CellKey& key,
              std::map<std::pair<std::uint64_t, std::size_t>, TableNames>& per_table,
              std::vector<ColumnRename>& renames) {
    const model::Sheet* sheet = wb.find_sheet(key.sheet);
    if (!sheet) return;
    const auto t = header_table(*sheet, key.row, key.col);
    if (!t) return;
    const model::Table& table = (*sheet->tables)[*t];
    // Zero-based place in the table: for B2:D5, a header at column index 2 gives 2 - 1 = 1, the
    // second column.
    const std::size_t i = key.col - std::min(table.range.start.col, table.range.end.col);
    // Where the range is wider than the column list, the extra header cells have no column to
    // rename.
    if (i >= table.columns.size()) return;
    const std::string old = table.columns[i].name;

    const std::string text = header_text(wb, *sheet, key.row, key.col);
    model::CellPtr cell = sheet->cells().get(key.row, key.col);
    const bool plain = sheet->value_at(key.row, key.col).is_text() && cell && !cell->has_formula();
    // Returns before asking for writable access, so a header already in step causes no write. A
    // formula or number header goes on even when its text matches, because the cell must still
    // become plain text.
    if (plain && text == old) return;

    // The names are loaded once per table, by the first header that needs work.
    auto [entry, fresh] = per_table.try_emplace({key.sheet, *t});
    TableNames& names = entry->second;
    if (fresh)
        for (std::size_t c = 0; c < table.columns.size(); ++c)
            names.names[lowercase_full(table.columns[c].name)] = c;
    // Frees the old name so the column cannot clash with itself. The index check keeps the entry
    // when it belongs to another column of the same name.
    if (const auto it = names.names.find(lowercase_full(old));
        it != names.names.end() && it->second == i)
        names.names.erase(it);

    // Trimming only decides whether the header is blank: " Lead" keeps its space, while a blank
    // third header becomes "Column3".
    const std::string base =
        trim_white_space(text).empty() ? "Column" + std::to_string(i + 1) : text;
    const std::string lower_base = lowercase_full(base);
    // Numbering starts at 2 and carries on across the run. With Region taken, "region" becomes
    // "region2" and leaves the counter at 3, so a following "Region" goes straight to "Region3".
    std::uint64_t& counter = names.counters.try_emplace(lower_base, 2).first->second;
    std::string final_name = base;
    // Columns not yet visited still hold their names. If Region and Cost are swapped in one edit,
    // the first becomes "Cost2", and the second then gets the freed "Region".
    while (names.names.contains(lowercase_full(final_name))) {
        final_name = base + std::to_string(counter);
        ++counter;
    }
    names.names[lowercase_full(final_name)] = i;

    // Taken out before the writable calls, so nothing after them reads through `sheet` or `table`.
    const std::string table_name = table.name;
    const RangeRef range = table.range;
    const std::uint32_t style = header_style(*sheet, key.row, key.col);
    model::Sheet& out = wb.sheet_mut(key.sheet);
    out.tables.write()[*t].columns[i].name = final_name;
    if (!(plain && final_name == text)) {
        // A header cell lies on the grid: the write is never refused.
        (void)out.set_cell(key.row, key.col,
                           model::Cell{Value::text_from_str(final_name), {}, style});
    }
    // References match names without regard to ASCII case, so Cost to COST needs no rewriting.
    if (!eq_ignore_ascii_case(final_name, old))
        renames.push_back({table_name, old, key.sheet, range, final_name});
}

// Rewrites every formula of the workbook that names a renamed column.
void rewrite_formulas(model::Workbook& wb, std::span<const ColumnRename> renames) {
    for (std::size_t s = 0; s < wb.sheets.size(); ++s) {
        for (const auto& [at, formula] : formula_cells(wb.sheet(s))) {
            std::optional<formula::Expr> tree = formula->tree();
            if (!tree) continue;
            bool changed = false;
            formula::Expr rewritten = formula::rewrite(
                std::move(*tree), [&](formula::RewriteContext& ctx, formula::Node node) {
                    return rename_structured_refs(ctx, node, renames, s, at, changed);
                });
            // Asking for the writable sheet only after a real change keeps sheets with no affected
            // formula from being written.
            if (!changed) continue;
            model::Formula next = model::Formula::from_tree(std::move(rewritten));
            // The tree carries only the expression, so the array and dynamic settings are copied
            // over from the old formula.
            next.set_array(formula->array());
            next.set_dynamic(formula->dynamic());
            wb.sheet_mut(s).set_formula(at.row, at.col, model::FormulaPtr::make(std::move(next)));
        }
    }
}

}  // namespace

std::optional<formula::NodeId> rename_structured_refs(formula::RewriteContext& ctx,
                                                      formula::Node node,
                                                      std::span<const ColumnRename> renames,
                                                      std::uint64_t sheet, CellRef cell,
                                                      bool& changed) {
    if (!node.is(formula::ExprKind::StructRef)) return std::nullopt;
    formula::StructRef ref = node.struct_ref().to_owned();
    bool touched = false;
    for (const ColumnRename& rename : renames) {
        // A reference without a table name, such as [@Cost], means the table around its own cell,
        // so sheet and range decide instead of the name.
        const bool applies = ref.table.empty()
                                 ? sheet == rename.sheet && rename.range.contains(cell)
                                 : eq_ignore_ascii_case(ref.table, rename.table);
        if (!applies) continue;
        // Both ends of a column span are checked, so [Cost]:[Qty] follows a rename of either one.
        for (std::optional<std::string>* col : {&ref.first_col, &ref.last_col}) {
            if (*col && eq_ignore_ascii_case(**col, rename.old_name)) {
                **col = rename.new_name;
                touched = true;
            }
        }
    }
    if (!touched) return std::nullopt;
    // Only ever set to true, because the caller shares one flag across all nodes of a formula.
    changed = true;
    return ctx.builder().struct_ref(ref);
}

void sync_table_headers(model::Workbook& wb, std::span<const calc::CellKey> changed,
                        bool& structural) {
    bool any_table = false;
    for (std::size_t s = 0; s < wb.sheets.size() && !any_table; ++s)
        any_table = !wb.sheet(s).tables->empty();
    if (!any_table) return;

    std::map<std::pair<std::uint64_t, std::size_t>, TableNames> per_table;
    std::vector<ColumnRename> renames;
    // Every header is settled before any formula is touched, so one pass over the workbook applies
    // all renames together.
    for (const calc::CellKey& key : candidates(wb, changed, structural))
        sync_one(wb, key, per_table, renames);
    // Leaves `structural` as the caller set it, also when a header was rewritten but no formula
    // has to follow.
    if (renames.empty()) return;
    rewrite_formulas(wb, renames);
    structural = true;
}

}  // namespace calvix::engine
