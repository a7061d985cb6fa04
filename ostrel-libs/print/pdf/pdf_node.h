// ostrel-libs/print/pdf/pdf_node.h — the compact form of a parsed PDF
// object: 16-byte nodes whose texts are slices of the parsed bytes (or of
// the arena, for names with escapes) and whose children lie side by side in
// the arena of the parse. Reading code walks nodes; to_object makes the
// owned PdfObject for what must outlive the bytes or be edited.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "ostrel-libs/print/pdf/pdf_object.h"

namespace ostrel::print {

struct PdfNodeEntry;

// Trivially copyable: a container node is only a view of children that the
// arena holds, so moving a node never moves its children.
struct PdfNode {
    PdfKind kind = PdfKind::Null;
    bool boolean = false;
    std::uint16_t generation = 0;  // Reference
    // Number, Name, String: the text's length; Array: the elements;
    // Dictionary: the entries; Reference: the object number.
    std::uint32_t size = 0;
    const void* data = nullptr;  // the text, the elements or the entries

    bool is(PdfKind k) const { return kind == k; }
    // Number: the token as written; Name: the decoded name; String: the raw
    // source text with its delimiters and escapes.
    std::string_view text() const { return {static_cast<const char*>(data), size}; }
    bool is_name(std::string_view n) const { return kind == PdfKind::Name && text() == n; }
    PdfObjectId reference() const { return {size, generation}; }
    inline std::span<const PdfNode> elements() const;
    inline std::span<const PdfNodeEntry> entries() const;
};

struct PdfNodeEntry {
    std::string_view key;
    PdfNode value;
};

std::span<const PdfNode> PdfNode::elements() const {
    if (kind != PdfKind::Array) return {};
    return {static_cast<const PdfNode*>(data), size};
}

std::span<const PdfNodeEntry> PdfNode::entries() const {
    if (kind != PdfKind::Dictionary) return {};
    return {static_cast<const PdfNodeEntry*>(data), size};
}

// The storage of one parse: blocks that grow and are only released all
// together, so a node's children and decoded names stay where they are for
// as long as the arena lives.
class PdfArena {
  public:
    PdfArena() = default;
    PdfArena(const PdfArena&) = delete;
    PdfArena& operator=(const PdfArena&) = delete;
    PdfArena(PdfArena&&) = default;
    PdfArena& operator=(PdfArena&&) = default;

    // Room for `count` values of T, suitably aligned and not initialised.
    template <typename T>
    T* allocate(std::size_t count) {
        static_assert(alignof(T) <= kAlignment);
        return static_cast<T*>(raw(count * sizeof(T)));
    }

  private:
    static constexpr std::size_t kAlignment = 8;
    void* raw(std::size_t bytes);

    std::vector<std::unique_ptr<std::byte[]>> blocks_;
    std::byte* next_ = nullptr;
    std::size_t left_ = 0;
    std::size_t block_size_ = 4096;
};

// The value under the key of a dictionary node, or null; references are not
// followed.
const PdfNode* node_get(const PdfNode& dictionary, std::string_view key);
// The owned, deep copy of the node.
PdfObject to_object(const PdfNode& node);
// The node form of an owned object, its texts and children copied into the
// arena.
PdfNode to_node(const PdfObject& object, PdfArena& arena);
// As for PdfObject: the integer or the decimal reading of a Number's text.
std::optional<std::int64_t> as_integer(const PdfNode& node);
std::optional<double> number_value(const PdfNode& node);

}  // namespace ostrel::print
