// formula/expr.cpp — the shared block of an Expr tree: allocation, sharing,
// destruction, deep copies and structural equality, all without recursion.
#include "formula/expr.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "formula/expr_block.h"

namespace calvix::formula {

namespace detail {

namespace {
std::size_t align_up(std::size_t n, std::size_t a) { return (n + a - 1) & ~(a - 1); }

// Blocks come from malloc directly: a tree is one allocation, made and freed
// once per parse, and the global operator new adds a call around it.
char* allocate_raw(std::size_t bytes) {
    void* p = std::malloc(bytes);
    if (!p) throw std::bad_alloc();
    return static_cast<char*>(p);
}
}  // namespace

Block* allocate_block(const BlockCounts& c) {
    static_assert(alignof(Value) <= alignof(std::max_align_t));
    static_assert(sizeof(Value) % alignof(NodeRec) == 0 && sizeof(NodeRec) % alignof(std::uint32_t) == 0);
    // texts | nodes | slots | sheets | chars: no padding is needed between them.
    const std::size_t texts = align_up(sizeof(Block), alignof(Value));
    const std::size_t nodes = texts + c.texts * sizeof(Value);
    const std::size_t slots = nodes + c.nodes * sizeof(NodeRec);
    const std::size_t sheets = slots + c.slots * sizeof(std::uint32_t);
    const std::size_t chars = sheets + c.sheets * sizeof(SheetRec);
    // The characters end the block: it needs no padding after them.
    const std::size_t bytes = chars + c.chars;
    if (bytes > 0xFFFFFFFFu) throw std::length_error("expression tree too large");

    char* raw = allocate_raw(bytes);
    auto* block = new (raw) Block();
    block->bytes = static_cast<std::uint32_t>(bytes);
    block->store.texts = reinterpret_cast<const Value*>(raw + texts);
    block->store.nodes = reinterpret_cast<const NodeRec*>(raw + nodes);
    block->store.slots = reinterpret_cast<const std::uint32_t*>(raw + slots);
    block->store.sheets = reinterpret_cast<const SheetRec*>(raw + sheets);
    block->store.chars = raw + chars;
    return block;
}

void Block::destroy(Block* block) noexcept {
    auto* texts = const_cast<Value*>(block->store.texts);
    for (std::uint32_t i = 0, n = block->text_count(); i < n; ++i) texts[i].~Value();
    block->~Block();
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
        case RefArea::Cell: return a.start == b.start;
        case RefArea::Area: return a.start == b.start && a.end == b.end;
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
    if (sheet_kind() == SheetSpec::Current) return {};
    const detail::SheetRec& s = store_->sheets[rec().small];
    return chars(s.name_off, s.name_len);
}

std::string_view Node::sheet_last() const noexcept {
    if (sheet_kind() != SheetSpec::Span) return {};
    const detail::SheetRec& s = store_->sheets[rec().small];
    return chars(s.name_off + s.name_len, s.last_len);
}

SheetSpec Node::sheet() const {
    return SheetSpec{sheet_kind(), std::string(sheet_name()), std::string(sheet_last())};
}

RefArea Node::area() const noexcept {
    const detail::NodeRec& r = rec();
    const auto start_col = r.c & 0xFFFFu;
    const auto end_col = r.c >> 16;
    const bool start_col_abs = (r.op & detail::kRefStartColAbs) != 0;
    const bool start_row_abs = (r.op & detail::kRefStartRowAbs) != 0;
    const bool end_col_abs = (r.op & detail::kRefEndColAbs) != 0;
    const bool end_row_abs = (r.op & detail::kRefEndRowAbs) != 0;
    switch (area_kind()) {
        case RefArea::Cell: return RefArea::cell({r.a, start_col, start_row_abs, start_col_abs});
        case RefArea::Area:
            return RefArea::area({r.a, start_col, start_row_abs, start_col_abs},
                                 {r.b, end_col, end_row_abs, end_col_abs});
        case RefArea::Rows: return RefArea::rows(r.a, r.b, start_col_abs, end_col_abs);
        case RefArea::Cols: return RefArea::cols(start_col, end_col, start_col_abs, end_col_abs);
    }
    return {};
}

StructRefView Node::struct_ref() const noexcept {
    detail::StructRec s;
    std::memcpy(&s, store_->slots + rec().a, sizeof s);
    const std::uint32_t first_off = s.off + s.table_len;
    const std::uint32_t last_off = first_off + s.first_len;
    const std::uint32_t specials_off = last_off + s.last_len;
    StructRefView v;
    v.table = chars(s.off, s.table_len);
    v.specials = std::span<const StructSpecial>(reinterpret_cast<const StructSpecial*>(store_->chars + specials_off),
                                                s.specials & detail::kStructSpecialsMask);
    if (s.specials & detail::kStructHasFirst) v.first_col = chars(first_off, s.first_len);
    if (s.specials & detail::kStructHasLast) v.last_col = chars(last_off, s.last_len);
    return v;
}

// ---------------------------------------------------------------------------
// Expr

Expr& Expr::operator=(const Expr& other) noexcept {
    if (block_ != other.block_) {
        other.retain();
        release();
        block_ = other.block_;
    }
    return *this;
}

Expr& Expr::operator=(Expr&& other) noexcept {
    if (this != &other) {
        release();
        block_ = std::exchange(other.block_, nullptr);
    }
    return *this;
}

void Expr::retain() const noexcept {
    if (block_) block_->refs.fetch_add(1, std::memory_order_relaxed);
}

void Expr::release() noexcept {
    if (block_ && block_->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) detail::Block::destroy(block_);
    block_ = nullptr;
}

Node Expr::root() const noexcept { return Node(&block_->store, block_->node_count() - 1); }

std::size_t Expr::node_count() const noexcept { return block_ ? block_->node_count() : 0; }

std::size_t Expr::heap_bytes() const noexcept {
    if (!block_) return 0;
    std::size_t bytes = block_->bytes;
    for (std::uint32_t i = 0, n = block_->text_count(); i < n; ++i) bytes += block_->store.texts[i].heap_bytes();
    return bytes;
}

std::uint32_t Expr::use_count() const noexcept {
    return block_ ? block_->refs.load(std::memory_order_relaxed) : 0;
}

Expr Expr::clone() const {
    if (!block_) return Expr();
    detail::Block* src = block_;
    char* raw = detail::allocate_raw(src->bytes);
    std::memcpy(raw, src, src->bytes);
    auto* copy = reinterpret_cast<detail::Block*>(raw);
    // The header's count and pointers, then the texts, are rebuilt rather
    // than taken from the bytes copied.
    new (&copy->refs) std::atomic<std::uint32_t>(1);
    const auto rebase = [&](const auto* p) {
        using T = std::remove_cv_t<std::remove_pointer_t<decltype(p)>>;
        return reinterpret_cast<const T*>(raw + (reinterpret_cast<const char*>(p) - src->base()));
    };
    copy->store.nodes = rebase(src->store.nodes);
    copy->store.slots = rebase(src->store.slots);
    copy->store.texts = rebase(src->store.texts);
    copy->store.sheets = rebase(src->store.sheets);
    copy->store.chars = rebase(src->store.chars);
    auto* texts = const_cast<Value*>(copy->store.texts);
    for (std::uint32_t i = 0, n = src->text_count(); i < n; ++i) new (&texts[i]) Value(src->store.texts[i]);
    return Expr(copy);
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
        case ExprKind::Number: return a.number() == b.number();
        case ExprKind::Text: return a.text() == b.text();
        case ExprKind::Bool:
        case ExprKind::Error:
        case ExprKind::Unary:
        case ExprKind::Binary: return x.op == y.op;
        case ExprKind::Array: return x.a == y.a && x.b == y.b;
        case ExprKind::Ref:
            return a.sheet_kind() == b.sheet_kind() && a.sheet_name() == b.sheet_name() &&
                   a.sheet_last() == b.sheet_last() && a.area() == b.area();
        case ExprKind::Name: return a.name() == b.name();
        case ExprKind::StructRef: {
            const StructRefView s = a.struct_ref();
            const StructRefView t = b.struct_ref();
            return s.table == t.table && s.first_col == t.first_col && s.last_col == t.last_col &&
                   std::equal(s.specials.begin(), s.specials.end(), t.specials.begin(), t.specials.end());
        }
        case ExprKind::Func: return x.small == y.small && a.name() == b.name();
        case ExprKind::Call: return x.small == y.small;
        case ExprKind::Missing:
        case ExprKind::Paren: return true;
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
