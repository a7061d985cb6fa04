// engine/helpers/validation_edits.cpp — validation rules following cells.
#include "engine/helpers/validation_edits.h"

#include <algorithm>

#include "formula/parser.h"
#include "formula/printer.h"
#include "formula/rewrite.h"

namespace calvix::engine {

// Keeps validation rules in step with cells. A formula is parsed, its references are offset and it
// is printed again, with the original text returned whenever nothing moves. A range is cut by
// rebuilding the rule list, where pieces_around supplies what remains of each range that overlaps
// the cut.
std::string shift_validation_formula(std::string_view text, CellRef from, CellRef to) {
    if (from == to) return std::string(text);
    auto tree = formula::parse_formula(text);
    if (!tree) return std::string(text);
    // Widened to signed 64 bits first, so a move upward from row 4 to row 0 gives -4 instead of
    // wrapping around.
    const formula::Expr moved = formula::offset_refs(*tree, std::int64_t(to.row) - from.row,
                                                     std::int64_t(to.col) - from.col);
    // With only absolute references, as in $B$1, nothing moves, and the text goes back as it was
    // written rather than as the printer would write it.
    if (moved.same_tree(*tree)) return std::string(text);
    std::string out = formula::formula_text(moved);
    if (!text.empty() && text.front() == '=') out.insert(out.begin(), '=');
    return out;
}

namespace {

// The pieces of `r` outside `cut` (which it meets): the rows above and below
// across r's width, then the columns left and right within the shared rows.
void pieces_around(const RangeRef& r, const RangeRef& cut, std::vector<RangeRef>& out) {
    // The test also guards the subtraction: the cut starts below r's first row, so its row is at
    // least 1 and cannot wrap below zero.
    if (cut.start.row > r.start.row) out.push_back({r.start, {cut.start.row - 1, r.end.col}});
    if (cut.end.row < r.end.row) out.push_back({{cut.end.row + 1, r.start.col}, r.end});
    // Side pieces cover only the shared rows, so no cell lands in two pieces. Cutting the centre
    // of a 3 by 3 range leaves 3 + 3 + 1 + 1 = 8 cells.
    const std::uint32_t top = std::max(r.start.row, cut.start.row);
    const std::uint32_t bottom = std::min(r.end.row, cut.end.row);
    if (cut.start.col > r.start.col)
        out.push_back({{top, r.start.col}, {bottom, cut.start.col - 1}});
    if (cut.end.col < r.end.col) out.push_back({{top, cut.end.col + 1}, {bottom, r.end.col}});
}

}  // namespace

bool validations_meet(const std::vector<model::Validation>& rules, const RangeRef& range) noexcept {
    for (const model::Validation& rule : rules)
        for (const RangeRef& r : rule.ranges)
            if (r.intersects(range)) return true;
    return false;
}

bool subtract_validation_range(std::vector<model::Validation>& rules, const RangeRef& range) {
    bool changed = false;
    std::vector<model::Validation> kept_rules;
    kept_rules.reserve(rules.size());
    for (model::Validation& rule : rules) {
        if (std::none_of(rule.ranges.begin(), rule.ranges.end(),
                         [&](const RangeRef& r) { return r.intersects(range); })) {
            // A rule that misses the range is moved over whole and keeps its place in the order.
            kept_rules.push_back(std::move(rule));
            continue;
        }
        changed = true;
        std::vector<RangeRef> kept;
        for (const RangeRef& r : rule.ranges) {
            if (r.intersects(range))
                pieces_around(r, range, kept);
            else
                kept.push_back(r);
        }
        rule.ranges = std::move(kept);
        // A rule the cut leaves without cells goes.
        if (!rule.ranges.empty()) kept_rules.push_back(std::move(rule));
    }
    // Needed even when nothing changed, because the kept rules were moved out of the old list.
    rules = std::move(kept_rules);
    return changed;
}

}  // namespace calvix::engine
