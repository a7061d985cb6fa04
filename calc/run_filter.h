// calc/run_filter.h — RunFilter: a bit array that tells quickly that a cell
// is not among a set of cells (no false "absent"; now and then a false
// "maybe present").
//
// Formulas mostly read cells that are not formula cells (inputs beside a
// column of formulas). In the formula map such a miss walks the whole run of
// occupied slots round its home position, which is long in a full table;
// the filter answers most of them from one bit. A bit stands for a run of
// kRowsPerBit rows of one column, so a column of inputs reads the same few
// words again and again, and the filter stays small (two bits per cell of
// the set, at most).
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "calc/cell_key.h"

namespace calvix::calc {

class RunFilter {
public:
    static constexpr std::uint32_t kRowsPerBit = 16;

    RunFilter() = default;
    // A filter sized for about `expected` cells (empty: every cell is absent).
    explicit RunFilter(std::size_t expected) {
        const std::size_t bits = std::bit_ceil(std::max<std::size_t>(64, 2 * expected));
        shift_ = 64 - std::countr_zero(bits);
        words_.assign(bits / 64, 0);
    }

    void add(const CellKey& key) noexcept {
        const std::uint64_t b = bit(key);
        words_[b >> 6] |= std::uint64_t{1} << (b & 63);
    }
    // False only when no cell of the key's run was added.
    bool may_contain(const CellKey& key) const noexcept {
        if (words_.empty()) return false;
        const std::uint64_t b = bit(key);
        return (words_[b >> 6] >> (b & 63)) & 1;
    }

private:
    std::uint64_t bit(const CellKey& key) const noexcept {
        return hash_cell_key(CellKey{key.sheet, key.row / kRowsPerBit, key.col}) >> shift_;
    }

    int shift_ = 64;
    std::vector<std::uint64_t> words_;
};

}  // namespace calvix::calc
