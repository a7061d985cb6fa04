// functions/lookup/rest_vector.h — a line of a lookup table that stands for a
// longer one (Array::rest: a whole column worked out from a sheet whose cells
// end early): its stored elements and the one rest every later element
// holds.
//
// A search that meets the candidates one after the other from either end
// (an exact or wildcard match, or a linear search for the next smaller or
// larger value) finds in that compact line what it finds in the whole one:
// the rest's elements are equal, so the first of them met stands for all of
// them, and it lies after every stored element from the first end, before
// every one from the last.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "core/value.h"

namespace calvix::functions {

struct RestVector {
    // The stored elements, then one standing for the rest.
    std::vector<Value> compact;
    // The length of the whole line.
    std::size_t total = 0;

    std::span<const Value> stored() const noexcept {
        return std::span<const Value>(compact).first(compact.size() - 1);
    }
    const Value& rest() const noexcept { return compact.back(); }
    // The place in the whole line of place `at` of the compact one, found by
    // a search from the first element, or from the last when `from_last`.
    std::size_t whole_position(std::size_t at, bool from_last) const noexcept {
        const std::size_t stored_count = compact.size() - 1;
        if (at < stored_count) return at;
        return from_last ? total - 1 : stored_count;
    }
};

// Line `index` of the whole `a` stands for, a column (`down`) or a row, in
// compact form: none when no element of it past the stored block holds the
// rest along it, or the line is past the stored block.
std::optional<RestVector> rest_vector(const Array& a, bool down, std::size_t index);

}  // namespace calvix::functions
