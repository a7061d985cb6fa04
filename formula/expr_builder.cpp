// formula/expr_builder.cpp — building Expr trees bottom-up and sealing them
// into their shared block.
#include "formula/expr_builder.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>
#include <utility>

#include "formula/expr_block.h"

namespace calvix::formula {

using detail::NodeRec;

namespace {

NodeRec make_rec(ExprKind kind, std::uint8_t op = 0) {
    NodeRec r{};
    r.kind = kind;
    r.op = op;
    return r;
}

std::uint32_t to_u32(std::size_t n) {
    if (n > 0xFFFFFFFFu) throw std::length_error("expression tree too large");
    return static_cast<std::uint32_t>(n);
}

constexpr NodeId kUnmarked = 0xFFFFFFFFu;

std::uint16_t to_u16(std::size_t n, const char* what) {
    if (n > 0xFFFFu) throw std::length_error(what);
    return static_cast<std::uint16_t>(n);
}

}  // namespace

ExprBuilder::ExprBuilder() noexcept {
    constexpr detail::BlockCounts kRoom{kInlineRoom.nodes, kInlineRoom.texts, kInlineRoom.slots,
                                        kInlineRoom.sheets, kInlineRoom.chars};
    constexpr detail::Regions kAt = detail::layout_regions(kRoom);
    static_assert(kAt.bytes == kInlineBytes, "the inline buffer is laid out as any other");
    adopt(detail::place_buffer(reinterpret_cast<char*>(inline_), kRoom, kAt), kInlineRoom);
}

ExprBuilder::~ExprBuilder() {
    clear();
    if (head_ != reinterpret_cast<detail::Store*>(inline_)) std::free(head_);
}

void ExprBuilder::adopt(detail::Store* head, const Sizes& room) noexcept {
    head_ = head;
    room_ = room;
    nodes_at_ = const_cast<NodeRec*>(head->nodes());
    texts_at_ = const_cast<Value*>(head->texts());
    slots_at_ = const_cast<NodeId*>(head->slots());
    sheets_at_ = const_cast<detail::SheetRec*>(head->sheets());
    chars_at_ = const_cast<char*>(head->chars());
}

bool ExprBuilder::holds(const detail::Store* store) const noexcept {
    return store == head_ || std::find(retired_.begin(), retired_.end(), store) != retired_.end();
}

void ExprBuilder::grow(const Sizes& need) {
    // A short region at least doubles, so that appends cost amortised
    // constant time; the others keep their room.
    const auto fit = [](std::uint32_t room, std::size_t n) -> std::size_t {
        return n <= room ? room : std::max<std::size_t>(n, std::size_t(room) * 2);
    };
    const detail::BlockCounts room{fit(room_.nodes, need.nodes), fit(room_.texts, need.texts),
                                   fit(room_.slots, need.slots), fit(room_.sheets, need.sheets),
                                   fit(room_.chars, need.chars)};
    const detail::Regions at = detail::layout_regions(room);
    char* raw = detail::allocate_raw(at.bytes);
    try {
        retired_.reserve(retired_.size() + 1);
    } catch (...) {
        std::free(raw);
        throw;
    }
    detail::Store* head = detail::place_buffer(raw, room, at);
    auto copy = [](const void* to, const void* from, std::size_t bytes) {
        if (bytes) std::memcpy(const_cast<void*>(to), from, bytes);
    };
    copy(head->nodes(), nodes_at_, used_.nodes * sizeof(NodeRec));
    // The texts move byte for byte (a Value holds no pointer into itself):
    // the old buffer's copies are never destroyed, only freed.
    copy(head->texts(), texts_at_, used_.texts * sizeof(Value));
    copy(head->slots(), slots_at_, used_.slots * sizeof(NodeId));
    copy(head->sheets(), sheets_at_, used_.sheets * sizeof(detail::SheetRec));
    copy(head->chars(), chars_at_, used_.chars);
    // The old buffer stays for the views already handed out.
    retired_.push_back(head_);
    adopt(head,
          Sizes{static_cast<std::uint32_t>(room.nodes), static_cast<std::uint32_t>(room.texts),
                static_cast<std::uint32_t>(room.slots), static_cast<std::uint32_t>(room.sheets),
                static_cast<std::uint32_t>(room.chars)});
}

void ExprBuilder::grow_nodes() {
    Sizes need = used_;
    ++need.nodes;
    grow(need);
}

void ExprBuilder::grow_chars(std::size_t more) {
    Sizes need = used_;
    need.chars = to_u32(std::size_t(used_.chars) + more);
    grow(need);
}

void ExprBuilder::grow_slots(std::size_t more) {
    Sizes need = used_;
    need.slots = to_u32(std::size_t(used_.slots) + more);
    grow(need);
}

void ExprBuilder::reserve(std::size_t nodes, std::size_t chars) {
    if (nodes <= room_.nodes && chars <= room_.chars) return;
    Sizes need = used_;
    need.nodes = std::max(need.nodes, to_u32(nodes));
    need.chars = std::max(need.chars, to_u32(chars));
    grow(need);
}

void ExprBuilder::release_retired() noexcept {
    for (detail::Store* old : retired_) {
        if (old != reinterpret_cast<detail::Store*>(inline_)) std::free(old);
    }
    retired_.clear();
}

void ExprBuilder::clear() noexcept {
    for (std::uint32_t i = 0; i < used_.texts; ++i) texts_at_[i].~Value();
    used_ = Sizes{};
    child_refs_ = 0;
    // The current buffer stays for the next tree; the earlier ones go.
    if (!retired_.empty()) release_retired();
}

std::uint16_t ExprBuilder::add_sheet(SheetTarget::Kind kind, std::string_view name,
                                     std::string_view last) {
    if (used_.sheets > 0) {
        // Formulas mostly repeat the sheet of the reference before.
        const detail::SheetRec& prev = sheets_at_[used_.sheets - 1];
        if (std::string_view(chars_at_ + prev.name_off, prev.name_len) == name &&
            std::string_view(chars_at_ + prev.name_off + prev.name_len, prev.last_len) == last) {
            return static_cast<std::uint16_t>(used_.sheets - 1);
        }
    }
    const auto index = to_u16(used_.sheets, "too many sheet parts in one expression tree");
    detail::SheetRec rec{};
    rec.name_len = to_u16(name.size(), "sheet name too long");
    if (kind == SheetTarget::Span) rec.last_len = to_u16(last.size(), "sheet name too long");
    if (used_.sheets == room_.sheets) {
        Sizes need = used_;
        ++need.sheets;
        grow(need);
    }
    // `name` and `last` may show this builder's pool: a move keeps the old
    // buffer, so they stay readable while they are appended.
    rec.name_off = add_chars(name);
    if (kind == SheetTarget::Span) add_chars(last);  // right after the name
    sheets_at_[used_.sheets++] = rec;
    return index;
}

// ---------------------------------------------------------------------------
// Leaves

NodeId ExprBuilder::text(std::string_view characters) {
    return text(Value::text_from_str(characters));
}

NodeId ExprBuilder::text(Value shared_text) {
    if (!shared_text.is_text()) throw std::invalid_argument("ExprBuilder::text needs a Text value");
    NodeRec r = make_rec(ExprKind::Text);
    if (used_.texts == room_.texts) {
        Sizes need = used_;
        ++need.texts;
        grow(need);
    }
    r.a = used_.texts;
    new (texts_at_ + used_.texts) Value(std::move(shared_text));
    ++used_.texts;
    return push(r);
}

NodeId ExprBuilder::name(std::string_view text) {
    NodeRec r = make_rec(ExprKind::Name);
    r.b = to_u32(text.size());
    r.a = add_chars(text);
    return push(r);
}

NodeId ExprBuilder::ref(const SheetTarget& sheet, const RefArea& area) {
    return ref(sheet.kind, sheet.name, sheet.last, area);
}

void ExprBuilder::column_beyond_grid() {
    throw std::out_of_range("reference column beyond the grid");
}

NodeId ExprBuilder::ref_like(Node like, const RefArea& area) {
    const SheetTarget::Kind kind = like.sheet_kind();
    if (holds(like.store())) {  // its sheet entry is already here
        NodeRec r = ref_record(area);
        r.op |= static_cast<std::uint8_t>(kind << 2);
        r.small = like.rec().small;
        return push(r);
    }
    return ref(kind, like.sheet_name(), like.sheet_last(), area);
}

NodeId ExprBuilder::struct_ref(const StructRef& record) {
    StructRefView v;
    v.table = record.table;
    v.specials = record.specials;
    if (record.first_col) v.first_col = *record.first_col;
    if (record.last_col) v.last_col = *record.last_col;
    return struct_ref(v);
}

NodeId ExprBuilder::struct_ref(const StructRefView& record) {
    const std::string_view first = record.first_col.value_or(std::string_view());
    const std::string_view last = record.last_col.value_or(std::string_view());
    const std::string_view specials(reinterpret_cast<const char*>(record.specials.data()),
                                    record.specials.size());
    if (specials.size() > detail::kStructSpecialsMask)
        throw std::length_error("too many special items");
    // The four pieces go into the pool one after the other (a record read
    // from this builder stays readable should the pool move meanwhile).
    detail::StructRec s{};
    s.specials = static_cast<std::uint16_t>(specials.size());
    if (record.first_col) s.specials |= detail::kStructHasFirst;
    if (record.last_col) s.specials |= detail::kStructHasLast;
    s.table_len = to_u16(record.table.size(), "table name too long");
    s.first_len = to_u16(first.size(), "column name too long");
    s.last_len = to_u16(last.size(), "column name too long");
    s.off = add_chars(record.table);
    add_chars(first);
    add_chars(last);
    add_chars(specials);
    std::uint32_t words[sizeof s / sizeof(std::uint32_t)];
    std::memcpy(words, &s, sizeof s);

    NodeRec r = make_rec(ExprKind::StructRef);
    r.a = add_slots(words);
    return push(r);
}

// ---------------------------------------------------------------------------
// Inner nodes

NodeId ExprBuilder::array(std::uint32_t rows, std::uint32_t cols,
                          std::span<const NodeId> elements) {
    if (std::uint64_t(rows) * cols != elements.size())
        throw std::invalid_argument("array shape and elements differ");
    NodeRec r = make_rec(ExprKind::Array);
    r.a = rows;
    r.b = cols;
    r.c = add_slots(elements);
    child_refs_ += elements.size();
    return push(r);
}

NodeId ExprBuilder::func(std::string_view name, std::span<const NodeId> args) {
    NodeRec r = make_rec(ExprKind::Func);
    r.small = to_u16(args.size(), "too many arguments in one call");
    r.b = to_u32(name.size());
    r.a = add_chars(name);
    r.c = add_slots(args);
    child_refs_ += args.size();
    return push(r);
}

NodeId ExprBuilder::call(NodeId callee, std::span<const NodeId> args) {
    NodeRec r = make_rec(ExprKind::Call);
    r.small = to_u16(args.size(), "too many arguments in one call");
    r.a = callee;
    r.c = add_slots(args);
    child_refs_ += 1 + args.size();
    return push(r);
}

NodeId ExprBuilder::rebuild(Node original, std::span<const NodeId> children) {
    if (children.size() != original.child_count())
        throw std::invalid_argument("rebuild: wrong number of children");
    switch (original.kind()) {
        case ExprKind::Number:
        case ExprKind::Bool:
        case ExprKind::Error:
        case ExprKind::Missing:
            return push(original.rec());
        case ExprKind::Text:
            return text(original.text_value());
        case ExprKind::Name:
            return name(original.name());
        case ExprKind::Ref:
            return ref_like(original, original.area());
        case ExprKind::StructRef:
            return struct_ref(original.struct_ref());
        case ExprKind::Array:
            return array(original.array_rows(), original.array_cols(), children);
        case ExprKind::Unary:
            return unary(original.unary_op(), children[0]);
        case ExprKind::Binary:
            return binary(original.binary_op(), children[0], children[1]);
        case ExprKind::Func: {
            // The name may live in this builder's pool; add_chars copes.
            return func(original.name(), children);
        }
        case ExprKind::Call:
            return call(children[0], children.subspan(1));
        case ExprKind::Paren:
            return paren(children[0]);
    }
    throw std::logic_error("rebuild: unknown node kind");
}

NodeId ExprBuilder::copy(Node from) {
    // Children have smaller ids than their parents: mark the subtree going
    // down from the root, then rebuild the marked nodes going up. The nodes
    // are read as `from` shows them: a moved tree's references as moved.
    const NodeId top = from.id();
    std::vector<NodeId> map(std::size_t(top) + 1, kUnmarked);
    map[top] = 0;
    std::size_t pending = 1;
    NodeId low = top;
    for (NodeId id = top + 1; id-- > 0 && pending > 0;) {
        if (map[id] == kUnmarked) continue;
        --pending;
        low = id;
        const Node n = from.at(id);
        for (std::uint32_t i = 0, count = n.child_count(); i < count; ++i) {
            const NodeId c = n.child(i).id();
            if (map[c] == kUnmarked) {
                map[c] = 0;
                ++pending;
            }
        }
    }
    std::vector<NodeId> kids;
    for (NodeId id = low; id <= top; ++id) {
        if (map[id] == kUnmarked) continue;
        const Node n = from.at(id);
        kids.clear();
        for (std::uint32_t i = 0, count = n.child_count(); i < count; ++i)
            kids.push_back(map[n.child(i).id()]);
        map[id] = rebuild(n, kids);
    }
    return map[top];
}

// ---------------------------------------------------------------------------
// Sealing

Expr ExprBuilder::finish(NodeId root) {
    if (root >= used_.nodes) throw std::out_of_range("ExprBuilder::finish: no such root");
    // Nodes are never shared by two parents while a tree is built, so when
    // the root comes last and every other node is someone's child (as many
    // child links as nodes but one), no node is left over. Otherwise copy
    // the reachable part into a fresh builder first. (A builder user who
    // links one node twice only keeps a little garbage.)
    const bool compact = root + 1 == used_.nodes && child_refs_ + 1 == used_.nodes;
    if (!compact) {
        ExprBuilder packed;
        packed.reserve(used_.nodes, used_.chars);
        const NodeId new_root = packed.copy(node(root));
        clear();
        return packed.finish(new_root);
    }

    const detail::BlockCounts counts{used_.nodes, used_.texts, used_.slots, used_.sheets,
                                     used_.chars};
    detail::Store* block = detail::allocate_block(counts);
    auto copy = [](const void* to, const void* from, std::size_t bytes) {
        if (bytes) std::memcpy(const_cast<void*>(to), from, bytes);
    };
    copy(block->nodes(), nodes_at_, used_.nodes * sizeof(NodeRec));
    if (!counts.nodes_only()) {
        // The texts move over byte for byte; the builder then forgets them
        // without releasing.
        copy(block->texts(), texts_at_, used_.texts * sizeof(Value));
        used_.texts = 0;
        copy(block->slots(), slots_at_, used_.slots * sizeof(NodeId));
        copy(block->sheets(), sheets_at_, used_.sheets * sizeof(detail::SheetRec));
        copy(block->chars(), chars_at_, used_.chars);
    }
    clear();
    return Expr(block);
}

}  // namespace calvix::formula
