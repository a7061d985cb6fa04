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
//     NodeId sum = b.func("SUM", {b.ref(SheetTarget::current(), RefArea::cell({0, 0})),
//     b.number(2)}); Expr tree = b.finish(sum);
//
// `node(id)` gives a read-only view of a node already built; such views stay
// valid while the builder lives, even as it grows, until `finish` or `clear`.
//
// Storage. The builder keeps its nodes and the other regions in one buffer
// laid out like a finished block (formula/expr_block.h) with room to spare,
// so that Node reads a builder's nodes exactly as a tree's. A region that is
// full moves everything to a larger buffer; the old one stays until `clear`
// or `finish`, which keeps the views already handed out (and the characters
// they show, which may be the source of the next append) valid. The first
// buffer lies inside the builder: the usual formula allocates nothing but
// its finished block.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <span>
#include <string_view>
#include <vector>

#include "formula/expr.h"

namespace calvix::formula {

class ExprBuilder {
  public:
    ExprBuilder() noexcept;
    ExprBuilder(const ExprBuilder&) = delete;
    ExprBuilder& operator=(const ExprBuilder&) = delete;
    ~ExprBuilder();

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
    NodeId error(ErrorKind kind) {
        return push(leaf(ExprKind::Error, static_cast<std::uint8_t>(kind)));
    }
    NodeId missing() { return push(leaf(ExprKind::Missing)); }
    NodeId name(std::string_view text);
    NodeId ref(const SheetTarget& sheet, const RefArea& area);
    NodeId ref(SheetTarget::Kind kind, std::string_view name, std::string_view last,
               const RefArea& area) {
        detail::NodeRec r = ref_record(area);
        r.op |= static_cast<std::uint8_t>(kind << 2);
        if (kind != SheetTarget::Current)
            r.small = add_sheet(kind, name, kind == SheetTarget::Span ? last : "");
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
    Node node(NodeId id) const noexcept { return Node(head_, id); }
    std::size_t size() const noexcept { return used_.nodes; }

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
        const detail::NodeRec copy = rec;
        if (used_.nodes == room_.nodes) grow_nodes();
        const NodeId id = used_.nodes++;
        nodes_at_[id] = copy;
        return id;
    }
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
    // starts; the caller's piece may lie in the pool itself (in this buffer
    // or an earlier one, which a move keeps until clear).
    std::uint32_t add_chars(std::string_view s) {
        if (s.size() > room_.chars - used_.chars) grow_chars(s.size());
        const std::uint32_t off = used_.chars;
        if (!s.empty()) std::memcpy(chars_at_ + off, s.data(), s.size());
        used_.chars += static_cast<std::uint32_t>(s.size());
        return off;
    }
    std::uint32_t add_slots(std::span<const NodeId> ids) {
        if (ids.size() > room_.slots - used_.slots) grow_slots(ids.size());
        const std::uint32_t off = used_.slots;
        if (!ids.empty()) std::memcpy(slots_at_ + off, ids.data(), ids.size_bytes());
        used_.slots += static_cast<std::uint32_t>(ids.size());
        return off;
    }
    std::uint16_t add_sheet(SheetTarget::Kind kind, std::string_view name, std::string_view last);

    // Counts (used_) or room (room_) of the five regions.
    struct Sizes {
        std::uint32_t nodes = 0, texts = 0, slots = 0, sheets = 0, chars = 0;
    };
    // Moves to a buffer with room for at least `need` (which is at least
    // used_ in every region), doubling the regions that are short.
    void grow(const Sizes& need);
    void grow_nodes();
    void grow_chars(std::size_t more);
    void grow_slots(std::size_t more);
    // Takes the buffer at `head` (laid out for `room`) as the current one.
    void adopt(detail::Store* head, const Sizes& room) noexcept;
    // Whether `store` is this builder's current or an earlier buffer.
    bool holds(const detail::Store* store) const noexcept;
    void release_retired() noexcept;

    // The first buffer's room: the usual sizes of one formula (about 1.2 KB).
    static constexpr Sizes kInlineRoom{48, 8, 32, 4, 128};
    static constexpr std::size_t kInlineBytes =
        sizeof(detail::Store) + kInlineRoom.nodes * sizeof(detail::NodeRec) +
        sizeof(detail::Regions) + kInlineRoom.texts * sizeof(Value) +
        kInlineRoom.slots * sizeof(NodeId) + kInlineRoom.sheets * sizeof(detail::SheetRec) +
        kInlineRoom.chars;

    detail::Store* head_ = nullptr;  // the current buffer
    detail::NodeRec* nodes_at_ = nullptr;
    Value* texts_at_ = nullptr;
    NodeId* slots_at_ = nullptr;
    detail::SheetRec* sheets_at_ = nullptr;
    char* chars_at_ = nullptr;
    Sizes used_, room_;
    std::size_t child_refs_ = 0;  // child links made so far (see finish)
    // The buffers moved away from (the inner one among them), kept for the
    // views into them until clear.
    std::vector<detail::Store*> retired_;
    alignas(16) unsigned char inline_[kInlineBytes];
};

}  // namespace calvix::formula
