// engine/pivot/pivot_text_positions.cpp — growing the table of positions.
#include "engine/pivot/pivot_text_positions.h"

#include "core/huge_pages.h"

namespace calvix::engine {

void TextPositions::add(std::uint64_t hash, std::uint32_t position) {
    if ((size_ + 1) * 2 > slots_.size()) {
        std::vector<Slot> old = std::move(slots_);
        slots_ = std::vector<Slot>();
        // A table of many texts is written all over at once.
        resize_in_huge_pages(slots_, old.empty() ? 64 : old.size() * 2);
        for (const Slot& slot : old)
            if (slot.position != kNone) {
                std::size_t at = slot.hash & (slots_.size() - 1);
                while (slots_[at].position != kNone) at = (at + 1) & (slots_.size() - 1);
                slots_[at] = slot;
            }
    }
    std::size_t at = hash & (slots_.size() - 1);
    while (slots_[at].position != kNone) at = (at + 1) & (slots_.size() - 1);
    slots_[at] = {static_cast<std::uint32_t>(hash), position};
    ++size_;
}

}  // namespace calvix::engine
