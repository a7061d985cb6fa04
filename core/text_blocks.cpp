// core/text_blocks.cpp — laying texts out in blocks, and freeing a block with
// its last text.
//
// A block's count is the references to its texts plus the places it has
// not yet given out, plus one while its maker fills it. Opening sets it to
// the most texts a block can hold plus one, so placing a text costs no
// locked instruction; closing gives back the places left and the maker's
// one. The count therefore reaches zero only once the maker has moved on
// and every reference to a text placed has gone, on whatever threads.
#include "core/text_blocks.h"

#include <cstring>
#include <new>

#include "core/block_supply.h"
#include "core/text_rep.h"

namespace calvix {

namespace detail {

void free_text_block(const TextBlock* block) noexcept {
    const std::uint32_t run_offset = block->run_offset;
    auto* memory = const_cast<TextBlock*>(block);
    block->~TextBlock();
    if (run_offset != 0)
        BlockSupply::release({memory, run_offset});
    else
        ::operator delete(memory);
}

void release_text_block(const TextBlock* block, std::uint32_t count) noexcept {
    // Acquire and release, as a text's own count: the thread that frees the
    // block is ordered after every reading of its texts on other threads.
    if (block->refs.fetch_sub(count, std::memory_order_acq_rel) == count) free_text_block(block);
}

}  // namespace detail

namespace {

// The most texts one block holds: every text takes at least the slot of an
// empty one.
constexpr std::uint32_t kMaxTexts =
    (detail::kBlockBytes - sizeof(detail::TextBlock)) / detail::block_slot_bytes(0);
static_assert(detail::block_slot_bytes(TextBlocks::kMaxLength) + sizeof(detail::TextBlock) <=
                  detail::kBlockBytes,
              "the longest text kept in a block fits an empty block");
static_assert(TextBlocks::kMaxLength <= UINT16_MAX, "a long text's length fits its two bytes");
// How far ahead of the next text its block is fetched for writing.
constexpr std::uint32_t kWriteAhead = 128;

}  // namespace

Value TextBlocks::text(std::string_view s) {
    if (s.size() > kMaxLength || unplaceable_) return Value::text_from_str(s);
    const std::size_t slot = detail::block_slot_bytes(s.size());
    if (block_ == nullptr || used_ + slot > detail::kBlockBytes) {
        open();
        if (block_ == nullptr) return Value::text_from_str(s);
    }
    const std::size_t start = used_ + detail::block_text_start(s.size());
    char* bytes = reinterpret_cast<char*>(block_) + start;
    if (start != used_) {
        const auto length = static_cast<std::uint16_t>(s.size());
        std::memcpy(bytes - sizeof length, &length, sizeof length);
    }
    if (!s.empty()) std::memcpy(bytes, s.data(), s.size());
    bytes[s.size()] = '\0';
    const auto units = static_cast<std::uint32_t>(start / detail::kBlockUnit);
    used_ += static_cast<std::uint32_t>(slot);
    ++placed_;
    // A block is fresh memory: the lines a few texts ahead are fetched for
    // writing now, so that writing them later does not wait.
    if (used_ + kWriteAhead < detail::kBlockBytes)
        __builtin_prefetch(reinterpret_cast<char*>(block_) + used_ + kWriteAhead, 1);
    Value v;
    v.payload_.word = detail::TextInBlock::word(bytes, units, s.size());
    v.kind_ = ValueKind::Text;
    return v;
}

TextBlocks::TextBlocks() = default;

TextBlocks::~TextBlocks() {
    close();
}

void TextBlocks::supply_ahead() {
    if (!supply_) supply_ = std::make_unique<BlockSupply>(detail::kBlockBytes);
}

void TextBlocks::close() noexcept {
    if (block_ == nullptr) return;
    detail::release_text_block(block_, kMaxTexts - placed_ + 1);
    block_ = nullptr;
}

void TextBlocks::open() {
    close();
    BlockSupply::Block taken;
    if (supply_) {
        taken = supply_->take();
        if (taken.memory == nullptr) taken = supply_->make_now();
    }
    if (taken.memory == nullptr) taken = {::operator new(detail::kBlockBytes), 0};
    // A text's payload keeps its address in the low bits alone; memory
    // beyond them (which the targets never hand out) takes texts of their
    // own instead.
    if (detail::TextInBlock::is(reinterpret_cast<std::uint64_t>(taken.memory) +
                                detail::kBlockBytes)) {
        if (taken.run_offset != 0)
            BlockSupply::release(taken);
        else
            ::operator delete(taken.memory);
        unplaceable_ = true;
        return;
    }
    block_ = new (taken.memory) detail::TextBlock();
    block_->run_offset = taken.run_offset;
    block_->refs.store(kMaxTexts + 1, std::memory_order_relaxed);
    used_ = sizeof(detail::TextBlock);
    placed_ = 0;
}

}  // namespace calvix
