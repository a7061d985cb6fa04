// core/text_rep.h — how a text value's characters are stored (private to
// core: value.cpp reads them, text_blocks.cpp lays them out in blocks).
//
// A text has one of two homes. Most have an allocation of their own: a count,
// the length and the bytes, NUL-terminated. A text made by TextBlocks lies
// in a shared block with no header, its bytes NUL-terminated: the value's
// payload word tells its place in the block and its length (or that the
// length lies in the two bytes before it: detail::TextInBlock), and the
// block's one count stands for every reference to its texts, so the block
// is freed with the last of them.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/value.h"

namespace calvix::detail {

// A text in an allocation of its own. The header is 8 bytes: a count and the
// length.
struct TextRep : RcHeader {
    std::uint32_t length = 0;

    std::string_view view() const noexcept {
        return {reinterpret_cast<const char*>(this + 1), length};
    }
    // The bytes of storage the text takes.
    std::size_t storage_bytes() const noexcept { return sizeof(TextRep) + length + 1; }

    static constexpr std::size_t kMaxLength = (std::uint32_t{1} << 31) - 1;
    static TextRep* make(std::string_view s);
    static void free(const TextRep* rep) noexcept;
};

static_assert(sizeof(TextRep) == 8, "a text's header is its count and its length");

// The start of a block of texts: the references to its texts, plus the
// places the block's maker still holds (see TextBlocks); and how far into
// the run of blocks it was cut from it lies, 0 for a block allocated on its
// own (see BlockSupply).
struct TextBlock : RcHeader {
    std::uint32_t run_offset = 0;
};

inline constexpr std::size_t kBlockUnit = TextInBlock::kUnit;
inline constexpr std::size_t kBlockBytes = TextInBlock::kBlockBytes;
static_assert(sizeof(TextBlock) % kBlockUnit == 0 && alignof(TextBlock) <= kBlockUnit);

// Where a text's bytes start in the place it takes in a block: at once, or
// a unit on for a text long enough to have its length before its bytes.
constexpr std::size_t block_text_start(std::size_t length) noexcept {
    return length < TextInBlock::kLong ? 0 : kBlockUnit;
}

// The bytes a text of `length` bytes takes in a block: its length when it
// has it there, itself and its NUL, to the next unit.
constexpr std::size_t block_slot_bytes(std::size_t length) noexcept {
    return block_text_start(length) + (length + 1 + kBlockUnit - 1) / kBlockUnit * kBlockUnit;
}

// Gives back `count` of a block's references; the last one frees the block.
void release_text_block(const TextBlock* block, std::uint32_t count) noexcept;
// Frees a block whose count has reached zero.
void free_text_block(const TextBlock* block) noexcept;

}  // namespace calvix::detail
