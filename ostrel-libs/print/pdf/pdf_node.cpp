// ostrel-libs/print/pdf/pdf_node.cpp — the parse arena, lookups on nodes and
// the deep copy of a node into the owned object model.
#include "ostrel-libs/print/pdf/pdf_node.h"

#include <algorithm>
#include <memory>

namespace ostrel::print {

namespace {

// Hands out storage for parsed nodes and converts between that compact form and the owned objects.
// Nodes built by to_node point into the arena passed in, so that arena must outlive them;
// to_object goes the other way, and its result needs neither the arena nor the source bytes. Both
// conversions recurse once per nesting level and carry over only the payload of the node's own
// kind. The number readings check the kind and leave the text to the parsers shared with the owned
// model.
constexpr std::size_t kLargestBlock = std::size_t{1} << 20;

std::string_view copied_text(std::string_view text, PdfArena& arena) {
    char* copy = arena.allocate<char>(text.size());
    std::copy(text.begin(), text.end(), copy);
    return {copy, text.size()};
}

}  // namespace

void* PdfArena::raw(std::size_t bytes) {
    // Rounding each request up to a multiple of 8 keeps next_ aligned for the request after it: 13
    // bytes take 16.
    bytes = (bytes + kAlignment - 1) & ~(kAlignment - 1);
    if (bytes > left_) {
        // Blocks double up to 1 MiB, so a parse of n bytes of nodes asks
        // for about log n blocks; a larger request gets a block of its own.
        const std::size_t size = std::max(block_size_, bytes);
        blocks_.push_back(std::make_unique_for_overwrite<std::byte[]>(size));
        // What was left of the previous block is given up. Pointers into it stay good, because
        // growth of blocks_ moves only the owning pointers, not the bytes.
        next_ = blocks_.back().get();
        left_ = size;
        block_size_ = std::min(block_size_ * 2, kLargestBlock);
    }
    void* at = next_;
    next_ += bytes;
    left_ -= bytes;
    return at;
}

const PdfNode* node_get(const PdfNode& dictionary, std::string_view key) {
    // A node that is not a dictionary has no entries and so gives null. The pointer returned leads
    // into the children's storage, not into the node passed, so it outlives a local copy of that
    // node.
    for (const PdfNodeEntry& e : dictionary.entries())
        if (e.key == key) return &e.value;
    return nullptr;
}

PdfObject to_object(const PdfNode& node) {
    PdfObject o;
    o.kind = node.kind;
    switch (node.kind) {
        case PdfKind::Null:
            break;
        case PdfKind::Bool:
            o.boolean = node.boolean;
            break;
        case PdfKind::Number:
        case PdfKind::Name:
        case PdfKind::String:
            o.bytes.assign(node.text());
            break;
        case PdfKind::Array:
            o.array.reserve(node.size);
            for (const PdfNode& e : node.elements()) o.array.push_back(to_object(e));
            break;
        case PdfKind::Dictionary:
            o.dictionary.entries.reserve(node.size);
            for (const PdfNodeEntry& e : node.entries())
                o.dictionary.entries.push_back({std::string(e.key), to_object(e.value)});
            break;
        case PdfKind::Reference:
            o.reference = node.reference();
            break;
    }
    return o;
}

PdfNode to_node(const PdfObject& object, PdfArena& arena) {
    PdfNode node{.kind = object.kind};
    switch (object.kind) {
        case PdfKind::Null:
            break;
        case PdfKind::Bool:
            node.boolean = object.boolean;
            break;
        case PdfKind::Number:
        case PdfKind::Name:
        case PdfKind::String:
            node.size = static_cast<std::uint32_t>(object.bytes.size());
            node.data = copied_text(object.bytes, arena).data();
            break;
        case PdfKind::Array: {
            PdfNode* elements = arena.allocate<PdfNode>(object.array.size());
            // The whole run is reserved before any child is built: a child's own texts and
            // children take arena room too, and would otherwise land between siblings that must
            // lie side by side.
            for (std::size_t i = 0; i < object.array.size(); ++i)
                std::construct_at(elements + i, to_node(object.array[i], arena));
            node.size = static_cast<std::uint32_t>(object.array.size());
            node.data = elements;
            break;
        }
        case PdfKind::Dictionary: {
            const auto& source = object.dictionary.entries;
            PdfNodeEntry* entries = arena.allocate<PdfNodeEntry>(source.size());
            for (std::size_t i = 0; i < source.size(); ++i) {
                std::construct_at(entries + i, PdfNodeEntry{copied_text(source[i].key, arena),
                                                            to_node(source[i].value, arena)});
            }
            node.size = static_cast<std::uint32_t>(source.size());
            node.data = entries;
            break;
        }
        case PdfKind::Reference:
            // A reference has no data; its object number travels in size, where reference() reads
            // it back.
            node.size = object.reference.number;
            node.generation = object.reference.generation;
            break;
    }
    return node;
}

std::optional<std::int64_t> as_integer(const PdfNode& node) {
    if (node.kind != PdfKind::Number) return std::nullopt;
    return integer_text_value(node.text());
}

std::optional<double> number_value(const PdfNode& node) {
    if (node.kind != PdfKind::Number) return std::nullopt;
    return decimal_text_value(node.text());
}

}  // namespace ostrel::print
