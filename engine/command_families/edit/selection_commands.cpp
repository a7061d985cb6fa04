// engine/command_families/edit/selection_commands.cpp — the seven selection commands.
// They write the document's selection in place: no workbook version, no
// undo step; each reports the new selection.
#include "engine/command_families/edit/selection_commands.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "core/limits.h"
#include "engine/command_families/edit/selection_commands.h"
#include "engine/command_kit/param_readers.h"
#include "engine/engine.h"
#include "engine/helpers/sheet_regions.h"
#include "engine/limits.h"
#include "model/protection/sheet_protection.h"
#include "model/workbook.h"

namespace calvix::engine {

using Json = nlohmann::json;

namespace {

// An empty range list stands for the active cell alone, so callers get a usable range without
// testing for emptiness; with D4 active and no ranges the result is D4:D4.
RangeRef selection_last_range(const Selection& s) {
    return s.ranges.empty() ? RangeRef{s.active, s.active} : s.ranges.back();
}

Json selection_result(const Selection& s) {
    return Json{{"selection", selection_text(s.ranges)}, {"active", s.active.to_a1()}};
}

// The active document with an existing active sheet.
[[nodiscard]] calvix::Expected<std::pair<Document*, const model::Sheet*>, CommandError>
document_and_sheet(Engine& engine) {
    auto doc = engine.active_document();
    if (!doc) return std::unexpected(doc.error());
    // The document keeps its active sheet as an index, which is looked up on each call; an index
    // that finds no sheet is reported as the no-workbook error, so callers may use the sheet
    // pointer unchecked.
    const model::Sheet* sheet = (*doc)->workbook().find_sheet((*doc)->active_sheet());
    if (!sheet) return std::unexpected(CommandError::no_workbook());
    return std::make_pair(*doc, sheet);
}

// A JSON whole number within signed 64 bits, else 0.
std::int64_t whole_number(const Json& params, const char* key) {
    const Json* it = param_member(params, key);
    if (!it) return 0;
    // The JSON library answers true to is_number_integer for unsigned numbers too, hence the
    // second test. A parsed -3 takes this branch and a parsed 3 the unsigned one below; a float
    // such as 1.0 matches neither and reads as 0.
    if (it->is_number_integer() && !it->is_number_unsigned()) return it->get<std::int64_t>();
    if (it->is_number_unsigned()) {
        const auto u = it->get<std::uint64_t>();
        return u <= static_cast<std::uint64_t>(INT64_MAX) ? static_cast<std::int64_t>(u) : 0;
    }
    return 0;
}

// Clamping happens in signed 64 bits before narrowing, so a step above the first row, -1, becomes
// 0 and does not wrap to a huge row number.
std::uint32_t clamp_to(std::int64_t v, std::uint32_t last) {
    return static_cast<std::uint32_t>(std::clamp<std::int64_t>(v, 0, last));
}

// A sum can overflow only when both operands have the same sign, so the sign of `b` alone tells
// which limit to return.
std::int64_t sat_add(std::int64_t a, std::int64_t b) {
    std::int64_t out;
    if (__builtin_add_overflow(a, b, &out)) return b > 0 ? INT64_MAX : INT64_MIN;
    return out;
}

int sign(std::int64_t v) {
    return (v > 0) - (v < 0);
}

// The column map holds entries for some columns only; one without an entry counts as visible.
bool col_hidden(const model::Sheet& sheet, std::uint32_t col) {
    const auto it = sheet.cols->find(col);
    return it != sheet.cols->end() && it->second.hidden;
}

// At the edge of the grid the result equals `at`, as it does when both steps are 0. The loops in
// selection_move rely on that equality to know they can go no further.
CellRef step_cell(CellRef at, int sr, int sc) {
    return CellRef{clamp_to(std::int64_t{at.row} + sr, kLastRow),
                   clamp_to(std::int64_t{at.col} + sc, kLastCol)};
}

}  // namespace

bool may_select_cell(const model::Workbook& workbook, std::size_t sheet_index, CellRef cell) {
    const model::Sheet* sheet = workbook.find_sheet(sheet_index);
    if (!sheet || !sheet->protection->has_value()) return true;
    const model::SheetProtection& p = **sheet->protection;
    // The locked flag belongs to the cell's style, so an empty cell is judged by the style that
    // applies at its position.
    const bool locked = workbook.styles->get(sheet->style_at(cell.row, cell.col)).protection.locked;
    return locked ? p.select_locked : p.select_unlocked;
}

namespace edit {

CommandResult select_all(Engine& engine, const Json&) {
    auto ds = document_and_sheet(engine);
    if (!ds) return std::unexpected(ds.error());
    auto [doc, sheet] = *ds;
    Selection& s = doc->selection;
    RangeRef region = current_region(*sheet, s.active.row, s.active.col);
    // Repeating the command widens the selection. With B2 active inside data at A1:C5, the first
    // call selects A1:C5; the second finds that region already selected and takes the whole sheet.
    // A region of one cell goes to the whole sheet at once.
    if (region.start == region.end || region == selection_last_range(s))
        region = RangeRef{{0, 0}, {kLastRow, kLastCol}};
    // All earlier ranges are dropped, but the active cell is left alone, so it can differ from the
    // anchor set below.
    s.ranges = {region};
    s.anchor = region.start;
    return Json{{"selection", selection_text(s.ranges)}};
}

// Whole columns (or rows) of the last range's span; the anchor goes to the
// first row (column) of its first column (row); the active cell stays.
CommandResult select_lines(Engine& engine, bool rows) {
    auto doc = engine.active_document();
    if (!doc) return std::unexpected(doc.error());
    Selection& s = (*doc)->selection;
    const RangeRef l = selection_last_range(s);
    if (rows) {
        // The ends are ordered here because the last range may run backwards, while the anchor
        // keeps the row of `start` as it stands. From C3:E7 this gives rows 3 to 7 with the anchor
        // at A3; the column branch gives C to E with the anchor at C1.
        s.ranges = {RangeRef{{std::min(l.start.row, l.end.row), 0},
                             {std::max(l.start.row, l.end.row), kLastCol}}};
        s.anchor = CellRef{l.start.row, 0};
    } else {
        s.ranges = {RangeRef{{0, std::min(l.start.col, l.end.col)},
                             {kLastRow, std::max(l.start.col, l.end.col)}}};
        s.anchor = CellRef{0, l.start.col};
    }
    return Json{{"selection", selection_text(s.ranges)}};
}

CommandResult select_column(Engine& engine, const Json&) {
    return select_lines(engine, false);
}

CommandResult select_row(Engine& engine, const Json&) {
    return select_lines(engine, true);
}

CommandResult select_current_region(Engine& engine, const Json&) {
    auto ds = document_and_sheet(engine);
    if (!ds) return std::unexpected(ds.error());
    auto [doc, sheet] = *ds;
    Selection& s = doc->selection;
    // Unlike select_all, this takes the region as found, even a single cell, and repeating it
    // never widens to the sheet.
    const RangeRef region = current_region(*sheet, s.active.row, s.active.col);
    s.ranges = {region};
    s.anchor = region.start;
    return Json{{"selection", selection_text(s.ranges)}};
}

CommandResult selection_set(Engine& engine, const Json& params) {
    auto doc = engine.active_document();
    if (!doc) return std::unexpected(doc.error());
    Document& d = **doc;
    // An explicit "sheet" switches sheets, and so does a sheet name inside the address:
    // "Sheet2!A1" switches, "A1" does not. "cell" is looked at only when "range" is not a string.
    bool switch_sheet = params.is_object() && params.contains("sheet");
    if (!switch_sheet && params.is_object()) {
        const Json* text = nullptr;
        if (auto it = params.find("range"); it != params.end() && it->is_string())
            text = &*it;
        else if (auto c = params.find("cell"); c != params.end() && c->is_string())
            text = &*c;
        switch_sheet = text && text->get_ref<const std::string&>().find('!') != std::string::npos;
    }
    if (switch_sheet) {
        auto sheet = sheet_arg(engine, params);
        if (!sheet) return std::unexpected(sheet.error());
        d.set_active_sheet(*sheet);
    }
    // The addresses are read after the switch, so the active sheet is already the one they refer
    // to.
    auto ranges = ranges_arg(engine, params);
    if (!ranges) return std::unexpected(ranges.error());
    auto active = cell_arg_active(engine, params, "active");
    if (!active) return std::unexpected(active.error());

    // The new selection is built apart and assigned only at the end, so a bad address or a refused
    // cell leaves the old ranges, active cell and anchor as they were.
    Selection next;
    next.ranges = std::move(*ranges);
    // Without an explicit active cell the start of the last range is used: for A1:B2 and D4:E5
    // that is D4.
    if (*active)
        next.active = **active;
    else if (!next.ranges.empty())
        next.active = next.ranges.back().start;
    // The anchor follows the last range even when another active cell was asked for. It is taken
    // before ranges grow over merged areas, so it stays at the requested corner.
    next.anchor = !next.ranges.empty() ? next.ranges.back().start : next.active;

    const std::size_t sheet_index = d.active_sheet();
    if (const model::Sheet* sheet = d.workbook().find_sheet(sheet_index)) {
        expand_ranges_to_merges(next.ranges, *sheet);
        // Only the active cell is tested against the protection; the other cells of the ranges are
        // not.
        if (!may_select_cell(d.workbook(), sheet_index, next.active))
            return std::unexpected(CommandError::protection(
                "The cell you are trying to change is on a protected sheet that does not allow "
                "selecting it."));
    }
    d.selection = std::move(next);
    return selection_result(d.selection);
}

CommandResult selection_move(Engine& engine, const Json& params) {
    auto ds = document_and_sheet(engine);
    if (!ds) return std::unexpected(ds.error());
    auto [doc, sheet] = *ds;
    const std::int64_t dr = whole_number(params, "dr");
    const std::int64_t dc = whole_number(params, "dc");
    const bool extend = param_bool(params, "extend").value_or(false);
    const bool jump = param_bool(params, "jump").value_or(false);
    // Jumps and the single steps over hidden or unselectable cells use just the direction; the
    // distance counts only in the plain move.
    const int sr = sign(dr), sc = sign(dc);
    Selection& s = doc->selection;
    const RangeRef l = selection_last_range(s);

    // `m` is the cell that moves. When extending, it is the corner opposite the anchor: with B2:D5
    // anchored at B2 it is D5, and anchored at D5 it is B2.
    CellRef m = s.active;
    if (extend)
        m = CellRef{s.anchor.row == l.start.row ? l.end.row : l.start.row,
                    s.anchor.col == l.start.col ? l.end.col : l.start.col};

    CellRef t;
    if (jump) {
        t = jump_target(*sheet, m.row, m.col, sr, sc);
    } else {
        // The saturating sum keeps a huge distance from overflowing before the clamp, so it ends
        // on the last row or column.
        t = CellRef{clamp_to(sat_add(m.row, dr), kLastRow), clamp_to(sat_add(m.col, dc), kLastCol)};
        // Moves on, one cell at a time, while the target is in a hidden row or column. It ends
        // early at the grid's edge, and the step limit bounds the work on long hidden stretches.
        for (int i = 0;
             i < kHiddenStepsMax && (sheet->row_hidden(t.row) || col_hidden(*sheet, t.col)); ++i) {
            const CellRef n = step_cell(t, sr, sc);
            if (n == t) break;
            t = n;
        }
        if (!extend) {
            // Leaving a merged area downwards or to the right counts from its far edge. From A1 in
            // merged A1:A3, a move of 1 down starts at row index 2 and lands on index 3, A4;
            // counted from A1 it would fall back into the same area.
            if (const auto area = sheet->merge_at(m.row, m.col)) {
                if (dr > 0)
                    t = CellRef{clamp_to(sat_add(area->end.row, dr), kLastRow), m.col};
                else if (dc > 0)
                    t = CellRef{m.row, clamp_to(sat_add(area->end.col, dc), kLastCol)};
            }
        }
    }
    // A plain move that lands inside a merged area goes to its top-left cell. An extension keeps
    // the exact corner, since its range is grown over merges below.
    if (!extend)
        if (const auto area = sheet->merge_at(t.row, t.col)) t = area->start;

    const model::Workbook& wb = doc->workbook();
    const std::size_t sheet_index = doc->active_sheet();
    if (extend) {
        // The range is rebuilt from the fixed anchor to the moved corner, so it can shrink or flip
        // to the anchor's other side. Anchor and active cell stay, which lets the next extension
        // find its corner again.
        const RangeRef spanned{{std::min(s.anchor.row, t.row), std::min(s.anchor.col, t.col)},
                               {std::max(s.anchor.row, t.row), std::max(s.anchor.col, t.col)}};
        if (s.ranges.empty())
            s.ranges.push_back(spanned);
        else
            s.ranges.back() = spanned;
        expand_ranges_to_merges(s.ranges, *sheet);
        return selection_result(s);
    }
    if (sheet->protection->has_value() && !may_select_cell(wb, sheet_index, t)) {
        // A jump or a zero move has no further cell to try, so the selection stays as it was.
        if (jump || (dr == 0 && dc == 0)) return selection_result(s);
        bool found = false;
        // Searches onwards in the same direction for a cell that is both visible and selectable.
        // Reaching the edge or the step limit without one leaves the selection unchanged.
        for (int i = 0; i < kSelectableStepsMax; ++i) {
            const CellRef n = step_cell(t, sr, sc);
            if (n == t) break;
            t = n;
            if (sheet->row_hidden(t.row) || col_hidden(*sheet, t.col)) continue;
            if (may_select_cell(wb, sheet_index, t)) {
                found = true;
                break;
            }
        }
        if (!found) return selection_result(s);
    }
    s.ranges = {RangeRef{t, t}};
    if (const auto area = sheet->merge_at(t.row, t.col)) s.ranges = {*area};
    s.active = t;
    s.anchor = t;
    return selection_result(s);
}

CommandResult selection_next(Engine& engine, const Json& params) {
    auto doc = engine.active_document();
    if (!doc) return std::unexpected(doc.error());
    Selection& s = (*doc)->selection;
    const auto active_result = [&] { return Json{{"active", s.active.to_a1()}}; };
    // A selection of one cell has nothing to cycle through, so the active cell stays.
    if (s.ranges.size() == 1 && s.ranges[0].start == s.ranges[0].end) return active_result();
    const RangeRef l = selection_last_range(s);
    const bool forward = param_bool(params, "forward").value_or(true);
    const bool by_row = param_bool(params, "byRow").value_or(false);
    const std::int64_t stepv = forward ? 1 : -1;

    // Walks the major axis (rows by column, columns by row) and wraps to the
    // next line of the minor axis.
    const auto walk = [&](std::int64_t major, std::int64_t minor, std::int64_t major_first,
                          std::int64_t major_last, std::int64_t minor_first,
                          std::int64_t minor_last) {
        // Signed 64-bit arithmetic lets a step before index 0 show as -1. In A1:B3 walked down the
        // columns, forward from A3 gives row 3, past 2, so the walk goes to B1; from B3 it wraps
        // to A1. Backward from A1 gives row -1 and then column -1, which ends at B3.
        std::int64_t m = major + stepv;
        std::int64_t n = minor;
        if (m <= major_last) {
            if (m < major_first) {
                m = major_last;
                n = minor - 1;
                if (n < minor_first) n = minor_last;
            }
        } else {
            m = major_first;
            n = minor + 1;
            if (n > minor_last) n = minor_first;
        }
        return std::make_pair(m, n);
    };
    CellRef next;
    // By row the column is the major axis, so the pair comes back as column, row; the other branch
    // gets row, column.
    if (by_row) {
        auto [c, r] =
            walk(s.active.col, s.active.row, l.start.col, l.end.col, l.start.row, l.end.row);
        next = CellRef{clamp_to(r, kLastRow), clamp_to(c, kLastCol)};
    } else {
        auto [r, c] =
            walk(s.active.row, s.active.col, l.start.row, l.end.row, l.start.col, l.end.col);
        next = CellRef{clamp_to(r, kLastRow), clamp_to(c, kLastCol)};
    }
    // Only the active cell moves; ranges and anchor stay, so repeated calls cycle through the last
    // range.
    s.active = next;
    return active_result();
}

}  // namespace edit
}  // namespace calvix::engine
