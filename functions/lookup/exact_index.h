// functions/lookup/exact_index.h — ExactIndex: the first and last position of
// every distinct value of one row or column of a table, by the equality of
// the exact-match lookups, so that the calls of a pass that look up keys in
// the same table find them without scanning it.
//
// Equality is lookup_values_equal without wildcards: numbers exactly (both
// zeros alike, NaN equal to nothing), texts by their full lowercase forms,
// logicals, error kinds, and blank with blank; array candidates equal
// nothing. A lookup value holding wildcards that the search would use as a
// pattern is not the index's to answer: such calls scan as before.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/value.h"
#include "functions/eval_context.h"

namespace calvix::functions {

class ExactIndex {
  public:
    // Over column `line` of `array` (`by_column`), else over row `line`; a
    // position past the array's data counts as blank, as the lookups read
    // it. The array must outlive the index (a pass keeps both together).
    ExactIndex(const Array& array, bool by_column, std::size_t line);
    // Over the values `cells` point at, in order (stored cells that outlive
    // the index: a pass reads them unchanged).
    explicit ExactIndex(std::vector<const Value*> cells);

    // The first position (the last when `backward`) whose candidate equals
    // `value`, or none. `value` is never an array.
    std::optional<std::size_t> find(const Value& value, bool backward) const {
        return find_between(value, backward, 0, SIZE_MAX);
    }
    // The same among the positions `from` to `to` (both included) alone, as
    // a search of that stretch of the line would find it.
    std::optional<std::size_t> find_between(const Value& value, bool backward, std::size_t from,
                                            std::size_t to) const;

  private:
    // One distinct value: the high half of its key's hash (the low bits
    // place the slot), the first and last positions holding it and, for a
    // value held at three positions or more, where `more_` lists them all
    // (kOnce or kTwice for the others); `first` kNoPosition marks a free
    // slot. Keys are not kept: a slot's value is the candidate at its first
    // position, so a table of 100,000 texts costs 16 bytes a slot, 4 a
    // repeated position, and no text copied.
    struct Slot {
        std::uint32_t tag = 0;
        std::uint32_t first = kNoPosition;
        std::uint32_t last = kNoPosition;
        std::uint32_t list = kOnce;  // into more_: the count, then the positions
    };
    static constexpr std::uint32_t kNoPosition = UINT32_MAX;
    static constexpr std::uint32_t kOnce = UINT32_MAX;
    static constexpr std::uint32_t kTwice = UINT32_MAX - 1;

    // Fills the slots over the n candidates.
    void build(std::size_t n);
    const Value& candidate(std::size_t i) const noexcept;
    // The slot of a value equal to `value`, or null.
    const Slot* slot_of(const Value& value) const;

    const Array* array_ = nullptr;  // null: the candidates are cells_
    bool by_column_ = true;
    std::size_t line_ = 0;
    std::vector<const Value*> cells_;
    std::vector<Slot> slots_;          // open addressing, a power of two in size
    std::vector<std::uint32_t> more_;  // ascending positions per repeated value
};

// The answer of the exact search for `value` along column (`by_column`) or
// row `line` of `array`, from the index the calls of the pass share, when
// the context keeps one for the array: outer none when it does not (the
// caller scans), else the found position or none. Never asked with
// wildcards in use.
std::optional<std::optional<std::size_t>> shared_exact_find(EvalContext* context,
                                                            const Array& array, bool by_column,
                                                            std::size_t line, const Value& value,
                                                            bool backward);

}  // namespace calvix::functions
