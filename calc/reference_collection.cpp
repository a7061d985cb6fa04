// calc/reference_collection.cpp — the dependency visitor: areas and the
// volatile flag of a formula, from its tree.
#include "calc/reference_collection.h"

#include <algorithm>
#include <array>

#include "core/limits.h"
#include "core/name_compare.h"
#include "formula/walk.h"
#include "functions/catalogue.h"

namespace calvix::calc {

namespace {

using formula::ExprKind;
using formula::Node;

// Functions whose result changes without any referenced cell changing, or
// whose references are known only when they run.
constexpr std::array<std::string_view, 9> kVolatileNames = {
    "NOW", "TODAY", "RAND", "RANDBETWEEN", "RANDARRAY", "OFFSET", "INDIRECT", "CELL", "INFO",
};

// The functions the evaluator implements itself rather than the catalogue.
constexpr std::array<std::string_view, 33> kOwnNames = {
    "IF",      "IFS",     "IFNA",    "IFERROR",     "CHOOSE",    "SWITCH", "ROW",    "ROWS",      "COLUMN",
    "COLUMNS", "INDEX",   "OFFSET",  "INDIRECT",    "SUBTOTAL",  "AGGREGATE", "TEXT", "LET",     "LAMBDA",
    "MAP",     "REDUCE",  "SCAN",    "BYROW",       "BYCOL",     "MAKEARRAY", "CELL", "ISREF",   "ISFORMULA",
    "FORMULATEXT", "SHEET", "SHEETS", "AREAS",      "TRIMRANGE", "ISOMITTED",
};

bool one_of(std::string_view name, std::span<const std::string_view> names) noexcept {
    return std::find(names.begin(), names.end(), name) != names.end();
}

bool is_literal_or_missing(Node n) noexcept {
    switch (n.kind()) {
        case ExprKind::Number:
        case ExprKind::Text:
        case ExprKind::Bool:
        case ExprKind::Error:
        case ExprKind::Array:
        case ExprKind::Missing: return true;
        default: return false;
    }
}

// The areas a reference node reads.
void push_node_areas(std::uint64_t current_sheet, SheetList sheets, std::vector<Area>& out, Node ref,
                     const RangeRef& rect) {
    push_ref_areas(current_sheet, sheets, out, ref.sheet_kind(), ref.sheet_name(), ref.sheet_last(), rect);
}

// What a function call node itself reads and whether it makes the formula
// volatile (its arguments are visited as nodes of their own).
void collect_call(std::uint64_t current_sheet, SheetList sheets, std::vector<Area>& out, bool& is_volatile,
                  Node call) {
    const std::string_view name = call.name();
    if (call.arg_count() == 3 && (name == "SUMIF" || name == "AVERAGEIF")) {
        const Node criteria = call.arg(0);
        const Node sum = call.arg(2);
        if (criteria.is(ExprKind::Ref) && sum.is(ExprKind::Ref)) {
            // The sum range takes the criteria range's shape from its own
            // top-left cell, cut at the grid's edge.
            const RangeRef c = formula::ref_bounds(criteria.area());
            const RangeRef s = formula::ref_bounds(sum.area());
            const std::uint64_t h = std::uint64_t(c.end.row) - c.start.row + 1;
            const std::uint64_t w = std::uint64_t(c.end.col) - c.start.col + 1;
            const auto end_row =
                static_cast<std::uint32_t>(std::min<std::uint64_t>(s.start.row + (h - 1), kLastRow));
            const auto end_col =
                static_cast<std::uint32_t>(std::min<std::uint64_t>(s.start.col + (w - 1), kLastCol));
            const RangeRef rect{{s.start.row, s.start.col},
                                {std::max(end_row, s.start.row), std::max(end_col, s.start.col)}};
            push_node_areas(current_sheet, sheets, out, sum, rect);
        } else if (!is_literal_or_missing(sum)) {
            is_volatile = true;
        }
        return;
    }
    if (one_of(name, kVolatileNames)) {
        is_volatile = true;
        return;
    }
    if (functions::find_function(name) != nullptr) return;
    if (one_of(name, kOwnNames)) return;
    is_volatile = true;
}

bool plain_range_operands(Node n) noexcept { return n.left().is(ExprKind::Ref) && n.right().is(ExprKind::Ref); }

bool is_range_op(Node n) noexcept { return n.is(ExprKind::Binary) && n.binary_op() == formula::BinaryOp::Range; }

// Appends, per sheet in the order the sheets first appear, the bounding box
// of `areas`.
void append_bounding_boxes(std::span<const Area> areas, std::vector<Area>& out) {
    const std::size_t first = out.size();
    for (const Area& a : areas) {
        bool merged = false;
        for (std::size_t i = first; i < out.size(); ++i) {
            Area& m = out[i];
            if (m.sheet != a.sheet) continue;
            m.start_row = std::min(m.start_row, a.start_row);
            m.start_col = std::min(m.start_col, a.start_col);
            m.end_row = std::max(m.end_row, a.end_row);
            m.end_col = std::max(m.end_col, a.end_col);
            merged = true;
            break;
        }
        if (!merged) out.push_back(a);
    }
}

}  // namespace

std::optional<std::uint64_t> find_sheet_position(SheetList sheets, std::string_view name) noexcept {
    for (std::size_t i = 0; i < sheets.size(); ++i)
        if (eq_ignore_ascii_case(sheets[i]->name, name)) return i;
    return std::nullopt;
}

bool is_own_function_name(std::string_view name) noexcept { return one_of(name, kOwnNames); }

void push_ref_areas(std::uint64_t current_sheet, SheetList sheets, std::vector<Area>& out,
                    formula::SheetSpec::Kind kind, std::string_view name, std::string_view last,
                    const RangeRef& rect) {
    Area area{rect.start.row, rect.start.col, rect.end.row, rect.end.col, current_sheet};
    switch (kind) {
        case formula::SheetSpec::Current: out.push_back(area); return;
        case formula::SheetSpec::Named: {
            const auto at = find_sheet_position(sheets, name);
            if (!at) return;
            area.sheet = *at;
            out.push_back(area);
            return;
        }
        case formula::SheetSpec::Span: {
            const auto a = find_sheet_position(sheets, name);
            const auto b = find_sheet_position(sheets, last);
            if (!a || !b) return;
            for (std::uint64_t s = std::min(*a, *b); s <= std::max(*a, *b); ++s) {
                area.sheet = s;
                out.push_back(area);
            }
            return;
        }
    }
}

void collect_refs_step(RefVisitor& state, Node node) {
    std::vector<Area>& out = *state.out;
    switch (node.kind()) {
        case ExprKind::Ref:
            push_node_areas(state.current_sheet, state.sheets, out, node, formula::ref_bounds(node.area()));
            return;
        case ExprKind::Name:
        case ExprKind::StructRef: *state.is_volatile = true; return;
        case ExprKind::Binary: {
            if (node.binary_op() != formula::BinaryOp::Range || plain_range_operands(node)) return;
            // Each side on its own, with a visitor of its own whose flag is
            // dropped (this visit reaches the same nodes and sets the flag).
            RefCollector side;
            std::vector<Area> both = side.collect(node.left(), state.current_sheet, state.sheets).areas;
            const std::vector<Area>& right = side.collect(node.right(), state.current_sheet, state.sheets).areas;
            both.insert(both.end(), right.begin(), right.end());
            append_bounding_boxes(both, out);
            return;
        }
        case ExprKind::Func: collect_call(state.current_sheet, state.sheets, out, *state.is_volatile, node); return;
        default: return;
    }
}

void collect_refs_step_once(RefVisitor state, Node node) { collect_refs_step(state, node); }

const CollectedRefs& RefCollector::collect(const formula::Expr& tree, std::uint64_t current_sheet,
                                           SheetList sheets) {
    if (tree.empty()) {
        result_.areas.clear();
        result_.is_volatile = false;
        return result_;
    }
    return collect(tree.root(), current_sheet, sheets);
}

// One pre-order walk. The areas the nodes read themselves go to `base_`; a
// range operator whose sides are not both plain references becomes a group,
// whose bounding boxes are made from the base areas its subtree produced (the
// areas of nested groups lie inside those boxes and add no new sheet, so the
// result equals a separate visit of each side) and go into the output just
// before the first area its subtree produced.
const CollectedRefs& RefCollector::collect(Node root, std::uint64_t current_sheet, SheetList sheets) {
    result_.areas.clear();
    result_.is_volatile = false;
    base_.clear();
    groups_.clear();
    stack_.clear();
    exits_.clear();
    stack_.push_back(root);
    exits_.push_back(0);
    while (!stack_.empty()) {
        const Node n = stack_.back();
        const std::uint32_t exit = exits_.back();
        stack_.pop_back();
        exits_.pop_back();
        if (exit != 0) {
            groups_[exit - 1].base_end = static_cast<std::uint32_t>(base_.size());
            continue;
        }
        switch (n.kind()) {
            case ExprKind::Ref:
                push_node_areas(current_sheet, sheets, base_, n, formula::ref_bounds(n.area()));
                break;
            case ExprKind::Name:
            case ExprKind::StructRef: result_.is_volatile = true; break;
            case ExprKind::Func: collect_call(current_sheet, sheets, base_, result_.is_volatile, n); break;
            case ExprKind::Binary:
                if (is_range_op(n) && !plain_range_operands(n)) {
                    const auto at = static_cast<std::uint32_t>(base_.size());
                    groups_.push_back({at, at, at});
                    stack_.push_back(n);
                    exits_.push_back(static_cast<std::uint32_t>(groups_.size()));
                }
                break;
            default: break;
        }
        for (std::uint32_t i = n.child_count(); i-- > 0;) {
            stack_.push_back(n.child(i));
            exits_.push_back(0);
        }
    }
    if (groups_.empty()) {
        result_.areas.swap(base_);
        return result_;
    }
    // Groups were made in pre-order, so their insertion points ascend and an
    // outer group comes before the groups nested at the same point.
    std::vector<Area>& out = result_.areas;
    out.reserve(base_.size() + groups_.size());
    std::size_t g = 0;
    for (std::size_t i = 0; i <= base_.size(); ++i) {
        for (; g < groups_.size() && groups_[g].out_pos == i; ++g) {
            const Group& grp = groups_[g];
            append_bounding_boxes(std::span(base_).subspan(grp.base_begin, grp.base_end - grp.base_begin), out);
        }
        if (i < base_.size()) out.push_back(base_[i]);
    }
    return result_;
}

CollectedRefs collect_formula_refs(const formula::Expr& tree, std::uint64_t current_sheet, SheetList sheets) {
    RefCollector c;
    return c.collect(tree, current_sheet, sheets);
}

}  // namespace calvix::calc
