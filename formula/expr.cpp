// formula/expr.cpp — the shared block of an Expr tree: allocation, sharing,
// destruction, deep copies and structural equality, all without recursion.
#include "formula/expr.h"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>
#include <utility>

#include "core/limits.h"
#include "core/record_pool.h"
#include "formula/expr_block.h"

namespace calvix::formula {

namespace detail {

char* allocate_raw(std::size_t bytes) {
    void* p = std::malloc(bytes);
    if (!p) throw std::bad_alloc();
    return static_cast<char*>(p);
}

void tree_too_large() {
    throw std::length_error("expression tree too large");
}

Store* allocate_block(const BlockCounts& c) {
    if (c.nodes_only()) {
        // The commonest formulas: nothing after the nodes, not even Regions.
        if (c.nodes > (0xFFFFFFFFu - sizeof(Store)) / sizeof(NodeRec)) tree_too_large();
        auto* head = new (allocate_raw(sizeof(Store) + c.nodes * sizeof(NodeRec))) Store();
        head->shape = static_cast<std::uint32_t>(c.nodes);
        return head;
    }
    const Regions at = layout_regions(c);
    return place_buffer(allocate_raw(at.bytes), c, at);
}

std::uint32_t block_bytes(const Store& block) noexcept {
    if (block.has_regions()) return block.regions().bytes;
    return static_cast<std::uint32_t>(sizeof(Store) + block.node_room() * sizeof(NodeRec));
}

std::uint32_t text_count(const Store& block) noexcept {
    if (!block.has_regions()) return 0;
    const auto texts =
        reinterpret_cast<const char*>(block.texts()) - reinterpret_cast<const char*>(&block);
    return static_cast<std::uint32_t>((block.regions().slots - texts) / sizeof(Value));
}

void destroy_block(Store* block) noexcept {
    if (block->has_regions()) {
        auto* texts = const_cast<Value*>(block->texts());
        for (std::uint32_t i = 0, n = text_count(*block); i < n; ++i) texts[i].~Value();
    }
    block->~Store();
    std::free(block);
}

}  // namespace detail

// ---------------------------------------------------------------------------
// Operators and records

std::string_view binary_op_text(BinaryOp op) noexcept {
    static constexpr std::string_view kTexts[kBinaryOpCount] = {
        "+", "-", "*", "/", "^", "&", "=", "<>", "<", ">", "<=", ">=", ":", ",", " ",
    };
    const auto i = static_cast<unsigned>(op);
    return i < kBinaryOpCount ? kTexts[i] : std::string_view();
}

bool operator==(const RefArea& a, const RefArea& b) noexcept {
    if (a.kind != b.kind) return false;
    switch (a.kind) {
        case RefArea::Cell:
            return a.start == b.start;
        case RefArea::Area:
            return a.start == b.start && a.end == b.end;
        case RefArea::Rows:
        case RefArea::Cols:
            return a.first == b.first && a.last == b.last && a.first_abs == b.first_abs &&
                   a.last_abs == b.last_abs;
    }
    return false;
}

StructRef StructRefView::to_owned() const {
    StructRef r;
    r.table = std::string(table);
    r.specials.assign(specials.begin(), specials.end());
    if (first_col) r.first_col = std::string(*first_col);
    if (last_col) r.last_col = std::string(*last_col);
    return r;
}

// ---------------------------------------------------------------------------
// Node

std::string_view Node::sheet_name() const noexcept {
    if (sheet_kind() == SheetTarget::Current) return {};
    const detail::SheetRec& s = store_->sheets()[rec().small];
    return chars(s.name_off, s.name_len);
}

std::string_view Node::sheet_last() const noexcept {
    if (sheet_kind() != SheetTarget::Span) return {};
    const detail::SheetRec& s = store_->sheets()[rec().small];
    return chars(s.name_off + s.name_len, s.last_len);
}

SheetTarget Node::sheet() const {
    return SheetTarget{sheet_kind(), std::string(sheet_name()), std::string(sheet_last())};
}

RefArea Node::area() const noexcept {
    const detail::NodeRec r = ref_record();
    const auto start_col = r.c & 0xFFFFu;
    const auto end_col = r.c >> 16;
    const auto [start_col_abs, start_row_abs, end_col_abs, end_row_abs] = detail::ref_flags(r);
    switch (area_kind()) {
        case RefArea::Cell:
            return RefArea::cell({r.a, start_col, start_row_abs, start_col_abs});
        case RefArea::Area:
            return RefArea::area({r.a, start_col, start_row_abs, start_col_abs},
                                 {r.b, end_col, end_row_abs, end_col_abs});
        case RefArea::Rows:
            return RefArea::rows(r.a, r.b, start_col_abs, end_col_abs);
        case RefArea::Cols:
            return RefArea::cols(start_col, end_col, start_col_abs, end_col_abs);
    }
    return {};
}

StructRefView Node::struct_ref() const noexcept {
    detail::StructRec s;
    std::memcpy(&s, store_->slots() + rec().a, sizeof s);
    const std::uint32_t first_off = s.off + s.table_len;
    const std::uint32_t last_off = first_off + s.first_len;
    const std::uint32_t specials_off = last_off + s.last_len;
    StructRefView v;
    v.table = chars(s.off, s.table_len);
    v.specials = std::span<const StructSpecial>(
        reinterpret_cast<const StructSpecial*>(store_->chars() + specials_off),
        s.specials & detail::kStructSpecialsMask);
    if (s.specials & detail::kStructHasFirst) v.first_col = chars(first_off, s.first_len);
    if (s.specials & detail::kStructHasLast) v.last_col = chars(last_off, s.last_len);
    return v;
}

// ---------------------------------------------------------------------------
// Moving references

namespace {

// A file's copied-down formulas make moved trees by the hundred thousand:
// their records come from a pool, 16 bytes each where a chunk of the C
// allocator would take 32.
RecordPool& moved_records() {
    static RecordPool& pool = RecordPool::shared(sizeof(detail::Moved));
    return pool;
}

// Writes the move (dr, dc) into the Ref records of `nodes`, as offset_copy
// moves them; false when a moved part would leave the grid (the records are
// then half written).
bool write_moves(detail::NodeRec* nodes, std::uint32_t count, std::int64_t dr,
                 std::int64_t dc) noexcept {
    const auto move = [](std::uint32_t& v, bool absolute, std::int64_t d, std::int64_t limit) {
        if (absolute) return true;
        const std::int64_t r = std::int64_t(v) + d;
        if (r < 0 || r > limit) return false;
        v = static_cast<std::uint32_t>(r);
        return true;
    };
    // Deltas beyond the grid cannot land inside it; clamped so no sum overflows.
    dr = std::clamp<std::int64_t>(dr, -std::int64_t{kLastRow} - 1, std::int64_t{kLastRow} + 1);
    dc = std::clamp<std::int64_t>(dc, -std::int64_t{kLastCol} - 1, std::int64_t{kLastCol} + 1);
    for (std::uint32_t i = 0; i < count; ++i) {
        detail::NodeRec& r = nodes[i];
        if (r.kind != ExprKind::Ref) continue;
        std::uint32_t start_col = r.c & 0xFFFFu;
        std::uint32_t end_col = r.c >> 16;
        const auto [start_col_abs, start_row_abs, end_col_abs, end_row_abs] = detail::ref_flags(r);
        bool inside = true;
        switch (static_cast<RefArea::Kind>(r.op & 3)) {
            case RefArea::Cell:
                inside = move(r.a, start_row_abs, dr, kLastRow) &&
                         move(start_col, start_col_abs, dc, kLastCol);
                break;
            case RefArea::Area:
                inside = move(r.a, start_row_abs, dr, kLastRow) &&
                         move(start_col, start_col_abs, dc, kLastCol) &&
                         move(r.b, end_row_abs, dr, kLastRow) &&
                         move(end_col, end_col_abs, dc, kLastCol);
                break;
            case RefArea::Rows:
                // Whole rows keep their "$" flags in the column flag bits.
                inside =
                    move(r.a, start_col_abs, dr, kLastRow) && move(r.b, end_col_abs, dr, kLastRow);
                break;
            case RefArea::Cols:
                inside = move(start_col, start_col_abs, dc, kLastCol) &&
                         move(end_col, end_col_abs, dc, kLastCol);
                break;
        }
        if (!inside) return false;
        r.c = start_col | (end_col << 16);
    }
    return true;
}

// What a move of a block's references comes to: whether some relative part
// moves with the rows and some with the columns, and whether every moved
// part stays on the grid.
struct MoveReach {
    bool rows = false;
    bool cols = false;
    bool inside = true;
};

// One pass over the block's Ref records for the move (dr, dc), each within
// one grid's size beyond the grid (so no sum overflows).
MoveReach reach_of(const detail::Store& block, std::int64_t dr, std::int64_t dc) noexcept {
    MoveReach m;
    const auto part = [&m](std::uint32_t v, bool absolute, std::int64_t d, std::int64_t limit,
                           bool& moves) {
        if (absolute) return;
        moves = true;
        if (d == 0) return;  // a part that stays cannot leave
        const std::int64_t r = std::int64_t(v) + d;
        if (r < 0 || r > limit) m.inside = false;
    };
    const detail::NodeRec* nodes = block.nodes();
    for (std::uint32_t i = 0, n = block.node_room(); i < n && m.inside; ++i) {
        const detail::NodeRec& r = nodes[i];
        if (r.kind != ExprKind::Ref) continue;
        const auto [start_col_abs, start_row_abs, end_col_abs, end_row_abs] = detail::ref_flags(r);
        switch (static_cast<RefArea::Kind>(r.op & 3)) {
            case RefArea::Area:
                part(r.b, end_row_abs, dr, kLastRow, m.rows);
                part(r.c >> 16, end_col_abs, dc, kLastCol, m.cols);
                [[fallthrough]];
            case RefArea::Cell:
                part(r.a, start_row_abs, dr, kLastRow, m.rows);
                part(r.c & 0xFFFFu, start_col_abs, dc, kLastCol, m.cols);
                break;
            case RefArea::Rows:
                part(r.a, start_col_abs, dr, kLastRow, m.rows);
                part(r.b, end_col_abs, dr, kLastRow, m.rows);
                break;
            case RefArea::Cols:
                part(r.c & 0xFFFFu, start_col_abs, dc, kLastCol, m.cols);
                part(r.c >> 16, end_col_abs, dc, kLastCol, m.cols);
                break;
        }
    }
    return m;
}

}  // namespace

// ---------------------------------------------------------------------------
// Expr

Expr& Expr::operator=(const Expr& other) {
    if (other.handle_ & kPlacedTag) {
        const std::uintptr_t copy = other.unplaced();
        release();
        handle_ = copy;
    } else if (handle_ != other.handle_) {
        other.retain();
        release();
        handle_ = other.handle_;
    }
    return *this;
}

Expr& Expr::operator=(Expr&& other) noexcept {
    if (this != &other) {
        release();
        handle_ = std::exchange(other.handle_, 0);
    }
    return *this;
}

void Expr::retain() const noexcept {
    if (handle_ == 0) return;
    if (handle_ & kMovedTag) {
        moved_record()->refs.fetch_add(1, std::memory_order_relaxed);
    } else {
        own_block()->refs.fetch_add(1, std::memory_order_relaxed);
    }
}

namespace {

void release_block(detail::Store* block) noexcept {
    if (block->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) detail::destroy_block(block);
}

}  // namespace

void Expr::release() noexcept {
    if (handle_ == 0) return;
    if (handle_ & kMovedTag) {
        detail::Moved* m = moved_record();
        if (m->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            release_block(m->base);
            m->~Moved();
            moved_records().give(m);
        }
    } else {
        release_block(own_block());
    }
    handle_ = 0;
}

std::size_t Expr::node_count() const noexcept {
    return handle_ ? block()->node_room() : 0;
}

std::size_t Expr::heap_bytes() const noexcept {
    if (!handle_) return 0;
    const detail::Store* b = block();
    std::size_t bytes = detail::block_bytes(*b);
    for (std::uint32_t i = 0, n = detail::text_count(*b); i < n; ++i)
        bytes += b->texts()[i].heap_bytes();
    if (handle_ & kMovedTag) bytes += sizeof(detail::Moved);
    return bytes;
}

std::uint32_t Expr::use_count() const noexcept {
    if (!handle_) return 0;
    if (handle_ & kMovedTag) return moved_record()->refs.load(std::memory_order_relaxed);
    // A placed tree is its holder's alone.
    if (handle_ & kPlacedTag) return 1;
    return own_block()->refs.load(std::memory_order_relaxed);
}

std::uintptr_t Expr::unplaced() const {
    auto* m = new (moved_records().take()) detail::Moved();
    detail::Store* base = own_block();
    base->refs.fetch_add(1, std::memory_order_relaxed);
    m->base = base;
    m->move = move();
    return reinterpret_cast<std::uintptr_t>(m) | kMovedTag;
}

namespace {

// Whether a placed word holds the move's columns.
bool fits_placed_word(std::uint32_t move) noexcept {
    const std::int32_t cols = detail::col_move_of(move);
    return cols >= -detail::kMaxPlacedColMove && cols <= detail::kMaxPlacedColMove;
}

}  // namespace

void Expr::hold_placed(detail::Store* base, std::uint32_t move, std::uint32_t& word) noexcept {
    // The word must be the one a placed handle reads.
    assert(reinterpret_cast<unsigned char*>(&word) ==
           reinterpret_cast<unsigned char*>(this) + sizeof(Expr));
    // Blocks are malloc chunks: their low bits are free for the tags.
    assert((reinterpret_cast<std::uintptr_t>(base) & (kMovedTag | kPlacedTag)) == 0);
    word = (word & ~detail::kPlacedMoveMask) | detail::placed_word(move);
    handle_ = reinterpret_cast<std::uintptr_t>(base) | kPlacedTag;
}

void Expr::place(Expr&& tree, std::uint32_t& word) noexcept {
    assert(handle_ == 0 && (tree.handle_ & kPlacedTag) == 0);
    if ((tree.handle_ & kMovedTag) == 0) {
        handle_ = std::exchange(tree.handle_, 0);
        return;
    }
    detail::Moved* m = tree.moved_record();
    if (!fits_placed_word(m->move)) {
        handle_ = std::exchange(tree.handle_, 0);
        return;
    }
    detail::Store* base = m->base;
    const std::uint32_t move = m->move;
    if (m->refs.load(std::memory_order_acquire) == 1) {
        // The record's hold on the block passes to this handle.
        m->~Moved();
        moved_records().give(m);
        tree.handle_ = 0;
    } else {
        base->refs.fetch_add(1, std::memory_order_relaxed);
        tree.release();
    }
    hold_placed(base, move, word);
}

Expr Expr::clone() const {
    if (!handle_) return Expr();
    const detail::Store* source = block();
    // Offsets make the copied bytes valid where they land; only the handle
    // count and the texts' counts are made anew. The count is not copied:
    // another thread may be changing it while the tree is shared.
    const std::uint32_t bytes = detail::block_bytes(*source);
    char* raw = detail::allocate_raw(bytes);
    constexpr std::size_t kAfterCount = offsetof(detail::Store, shape);
    std::memcpy(raw + kAfterCount, reinterpret_cast<const char*>(source) + kAfterCount,
                bytes - kAfterCount);
    auto* copy = reinterpret_cast<detail::Store*>(raw);
    new (&copy->refs) std::atomic<std::uint32_t>(1);
    if (copy->has_regions()) {
        auto* texts = const_cast<Value*>(copy->texts());
        for (std::uint32_t i = 0, n = detail::text_count(*copy); i < n; ++i)
            new (&texts[i]) Value(source->texts()[i]);
    }
    if (const std::uint32_t move = this->move(); move != 0) {
        // The move was checked to stay on the grid when the tree was made.
        write_moves(const_cast<detail::NodeRec*>(copy->nodes()), copy->node_room(),
                    detail::row_move_of(move), detail::col_move_of(move));
    }
    return Expr(copy);
}

Expr::MoveOutcome Expr::move_outcome(std::int64_t dr, std::int64_t dc) const noexcept {
    // The whole move from the block's own coordinates. Deltas beyond the
    // grid cannot land inside it; clamped so that no sum overflows (clamped
    // before the tree's own move is added: a moved part lies on the grid,
    // so a clamped delta still takes it off).
    std::int64_t rows =
        std::clamp<std::int64_t>(dr, -std::int64_t{kLastRow} - 1, std::int64_t{kLastRow} + 1);
    std::int64_t cols =
        std::clamp<std::int64_t>(dc, -std::int64_t{kLastCol} - 1, std::int64_t{kLastCol} + 1);
    const std::uint32_t own = move();
    rows += detail::row_move_of(own);
    cols += detail::col_move_of(own);
    const MoveReach reach = reach_of(*block(), rows, cols);
    if (!reach.inside) return {MoveOutcome::OffGrid, 0};
    // A move along an axis no relative part follows is no move: kept at
    // zero, so that a tree moved back is its block's own again.
    if (!reach.rows) rows = 0;
    if (!reach.cols) cols = 0;
    // Every moved part lands on the grid, so the row move is within the
    // grid's height (only a built tree holding a row beyond the grid could
    // reach further); a move by more columns than a Node carries is written
    // into a copy, as moves always were.
    if (rows < -std::int64_t{kLastRow} || rows > kLastRow || cols < -detail::kMaxColMove ||
        cols > detail::kMaxColMove)
        return {MoveOutcome::OwnBlock, 0};
    return {MoveOutcome::Shared,
            detail::pack_move(static_cast<std::int32_t>(rows), static_cast<std::int32_t>(cols))};
}

std::optional<Expr> Expr::offset_copy(std::int64_t dr, std::int64_t dc) const {
    if (!handle_) return std::nullopt;
    const MoveOutcome outcome = move_outcome(dr, dc);
    if (outcome.kind == MoveOutcome::OffGrid) return std::nullopt;
    if (outcome.kind == MoveOutcome::OwnBlock) return offset_block_copy(dr, dc);
    const std::uint32_t move = outcome.move;
    if (move == this->move()) return Expr(*this);
    detail::Store* base = block();
    if (move == 0) {
        base->refs.fetch_add(1, std::memory_order_relaxed);
        return Expr(base);
    }
    auto* m = new (moved_records().take()) detail::Moved();
    base->refs.fetch_add(1, std::memory_order_relaxed);
    m->base = base;
    m->move = move;
    return Expr(m);
}

bool Expr::place_moved(std::int64_t dr, std::int64_t dc, Expr& into,
                       std::uint32_t& word) const noexcept {
    assert(into.handle_ == 0);
    if (!handle_) return false;
    const MoveOutcome outcome = move_outcome(dr, dc);
    if (outcome.kind != MoveOutcome::Shared || !fits_placed_word(outcome.move)) return false;
    detail::Store* base = block();
    base->refs.fetch_add(1, std::memory_order_relaxed);
    // Unmoved, the block's own tree, as place keeps a tree that is not moved.
    if (outcome.move == 0) {
        into.handle_ = reinterpret_cast<std::uintptr_t>(base);
        return true;
    }
    into.hold_placed(base, outcome.move, word);
    return true;
}

std::optional<Expr> Expr::offset_block_copy(std::int64_t dr, std::int64_t dc) const {
    if (!handle_) return std::nullopt;
    Expr copy = clone();
    if (!write_moves(const_cast<detail::NodeRec*>(copy.own_block()->nodes()),
                     copy.own_block()->node_room(), dr, dc))
        return std::nullopt;
    return copy;
}

bool Expr::eq(const Expr& a, const Expr& b) {
    if (a.empty() || b.empty()) return a.empty() == b.empty();
    return eq(a.root(), b.root());
}

namespace {

// Compares the payloads of two nodes of the same kind (children aside).
bool same_payload(Node a, Node b) {
    const detail::NodeRec& x = a.rec();
    const detail::NodeRec& y = b.rec();
    switch (x.kind) {
        case ExprKind::Number:
            return a.number() == b.number();
        case ExprKind::Text:
            return a.text() == b.text();
        case ExprKind::Bool:
        case ExprKind::Error:
        case ExprKind::Unary:
        case ExprKind::Binary:
            return x.op == y.op;
        case ExprKind::Array:
            return x.a == y.a && x.b == y.b;
        case ExprKind::Ref:
            return a.sheet_kind() == b.sheet_kind() && a.sheet_name() == b.sheet_name() &&
                   a.sheet_last() == b.sheet_last() && a.area() == b.area();
        case ExprKind::Name:
            return a.name() == b.name();
        case ExprKind::StructRef: {
            const StructRefView s = a.struct_ref();
            const StructRefView t = b.struct_ref();
            return s.table == t.table && s.first_col == t.first_col && s.last_col == t.last_col &&
                   std::equal(s.specials.begin(), s.specials.end(), t.specials.begin(),
                              t.specials.end());
        }
        case ExprKind::Func:
            return x.small == y.small && a.name() == b.name();
        case ExprKind::Call:
            return x.small == y.small;
        case ExprKind::Missing:
        case ExprKind::Paren:
            return true;
    }
    return false;
}

}  // namespace

bool Expr::eq(Node a, Node b) {
    std::vector<std::pair<Node, Node>> pending;
    pending.emplace_back(a, b);
    while (!pending.empty()) {
        auto [x, y] = pending.back();
        pending.pop_back();
        if (x.kind() != y.kind() || !same_payload(x, y)) return false;
        const std::uint32_t n = x.child_count();
        for (std::uint32_t i = n; i-- > 0;) pending.emplace_back(x.child(i), y.child(i));
    }
    return true;
}

}  // namespace calvix::formula
