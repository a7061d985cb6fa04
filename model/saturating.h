// model/saturating.h — unsigned 64-bit addition and multiplication that stop
// at the largest value instead of wrapping round.
//
// Memory estimates and counts add up sizes that callers compare with limits;
// a sum that wrapped round would read as small and slip past every limit.
#pragma once

#include <cstdint>
#include <limits>

namespace calvix::model {

inline constexpr std::uint64_t kSaturated = std::numeric_limits<std::uint64_t>::max();

constexpr std::uint64_t saturating_add(std::uint64_t a, std::uint64_t b) noexcept {
    std::uint64_t sum = 0;
    return __builtin_add_overflow(a, b, &sum) ? kSaturated : sum;
}

constexpr std::uint64_t saturating_mul(std::uint64_t a, std::uint64_t b) noexcept {
    std::uint64_t product = 0;
    return __builtin_mul_overflow(a, b, &product) ? kSaturated : product;
}

}  // namespace calvix::model
