// engine/pivot/pivot_text_positions.h — TextPositions: positions found by
// their text, for the pivot's indexes of many distinct texts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace calvix::engine {

// Positions looked up by text, the texts kept by the caller: open
// addressing over (hash, position) slots, so an index of many distinct texts
// costs no allocation per text and a lookup touches one or two slots.
class TextPositions {
  public:
    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;

    // The position whose text (`text_of(position)`) equals `text`, or kNone.
    template <class TextOf>
    std::uint32_t find(std::string_view text, std::uint64_t hash, TextOf&& text_of) const {
        if (slots_.empty()) return kNone;
        for (std::size_t at = hash & (slots_.size() - 1);; at = (at + 1) & (slots_.size() - 1)) {
            const Slot& slot = slots_[at];
            if (slot.position == kNone) return kNone;
            if (slot.hash == static_cast<std::uint32_t>(hash) && text_of(slot.position) == text)
                return slot.position;
        }
    }
    // Asks for the slot a lookup of `hash` starts at ahead of the lookup,
    // so that lookups of many new texts wait for memory together.
    void prefetch(std::uint64_t hash) const noexcept {
        if (!slots_.empty()) __builtin_prefetch(&slots_[hash & (slots_.size() - 1)]);
    }
    // Adds a text known to be absent.
    void add(std::uint64_t hash, std::uint32_t position);
    // The texts the table holds before it next grows.
    std::size_t room() const noexcept { return slots_.size() / 2; }
    // Grows the table at once to hold `count` texts without growing again,
    // when so many are known to come: growing by doubling rewrites every
    // slot of each smaller table on the way.
    void reserve(std::size_t count);

  private:
    void grow_to(std::size_t slots);

    // The hash's low half only: it places the slot in any table of up to
    // 2^32 slots, and a table of a million texts takes half the memory.
    struct Slot {
        std::uint32_t hash = 0;
        std::uint32_t position = kNone;
    };
    std::vector<Slot> slots_;
    std::size_t size_ = 0;
};

}  // namespace calvix::engine
