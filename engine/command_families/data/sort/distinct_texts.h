// engine/command_families/data/sort/distinct_texts.h — the distinct texts of a sort key,
// numbered in the order first met (private to the sort).
//
// Open addressing over 64-bit slots (the upper half of the text's hash beside
// its number), the texts' bytes kept here, so a look-up reads no other text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace calvix::engine {

class DistinctTexts {
  public:
    DistinctTexts();

    // The number of `text`, and whether it is new (then numbered next).
    std::pair<std::uint32_t, bool> find_or_add(std::string_view text);

  private:
    static constexpr std::size_t kFirstSlots = 1024;
    static constexpr std::uint64_t kLow = 0xFFFF'FFFF;

    std::string_view at(std::size_t n) const;
    void place(std::uint32_t n);
    void rehash(std::size_t size);

    std::string bytes_;
    std::vector<std::size_t> ends_;
    std::vector<std::uint64_t> hashes_;
    std::vector<std::uint64_t> slots_;
};

}  // namespace calvix::engine
