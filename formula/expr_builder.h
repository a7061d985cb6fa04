// formula/expr_builder.h — ExprBuilder: builds an Expr tree bottom-up, node by
// node, and seals it into one immutable shared block.
//
// Every constructor appends one node and returns its id; a node may only name
// children that already exist, so children always have smaller ids than their
// parents. `finish(root)` keeps the nodes reachable from `root` (in order),
// packs everything into the tree's single block and leaves the builder empty
// for reuse. Nodes that ended up unused (replaced while rewriting, say) are
// dropped there.
//
//     ExprBuilder b;
//     NodeId sum = b.func("SUM", {b.ref(SheetSpec::current(), RefArea::cell({0, 0})), b.number(2)});
//     Expr tree = b.finish(sum);
//
// `node(id)` gives a read-only view of a node already built; such views stay
// valid while the builder lives, even as it grows, until `finish` or `clear`.
#pragma once

#include <bit>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>
#include <vector>

#include "formula/expr.h"
#include "formula/small_vec.h"

namespace calvix::formula {

class ExprBuilder {
public:
    ExprBuilder() noexcept { sync(); }
    ExprBuilder(const ExprBuilder&) = delete;
    ExprBuilder& operator=(const ExprBuilder&) = delete;

    // Capacity hints: expected node count and characters of names.
    void reserve(std::size_t nodes, std::size_t chars);

    // Leaves.
    NodeId number(double value) {
        detail::NodeRec r = leaf(ExprKind::Number);
        const auto bits = std::bit_cast<std::uint64_t>(value);
        r.b = static_cast<std::uint32_t>(bits);
        r.c = static_cast<std::uint32_t>(bits >> 32);
        return push(r);
    }
    NodeId text(std::string_view characters);
    NodeId text(Value shared_text);  // a Text value: its characters are shared
    NodeId boolean(bool value) { return push(leaf(ExprKind::Bool, value ? 1 : 0)); }
    NodeId error(ErrorKind kind) { return push(leaf(ExprKind::Error, static_cast<std::uint8_t>(kind))); }
    NodeId missing() { return push(leaf(ExprKind::Missing)); }
    NodeId name(std::string_view text);
    NodeId ref(const SheetSpec& sheet, const RefArea& area);
    NodeId ref(SheetSpec::Kind kind, std::string_view name, std::string_view last, const RefArea& area) {
        detail::NodeRec r = ref_record(area);
        r.op |= static_cast<std::uint8_t>(kind << 2);
        if (kind != SheetSpec::Current) r.small = add_sheet(kind, name, kind == SheetSpec::Span ? last : "");
        return push(r);
    }
    // A reference with the sheet part of `like` (an Expr::Ref of any tree or
    // of this builder) and a new area.
    NodeId ref_like(Node like, const RefArea& area);
    NodeId struct_ref(const StructRef& record);
    NodeId struct_ref(const StructRefView& record);

    // Inner nodes. `elements` is row-major, rows * cols long, rows, cols >= 1.
    NodeId array(std::uint32_t rows, std::uint32_t cols, std::span<const NodeId> elements);
    NodeId unary(UnaryOp op, NodeId operand) {
        detail::NodeRec r = leaf(ExprKind::Unary, static_cast<std::uint8_t>(op));
        r.a = operand;
        child_refs_ += 1;
        return push(r);
    }
    NodeId binary(BinaryOp op, NodeId left, NodeId right) {
        detail::NodeRec r = leaf(ExprKind::Binary, static_cast<std::uint8_t>(op));
        r.a = left;
        r.b = right;
        child_refs_ += 2;
        return push(r);
    }
    NodeId func(std::string_view name, std::span<const NodeId> args);
    NodeId func(std::string_view name, std::initializer_list<NodeId> args) {
        return func(name, std::span<const NodeId>(args.begin(), args.size()));
    }
    NodeId call(NodeId callee, std::span<const NodeId> args);
    NodeId call(NodeId callee, std::initializer_list<NodeId> args) {
        return call(callee, std::span<const NodeId>(args.begin(), args.size()));
    }
    NodeId paren(NodeId inner) {
        detail::NodeRec r = leaf(ExprKind::Paren);
        r.a = inner;
        child_refs_ += 1;
        return push(r);
    }

    // A node of the same kind and payload as `original` (of any tree, or of
    // this builder) whose children are `children`, given in the order of
    // Node::child (the number must match `original.child_count()`; for an
    // array, rows and columns are kept). A leaf is copied as it is.
    NodeId rebuild(Node original, std::span<const NodeId> children);
    // A deep copy of the subtree under `from` (of any tree or of this builder),
    // without recursion.
    NodeId copy(Node from);

    // A view of a node built so far.
    Node node(NodeId id) const noexcept { return Node(&store_, id); }
    std::size_t size() const noexcept { return nodes_.size(); }

    // Seals the tree rooted at `root` (an id of this builder) and empties the
    // builder.
    Expr finish(NodeId root);
    void clear() noexcept;

private:
    static detail::NodeRec leaf(ExprKind kind, std::uint8_t op = 0) noexcept {
        detail::NodeRec r{};
        r.kind = kind;
        r.op = op;
        return r;
    }
    // Appends a node record (which may be a record of this builder).
    NodeId push(const detail::NodeRec& rec) {
        if (nodes_.size() >= 0xFFFFFFFFu) too_many_nodes();
        const detail::NodeRec copy = rec;
        const auto id = static_cast<NodeId>(nodes_.size());
        nodes_.push_back(copy);
        store_.nodes = nodes_.data();
        return id;
    }
    [[noreturn]] static void too_many_nodes();
    [[noreturn]] static void column_beyond_grid();
    // The Ref record of an area, sheet fields left for the caller (inline, so
    // that the area's kind folds away where it is known).
    static detail::NodeRec ref_record(const RefArea& area) {
        detail::NodeRec r = leaf(ExprKind::Ref, static_cast<std::uint8_t>(area.kind));
        const auto flag = [&r](bool on, std::uint8_t bit) {
            if (on) r.op |= bit;
        };
        const auto col16 = [](std::uint32_t col) -> std::uint32_t {
            if (col > 0xFFFFu) column_beyond_grid();
            return col;
        };
        switch (area.kind) {
            case RefArea::Cell:
            case RefArea::Area:
                r.a = area.start.row;
                r.c = col16(area.start.col);
                flag(area.start.col_abs, detail::kRefStartColAbs);
                flag(area.start.row_abs, detail::kRefStartRowAbs);
                if (area.kind == RefArea::Area) {
                    r.b = area.end.row;
                    r.c |= col16(area.end.col) << 16;
                    flag(area.end.col_abs, detail::kRefEndColAbs);
                    flag(area.end.row_abs, detail::kRefEndRowAbs);
                }
                break;
            case RefArea::Rows:
                r.a = area.first;
                r.b = area.last;
                flag(area.first_abs, detail::kRefStartColAbs);
                flag(area.last_abs, detail::kRefEndColAbs);
                break;
            case RefArea::Cols:
                r.c = col16(area.first) | (col16(area.last) << 16);
                flag(area.first_abs, detail::kRefStartColAbs);
                flag(area.last_abs, detail::kRefEndColAbs);
                break;
        }
        return r;
    }
    // Appends to the pool or the slot words, returning where the piece
    // starts; the caller's piece may lie in the pool itself.
    std::uint32_t add_chars(std::string_view s) {
        const std::size_t off = chars_.size();
        if (s.size() > chars_.capacity() - off) return add_chars_growing(s);
        chars_.append(s.data(), s.size());
        return static_cast<std::uint32_t>(off);
    }
    std::uint32_t add_slots(std::span<const NodeId> ids) {
        const std::size_t off = slots_.size();
        if (ids.size() > slots_.capacity() - off) return add_slots_growing(ids);
        slots_.append(ids.data(), ids.size());
        return static_cast<std::uint32_t>(off);
    }
    std::uint32_t add_chars_growing(std::string_view s);
    std::uint32_t add_slots_growing(std::span<const NodeId> ids);
    std::uint16_t add_sheet(SheetSpec::Kind kind, std::string_view name, std::string_view last);
    void sync() noexcept;

    // The usual sizes of one formula stay inside the builder (about 1.5 KB).
    detail::SmallVec<detail::NodeRec, 48> nodes_;
    detail::SmallVec<NodeId, 32> slots_;
    detail::SmallRelocVec<Value, 8> texts_;
    detail::SmallVec<detail::SheetRec, 4> sheets_;
    detail::SmallVec<char, 128> chars_;
    std::size_t child_refs_ = 0;  // child links made so far (see finish)

    detail::Store store_;
};

}  // namespace calvix::formula
