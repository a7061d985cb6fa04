// engine/pivot/pivot_flat_map.h — FlatMap: a hash map from 64-bit keys to
// 32-bit values for the pivot's many small lookups per record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace calvix::engine {

// A hash map from 64-bit keys to 32-bit values: open addressing with
// linear probing over a power-of-two table, so a lookup touches one or two
// adjacent slots instead of a chain of nodes.
class FlatMap {
  public:
    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;

    // The value of `key`, inserting `make()` first when the key is new.
    template <class Make>
    std::uint32_t get_or_add(std::uint64_t key, Make&& make, bool& fresh) {
        if ((size_ + 1) * 2 > slots_.size()) grow();
        std::size_t at = slot_of(key);
        while (slots_[at].value != kNone) {
            if (slots_[at].key == key) {
                fresh = false;
                return slots_[at].value;
            }
            at = (at + 1) & (slots_.size() - 1);
        }
        fresh = true;
        slots_[at] = {key, make()};
        ++size_;
        return slots_[at].value;
    }
    std::uint32_t find(std::uint64_t key) const noexcept {
        if (slots_.empty()) return kNone;
        for (std::size_t at = slot_of(key);; at = (at + 1) & (slots_.size() - 1)) {
            if (slots_[at].value == kNone) return kNone;
            if (slots_[at].key == key) return slots_[at].value;
        }
    }

  private:
    struct Slot {
        std::uint64_t key = 0;
        std::uint32_t value = kNone;
    };
    std::size_t slot_of(std::uint64_t key) const noexcept {
        key ^= key >> 33;
        key *= 0xff51afd7ed558ccdull;
        key ^= key >> 33;
        return static_cast<std::size_t>(key) & (slots_.size() - 1);
    }
    void grow() {
        std::vector<Slot> old = std::move(slots_);
        slots_.assign(old.empty() ? 64 : old.size() * 2, Slot{});
        for (const Slot& slot : old)
            if (slot.value != kNone) {
                std::size_t at = slot_of(slot.key);
                while (slots_[at].value != kNone) at = (at + 1) & (slots_.size() - 1);
                slots_[at] = slot;
            }
    }
    std::vector<Slot> slots_;
    std::size_t size_ = 0;
};

}  // namespace calvix::engine
