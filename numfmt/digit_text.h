// numfmt/digit_text.h — small digit helpers shared by the number renderers
// (private to the module).
#pragma once

#include <array>
#include <charconv>
#include <cstdint>
#include <string>

namespace calvix::numfmt {

// The powers of ten that a double holds exactly: 1e0 to 1e22.
inline constexpr std::array<double, 23> kExactPow10 = {
    1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The decimal digits of an unsigned integer.
inline std::string unsigned_text(std::uint64_t v) {
    char buf[24];
    const auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}

}  // namespace calvix::numfmt
