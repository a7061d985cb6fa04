// engine/pivot/pivot_text_positions.cpp — growing the table of positions.
#include "engine/pivot/pivot_text_positions.h"

#include "core/huge_pages.h"

namespace calvix::engine {

// `slots` must be a power of two, as the mask picks the slot, and leave an empty slot to end each
// probe. `size_` stays: entries only move, placed again by the hash half they hold.
void TextPositions::grow_to(std::size_t slots) {
    std::vector<Slot> old = std::move(slots_);
    slots_ = std::vector<Slot>();
    // A table of many texts is written all over at once.
    resize_in_huge_pages(slots_, slots);
    for (const Slot& slot : old)
        if (slot.position != kNone) {
            std::size_t at = slot.hash & (slots_.size() - 1);
            while (slots_[at].position != kNone) at = (at + 1) & (slots_.size() - 1);
            slots_[at] = slot;
        }
}

void TextPositions::reserve(std::size_t count) {
    // For 100 texts: 64 doubles to 128, then 256, since 200 exceeds 128.
    std::size_t slots = slots_.empty() ? 64 : slots_.size();
    while (count * 2 > slots) slots *= 2;
    if (slots > slots_.size()) grow_to(slots);
}

void TextPositions::add(std::uint64_t hash, std::uint32_t position) {
    // At most half full: the 33rd text (66 > 64) moves 64 slots to 128 first.
    if ((size_ + 1) * 2 > slots_.size()) grow_to(slots_.empty() ? 64 : slots_.size() * 2);
    std::size_t at = hash & (slots_.size() - 1);
    while (slots_[at].position != kNone) at = (at + 1) & (slots_.size() - 1);
    slots_[at] = {static_cast<std::uint32_t>(hash), position};
    ++size_;
}

}  // namespace calvix::engine
