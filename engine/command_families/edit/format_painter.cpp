// engine/command_families/edit/format_painter.cpp — "edit.formatPainter": a pick-up keeps
// the workbook version and the range whose formats are copied; an apply
// repeats that pattern of styles over the target in one commit. Only style
// ids move; values, formulas and everything else stay.
#include "engine/command_families/edit/format_painter.h"

#include <memory>
#include <nlohmann/json.hpp>
#include <unordered_map>

#include "core/limits.h"
#include "engine/command_families/edit/format_guard.h"
#include "engine/command_kit/param_readers.h"
#include "engine/commit/transaction.h"
#include "engine/engine.h"
#include "engine/limits.h"

namespace calvix::engine::edit {

namespace {

// Copies cell styles from a picked-up range onto a target range. format_painter either stores a
// FormatPainter on the engine or applies the stored one through paint, which runs inside a commit.
// StyleSource answers paint's style lookups and maps ids between workbooks. The protection check
// runs on the painted result before the commit can publish it. After a successful apply the
// pick-up is dropped unless it is sticky.
struct FormatPainter {
    WorkbookPtr source;
    std::size_t sheet = 0;
    RangeRef range;
    bool sticky = false;
};

// Rows are zero-based and inclusive, so a range covers whole columns when it runs from 0 to
// kLastRow.
bool all_rows(const RangeRef& r) {
    return r.start.row == 0 && r.end.row == kLastRow;
}
bool all_cols(const RangeRef& r) {
    return r.start.col == 0 && r.end.col == kLastCol;
}

// Source styles, translated into the target's style table when the two
// workbooks' tables differ.
class StyleSource {
  public:
    // Keeps references to the picked-up workbook and to the one being edited, so it must not
    // outlive either. The sheet pointer may be null, which the lookups below handle.
    StyleSource(const FormatPainter& p, model::Workbook& target, bool same)
        : wb_(*p.source), sheet_(wb_.find_sheet(p.sheet)), target_(target), same_(same) {}

    // A missing source sheet yields style id 0 for each position, and this id is translated like
    // any other.
    std::uint32_t at(std::uint32_t row, std::uint32_t col) {
        return translate(sheet_ ? sheet_->style_at(row, col) : 0);
    }
    // Gives the style set on a whole row or column itself. An empty result means the line has
    // none, and paint then clears the style of the target line.
    std::optional<std::uint32_t> line(bool rows, std::uint32_t index) {
        if (!sheet_) return std::nullopt;
        const model::LineMap& lines = rows ? *sheet_->rows : *sheet_->cols;
        const auto it = lines.find(index);
        if (it == lines.end() || !it->second.style) return std::nullopt;
        return translate(*it->second.style);
    }
    const model::Sheet* sheet() const { return sheet_; }

  private:
    // Interns a foreign style into the edited workbook's table and remembers the new id, so a
    // style used by thousands of cells is looked up there once.
    std::uint32_t translate(std::uint32_t id) {
        if (same_) return id;
        const auto it = cache_.find(id);
        if (it != cache_.end()) return it->second;
        const std::uint32_t mapped = target_.styles.write().intern(wb_.styles->get(id));
        cache_.emplace(id, mapped);
        return mapped;
    }

    const model::Workbook& wb_;
    const model::Sheet* sheet_;
    model::Workbook& target_;
    bool same_;
    std::unordered_map<std::uint32_t, std::uint32_t> cache_;
};

// Style ids are positions in the list, so ids can be reused unchanged only if both lists hold
// equal styles in the same order. The same styles in another order count as different.
bool same_style_lists(const model::Workbook& a, const model::Workbook& b) {
    const auto& x = a.styles->styles;
    const auto& y = b.styles->styles;
    if (x.size() != y.size()) return false;
    for (std::size_t i = 0; i < x.size(); ++i)
        if (!x[i].eq(y[i])) return false;
    return true;
}

CommandResult paint(Transaction& tx, const FormatPainter& p, std::size_t target, RangeRef t,
                    bool same) {
    if (target >= tx.workbook.sheets.size())
        return std::unexpected(CommandError::message("no such sheet"));
    const RangeRef s = p.range;
    const std::uint32_t rows_s = s.end.row - s.start.row + 1;
    const std::uint32_t cols_s = s.end.col - s.start.col + 1;
    // A single target cell grows to the size of the source, clipped at the sheet's edge: a pick-up
    // of A1:B2 applied to D5 paints D5:E6. The sums use 64 bits so they cannot wrap before the
    // clip.
    if (t.start == t.end)
        t.end = CellRef{static_cast<std::uint32_t>(std::min<std::uint64_t>(
                            std::uint64_t{t.start.row} + rows_s - 1, kLastRow)),
                        static_cast<std::uint32_t>(std::min<std::uint64_t>(
                            std::uint64_t{t.start.col} + cols_s - 1, kLastCol))};
    StyleSource src(p, tx.workbook, same);
    model::Sheet& w = **tx.sheet_mut(target);  // found above
    const auto put = [&](std::uint32_t r, std::uint32_t c, std::uint32_t style) -> CommandResult {
        if (auto w = tx.set_cell_style(target, r, c, style); !w) return std::unexpected(w.error());
        return Json();
    };
    // Whole rows or columns are styled through their line entries instead of cell by cell. A
    // target covering the entire sheet is neither mode and takes the capped cell loop below.
    const bool rows_mode = all_cols(t) && !all_rows(t);
    const bool cols_mode = all_rows(t) && !all_cols(t);
    if (rows_mode || cols_mode) {
        // Rows mode walks target rows; columns mode the same with rows and
        // columns exchanged.
        const std::uint32_t first = rows_mode ? t.start.row : t.start.col;
        const std::uint32_t last = rows_mode ? t.end.row : t.end.col;
        const std::uint32_t period = rows_mode ? rows_s : cols_s;
        const std::uint32_t s_first = rows_mode ? s.start.row : s.start.col;
        const bool whole_source = rows_mode ? all_cols(s) : all_rows(s);
        for (std::uint32_t i = first; i <= last; ++i) {
            // Repeats the source lines over the target. With source rows 2:3 and target rows
            // 10:14, row 12 has i = 11 and first = 9, so j = 1 + 2 % 2 = 1, which is source row 2
            // again.
            const std::uint32_t j = s_first + (i - first) % period;
            // A source of full lines passes on its line style, possibly none. A narrower source
            // has no line style to copy, so its first cell across the line supplies one.
            const std::optional<std::uint32_t> band =
                whole_source ? src.line(rows_mode, j)
                             : std::optional<std::uint32_t>(rows_mode ? src.at(j, s.start.col)
                                                                      : src.at(s.start.row, j));
            model::LineMap& lines = rows_mode ? w.rows.write() : w.cols.write();
            lines[i].style = band;
            std::vector<std::uint32_t> others;  // the other coordinate of each written cell
            if (rows_mode) {
                // Cells already stored in the target row need the style written to them too, since
                // the row's style alone does not change theirs.
                for (const model::RowCell rc : w.cells().row_range(i, 0, kLastCol))
                    others.push_back(rc.col);
                // Cells stored in the source line may differ from its line style, so their
                // positions are written in the target as well.
                if (whole_source && src.sheet())
                    for (const model::RowCell rc : src.sheet()->cells().row_range(j, 0, kLastCol))
                        others.push_back(rc.col);
            } else {
                for (const model::StoredCell sc :
                     w.cells().range_iter(RangeRef{{0, i}, {kLastRow, i}}))
                    others.push_back(sc.row);
                if (whole_source && src.sheet())
                    for (const model::StoredCell sc :
                         src.sheet()->cells().range_iter(RangeRef{{0, j}, {kLastRow, j}}))
                        others.push_back(sc.row);
                // A row style would hide the column style there.
                for (const auto& [row, info] : *w.rows)
                    if (info.style) others.push_back(row);
            }
            // Target and source often have cells at the same positions. Without removing
            // duplicates, such a cell would be written twice.
            std::sort(others.begin(), others.end());
            others.erase(std::unique(others.begin(), others.end()), others.end());
            for (const std::uint32_t o : others) {
                // The pattern across the line counts from index 0, which is where a whole-line
                // target starts. With a source two columns wide, column index 5 takes the source's
                // second column.
                const std::uint32_t style = rows_mode ? src.at(j, s.start.col + o % cols_s)
                                                      : src.at(s.start.row + o % rows_s, j);
                auto ok = rows_mode ? put(i, o, style) : put(o, i, style);
                if (!ok) return ok;
            }
        }
    } else {
        // Limits the cells written by one apply to kPaintCellsMax. Painting goes row by row, so a
        // larger target is filled from the top and the rest keeps its formats.
        std::uint64_t written = 0;
        for (std::uint32_t r = t.start.row; r <= t.end.row && written < kPaintCellsMax; ++r) {
            for (std::uint32_t c = t.start.col; c <= t.end.col && written < kPaintCellsMax; ++c) {
                // Offsets wrap at the source size: A1:B2 painted over D5:F7 gives row 7 the offset
                // 2 % 2 = 0, the styles of row 1.
                auto ok = put(r, c,
                              src.at(s.start.row + (r - t.start.row) % rows_s,
                                     s.start.col + (c - t.start.col) % cols_s));
                if (!ok) return ok;
                ++written;
            }
        }
    }
    tx.selection = Selection{{t}, t.start, t.start};
    return Json();
}

}  // namespace

CommandResult format_painter(Engine& engine, const Json& params) {
    std::optional<RangeRef> apply;
    if (params.is_object())
        if (auto it = params.find("apply"); it != params.end() && it->is_string())
            apply = parse_range_ref(it->get_ref<const std::string&>());
    if (!apply) {
        auto doc = engine.active_document();
        if (!doc) return std::unexpected(doc.error());
        const Selection& s = (*doc)->selection;
        auto painter = std::make_shared<FormatPainter>();
        painter->source = (*doc)->workbook_ptr();
        painter->sheet = (*doc)->active_sheet();
        // With several selected ranges the last one is picked up; with none, the active cell
        // alone.
        painter->range = s.ranges.empty() ? RangeRef{s.active, s.active} : s.ranges.back();
        painter->sticky = param_bool(params, "sticky").value_or(false);
        engine.format_painter = std::move(painter);
        return Json();
    }
    if (!engine.format_painter)
        return std::unexpected(CommandError::message("Pick up a format first."));
    // The engine's pointer does not carry the type, so the cast relies on the pick-up branch above
    // storing a FormatPainter. This local copy also keeps it alive through the reset below.
    const auto painter = std::static_pointer_cast<FormatPainter>(engine.format_painter);
    auto doc = engine.active_document();
    if (!doc) return std::unexpected(doc.error());
    const std::size_t target = (*doc)->active_sheet();
    // The cheap identity test comes first; the style lists are compared only when the document has
    // moved to another version or is another document.
    const bool same = painter->source.same((*doc)->workbook_ptr()) ||
                      same_style_lists(*painter->source, (*doc)->workbook());
    const WorkbookPtr before = (*doc)->workbook_ptr();
    const UnlockedRanges& unlocked = (*doc)->unlocked_ranges;
    auto done = commit(engine, [&](Transaction& tx) -> CommandResult {
        auto ok = paint(tx, *painter, target, *apply, same);
        if (!ok) return ok;
        // Runs after painting because it compares finished versions. Its error makes the edit
        // fail, which drops the painted cells along with it.
        if (auto guard = check_locked_style_changes(*before, tx.workbook, unlocked); !guard)
            return std::unexpected(guard.error());
        return ok;
    });
    // A failed apply keeps the pick-up, so the user can try another target without picking up
    // again.
    if (done && !painter->sticky) engine.format_painter.reset();
    return done;
}

}  // namespace calvix::engine::edit
