// engine/pivot/pivot_text_numbers.h — the texts of one pivot cache field
// numbered by item identity, so a computation finds a text's item by its
// number instead of by its characters: texts equal under full case folding
// share a number, numbers count from 0 in order of first appearance, and
// each number's item key ("t" and the folded text) is kept once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/pivot/pivot_flat_map.h"
#include "engine/pivot/pivot_text_positions.h"

namespace calvix {
class Value;
}

namespace calvix::engine {

struct PivotTextNumbers {
    static constexpr std::uint32_t kNotText = 0xFFFFFFFFu;

    // Per record, the number of its text, or kNotText where the cell holds
    // something else. Empty when no record of the field holds a text.
    std::vector<std::uint32_t> numbers;
    // The keys end to end; key n ends at key_ends[n]. A vector, not a
    // string: views into it stay valid when the cache moves.
    std::vector<char> keys;
    std::vector<std::size_t> key_ends;
    // Per number, its key's place among the keys in byte order: items of
    // the field's texts sort by it.
    std::vector<std::uint32_t> ranks;

    bool empty() const noexcept { return numbers.empty(); }
    std::size_t count() const noexcept { return key_ends.size(); }
    std::string_view key(std::uint32_t number) const noexcept {
        const std::size_t begin = number == 0 ? 0 : key_ends[number - 1];
        return {keys.data() + begin, key_ends[number] - begin};
    }
    std::size_t heap_bytes() const noexcept;
};

// Numbers one field's cells as the records are read, one cell a record.
// Every text added must stay alive until finish(): a text met again in the
// same storage is known by its address alone.
class PivotTextNumbering {
  public:
    void add(const Value& value, std::size_t expected_records);
    PivotTextNumbers finish();

  private:
    PivotTextNumbers out_;
    std::size_t records_ = 0;
    FlatMap by_storage_;       // text storage address → number
    TextPositions by_folded_;  // folded text → number
};

}  // namespace calvix::engine
