// engine/cond_format/text_counts.h — TextCounts: how many cells of a rule's
// ranges hold each (lower-cased) text. Built once per rule and then asked
// once per styled cell, so lookups probe one flat array of hash tags instead
// of chasing list nodes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace calvix::engine {

class TextCounts {
  public:
    // Room for about `texts` distinct texts without growing.
    void reserve(std::size_t texts);
    // Counts `cells` more cells holding `text`.
    void add(std::string_view text, std::uint64_t cells = 1);
    // The number of cells counted with `text` (0 for none).
    std::uint64_t count(std::string_view text) const noexcept;
    std::size_t distinct() const noexcept { return entries_.size(); }

  private:
    // Eight bytes a slot, so a probe touches as little memory as it can.
    struct Slot {
        std::uint32_t tag = 0;    // the hash's high half
        std::uint32_t entry = 0;  // index into entries_ plus one; 0: free
    };
    struct Entry {
        std::string text;
        std::uint64_t count = 0;
    };

    std::size_t find_slot(std::string_view text, std::uint64_t hash) const noexcept;
    void rehash(std::size_t slots);

    std::vector<Slot> slots_;  // a power of two in size, at most half full
    std::vector<Entry> entries_;
};

}  // namespace calvix::engine
