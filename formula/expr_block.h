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

#include "formula/expr.h"

namespace calvix::formula::detail {

// Sizes (or rooms) of the regions of a block.
struct BlockCounts {
    std::size_t nodes = 0, texts = 0, slots = 0, sheets = 0, chars = 0;

    bool nodes_only() const noexcept { return texts == 0 && slots == 0 && sheets == 0 && chars == 0; }
};

// Where the regions for these counts begin, and the whole size, for a
// buffer with a Regions record; throws std::length_error past 4 GB.
Regions layout_regions(const BlockCounts& counts);

// Allocates a finished tree's block for these counts: the head built (one
// handle), the Regions record written when the tree needs one; the nodes and
// the other regions are left for the caller, the texts not constructed.
Store* allocate_block(const BlockCounts& counts);

// Builds the head and the Regions record of a builder's buffer at `raw`
// (layout_regions(room).bytes long).
Store* place_buffer(char* raw, const BlockCounts& room, const Regions& at) noexcept;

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
