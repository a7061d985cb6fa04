// formula/expr_builder.cpp — building Expr trees bottom-up and sealing them
// into their shared block.
#include "formula/expr_builder.h"

#include <cstring>
#include <functional>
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

// Whether `p` points into the buffer [begin, begin + size).
bool points_into(const void* p, const void* begin, std::size_t size) {
    const auto* c = static_cast<const char*>(p);
    const auto* b = static_cast<const char*>(begin);
    return std::greater_equal<const char*>()(c, b) && std::less<const char*>()(c, b + size);
}

}  // namespace

void ExprBuilder::too_many_nodes() { throw std::length_error("expression tree too large"); }

void ExprBuilder::sync() noexcept {
    store_.nodes = nodes_.data();
    store_.slots = slots_.data();
    store_.texts = texts_.data();
    store_.sheets = sheets_.data();
    store_.chars = chars_.data();
}

void ExprBuilder::reserve(std::size_t nodes, std::size_t chars) {
    nodes_.reserve(nodes);
    chars_.reserve(chars);
    sync();
}

void ExprBuilder::clear() noexcept {
    nodes_.clear();
    slots_.clear();
    texts_.clear();
    sheets_.clear();
    chars_.clear();
    child_refs_ = 0;  // the arrays keep their storage, so the store stays right
}


std::uint32_t ExprBuilder::add_chars_growing(std::string_view s) {
    // Growing moves the pool, which `s` may show.
    const std::size_t off = chars_.size();
    to_u32(off + s.size());  // offsets stay 32-bit
    if (points_into(s.data(), chars_.data(), off)) {
        const std::string copy(s);
        chars_.append(copy.data(), copy.size());
    } else {
        chars_.append(s.data(), s.size());
    }
    store_.chars = chars_.data();
    return static_cast<std::uint32_t>(off);
}

std::uint32_t ExprBuilder::add_slots_growing(std::span<const NodeId> ids) {
    const std::size_t off = slots_.size();
    to_u32(off + ids.size());
    if (points_into(ids.data(), slots_.data(), off * sizeof(NodeId))) {
        const std::vector<NodeId> copy(ids.begin(), ids.end());
        slots_.append(copy.data(), copy.size());
    } else {
        slots_.append(ids.data(), ids.size());
    }
    store_.slots = slots_.data();
    return static_cast<std::uint32_t>(off);
}

std::uint16_t ExprBuilder::add_sheet(SheetSpec::Kind kind, std::string_view name, std::string_view last) {
    if (!sheets_.empty()) {
        // Formulas mostly repeat the sheet of the reference before.
        const detail::SheetRec& prev = sheets_.back();
        if (std::string_view(chars_.data() + prev.name_off, prev.name_len) == name &&
            std::string_view(chars_.data() + prev.name_off + prev.name_len, prev.last_len) == last) {
            return static_cast<std::uint16_t>(sheets_.size() - 1);
        }
    }
    const auto index = to_u16(sheets_.size(), "too many sheet parts in one expression tree");
    std::string name_copy, last_copy;
    if (points_into(name.data(), chars_.data(), chars_.size())) name = name_copy.assign(name);
    if (points_into(last.data(), chars_.data(), chars_.size())) last = last_copy.assign(last);
    detail::SheetRec rec{};
    rec.name_len = to_u16(name.size(), "sheet name too long");
    if (kind == SheetSpec::Span) rec.last_len = to_u16(last.size(), "sheet name too long");
    rec.name_off = add_chars(name);
    if (kind == SheetSpec::Span) add_chars(last);  // right after the name
    sheets_.push_back(rec);
    store_.sheets = sheets_.data();
    return index;
}

// ---------------------------------------------------------------------------
// Leaves


NodeId ExprBuilder::text(std::string_view characters) { return text(Value::text_from_str(characters)); }

NodeId ExprBuilder::text(Value shared_text) {
    if (!shared_text.is_text()) throw std::invalid_argument("ExprBuilder::text needs a Text value");
    NodeRec r = make_rec(ExprKind::Text);
    r.a = to_u32(texts_.size());
    texts_.push_back(std::move(shared_text));
    store_.texts = texts_.data();
    return push(r);
}


NodeId ExprBuilder::name(std::string_view text) {
    NodeRec r = make_rec(ExprKind::Name);
    r.b = to_u32(text.size());
    r.a = add_chars(text);
    return push(r);
}

NodeId ExprBuilder::ref(const SheetSpec& sheet, const RefArea& area) {
    return ref(sheet.kind, sheet.name, sheet.last, area);
}

void ExprBuilder::column_beyond_grid() { throw std::out_of_range("reference column beyond the grid"); }

NodeId ExprBuilder::ref_like(Node like, const RefArea& area) {
    const SheetSpec::Kind kind = like.sheet_kind();
    if (like.store() == &store_) {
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
    const std::string_view specials(reinterpret_cast<const char*>(record.specials.data()), record.specials.size());
    const std::size_t chars = record.table.size() + first.size() + last.size() + specials.size();
    if (chars > chars_.capacity() - chars_.size()) {
        // The pool grows: the record may show this builder's own pool, so
        // an owned copy goes in once there is room for it.
        const StructRef owned = record.to_owned();
        to_u32(chars_.size() + chars);
        chars_.reserve(chars_.size() + chars);
        store_.chars = chars_.data();
        return struct_ref(owned);
    }
    if (specials.size() > detail::kStructSpecialsMask) throw std::length_error("too many special items");
    // There is room in the pool: the four pieces go in one after the other.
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

NodeId ExprBuilder::array(std::uint32_t rows, std::uint32_t cols, std::span<const NodeId> elements) {
    if (std::uint64_t(rows) * cols != elements.size()) throw std::invalid_argument("array shape and elements differ");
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
    if (children.size() != original.child_count()) throw std::invalid_argument("rebuild: wrong number of children");
    switch (original.kind()) {
        case ExprKind::Number:
        case ExprKind::Bool:
        case ExprKind::Error:
        case ExprKind::Missing: return push(original.rec());
        case ExprKind::Text: return text(original.text_value());
        case ExprKind::Name: return name(original.name());
        case ExprKind::Ref: return ref_like(original, original.area());
        case ExprKind::StructRef: return struct_ref(original.struct_ref());
        case ExprKind::Array: return array(original.array_rows(), original.array_cols(), children);
        case ExprKind::Unary: return unary(original.unary_op(), children[0]);
        case ExprKind::Binary: return binary(original.binary_op(), children[0], children[1]);
        case ExprKind::Func: {
            // The name may live in this builder's pool; add_chars copes.
            return func(original.name(), children);
        }
        case ExprKind::Call: return call(children[0], children.subspan(1));
        case ExprKind::Paren: return paren(children[0]);
    }
    throw std::logic_error("rebuild: unknown node kind");
}

NodeId ExprBuilder::copy(Node from) {
    // Children have smaller ids than their parents: mark the subtree going
    // down from the root, then rebuild the marked nodes going up.
    const detail::Store* src = from.store();
    const NodeId top = from.id();
    std::vector<NodeId> map(std::size_t(top) + 1, kUnmarked);
    map[top] = 0;
    std::size_t pending = 1;
    NodeId low = top;
    for (NodeId id = top + 1; id-- > 0 && pending > 0;) {
        if (map[id] == kUnmarked) continue;
        --pending;
        low = id;
        const Node n(src, id);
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
        const Node n(src, id);
        kids.clear();
        for (std::uint32_t i = 0, count = n.child_count(); i < count; ++i) kids.push_back(map[n.child(i).id()]);
        map[id] = rebuild(n, kids);
    }
    return map[top];
}

// ---------------------------------------------------------------------------
// Sealing

Expr ExprBuilder::finish(NodeId root) {
    if (root >= nodes_.size()) throw std::out_of_range("ExprBuilder::finish: no such root");
    // Nodes are never shared by two parents while a tree is built, so when
    // the root comes last and every other node is someone's child (as many
    // child links as nodes but one), no node is left over. Otherwise copy
    // the reachable part into a fresh builder first. (A builder user who
    // links one node twice only keeps a little garbage.)
    const bool compact = root + 1 == nodes_.size() && child_refs_ + 1 == nodes_.size();
    if (!compact) {
        ExprBuilder packed;
        packed.reserve(nodes_.size(), chars_.size());
        const NodeId new_root = packed.copy(node(root));
        clear();
        return packed.finish(new_root);
    }

    detail::BlockCounts counts;
    counts.nodes = nodes_.size();
    counts.slots = slots_.size();
    counts.texts = texts_.size();
    counts.sheets = sheets_.size();
    counts.chars = chars_.size();
    detail::Block* block = detail::allocate_block(counts);
    auto copy_region = [](const void* dst, const void* src, std::size_t bytes) {
        if (bytes) std::memcpy(const_cast<void*>(dst), src, bytes);
    };
    copy_region(block->store.nodes, nodes_.data(), nodes_.size() * sizeof(NodeRec));
    copy_region(block->store.slots, slots_.data(), slots_.size() * sizeof(NodeId));
    copy_region(block->store.sheets, sheets_.data(), sheets_.size() * sizeof(detail::SheetRec));
    copy_region(block->store.chars, chars_.data(), chars_.size());
    // The texts move over byte for byte (a Value holds no pointer into
    // itself); the builder then forgets them without releasing.
    if (texts_.size()) {
        std::memcpy(static_cast<void*>(const_cast<Value*>(block->store.texts)), static_cast<const void*>(texts_.data()),
                    texts_.size() * sizeof(Value));
        texts_.forget();
    }
    clear();
    return Expr(block);
}

}  // namespace calvix::formula
