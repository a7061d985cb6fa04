// engine/command_families/edit/paste_transfer.cpp — the edit of Paste Special: the walk
// over the block and its tiles, the content, style and additions of each
// target cell, merged areas, and the completion of a move.
#include "engine/command_families/edit/paste_transfer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <nlohmann/json.hpp>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/cell_input.h"
#include "core/general_format.h"
#include "core/limits.h"
#include "engine/command_families/edit/cell_batch.h"
#include "engine/command_families/edit/paste_rows.h"
#include "engine/helpers/formula_edits.h"
#include "engine/helpers/validation_edits.h"
#include "engine/limits.h"
#include "formula/rewrite.h"
#include "model/objects/comment.h"
#include "model/objects/hyperlink.h"

namespace calvix::engine {

namespace {

// Carries out a paste inside a transaction, reading the copy from the request's snapshot and
// writing to the live workbook, so what is read stays the same while the target changes. A cut
// first lifts its cells out of their live sheet. The block then goes down either as whole bands
// through paste_plain_rows or cell by cell, where formulas pass through adjust_pasted_formula and
// arithmetic through apply_paste_operation. Cells are batched and pictures set after them. Merges,
// a move's workbook-wide formula rewrite and the new selection come last, on both paths. The word
// lookups turn request words into the enums that steer all this.
constexpr std::array<std::pair<std::string_view, PasteWhat>, 11> kWhatWords = {{
    {"all", PasteWhat::All},
    {"formulas", PasteWhat::Formulas},
    {"values", PasteWhat::Values},
    {"formats", PasteWhat::Formats},
    {"notes", PasteWhat::Comments},
    {"comments", PasteWhat::Comments},
    {"validation", PasteWhat::Validation},
    {"allExceptBorders", PasteWhat::AllExceptBorders},
    {"columnWidths", PasteWhat::ColumnWidths},
    {"formulasAndNumberFormats", PasteWhat::FormulasAndNumberFormats},
    {"valuesAndNumberFormats", PasteWhat::ValuesAndNumberFormats},
}};

// Kinds whose content comes from the copied formula, or from the stored value where no formula
// results. It shares no kind with takes_values, so the walk runs one content branch at most.
bool takes_content(PasteWhat w) noexcept {
    return w == PasteWhat::All || w == PasteWhat::AllExceptBorders || w == PasteWhat::Formulas ||
           w == PasteWhat::FormulasAndNumberFormats;
}
bool takes_values(PasteWhat w) noexcept {
    return w == PasteWhat::Values || w == PasteWhat::ValuesAndNumberFormats;
}
// Kinds that honour an arithmetic operation. AllExceptBorders and FormulasAndNumberFormats are
// left out, so an operation sent with them is ignored. Each kind listed also takes content or
// values, so cell.value already holds the pasted value when the operation runs.
bool takes_operation(PasteWhat w) noexcept {
    return w == PasteWhat::All || w == PasteWhat::Formulas || w == PasteWhat::Values ||
           w == PasteWhat::ValuesAndNumberFormats;
}
bool takes_validation(PasteWhat w) noexcept {
    return w == PasteWhat::All || w == PasteWhat::Validation || w == PasteWhat::AllExceptBorders;
}

// The number a value stands for in paste arithmetic, or nullopt when it has none. An empty cell
// counts as 0, so adding 5 to a blank gives 5, and text counts when it parses as a number under
// the workbook's date system. Errors and the remaining kinds have no number.
std::optional<double> paste_number_of(const Value& v, bool date1904) {
    switch (v.kind()) {
        case ValueKind::Empty:
            return 0.0;
        case ValueKind::Number:
            return v.as_number();
        case ValueKind::Bool:
            return v.as_bool() ? 1.0 : 0.0;
        case ValueKind::Text:
            if (auto n = parse_number_text(v.as_text(), date1904)) return n->number;
            return std::nullopt;
        default:
            return std::nullopt;
    }
}

// Returns 0 for None and Other, which apply_paste_operation reads as "no arithmetic to do".
char operator_char(PasteOperation op) noexcept {
    switch (op) {
        case PasteOperation::Add:
            return '+';
        case PasteOperation::Subtract:
            return '-';
        case PasteOperation::Multiply:
            return '*';
        case PasteOperation::Divide:
            return '/';
        default:
            return 0;
    }
}

// Source styles mapped into the target workbook, once per source id.
class StyleMapper {
  public:
    StyleMapper(const model::Workbook& from, model::Workbook& to, bool same_document)
        : from_(from), to_(to), same_(same_document) {}

    // Returns the target workbook's id for a source style id. Within one document ids pass through
    // untouched, which relies on the snapshot and the live workbook giving an id the same meaning.
    // Otherwise the first meeting with an id interns the style and later ones hit the cache, so a
    // large block does not intern the same style once per cell.
    std::uint32_t map(std::uint32_t style) {
        if (same_) return style;
        // Neighbouring cells mostly share a style.
        if (last_ && last_->first == style) return last_->second;
        auto it = cache_.find(style);
        if (it == cache_.end())
            it = cache_.emplace(style, to_.styles.write().intern(from_.styles->get(style))).first;
        last_ = *it;
        return it->second;
    }

  private:
    // Both workbooks are held by reference and must outlive the mapper.
    const model::Workbook& from_;
    model::Workbook& to_;
    bool same_;
    std::unordered_map<std::uint32_t, std::uint32_t> cache_;
    std::optional<std::pair<std::uint32_t, std::uint32_t>> last_;
};

// What a move took out of its sheet before anything was written.
struct TakenCells {
    // The order is a precondition: cell() finds entries by binary search and would miss cells in
    // an unsorted list.
    std::vector<std::pair<CellRef, model::Cell>> cells;  // row-major
    // Filled by walking an ordered map from its lower bound, so it is sorted as picture() needs.
    std::vector<std::pair<CellRef, model::CellPicturePtr>> pictures;

    // Null when the cut held no cell there. The pointer leads into the vector, so it is good only
    // while the list stays unchanged.
    model::CellPtr cell(CellRef at) const noexcept {
        const auto it = std::lower_bound(cells.begin(), cells.end(), at,
                                         [](const auto& p, CellRef c) { return p.first < c; });
        return it != cells.end() && it->first == at ? &it->second : nullptr;
    }
    const model::CellPicturePtr* picture(CellRef at) const noexcept {
        const auto it = std::lower_bound(pictures.begin(), pictures.end(), at,
                                         [](const auto& p, CellRef c) { return p.first < c; });
        return it != pictures.end() && it->first == at ? &it->second : nullptr;
    }
};

template <class Map>
void erase_inside(Cow<Map>& map, const RangeRef& range) {
    // Keys are gathered through read access first, and write() is called only if there is
    // something to erase, so a map with nothing in the range is never opened for writing. Keys
    // rather than iterators are kept because write() may hand back a different map object. The
    // walk also passes keys outside the range's columns, such as D2 and A3 for B2:C4, hence the
    // contains test.
    std::vector<CellRef> gone;
    for (auto it = map->lower_bound(range.start);
         it != map->end() && it->first.row <= range.end.row; ++it)
        if (range.contains(it->first)) gone.push_back(it->first);
    if (gone.empty()) return;
    Map& m = map.write();
    for (const CellRef& at : gone) m.erase(at);
}

// Removes the cut range from its live sheet and returns its cells and pictures. Comments, links
// and merges are erased without being returned, because the paste reads those from the snapshot,
// which still has them.
[[nodiscard]] calvix::Expected<TakenCells, CommandError> take_cut_cells(Transaction& tx,
                                                                        std::size_t sheet_index,
                                                                        const RangeRef& range) {
    auto sheet = tx.sheet_mut(sheet_index);
    if (!sheet) return std::unexpected(sheet.error());
    model::Sheet& s = **sheet;
    TakenCells taken;
    for (auto it = s.cell_pictures->lower_bound(range.start);
         it != s.cell_pictures->end() && it->first.row <= range.end.row; ++it)
        if (range.contains(it->first)) taken.pictures.emplace_back(it->first, it->second);
    auto cells = tx.take_range(sheet_index, range);
    if (!cells) return std::unexpected(cells.error());
    taken.cells = std::move(*cells);
    erase_inside(s.comments, range);
    erase_inside(s.hyperlinks, range);
    // Only merges lying wholly inside the cut range go; one that merely overlaps its edge stays.
    // The any_of test comes first so that the list is not opened for writing when nothing would be
    // erased.
    if (std::any_of(s.merges->begin(), s.merges->end(),
                    [&](const RangeRef& m) { return range.contains(m); }))
        std::erase_if(s.merges.write(), [&](const RangeRef& m) { return range.contains(m); });
    return taken;
}

void paste_merges(const model::Sheet& source, const RangeRef& range, CellRef anchor,
                  model::Sheet& target) {
    // Signed 64-bit offsets, since a paste above or left of the source shifts by a negative amount
    // that unsigned arithmetic would wrap.
    const std::int64_t dr = std::int64_t(anchor.row) - range.start.row;
    const std::int64_t dc = std::int64_t(anchor.col) - range.start.col;
    for (const RangeRef& m : *source.merges) {
        if (!range.contains(m)) continue;
        // Both corners move by the same offset: with A1:D5 copied to A10, dr is 9 and a merge at
        // B2:C3 lands on B11:C12. A merge that would cross the edge of the grid is dropped, not
        // clipped.
        const std::int64_t r0 = m.start.row + dr, c0 = m.start.col + dc;
        const std::int64_t r1 = m.end.row + dr, c1 = m.end.col + dc;
        if (r0 < 0 || c0 < 0 || r1 > kLastRow || c1 > kLastCol) continue;
        const RangeRef placed{{std::uint32_t(r0), std::uint32_t(c0)},
                              {std::uint32_t(r1), std::uint32_t(c1)}};
        auto& merges = target.merges.write();
        // Merges the new one touches are removed before it is added, so the placed area overlaps
        // no other merge in the list.
        std::erase_if(merges, [&](const RangeRef& x) { return x.intersects(placed); });
        merges.push_back(placed);
    }
}

CommandResult write_failed(const model::CellWrite& w) {
    return std::unexpected(CommandError::message(w.error()));
}

}  // namespace

// Exact, case-sensitive match; an unknown word gives nullopt and leaves the decision to the
// caller.
std::optional<PasteWhat> paste_what_from_word(std::string_view word) noexcept {
    for (const auto& [w, what] : kWhatWords)
        if (w == word) return what;
    return std::nullopt;
}

// An unknown word becomes Other, not None. The difference matters: Other still runs
// apply_paste_operation, which does no arithmetic for it but keeps a destination holding an error
// or non-numeric text when a number or blank is pasted.
PasteOperation paste_operation_from_word(std::string_view word) noexcept {
    if (word == "none") return PasteOperation::None;
    if (word == "add") return PasteOperation::Add;
    if (word == "subtract") return PasteOperation::Subtract;
    if (word == "multiply") return PasteOperation::Multiply;
    if (word == "divide") return PasteOperation::Divide;
    return PasteOperation::Other;
}

// Returns the formula as it should stand at place.to. An empty result means there is no formula,
// or none whose tree can be had; the caller then pastes the stored value instead.
model::FormulaPtr adjust_pasted_formula(const model::FormulaPtr& formula,
                                        const PasteFormulaPlace& place) {
    if (!formula) return {};
    std::optional<formula::Expr> tree = formula->tree();
    if (!tree) return {};
    const std::int64_t dr = std::int64_t(place.to.row) - place.from.row;
    const std::int64_t dc = std::int64_t(place.to.col) - place.from.col;
    // A copy shifts its relative references by the distance travelled: from B2 to D5 dr is 3 and
    // dc is 2, so a reference to A1 becomes C4. If nothing changed and there is no array range,
    // the existing formula object is shared. A copied array formula is rebuilt from its tree
    // without its range being set again; only the dynamic flag is carried over.
    if (!place.move) {
        formula::Expr moved = formula::offset_refs(*tree, dr, dc);
        if (moved.same_tree(*tree) && !formula->array()) return formula;
        model::Formula f = model::Formula::from_tree(std::move(moved));
        f.set_dynamic(formula->dynamic());
        return model::FormulaPtr::make(std::move(f));
    }
    // A moved formula keeps pointing at the cells it pointed at, so references are not shifted. On
    // another sheet a bare A1 would start to mean that sheet's A1, so it is first given the source
    // sheet's name. References into the moved block itself are redirected later, by the rewrite at
    // the end of apply_paste_special.
    formula::Expr kept =
        place.other_sheet ? formula::qualify_sheetless_refs(*tree, place.source_sheet_name) : *tree;
    if (kept.same_tree(*tree) && !formula->array()) return formula;
    model::Formula f = model::Formula::from_tree(std::move(kept));
    f.set_dynamic(formula->dynamic());
    // The array range travels with a moved formula by the same offset. If either corner would
    // leave the grid, the formula is kept but gets no range.
    if (formula->array()) {
        const RangeRef& a = *formula->array();
        const std::int64_t r0 = a.start.row + dr, c0 = a.start.col + dc;
        const std::int64_t r1 = a.end.row + dr, c1 = a.end.col + dc;
        const auto on_grid = [](std::int64_t r, std::int64_t c) {
            return r >= 0 && c >= 0 && r <= kLastRow && c <= kLastCol;
        };
        if (on_grid(r0, c0) && on_grid(r1, c1))
            f.set_array(
                RangeRef{{std::uint32_t(std::min(r0, r1)), std::uint32_t(std::min(c0, c1))},
                         {std::uint32_t(std::max(r0, r1)), std::uint32_t(std::max(c0, c1))}});
    }
    return model::FormulaPtr::make(std::move(f));
}

// Combines a pasted value with what the destination holds. The result starts as the pasted value,
// and the branches below change it only where the destination has a say. Pasted text, booleans and
// errors therefore replace the destination whatever the operation.
PastedContent apply_paste_operation(PasteOperation op, model::CellView destination,
                                    const Value& pasted, bool date1904) {
    PastedContent out{pasted, {}};
    const Value& dest = destination.value;
    const bool pasted_plain = pasted.is_empty() || pasted.is_number();
    const std::optional<double> d = paste_number_of(dest, date1904);
    const std::optional<double> p = paste_number_of(pasted, date1904);
    // Booleans are left out on purpose of the test: paste_number_of gives them a number, but a
    // destination holding TRUE is overwritten by a pasted 3, not turned into 4. Text such as "12"
    // does count, so adding 3 gives 15.
    const bool dest_numeric = d && (dest.is_empty() || dest.is_number() || dest.is_text());
    const char symbol = operator_char(op);
    if (dest_numeric && p && pasted_plain) {
        if (symbol) {
            double r = 0;
            bool div0 = false;
            switch (op) {
                case PasteOperation::Add:
                    r = *d + *p;
                    break;
                case PasteOperation::Subtract:
                    r = *d - *p;
                    break;
                case PasteOperation::Multiply:
                    r = *d * *p;
                    break;
                default:
                    // The zero test comes before the division, so both 5/0 and 0/0 give Div0 and
                    // not an infinity or NaN that would be reported as Num below. An overflow such
                    // as 1e308 times 10 does end as Num.
                    div0 = *p == 0;
                    r = div0 ? 0 : *d / *p;
                    break;
            }
            if (div0)
                out.value = Value::error(ErrorKind::Div0);
            else if (!std::isfinite(r))
                out.value = Value::error(ErrorKind::Num);
            else
                out.value = Value::number(r == 0 ? 0.0 : r);
        }
    } else if (((dest.is_text() && !d) || dest.is_error()) && pasted_plain) {
        out.value = dest;
    }
    // A destination formula stays live: the operation is wrapped around its text instead of being
    // applied to its last result, so A1+B1 multiplied by 2 becomes =(A1+B1)*2. The brackets keep
    // the old formula together under the new operator, and a pasted blank is written as 0. The
    // value is cleared, replacing whatever the branch above worked out.
    if (destination.has_formula() && pasted_plain && symbol && !dest.is_array()) {
        std::string text = "=(";
        text += destination.formula->text();
        text += ')';
        text += symbol;
        text += format_general(pasted.is_number() ? pasted.as_number() : 0.0);
        out.formula = model::FormulaPtr::make(model::Formula::from_text(text));
        out.value = Value();
    }
    return out;
}

CommandResult apply_paste_special(Transaction& tx, const PasteRequest& req) {
    // The source is looked up in the snapshot and not in the live workbook, and before anything is
    // changed.
    const model::Sheet* source = req.snapshot->find_sheet(req.source_sheet);
    if (!source)
        return std::unexpected(CommandError::message("The copied sheet no longer exists."));

    TakenCells taken;
    // The cut must come before any write. If A1:A3 moves to A2, the two ranges overlap, and
    // lifting the source afterwards would take away cells just pasted.
    if (req.move_from) {
        auto t = take_cut_cells(tx, *req.move_from, req.source);
        if (!t) return std::unexpected(t.error());
        taken = std::move(*t);
    }
    auto target_or = tx.sheet_mut(req.target_sheet);
    if (!target_or) return std::unexpected(target_or.error());
    model::Sheet& target = **target_or;

    const bool date1904 = model::is_1904(tx.workbook.date_system);
    StyleMapper styles(*req.snapshot, tx.workbook, req.same_document);
    const std::uint32_t src_rows = req.source.end.row - req.source.start.row + 1;
    const std::uint32_t src_cols = req.source.end.col - req.source.start.col + 1;
    // Size of one tile as it lands: a transposed copy of 2 rows by 3 columns fills 3 rows by 2
    // columns. The loops below still run in source order, and only the destination position swaps
    // i and j.
    const std::uint32_t block_rows = req.transpose ? src_cols : src_rows;
    const std::uint32_t block_cols = req.transpose ? src_rows : src_cols;
    const bool move = req.move_from.has_value();
    const bool other_sheet = move && *req.move_from != req.target_sheet;
    const PasteWhat what = req.what;
    const bool any_validation = takes_validation(what) && !source->validations->empty();
    // Whether the destination cell's own content or style shapes what lands
    // there; a plain paste of everything replaces it whole.
    const bool reads_dest = req.link || what != PasteWhat::All ||
                            (req.operation != PasteOperation::None && takes_operation(what));
    // Cells are written band by band (CellBatch), pictures after them: the
    // walk visits each destination once, so it never reads a cell it wrote.
    CellBatch batch(target);
    std::vector<std::pair<CellRef, model::CellPicturePtr>> pictures;
    const std::uint64_t block_cells = std::uint64_t(src_rows) * src_cols;
    const std::uint64_t tiles = std::uint64_t(req.tiles_down) * req.tiles_across;
    // The product is taken in 64 bits because rows times columns times tiles can pass 32, and it
    // is capped so that a huge request does not reserve memory for every position up front.
    tx.changed.reserve(tx.changed.size() + static_cast<std::size_t>(std::min<std::uint64_t>(
                                               block_cells * tiles, kPasteReserveCellsMax)));

    // Whole rows of plain cells into empty rows go a band at a time; every
    // position of the block is changed all the same.
    const bool by_bands = paste_plain_rows(req, *source, target);
    // paste_plain_rows has already replaced the target's cells here, so only the change records
    // remain, empty positions included. The cell walk below is skipped through its loop condition,
    // while merges and selection still apply.
    if (by_bands)
        for (std::uint32_t i = 0; i < src_rows; ++i)
            for (std::uint32_t j = 0; j < src_cols; ++j)
                tx.record(req.target_sheet, req.anchor.row + i, req.anchor.col + j);
    // The copied rows that hold stored cells: past them a row has none to
    // walk, and its spilled values (a whole column's rest) are looked up
    // only where what is pasted reads them.
    const std::optional<RangeRef> stored_rows = source->cells().extent();
    const bool reads_shown = req.skip_blanks || takes_values(what);
    for (std::uint64_t t = 0; t < req.tiles_down && !by_bands; ++t) {
        for (std::uint64_t u = 0; u < req.tiles_across; ++u) {
            for (std::uint32_t i = 0; i < src_rows; ++i) {
                // The copied row's stored cells, met in step with the columns.
                const std::uint32_t src_row = req.source.start.row + i;
                const model::CellWalk<model::RowCell> stored =
                    source->cells().row_range(src_row, req.source.start.col, req.source.end.col);
                const bool row_stored = stored_rows && src_row >= stored_rows->start.row &&
                                        src_row <= stored_rows->end.row;
                // A move takes its cells from the cut list, and a row outside the stored extent
                // has none. Both get a default iterator, which counts as already at its end, so
                // the comparison below never matches.
                auto next_stored =
                    move || !row_stored ? decltype(stored.begin()){} : stored.begin();
                for (std::uint32_t j = 0; j < src_cols; ++j) {
                    const CellRef from{src_row, req.source.start.col + j};
                    model::CellPtr src = nullptr;
                    if (move) {
                        src = taken.cell(from);
                    } else if (next_stored != std::default_sentinel &&
                               (*next_stored).col == from.col) {
                        // The advance happens before any continue further down. If a skipped
                        // column left the walk where it was, it would stay on a column already
                        // passed and the rest of the row would seem empty.
                        src = model::CellPtr((*next_stored).cell);
                        ++next_stored;
                    }
                    // Tile offset, plus position within the tile, plus anchor: with the anchor at
                    // row 10 and tiles of 3 rows, i = 1 in tile t = 2 lands on row 2*3 + 1 + 10 =
                    // 17. The sum is 64-bit so that a position past the grid is seen and skipped
                    // by the next test instead of wrapping round to a valid row.
                    const std::uint64_t row =
                        t * block_rows + (req.transpose ? j : i) + std::uint64_t(req.anchor.row);
                    const std::uint64_t col =
                        u * block_cols + (req.transpose ? i : j) + std::uint64_t(req.anchor.col);
                    if (row > kLastRow || col > kLastCol) continue;
                    const CellRef to{std::uint32_t(row), std::uint32_t(col)};

                    // The stored value is what shows unless it is empty
                    // (then a spilled value may show there).
                    const Value* shown = nullptr;
                    if (!move && src && (!src->value.is_empty() || src->has_formula()))
                        shown = &src->value;
                    else if (move || (reads_shown && source->has_spilled_values()))
                        shown = source->value_ref_at(from.row, from.col);
                    model::CellPicturePtr src_picture;
                    if (move) {
                        if (const auto* p = taken.picture(from)) src_picture = *p;
                    } else if (!source->cell_pictures->empty()) {
                        const auto it = source->cell_pictures->find(from);
                        if (it != source->cell_pictures->end()) src_picture = it->second;
                    }
                    // Blank means nothing shows: no picture, no stored or spilled value and no
                    // formula. A formula with an empty result still counts as content and is
                    // pasted.
                    if (req.skip_blanks && !src_picture && (!shown || shown->is_empty()) &&
                        !(src && src->has_formula()))
                        continue;

                    // Null when the destination does not matter as well as when it is empty;
                    // either way the new cell starts out blank with the default style. Otherwise
                    // it starts as a copy, so whatever the chosen kind does not set below, such as
                    // the style under Values, stays as it was.
                    model::CellPtr dest = reads_dest ? target.cells().get(to.row, to.col) : nullptr;
                    model::Cell cell = dest ? dest->copy() : model::Cell{};
                    model::CellPicturePtr dest_picture;
                    if (!target.cell_pictures->empty()) {
                        const auto it = target.cell_pictures->find(to);
                        if (it != target.cell_pictures->end()) dest_picture = it->second;
                    }
                    // Kinds that leave content alone, such as Formats, carry the destination's own
                    // picture through, and it is set again after the batch.
                    model::CellPicturePtr picture = dest_picture;

                    if (req.link) {
                        // Stored rows count from 0 and formula text from 1, so column 1, row 2
                        // becomes B3 behind the sheet prefix. Only formula, value and picture are
                        // set, so a link keeps the destination's style.
                        std::string text = "=" + req.link_sheet_prefix + column_letters(from.col) +
                                           std::to_string(std::uint64_t(from.row) + 1);
                        cell.formula = model::FormulaPtr::make(model::Formula::from_text(text));
                        cell.value = Value();
                        picture = {};
                    } else {
                        if (takes_content(what)) {
                            picture = src_picture;
                            cell.formula =
                                src ? adjust_pasted_formula(
                                          src->formula,
                                          {move, other_sheet, req.source_sheet_name, from, to})
                                    : model::FormulaPtr{};
                            // A cell with a formula starts with an empty value. When
                            // adjust_pasted_formula returned nothing for an existing cell, its
                            // stored value is pasted instead.
                            cell.value = cell.formula || !src ? Value() : src->value;
                        } else if (takes_values(what)) {
                            picture = src_picture;
                            cell.formula = {};
                            cell.value = shown ? *shown : Value();
                        }
                        const std::uint32_t src_style = src ? src->style : 0;
                        switch (what) {
                            case PasteWhat::All:
                            case PasteWhat::Formats:
                                cell.style = styles.map(src_style);
                                break;
                            case PasteWhat::AllExceptBorders: {
                                // The copied style with the destination's borders put back; an
                                // empty destination lends those of style 0.
                                model::Style style = tx.workbook.styles->get(styles.map(src_style));
                                style.borders =
                                    tx.workbook.styles->get(dest ? dest->style : 0).borders;
                                cell.style = tx.workbook.styles.write().intern(std::move(style));
                                break;
                            }
                            case PasteWhat::FormulasAndNumberFormats:
                            case PasteWhat::ValuesAndNumberFormats:
                                // Only the number format is taken over. cell.style is still the
                                // destination's, because these kinds read the destination first.
                                cell.style = tx.workbook.styles.write().with_num_fmt(
                                    cell.style, req.snapshot->styles->get(src_style).num_fmt);
                                break;
                            default:
                                break;
                        }
                        if (req.operation != PasteOperation::None && takes_operation(what) &&
                            !cell.formula) {
                            // A picture on either side has no number to work with, so the result
                            // is a Value error and the picture is dropped.
                            if (picture || dest_picture) {
                                picture = {};
                                cell.value = Value::error(ErrorKind::Value);
                            }
                            // The old cell is passed through dest, because cell.formula and
                            // cell.value have already been overwritten with what is pasted.
                            PastedContent c = apply_paste_operation(
                                req.operation, dest ? *dest : model::CellView(model::Cell{}),
                                cell.value, date1904);
                            cell.value = std::move(c.value);
                            if (c.formula) cell.formula = std::move(c.formula);
                        }
                    }

                    if (takes_validation(what) &&
                        (any_validation || !target.validations->empty())) {
                        // The destination's own rules are cut away from this one cell first, even
                        // if the source cell has none, so pasting an unvalidated cell clears the
                        // validation there.
                        const RangeRef here{to, to};
                        if (validations_meet(*target.validations, here))
                            subtract_validation_range(target.validations.write(), here);
                        for (const model::Validation& rule : *source->validations) {
                            if (std::none_of(rule.ranges.begin(), rule.ranges.end(),
                                             [&](const RangeRef& r) { return r.contains(from); }))
                                continue;
                            model::Validation copy = rule;
                            // A rule's formulas are written relative to the start of its first
                            // range, not to the copied cell. For a rule on B2:B10 that refers to
                            // A2, pasting B5 to D7 shifts from B2 to D7, so A2 becomes C7, just as
                            // B5's own A5 would. Shifting from B5 would give C4.
                            const CellRef origin =
                                rule.ranges.empty() ? from : rule.ranges.front().start;
                            copy.f1 = shift_validation_formula(rule.f1, origin, to);
                            if (rule.f2) copy.f2 = shift_validation_formula(*rule.f2, origin, to);
                            copy.ranges = {here};
                            target.validations.write().push_back(std::move(copy));
                            // The first rule covering the source cell is the one copied, so a
                            // pasted cell gains one rule at most.
                            break;
                        }
                    }

                    bool written = true;
                    if (what == PasteWhat::Comments || what == PasteWhat::All) {
                        const auto it = source->comments->find(from);
                        if (it != source->comments->end()) target.comments.write()[to] = it->second;
                    }
                    if (what == PasteWhat::All) {
                        const auto it = source->hyperlinks->find(from);
                        if (it != source->hyperlinks->end())
                            target.hyperlinks.write()[to] = it->second;
                    }
                    if (what == PasteWhat::ColumnWidths) {
                        const auto it = source->cols->find(from.col);
                        if (it != source->cols->end()) target.cols.write()[to.col] = it->second;
                    }
                    // These two kinds touch only side tables, so the cell is not written back, but
                    // its position is still recorded as changed.
                    if (what == PasteWhat::Comments || what == PasteWhat::ColumnWidths) {
                        written = false;
                    } else if (auto w = batch.add(to, std::move(cell)); !w) {
                        return write_failed(w);
                    }
                    if (written && picture) pictures.emplace_back(to, std::move(picture));
                    tx.record(req.target_sheet, to.row, to.col);
                }
            }
        }
    }
    // Must run before the pictures are set, since cells still waiting in the batch would otherwise
    // be written after them.
    batch.finish();
    // A picture replaces the cell just written there, as when set one by one.
    for (auto& [at, picture] : pictures) {
        if (auto w = target.set_cell_picture(at.row, at.col, std::move(picture)); !w)
            return write_failed(w);
    }

    if ((what == PasteWhat::All || what == PasteWhat::Formats) && !req.transpose)
        paste_merges(*source, req.source, req.anchor, target);

    // Runs after the moved cells are in place, so that their formulas are rewritten along with the
    // rest of the workbook. This is why references were given the source sheet's name earlier: a
    // moved formula that refers to another moved cell can then be matched and pointed at the new
    // place.
    if (move) {
        const std::string target_name = target.name;
        if (other_sheet)
            rewrite_formulas_for_edit(
                tx.workbook, req.source_sheet_name,
                formula::SheetEdit::MoveToSheet{target_name, req.source, req.anchor});
        else
            rewrite_formulas_for_edit(tx.workbook, req.source_sheet_name,
                                      formula::SheetEdit::MoveBlock{req.source, req.anchor});
        tx.structural = true;
    }

    // Last row covered by all tiles, held to the grid: anchor row 4 with 2 tiles of 3 rows gives 4
    // + 6 - 1 = 9. Tiles running off the sheet were skipped in the walk, so the selection stops at
    // the edge too.
    const std::uint64_t last_row = std::min<std::uint64_t>(
        std::uint64_t(req.anchor.row) + std::uint64_t(block_rows) * req.tiles_down - 1, kLastRow);
    const std::uint64_t last_col = std::min<std::uint64_t>(
        std::uint64_t(req.anchor.col) + std::uint64_t(block_cols) * req.tiles_across - 1, kLastCol);
    tx.selection =
        Selection{{RangeRef{req.anchor, {std::uint32_t(last_row), std::uint32_t(last_col)}}},
                  req.anchor,
                  req.anchor};
    return nlohmann::json();
}

}  // namespace calvix::engine
