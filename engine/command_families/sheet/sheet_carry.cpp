// engine/command_families/sheet/sheet_carry.cpp — the edited sheet's own contents carried
// through a structural edit, and drawn objects re-anchored on line edits.
#include "engine/command_families/sheet/sheet_carry.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "core/limits.h"
#include "core/name_compare.h"
#include "engine/command_families/sheet/structure_edits.h"
#include "model/geometry.h"
#include "model/objects/auto_filter.h"
#include "model/objects/chart.h"
#include "model/objects/comment.h"
#include "model/objects/hyperlink.h"
#include "model/objects/picture.h"
#include "model/objects/pivot_table.h"
#include "model/objects/shape.h"
#include "model/objects/sparkline.h"
#include "model/objects/table.h"
#include "model/page_setup.h"
#include "model/protection/edit_range.h"
#include "model/rules/conditional_format.h"
#include "model/rules/data_validation.h"
#include "model/sheet.h"

namespace calvix::engine {

namespace {

using formula::SheetEdit;

// -- Ranges -----------------------------------------------------------------------

// Every range carried, the deleted ones dropped; true when anything changed.
bool shift_range_list(std::vector<RangeRef>& ranges, const SheetEdit& edit) {
    // The result is built aside and swapped in when something differs. A dropped range is an empty
    // optional, which is unequal to the range it came from and so counts as a change.
    bool changed = false;
    std::vector<RangeRef> out;
    out.reserve(ranges.size());
    for (const RangeRef& r : ranges) {
        const std::optional<RangeRef> moved = shift_range_ref(r, edit);
        if (moved) out.push_back(*moved);
        changed |= moved != std::optional<RangeRef>(r);
    }
    if (changed) ranges = std::move(out);
    return changed;
}

void shift_merges(model::Sheet& sheet, const SheetEdit& edit) {
    if (sheet.merges->empty()) return;
    // Works on a copy, so the shared list is replaced just when a merge moved, shrank or went. A
    // merge of rows 3 to 4 in one column that loses row 4 is down to one cell and is dropped.
    std::vector<RangeRef> merges = *sheet.merges;
    bool changed = shift_range_list(merges, edit);
    // A merge left with one cell is no merge.
    changed |= std::erase_if(merges, [](const RangeRef& r) { return r.start == r.end; }) > 0;
    if (changed) sheet.merges.set(std::move(merges));
}

// The top-left cell of a rule's first range.
std::optional<CellRef> first_cell(const std::vector<RangeRef>& ranges) {
    if (ranges.empty()) return std::nullopt;
    const RangeRef& r = ranges.front();
    // Takes the smaller row and column, so a range with its corners swapped gives the same cell.
    return CellRef{std::min(r.start.row, r.end.row), std::min(r.start.col, r.end.col)};
}

// Validations, conditional formats and allow-edit ranges: ranges carried,
// then the rules' formulas (relative references keep their offset from the
// rule's first cell), then the rules left without a range dropped.
void shift_rules(model::Sheet& sheet, const SheetEdit& edit) {
    // One entry per rule, at the rule's own index; the formula step below looks the shifts up by
    // that index.
    std::vector<RuleShift> validation_moves;
    std::vector<RuleShift> format_moves;
    const auto carry = [&](auto& cow, std::vector<RuleShift>& moves) {
        if (cow->empty()) return;
        auto list = *cow;
        bool changed = false;
        for (auto& rule : list) {
            // The first cell is read on both sides of the shift. If it goes from row 5 to row 7,
            // dr is 2 and dc is 0; a rule that lost its ranges keeps a shift of zero.
            const std::optional<CellRef> before = first_cell(rule.ranges);
            changed |= shift_range_list(rule.ranges, edit);
            const std::optional<CellRef> after = first_cell(rule.ranges);
            RuleShift shift;
            if (before && after) {
                shift.dr = std::int64_t(after->row) - before->row;
                shift.dc = std::int64_t(after->col) - before->col;
            }
            // Pushed even for a rule without ranges left, or the shifts of the rules after it
            // would be off by one.
            moves.push_back(shift);
        }
        if (changed) cow.set(std::move(list));
    };
    carry(sheet.validations, validation_moves);
    carry(sheet.cond_formats, format_moves);
    // Runs after the ranges have been carried, when the shifts are known, and before the empty
    // rules are pruned, while the list positions still match them.
    carry_rule_formulas(
        sheet, [&]() -> model::Sheet& { return sheet; }, sheet.name, edit,
        [&](bool validation, std::size_t i) {
            const auto& moves = validation ? validation_moves : format_moves;
            // An index without a recorded shift is treated as a rule that did not move.
            return i < moves.size() ? moves[i] : RuleShift{};
        });
    // Tests the list read-only first, so one without empty rules is not opened for writing.
    const auto prune = [](auto& cow) {
        if (std::any_of(cow->begin(), cow->end(), [](const auto& r) { return r.ranges.empty(); }))
            std::erase_if(cow.write(), [](const auto& r) { return r.ranges.empty(); });
    };
    if (!sheet.edit_ranges->empty()) {
        auto list = *sheet.edit_ranges;
        bool changed = false;
        // These ranges get no formula step, so they are carried and pruned on the spot.
        for (model::EditRange& e : list) changed |= shift_range_list(e.ranges, edit);
        if (changed) sheet.edit_ranges.set(std::move(list));
        prune(sheet.edit_ranges);
    }
    prune(sheet.cond_formats);
    prune(sheet.validations);
}

// -- Tables -----------------------------------------------------------------------

// Table columns removed or added for sheet columns [at, at + count) deleted
// or inserted; `range` is the table's range before the edit.
void adjust_table_columns(model::Table& table, std::uint32_t at, std::uint32_t count, bool insert) {
    const std::uint32_t c1 = std::min(table.range.start.col, table.range.end.col);
    const std::uint32_t c2 = std::max(table.range.start.col, table.range.end.col);
    if (!insert) {
        // Cuts the deleted columns down to the part inside the table. For a table on columns 2 to
        // 6 and a deletion of 5 columns from 4, stop is 7 and from is 4, so the entries 2, 3 and 4
        // of the column list go.
        const std::uint64_t stop =
            std::min<std::uint64_t>(std::uint64_t(c2) + 1, std::uint64_t(at) + count);
        const std::uint32_t from = std::max(at, c1);
        // The deletion lies wholly beside the table, so the list stays.
        if (stop <= from) return;
        const std::size_t first = from - c1;
        const std::size_t last = static_cast<std::size_t>(stop - c1);
        // A list shorter than the range implies is left as it is; erasing would run past its end.
        if (table.columns.size() < last) return;
        table.columns.erase(table.columns.begin() + static_cast<std::ptrdiff_t>(first),
                            table.columns.begin() + static_cast<std::ptrdiff_t>(last));
        return;
    }
    // Inserting at the table's first column pushes the whole table along, and inserting behind its
    // last leaves it alone. Just a position strictly inside widens it: for columns 2 to 6 that is
    // 3 to 6.
    if (!(c1 < at && at <= c2)) return;
    // Numbering starts one above the present column count: a table of 3 columns first tries
    // "Column4", and goes on to "Column5" if that name is taken in any letter case. Columns added
    // earlier in the loop are in the list too, so they are seen as taken.
    std::size_t counter = table.columns.size();
    const auto taken = [&](const std::string& name) {
        return std::any_of(
            table.columns.begin(), table.columns.end(),
            [&](const model::TableColumn& c) { return eq_ignore_ascii_case(c.name, name); });
    };
    for (std::uint32_t k = 0; k < count; ++k) {
        std::string name;
        do {
            ++counter;
            name = "Column" + std::to_string(counter);
        } while (taken(name));
        model::TableColumn column;
        column.name = std::move(name);
        // Adding k keeps the new columns in order from left to right. The cap covers a list
        // shorter than the table's range.
        const std::size_t pos = std::min<std::size_t>(at - c1 + k, table.columns.size());
        table.columns.insert(table.columns.begin() + static_cast<std::ptrdiff_t>(pos),
                             std::move(column));
    }
}

// Tables carried; `columns_of` decides for each table whether and how its
// columns change (before the range is replaced).
template <class Columns>
void shift_tables(model::Sheet& sheet, const SheetEdit& edit, Columns columns_of) {
    if (sheet.tables->empty()) return;
    std::vector<model::Table> tables = *sheet.tables;
    bool changed = false;
    // Marks instead of erasing, so the indexes stay valid until the kept tables are collected at
    // the end.
    std::vector<bool> deleted(tables.size(), false);
    for (std::size_t i = 0; i < tables.size(); ++i) {
        model::Table& t = tables[i];
        const std::optional<RangeRef> moved = shift_range_ref(t.range, edit);
        if (!moved) {
            deleted[i] = true;
            changed = true;
            continue;
        }
        // The column count is compared as well as the range, since columns_of can change the list.
        // It has to run before t.range is replaced, because adjust_table_columns works from the
        // old range.
        const std::size_t before = t.columns.size();
        columns_of(t);
        changed |= before != t.columns.size() || *moved != t.range;
        t.range = *moved;
        // A table whose last column was removed goes with it.
        if (t.columns.empty()) deleted[i] = true;
    }
    if (!changed) return;
    std::vector<model::Table> kept;
    for (std::size_t i = 0; i < tables.size(); ++i)
        if (!deleted[i]) kept.push_back(std::move(tables[i]));
    sheet.tables.set(std::move(kept));
}

void shift_autofilter(model::Sheet& sheet, const SheetEdit& edit) {
    if (!sheet.autofilter->has_value()) return;
    const std::optional<RangeRef> moved = shift_range_ref((*sheet.autofilter)->range, edit);
    // An unchanged filter returns before write(), so the shared value is not touched.
    if (moved == std::optional<RangeRef>((*sheet.autofilter)->range)) return;
    if (!moved) {
        sheet.autofilter.write().reset();
        return;
    }
    sheet.autofilter.write()->range = *moved;
}

void shift_print_area(model::Sheet& sheet, const SheetEdit& edit) {
    if (!sheet.print->print_area) return;
    const std::optional<RangeRef> moved = shift_range_ref(*sheet.print->print_area, edit);
    // A print area that was deleted is assigned as none, which clears it; one that did not move
    // causes no write.
    if (moved != sheet.print->print_area) sheet.print.write().print_area = moved;
}

// A map keyed by cell rebuilt with each key through `move` (none: dropped).
template <class Map, class Move>
void rekey(Cow<Map>& cow, Move move) {
    if (cow->empty()) return;
    bool changed = false;
    std::vector<std::pair<CellRef, typename Map::mapped_type>> out;
    out.reserve(cow->size());
    // The entries are gathered in a list first, because a new key may equal the old key of an
    // entry still waiting to be moved.
    for (const auto& [at, value] : *cow) {
        const std::optional<CellRef> to = move(at);
        changed |= to != std::optional<CellRef>(at);
        if (to) out.emplace_back(*to, value);
    }
    if (!changed) return;
    // A moved block can jump over other cells, so the new keys may be out of order. Sorting makes
    // the end the right hint for each insertion below.
    std::stable_sort(out.begin(), out.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    Map rebuilt;
    for (auto& [at, value] : out) rebuilt.emplace_hint(rebuilt.end(), at, std::move(value));
    cow.set(std::move(rebuilt));
}

// Passes the cell through as a one-cell range, so single cells follow the same rules as ranges do.
std::optional<CellRef> carried_cell(CellRef at, const SheetEdit& edit) {
    const std::optional<RangeRef> r = shift_range_ref(RangeRef{at, at}, edit);
    if (!r) return std::nullopt;
    return r->start;
}

// -- Lines --------------------------------------------------------------------------

struct LineEdit {
    bool columns = false;
    std::uint32_t at = 0;
    std::uint32_t count = 0;
    bool insert = false;

    std::uint32_t last() const noexcept { return columns ? kLastCol : kLastRow; }
    // Line p after the edit: none when deleted; an insertion may carry it
    // past the last line (the caller decides what then happens).
    std::optional<std::uint64_t> moved(std::uint32_t p) const noexcept {
        if (p < at) return p;
        // Returned in 64 bits so that a result past the grid can be told from a valid line instead
        // of wrapping.
        if (insert) return std::uint64_t(p) + count;
        if (std::uint64_t(p) < std::uint64_t(at) + count) return std::nullopt;
        return p - count;
    }
    // The line, or none when deleted or pushed past the last line.
    std::optional<std::uint32_t> on_grid(std::uint32_t p) const noexcept {
        const auto m = moved(p);
        if (!m || *m > last()) return std::nullopt;
        return static_cast<std::uint32_t>(*m);
    }
    std::optional<CellRef> cell(CellRef c) const noexcept {
        const auto m = on_grid(columns ? c.col : c.row);
        if (!m) return std::nullopt;
        // The coordinate on the other axis is carried over unchanged.
        return columns ? CellRef{c.row, *m} : CellRef{*m, c.col};
    }
};

void shift_line_records(Cow<model::LineMap>& cow, const LineEdit& e) {
    // The map is ordered, so if its last record lies before the edit no record moves.
    if (cow->empty() || cow->rbegin()->first < e.at) return;
    model::LineMap rebuilt;
    for (const auto& [line, info] : *cow) {
        // A line edit keeps the surviving lines in their order, so each record can be added at the
        // end without sorting.
        if (const auto to = e.on_grid(line)) rebuilt.emplace_hint(rebuilt.end(), *to, info);
    }
    cow.set(std::move(rebuilt));
}

// Where a drawn object's bottom-right corner lies: its cell and the offset
// from that cell's top-left corner.
struct FarCorner {
    std::uint32_t col = 0;
    std::uint32_t row = 0;
    float dx = 0;
    float dy = 0;
};

template <class Each>
void each_anchor(model::Sheet& sheet, bool write, Each each) {
    // Without `write` each callback gets a copy of the anchor, so measuring does not open the
    // shared lists for writing.
    const auto walk = [&](auto& cow) {
        if (cow->empty()) return;
        if (write) {
            for (auto& o : cow.write()) each(o.anchor);
        } else {
            for (const auto& o : *cow) {
                model::Anchor a = o.anchor;
                each(a);
            }
        }
    };
    // This order is what pairs the objects with their measured corners: object_far_corners fills
    // its list in it and reanchor_objects reads the list back by position.
    walk(sheet.charts);
    walk(sheet.images);
    walk(sheet.shapes);
}

std::vector<FarCorner> object_far_corners(model::Sheet& sheet) {
    std::vector<FarCorner> out;
    each_anchor(sheet, false, [&](const model::Anchor& a) {
        // Adds up the cell's left edge, the offset inside it and the width, a negative width
        // counting as 0. The sum is then turned back into a column and a remainder, so it follows
        // that column when lines move.
        const double x =
            sheet.col_left(a.cell.col) + a.dx + std::max(0.0, static_cast<double>(a.width));
        const double y =
            sheet.row_top(a.cell.row) + a.dy + std::max(0.0, static_cast<double>(a.height));
        FarCorner f;
        // Uses the line sizes as they stand at the call, so it has to run before the line records
        // are shifted.
        f.col = model::index_at_offset(x, sheet.default_col_width, *sheet.cols, kMaxCols);
        f.row = model::index_at_offset(y, sheet.default_row_height, *sheet.rows, kMaxRows);
        f.dx = static_cast<float>(x - sheet.col_left(f.col));
        f.dy = static_cast<float>(y - sheet.row_top(f.row));
        out.push_back(f);
    });
    return out;
}

void reanchor_objects(model::Sheet& sheet, const std::vector<FarCorner>& corners,
                      const LineEdit& e) {
    if (corners.empty()) return;
    // A line moved on the edited axis; a deleted one falls back, one pushed
    // past the grid is held at the last line.
    const auto move = [&](std::uint32_t p, std::uint32_t fallback) -> std::uint32_t {
        // For deleted lines the caller supplies the fallback. The cap at the last line keeps an
        // object on the grid where a comment or a link would be dropped.
        const auto m = e.moved(p);
        if (!m) return fallback;
        return static_cast<std::uint32_t>(std::min<std::uint64_t>(*m, e.last()));
    };
    std::size_t k = 0;
    each_anchor(sheet, true, [&](model::Anchor& a) {
        // The counter advances before any early return, so a skipped object still uses up its
        // corner and the next one gets its own.
        const FarCorner& far = corners[k++];
        if (a.mode == model::AnchorMode::Absolute) return;
        std::uint32_t& line = e.columns ? a.cell.col : a.cell.row;
        // An anchor on a deleted line takes line `at`, the place where the lines behind the
        // deletion close up.
        line = move(line, e.at);
        // Other objects keep their size and just follow their cell.
        if (a.mode != model::AnchorMode::MoveAndSize) return;
        FarCorner f = far;
        std::uint32_t& far_line = e.columns ? f.col : f.row;
        far_line = move(far_line, line);
        // Measures the size anew between the two carried corners. For an object from row 2 to row
        // 6, deleting rows 4 and 5 brings the far corner to row 4, and the object gets shorter by
        // those two rows; lines inserted between the corners make it taller.
        const double w = sheet.col_left(f.col) + f.dx - (sheet.col_left(a.cell.col) + a.dx);
        const double h = sheet.row_top(f.row) + f.dy - (sheet.row_top(a.cell.row) + a.dy);
        a.width = static_cast<float>(std::max(0.0, w));
        a.height = static_cast<float>(std::max(0.0, h));
    });
}

}  // namespace

// Serves edits that move blocks of cells. Line records, drawn objects and pivot tables are not
// handled here; move_columns_command sees to the first two itself.
void adjust_sheet_for_edit(model::Sheet& sheet, const formula::SheetEdit& edit) {
    shift_merges(sheet, edit);
    shift_rules(sheet, edit);
    // Both pointers are null for any other kind of edit, such as a moved block, and then the
    // tables' column lists stay as they are.
    const auto* cells_edit = std::get_if<SheetEdit::InsertCells>(&edit.kind);
    const auto* cells_delete = std::get_if<SheetEdit::DeleteCells>(&edit.kind);
    shift_tables(sheet, edit, [&](model::Table& t) {
        const RangeRef* band = cells_edit     ? &cells_edit->range
                               : cells_delete ? &cells_delete->range
                                              : nullptr;
        const bool horizontal =
            cells_edit ? cells_edit->horizontal : cells_delete && cells_delete->horizontal;
        // Cells shifted along the columns do not change which columns a table has.
        if (!band || !horizontal) return;
        const std::uint32_t top = std::min(t.range.start.row, t.range.end.row);
        const std::uint32_t bottom = std::max(t.range.start.row, t.range.end.row);
        // The columns change just when the block covers every row of the table. For a table on
        // rows 2 to 8, a block on rows 0 to 9 does and one on rows 4 to 5 does not.
        if (!(band->start.row <= top && bottom <= band->end.row)) return;
        adjust_table_columns(t, band->start.col, band->end.col - band->start.col + 1,
                             cells_edit != nullptr);
    });
    shift_autofilter(sheet, edit);
    const auto carry = [&](CellRef at) { return carried_cell(at, edit); };
    rekey(sheet.cell_pictures, carry);
    rekey(sheet.comments, carry);
    rekey(sheet.hyperlinks, carry);
    if (!sheet.sparklines->empty()) {
        bool changed = false;
        auto list = *sheet.sparklines;
        for (model::Sparkline& s : list) {
            // A sparkline whose cell went keeps the cell it had.
            if (const auto to = carry(s.cell); to && *to != s.cell) {
                s.cell = *to;
                changed = true;
            }
        }
        if (changed) sheet.sparklines.set(std::move(list));
    }
    shift_print_area(sheet, edit);
}

void adjust_sheet_for_line_edit(model::Sheet& sheet, bool columns, std::uint32_t at,
                                std::uint32_t count, bool insert) {
    // The same edit in two forms: `e` for single lines and cells, `edit` for the range and formula
    // routines. Both must describe the same lines.
    const LineEdit e{columns, at, count, insert};
    const SheetEdit edit = insert ? SheetEdit(SheetEdit::InsertLines{at, count, columns})
                                  : SheetEdit(SheetEdit::DeleteLines{at, count, columns});
    // Measured first, while cells, line sizes and anchors still belong together; the next step
    // already renumbers the sizes.
    const std::vector<FarCorner> corners = object_far_corners(sheet);
    shift_line_records(columns ? sheet.cols : sheet.rows, e);
    shift_merges(sheet, edit);
    shift_rules(sheet, edit);
    shift_tables(sheet, edit, [&](model::Table& t) {
        // Row edits change a table's range but not its list of columns.
        if (columns) adjust_table_columns(t, at, count, insert);
    });
    shift_autofilter(sheet, edit);
    // Whatever sits on a deleted line, or is pushed past the last line, goes.
    const auto move = [&](CellRef c) { return e.cell(c); };
    rekey(sheet.cell_pictures, move);
    rekey(sheet.comments, move);
    rekey(sheet.hyperlinks, move);
    // Comes after the line records were shifted, because the new sizes are measured with the line
    // sizes in their new places.
    reanchor_objects(sheet, corners, e);
    if (!sheet.sparklines->empty()) {
        auto list = *sheet.sparklines;
        bool changed = false;
        std::vector<model::Sparkline> kept;
        for (model::Sparkline& s : list) {
            const auto to = e.cell(s.cell);
            changed |= to != std::optional<CellRef>(s.cell);
            // A sparkline on a deleted line, or pushed past the last one, is dropped here, whereas
            // adjust_sheet_for_edit lets it keep its cell.
            if (!to) continue;
            s.cell = *to;
            kept.push_back(std::move(s));
        }
        // The entries were moved out of a private copy, so when nothing changed both lists are
        // discarded and the sheet's own stays intact.
        if (changed) sheet.sparklines.set(std::move(kept));
    }
    shift_print_area(sheet, edit);
    if (!sheet.pivots->empty()) {
        auto list = *sheet.pivots;
        bool changed = false;
        std::vector<model::PivotTable> kept;
        for (model::PivotTable& p : list) {
            std::uint32_t& line = columns ? p.anchor.col : p.anchor.row;
            const auto m = e.moved(line);
            // Pushed off the grid: the report has no place left.
            if (m && *m > e.last()) {
                changed = true;
                continue;
            }
            const std::uint32_t to = m ? static_cast<std::uint32_t>(*m) : at;
            changed |= to != line;
            line = to;
            // The range is carried apart from the anchor and may become none while the report
            // itself stays.
            if (p.last_range) {
                const std::optional<RangeRef> r = shift_range_ref(*p.last_range, edit);
                changed |= r != p.last_range;
                p.last_range = r;
            }
            kept.push_back(std::move(p));
        }
        if (changed) sheet.pivots.set(std::move(kept));
    }
}

}  // namespace calvix::engine
