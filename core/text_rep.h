// core/text_rep.h — how a text value's characters are stored (private to
// core: value.cpp reads them, text_blocks.cpp lays them out in blocks).
//
// A text is a count, a length field and the bytes, NUL-terminated, in one of
// two homes; either way its header is 8 bytes. Most texts have an
// allocation of their own, the length field holding their length. A text
// made by TextBlocks lies in a shared block; its length field has its top
// bit set and holds its size and the distance back to the start of its
// block, so that freeing the text can tell the block. A block is freed with
// the last of its texts.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/value.h"

namespace calvix::detail {

// The top bit of the length field marks a text lying in a block.
inline constexpr std::uint32_t kInBlock = std::uint32_t{1} << 31;

// The length field is four bytes beside the four of the count, so the header
// is 8 bytes: a sheet of short distinct texts (codes, identifiers) keeps one
// of these per cell, and a 16-byte header put a ten-character text in the
// allocator's 48-byte class instead of its 32-byte one.
struct TextRep : RcHeader {
    std::uint32_t length = 0;

    bool in_block() const noexcept { return (length & kInBlock) != 0; }
    std::string_view view() const noexcept;
    // The bytes of storage the text takes.
    std::size_t storage_bytes() const noexcept;

    // The longest text of its own: the top bit is taken.
    static constexpr std::size_t kMaxLength = kInBlock - 1;
    // A text in an allocation of its own.
    static TextRep* make(std::string_view s);
    // Frees the text's storage (its own allocation, or its place in a block).
    static void free(const TextRep* rep) noexcept;
};

static_assert(sizeof(TextRep) == 8, "a text's header is its count and its length");

// A text in a block: the length field holds, below its top bit, the
// distance back to the start of the block in units of kBlockUnit (bits 8 on)
// and the size (the low byte); the bytes follow the header. Sharing one
// field keeps the header at 8 bytes: a ten-byte code takes 20 bytes of its
// block, not 24.
struct BlockTextRep : TextRep {
    static constexpr std::uint32_t kSizeBits = 9;
    static constexpr std::uint32_t kMaxSize = (std::uint32_t{1} << kSizeBits) - 1;
    static constexpr std::uint32_t kMaxOffsetUnits = (kInBlock >> kSizeBits) - 1;

    // Sets the fields of a text of `size` bytes placed `offset_units` units
    // after the start of its block.
    void place(std::uint32_t size, std::uint32_t offset_units) noexcept {
        length = kInBlock | (offset_units << kSizeBits) | size;
    }
    std::uint32_t size() const noexcept { return length & kMaxSize; }
    std::uint32_t offset_units() const noexcept { return (length & ~kInBlock) >> kSizeBits; }

    const char* bytes() const noexcept { return reinterpret_cast<const char*>(this + 1); }
    char* bytes() noexcept { return reinterpret_cast<char*>(this + 1); }
};

static_assert(sizeof(BlockTextRep) == 8, "a text in a block has the 8-byte header");

// The start of a block of texts: how many of its texts are alive, plus the
// places the block's maker still holds (see TextBlocks).
struct TextBlock {
    mutable std::atomic<std::uint32_t> live{0};
};

// Texts in a block start on four-byte boundaries (their count's alignment).
inline constexpr std::size_t kBlockUnit = alignof(BlockTextRep);
inline constexpr std::size_t kBlockBytes = 4096;
static_assert(kBlockBytes / kBlockUnit <= BlockTextRep::kMaxOffsetUnits,
              "an offset in a block fits its bits");
static_assert(sizeof(TextBlock) % kBlockUnit == 0 && alignof(TextBlock) <= kBlockUnit);

// The bytes a text of `length` bytes takes in a block.
constexpr std::size_t block_slot_bytes(std::size_t length) noexcept {
    return (sizeof(BlockTextRep) + length + 1 + kBlockUnit - 1) / kBlockUnit * kBlockUnit;
}

// Gives back `count` of a block's live places; the last one frees the block.
void release_text_block(const TextBlock* block, std::uint32_t count) noexcept;

inline std::string_view TextRep::view() const noexcept {
    if (!in_block()) return {reinterpret_cast<const char*>(this + 1), length};
    const auto* text = static_cast<const BlockTextRep*>(this);
    return {text->bytes(), text->size()};
}

inline std::size_t TextRep::storage_bytes() const noexcept {
    if (!in_block()) return sizeof(TextRep) + length + 1;
    return block_slot_bytes(static_cast<const BlockTextRep*>(this)->size());
}

}  // namespace calvix::detail
