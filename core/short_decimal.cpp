// core/short_decimal.cpp — the fewest decimal places that read back.
#include "core/short_decimal.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace calvix {

std::size_t short_decimal_text(double x, int max_places, char* out) noexcept {
    static constexpr double kPow10[] = {1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7, 1e8,
                                        1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const double b = std::fabs(x);
    if (!(b < 1e15) || b == 0 || b == std::trunc(b)) return 0;
    const int places_limit = max_places < 15 ? max_places : 15;
    // Where a decimal of k places reads back as x, the same decimal written
    // with more places (m times a power of ten, still below 10^15) does
    // too, as the bound above gives: when the most places tried do not read
    // back, none do. Most numbers that are no short decimal (a third, a
    // mean) are turned down by this one test instead of by every place.
    int most = places_limit - 1;
    while (most >= 0 && b * kPow10[most] >= 1e15) --most;
    if (most < 0) return 0;
    const auto widest = static_cast<std::uint64_t>(b * kPow10[most] + 0.5);
    if (static_cast<double>(widest) / kPow10[most] != b) return 0;
    for (int k = 0; k < places_limit; ++k) {
        const double scaled = b * kPow10[k];
        if (scaled >= 1e15) break;
        const auto m = static_cast<std::uint64_t>(scaled + 0.5);
        if (static_cast<double>(m) / kPow10[k] != b) continue;
        if (m % 10 == 0) break;  // not the fewest places after all: the general path decides
        char m_text[24];
        const auto digits =
            static_cast<std::size_t>(std::to_chars(m_text, m_text + sizeof m_text, m).ptr - m_text);
        const auto places = static_cast<std::size_t>(k + 1);
        char* q = out;
        if (x < 0) *q++ = '-';
        if (digits <= places) {
            *q++ = '0';
            *q++ = '.';
            for (std::size_t z = digits; z < places; ++z) *q++ = '0';
            std::memcpy(q, m_text, digits);
            q += digits;
        } else {
            std::memcpy(q, m_text, digits - places);
            q += digits - places;
            *q++ = '.';
            std::memcpy(q, m_text + digits - places, places);
            q += places;
        }
        return static_cast<std::size_t>(q - out);
    }
    return 0;
}

}  // namespace calvix
