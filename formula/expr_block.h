// formula/expr_block.h — the single heap block of a finished Expr tree
// (private to expr.cpp and expr_builder.cpp).
//
// Layout: this header, then the text literals (Values), the nodes, the slot
// words, the sheet entries and the characters, each region packed after the
// previous one. The header's Store points into the block itself; the counts
// of texts and nodes follow from where the regions begin.
#pragma once

#include <atomic>
#include <cstdint>

#include "formula/expr.h"

namespace calvix::formula::detail {

struct Block {
    std::atomic<std::uint32_t> refs{1};
    std::uint32_t bytes = 0;  // size of the whole allocation
    Store store;

    std::uint32_t text_count() const noexcept {
        return static_cast<std::uint32_t>(reinterpret_cast<const char*>(store.nodes) -
                                          reinterpret_cast<const char*>(store.texts)) /
               sizeof(Value);
    }
    std::uint32_t node_count() const noexcept {
        return static_cast<std::uint32_t>(reinterpret_cast<const char*>(store.slots) -
                                          reinterpret_cast<const char*>(store.nodes)) /
               sizeof(NodeRec);
    }

    char* base() noexcept { return reinterpret_cast<char*>(this); }

    // Releases the text literals and frees the block (a flat loop: no
    // recursion whatever the tree's shape).
    static void destroy(Block* block) noexcept;
};

// Sizes of the regions of a block.
struct BlockCounts {
    std::size_t nodes = 0, slots = 0, texts = 0, sheets = 0, chars = 0;
};

// Allocates a block for these counts, with the header built, `bytes` set and
// the Store pointing at the (uninitialised) regions; the texts are not
// constructed.
Block* allocate_block(const BlockCounts& counts);

}  // namespace calvix::formula::detail
