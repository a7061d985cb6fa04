// formula/expr_block.h — the single heap block of a finished Expr tree, and
// the buffer layout a builder shares with it (private to expr.cpp and
// expr_builder.cpp).
//
// Layout: the 8-byte head (Store), the nodes, then — only when there is more
// than nodes — the Regions record, the text literals (Values), the slot
// words, the sheet entries and the characters, each region packed after the
// previous one. A builder lays out its buffer the same way with room to
// spare in every region, so that one Node accessor serves both.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

#include "formula/expr.h"

namespace calvix::formula::detail {

// Sizes (or rooms) of the regions of a block.
struct BlockCounts {
    std::size_t nodes = 0, texts = 0, slots = 0, sheets = 0, chars = 0;

    bool nodes_only() const noexcept {
        return texts == 0 && slots == 0 && sheets == 0 && chars == 0;
    }
};

[[noreturn]] void tree_too_large();

// Where the regions for these counts begin, and the whole size, for a
// buffer with a Regions record; throws std::length_error past 4 GB.
constexpr Regions layout_regions(const BlockCounts& c) {
    static_assert(alignof(Value) <= 16 && sizeof(Store) % alignof(NodeRec) == 0);
    static_assert((sizeof(Store) + sizeof(Regions)) % alignof(Value) == 0);
    static_assert(sizeof(Value) % alignof(std::uint32_t) == 0 &&
                  alignof(SheetRec) <= alignof(std::uint32_t));
    // head | nodes | Regions | texts | slots | sheets | chars: with 16-byte
    // nodes after an 8-byte head, no padding is needed between them.
    const std::size_t texts = sizeof(Store) + c.nodes * sizeof(NodeRec) + sizeof(Regions);
    const std::size_t slots = texts + c.texts * sizeof(Value);
    const std::size_t sheets = slots + c.slots * sizeof(std::uint32_t);
    const std::size_t chars = sheets + c.sheets * sizeof(SheetRec);
    // The characters end the block: it needs no padding after them.
    const std::size_t bytes = chars + c.chars;
    if (bytes > 0xFFFFFFFFu) tree_too_large();
    return Regions{static_cast<std::uint32_t>(bytes), static_cast<std::uint32_t>(slots),
                   static_cast<std::uint32_t>(sheets), static_cast<std::uint32_t>(chars)};
}

// Allocates a finished tree's block for these counts: the head built (one
// handle), the Regions record written when the tree needs one; the nodes and
// the other regions are left for the caller, the texts not constructed.
Store* allocate_block(const BlockCounts& counts);

// Builds the head and the Regions record of a builder's buffer at `raw`
// (layout_regions(room).bytes long).
inline Store* place_buffer(char* raw, const BlockCounts& room, const Regions& at) noexcept {
    auto* head = new (raw) Store();
    head->shape = static_cast<std::uint32_t>(room.nodes) | Store::kHasRegions;
    new (const_cast<Regions*>(&head->regions())) Regions(at);
    return head;
}

// The byte size of a finished block, and the number of its text literals.
std::uint32_t block_bytes(const Store& block) noexcept;
std::uint32_t text_count(const Store& block) noexcept;

// Releases the text literals and frees the block (a flat loop: no recursion
// whatever the tree's shape).
void destroy_block(Store* block) noexcept;

// Raw storage for blocks and builder buffers: malloc directly, since a tree
// is one allocation, made and freed once per parse, and the global operator
// new adds a call around it.
char* allocate_raw(std::size_t bytes);

}  // namespace calvix::formula::detail
