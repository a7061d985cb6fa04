// engine/command_families/data/sort/distinct_texts.cpp — numbering a key's distinct texts.
#include "engine/command_families/data/sort/distinct_texts.h"

#include <functional>

namespace calvix::engine {

// Gives each distinct text a number through a hash table that stores numbers and compares bytes
// held in one string. find_or_add probes for the text and, if it is new, appends it before place
// or rehash enters its number.
DistinctTexts::DistinctTexts() : slots_(kFirstSlots, 0) {}

std::pair<std::uint32_t, bool> DistinctTexts::find_or_add(std::string_view text) {
    const std::uint64_t h = std::hash<std::string_view>{}(text);
    const std::uint64_t tag = h & ~kLow;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = h & mask;; i = (i + 1) & mask) {
        const std::uint64_t slot = slots_[i];
        if (slot == 0) break;
        // Different texts can share a tag, so the bytes decide.
        if ((slot & ~kLow) == tag && at((slot & kLow) - 1) == text)
            return {static_cast<std::uint32_t>((slot & kLow) - 1), false};
    }
    const auto n = static_cast<std::uint32_t>(hashes_.size());
    bytes_.append(text);
    ends_.push_back(bytes_.size());
    hashes_.push_back(h);
    // Kept at most half full, so probing meets an empty slot: the 513th text grows 1,024 slots to
    // 2,048, and rehash places it with the rest.
    if (2 * hashes_.size() > slots_.size()) {
        rehash(2 * slots_.size());
    } else {
        place(n);
    }
    return {n, true};
}

std::string_view DistinctTexts::at(std::size_t n) const {
    const std::size_t from = n == 0 ? 0 : ends_[n - 1];
    return std::string_view(bytes_).substr(from, ends_[n] - from);
}

void DistinctTexts::place(std::uint32_t n) {
    const std::uint64_t h = hashes_[n];
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = h & mask;
    while (slots_[i] != 0) i = (i + 1) & mask;
    // Number plus one, since 0 marks an empty slot.
    slots_[i] = (h & ~kLow) | (std::uint64_t{n} + 1);
}

void DistinctTexts::rehash(std::size_t size) {
    slots_.assign(size, 0);
    for (std::uint32_t n = 0; n < hashes_.size(); ++n) place(n);
}

}  // namespace calvix::engine
