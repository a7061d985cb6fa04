// calc/deps/reference_collection.cpp — the dependency visitor: areas and the
// volatile flag of a formula, from its tree.
#include "calc/deps/reference_collection.h"

#include <algorithm>
#include <array>
#include <optional>

#include "calc/deps/ref_rect.h"
#include "core/limits.h"
#include "core/name_compare.h"
#include "formula/walk.h"
#include "functions/catalogue.h"

namespace calvix::calc {

namespace {

using formula::ExprKind;
using formula::Node;

// The areas a reference node reads.
void push_node_areas(std::uint64_t current_sheet, SheetList sheets, std::vector<Area>& out,
                     Node ref, const RangeRef& rect) {
    push_ref_areas(current_sheet, sheets, out, ref.sheet_kind(), ref.sheet_name(), ref.sheet_last(),
                   rect);
}

// What a function call node itself reads and whether it makes the formula
// volatile (its arguments are visited as nodes of their own).
void collect_call(std::uint64_t current_sheet, SheetList sheets, std::vector<Area>& out,
                  bool& is_volatile, Node call) {
    // A name no function has may stand for anything.
    const functions::FunctionEntry* fn = functions::find_function(call.name());
    if (fn == nullptr) {
        is_volatile = true;
        return;
    }
    if (call.arg_count() == 3 && fn->resizes_sum_range) {
        const Node criteria = call.arg(0);
        const Node sum = call.arg(2);
        if (criteria.is(ExprKind::Ref) && sum.is(ExprKind::Ref)) {
            // The sum range takes the criteria range's shape from its own
            // top-left cell, cut at the grid's edge.
            const RangeRef c = formula::ref_bounds(criteria.area());
            const RangeRef s = formula::ref_bounds(sum.area());
            const std::uint64_t h = std::uint64_t(c.end.row) - c.start.row + 1;
            const std::uint64_t w = std::uint64_t(c.end.col) - c.start.col + 1;
            const auto end_row = static_cast<std::uint32_t>(
                std::min<std::uint64_t>(s.start.row + (h - 1), kLastRow));
            const auto end_col = static_cast<std::uint32_t>(
                std::min<std::uint64_t>(s.start.col + (w - 1), kLastCol));
            const RangeRef rect{{s.start.row, s.start.col},
                                {std::max(end_row, s.start.row), std::max(end_col, s.start.col)}};
            push_node_areas(current_sheet, sheets, out, sum, rect);
        } else if (!is_literal_or_missing(sum)) {
            is_volatile = true;
        }
        return;
    }
    // Functions whose result changes without any referenced cell changing,
    // or whose references are known only when they run.
    if (fn->is_volatile || fn->volatile_when_collected) is_volatile = true;
}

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

// The one sheet a plain reference names: the formula's own, or a named
// sheet that exists; none for a 3-D reference or a missing sheet.
std::optional<std::uint64_t> single_sheet(std::uint64_t current_sheet, SheetList sheets,
                                          Node ref) noexcept {
    switch (ref.sheet_kind()) {
        case formula::SheetTarget::Current:
            return current_sheet;
        case formula::SheetTarget::Named:
            return find_sheet_position(sheets, ref.sheet_name());
        case formula::SheetTarget::Span:
            return std::nullopt;
    }
    return std::nullopt;
}

// What two plain references joined by the range operator read when both
// name one sheet, the same: the rectangle between them, in one area (the
// parser makes one reference of A1:B2 and Data!A1:B2, but Data!A1:Data!B2
// and A1:B2:C3 stay an operator over two). None otherwise: over two sheets
// or a 3-D side the operator reads nothing, and each side's own areas are
// filed as they stand.
std::optional<Area> plain_range_box(std::uint64_t current_sheet, SheetList sheets, Node left,
                                    const RangeRef& l, Node right, const RangeRef& r) noexcept {
    const std::optional<std::uint64_t> a = single_sheet(current_sheet, sheets, left);
    if (!a || a != single_sheet(current_sheet, sheets, right)) return std::nullopt;
    return Area{std::min(l.start.row, r.start.row), std::min(l.start.col, r.start.col),
                std::max(l.end.row, r.end.row), std::max(l.end.col, r.end.col), *a};
}

}  // namespace

std::optional<std::uint64_t> find_sheet_position(SheetList sheets, std::string_view name) noexcept {
    for (std::size_t i = 0; i < sheets.size(); ++i)
        if (eq_ignore_ascii_case(sheets[i]->name, name)) return i;
    return std::nullopt;
}

bool is_own_function_name(std::string_view name) noexcept {
    const functions::FunctionEntry* fn = functions::find_function(name);
    // Exactly as the parser stores call names: upper case, no prefix.
    return fn != nullptr && fn->name == name && fn->listed && functions::is_own_form(fn->lazy_form);
}

void push_ref_areas(std::uint64_t current_sheet, SheetList sheets, std::vector<Area>& out,
                    formula::SheetTarget::Kind kind, std::string_view name, std::string_view last,
                    const RangeRef& rect) {
    Area area{rect.start.row, rect.start.col, rect.end.row, rect.end.col, current_sheet};
    switch (kind) {
        case formula::SheetTarget::Current:
            out.push_back(area);
            return;
        case formula::SheetTarget::Named: {
            const auto at = find_sheet_position(sheets, name);
            if (!at) return;
            area.sheet = *at;
            out.push_back(area);
            return;
        }
        case formula::SheetTarget::Span: {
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
            // The sides of a range operator whose rectangle was read whole.
            if (state.refs_taken > 0) {
                --state.refs_taken;
                return;
            }
            push_node_areas(state.current_sheet, state.sheets, out, node,
                            formula::ref_bounds(node.area()));
            return;
        case ExprKind::Name:
        case ExprKind::StructRef:
            *state.is_volatile = true;
            return;
        case ExprKind::Binary: {
            if (node.binary_op() != formula::BinaryOp::Range) return;
            if (node.left().is(ExprKind::Ref) && node.right().is(ExprKind::Ref)) {
                if (const std::optional<Area> box =
                        plain_range_box(state.current_sheet, state.sheets, node.left(),
                                        formula::ref_bounds(node.left().area()), node.right(),
                                        formula::ref_bounds(node.right().area()))) {
                    // The visit goes on into the two sides, next in pre-order.
                    out.push_back(*box);
                    state.refs_taken = 2;
                    return;
                }
            }
            // Each side on its own, with a visitor of its own whose flag is
            // dropped (this visit reaches the same nodes and sets the flag).
            RefCollector side;
            std::vector<Area> both =
                side.collect(node.left(), state.current_sheet, state.sheets).areas;
            const std::vector<Area>& right =
                side.collect(node.right(), state.current_sheet, state.sheets).areas;
            both.insert(both.end(), right.begin(), right.end());
            append_bounding_boxes(both, out);
            return;
        }
        case ExprKind::Func:
            collect_call(state.current_sheet, state.sheets, out, *state.is_volatile, node);
            return;
        default:
            return;
    }
}

bool is_literal_or_missing(Node n) noexcept {
    switch (n.kind()) {
        case ExprKind::Number:
        case ExprKind::Text:
        case ExprKind::Bool:
        case ExprKind::Error:
        case ExprKind::Array:
        case ExprKind::Missing:
            return true;
        default:
            return false;
    }
}

void collect_refs_step_once(RefVisitor state, Node node) {
    collect_refs_step(state, node);
}

const CollectedRefs& RefCollector::collect(const formula::Expr& tree, std::uint64_t current_sheet,
                                           SheetList sheets) {
    if (tree.empty()) {
        result_.areas.clear();
        result_.is_volatile = false;
        return result_;
    }
    return collect(tree.root(), current_sheet, sheets);
}

// The commonest trees, operators over constants and references to the
// formula's own sheet, read in one pass over the node array. Their
// references are collected in the order of the array, which is the order of
// a pre-order walk when the array is the tree in post-order (each subtree's
// nodes just before its top, the left side's before the right's): that is
// checked on the way, by where each node's subtree starts. Any other node or
// layout, or more than kPlainRefs references, gives none.
std::optional<std::span<const Area>> RefCollector::scan_plain(
    Node root, std::uint64_t current_sheet) noexcept {
    using formula::detail::NodeRec;
    const std::uint32_t count = root.id() + 1;
    if (count > kPlainNodes) return std::nullopt;
    const NodeRec* nodes = root.store()->nodes();
    // A moved tree's references lie where its move puts them.
    const bool moved = root.moved();
    const std::int32_t dr = root.row_move();
    const std::int32_t dc = root.col_move();
    std::array<std::uint8_t, kPlainNodes> start;  // where the subtree of each node starts
    std::size_t found = 0;
    if (count == 0 || nodes[0].kind >= ExprKind::Unary) return std::nullopt;  // a leaf comes first
    // Tested in the order of how common the kinds are (a jump table costs
    // more here than a few predictable branches).
    for (std::uint32_t i = 0; i < count; ++i) {
        const NodeRec& stored = nodes[i];
        if (stored.kind == ExprKind::Ref) {
            if (((stored.op >> 2) & 3) != formula::SheetTarget::Current || found == kPlainRefs)
                return std::nullopt;
            plain_[found++] = moved_ref_area(stored, moved, dr, dc, current_sheet);
            start[i] = static_cast<std::uint8_t>(i);
            continue;
        }
        const NodeRec& r = stored;
        if (r.kind == ExprKind::Binary) {
            // The right side ends just before this node, the left just
            // before the right side starts.
            if (static_cast<formula::BinaryOp>(r.op) == formula::BinaryOp::Range || r.b + 1 != i ||
                start[r.b] == 0 || r.a + 1 != start[r.b])
                return std::nullopt;
            start[i] = start[r.a];
        } else if (r.kind <= ExprKind::Error) {
            start[i] = static_cast<std::uint8_t>(i);
        } else if (r.kind == ExprKind::Unary || r.kind == ExprKind::Paren) {
            if (r.a + 1 != i) return std::nullopt;
            start[i] = start[r.a];
        } else {
            return std::nullopt;
        }
    }
    if (start[count - 1] != 0) return std::nullopt;
    return std::span<const Area>(plain_.data(), found);
}

std::optional<std::span<const Area>> RefCollector::collect_plain(
    const formula::Expr& tree, std::uint64_t current_sheet) noexcept {
    if (tree.empty()) return std::nullopt;
    return scan_plain(tree.root(), current_sheet);
}

// One pre-order walk. The areas the nodes read themselves go to `base_`; a
// range operator becomes a group,
// whose bounding boxes are made from the base areas its subtree produced (the
// areas of nested groups lie inside those boxes and add no new sheet, so the
// result equals a separate visit of each side) and go into the output just
// before the first area its subtree produced.
//
// The stack holds node ids, and kGroupExit | group for the point where a
// group's subtree ends; it is grown before each push rather than checked at
// every one.
const CollectedRefs& RefCollector::collect(Node root, std::uint64_t current_sheet,
                                           SheetList sheets) {
    if (const std::optional<std::span<const Area>> plain = scan_plain(root, current_sheet)) {
        result_.is_volatile = false;
        result_.areas.assign(plain->begin(), plain->end());
        return result_;
    }
    return walk(root, current_sheet, sheets);
}

const CollectedRefs& RefCollector::collect_not_plain(const formula::Expr& tree,
                                                     std::uint64_t current_sheet,
                                                     SheetList sheets) {
    return walk(tree.root(), current_sheet, sheets);
}

const CollectedRefs& RefCollector::walk(Node root, std::uint64_t current_sheet, SheetList sheets) {
    using formula::detail::NodeRec;
    constexpr std::uint32_t kGroupExit = 0x8000'0000u;
    result_.is_volatile = false;
    const NodeRec* nodes = root.store()->nodes();
    const bool moved = root.moved();
    const std::int32_t dr = root.row_move();
    const std::int32_t dc = root.col_move();
    result_.areas.clear();
    base_.clear();
    groups_.clear();
    if (stack_.size() < 64) stack_.resize(64);
    std::uint32_t* stack = stack_.data();
    std::size_t top = 0;
    const auto room = [&](std::size_t more) {
        if (top + more <= stack_.size()) return;
        stack_.resize(std::max(stack_.size() * 2, top + more));
        stack = stack_.data();
    };
    stack[top++] = root.id();
    while (top > 0) {
        const std::uint32_t entry = stack[--top];
        if (entry & kGroupExit) {
            groups_[entry & ~kGroupExit].base_end = static_cast<std::uint32_t>(base_.size());
            continue;
        }
        const NodeRec& r = nodes[entry];
        switch (r.kind) {
            case ExprKind::Ref: {
                const RangeRef rect = ref_rect(moved ? formula::detail::moved_ref(r, dr, dc) : r);
                if (((r.op >> 2) & 3) == formula::SheetTarget::Current)
                    base_.push_back({rect.start.row, rect.start.col, rect.end.row, rect.end.col,
                                     current_sheet});
                else
                    push_node_areas(current_sheet, sheets, base_, root.at(entry), rect);
                break;
            }
            case ExprKind::Binary:
                if (static_cast<formula::BinaryOp>(r.op) == formula::BinaryOp::Range &&
                    nodes[r.a].kind == ExprKind::Ref && nodes[r.b].kind == ExprKind::Ref) {
                    const auto rect = [&](std::uint32_t id) {
                        return ref_rect(moved ? formula::detail::moved_ref(nodes[id], dr, dc)
                                              : nodes[id]);
                    };
                    if (const std::optional<Area> box =
                            plain_range_box(current_sheet, sheets, root.at(r.a), rect(r.a),
                                            root.at(r.b), rect(r.b))) {
                        base_.push_back(*box);
                        break;
                    }
                }
                if (static_cast<formula::BinaryOp>(r.op) == formula::BinaryOp::Range) {
                    const auto at = static_cast<std::uint32_t>(base_.size());
                    room(1);
                    stack[top++] = kGroupExit | static_cast<std::uint32_t>(groups_.size());
                    groups_.push_back({at, at, at});
                }
                room(2);
                stack[top++] = r.b;
                stack[top++] = r.a;
                break;
            case ExprKind::Unary:
            case ExprKind::Paren:
                room(1);
                stack[top++] = r.a;
                break;
            case ExprKind::Name:
            case ExprKind::StructRef:
                result_.is_volatile = true;
                break;
            case ExprKind::Func:
                collect_call(current_sheet, sheets, base_, result_.is_volatile, root.at(entry));
                [[fallthrough]];
            default: {
                const Node n = root.at(entry);
                const std::uint32_t count = n.child_count();
                room(count);
                for (std::uint32_t i = count; i-- > 0;) stack[top++] = n.child(i).id();
                break;
            }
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
            append_bounding_boxes(
                std::span(base_).subspan(grp.base_begin, grp.base_end - grp.base_begin), out);
        }
        if (i < base_.size()) out.push_back(base_[i]);
    }
    return result_;
}

CollectedRefs collect_formula_refs(const formula::Expr& tree, std::uint64_t current_sheet,
                                   SheetList sheets) {
    RefCollector c;
    return c.collect(tree, current_sheet, sheets);
}

}  // namespace calvix::calc
