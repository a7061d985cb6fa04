// calc/deps/sorted_keys.h — where a packed key falls in an ascending list of
// packed keys: halved while the stretch is long, its last stretch counted in
// one pass.
//
// The last steps of a halving each wait for a load of a line of their own,
// and on a list of a million keys an edit has not read for a while each of
// those loads is a miss. Counting the last stretch instead asks for its few
// lines together, so their misses overlap.
#pragma once

#include <cstddef>
#include <cstdint>

namespace calvix::calc {

// How many of the `n` keys at `keys` lie in the front part `in_front` marks
// (true for a prefix of them, false for the rest): with `k < key`, the place
// std::lower_bound finds; with `k <= key`, std::upper_bound's.
template <class InFront>
std::size_t front_count(const std::uint64_t* keys, std::size_t n, InFront in_front) noexcept {
    // A stretch of 64 keys is eight cache lines.
    constexpr std::size_t kCounted = 64;
    const std::uint64_t* first = keys;
    while (n > kCounted) {
        const std::size_t half = n / 2;
        if (in_front(first[half])) {
            first += half + 1;
            n -= half + 1;
        } else {
            n = half;
        }
    }
    std::size_t count = 0;
    for (std::size_t i = 0; i < n; ++i) count += in_front(first[i]) ? 1 : 0;
    return static_cast<std::size_t>(first - keys) + count;
}

// The place of the first of the keys not below `key`.
inline std::size_t keys_below(const std::uint64_t* keys, std::size_t n,
                              std::uint64_t key) noexcept {
    return front_count(keys, n, [key](std::uint64_t k) { return k < key; });
}

// The place of the first of the keys above `key`.
inline std::size_t keys_not_above(const std::uint64_t* keys, std::size_t n,
                                  std::uint64_t key) noexcept {
    return front_count(keys, n, [key](std::uint64_t k) { return k <= key; });
}

}  // namespace calvix::calc
