// engine/files/plain_number.cpp — shortest plain number text.
#include "engine/files/plain_number.h"

#include <charconv>
#include <cmath>
#include <iterator>
#include <type_traits>

namespace calvix::engine {

namespace {

// A number with a few decimals (49982.5, 0.125, -3.75) written straight from
// the integer N and the count k of its decimals, when x is N / 10^k for the
// least such k: the general shortest-digits search costs several times more.
// With |N| below 2^50 the product x * 10^k lies within 1/5 of N, so rounding
// it finds N whenever some k-decimal text reads back as x, and no other
// k-decimal text does: the digits are those of the shortest search. False
// when no k up to 15 does.
bool append_short_decimal(std::string& out, double x) {
    static constexpr double kTens[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    constexpr double kLimit = 0x1p50;
    if (x == 0) return false;  // -0 keeps its sign through the general path
    for (std::size_t k = 1; k < std::size(kTens); ++k) {
        const double scaled = x * kTens[k];
        if (!(std::fabs(scaled) < kLimit)) return false;
        const double n = std::nearbyint(scaled);
        // Both exact, so the quotient is the double the text reads back as.
        if (n / kTens[k] != x) continue;
        char digits[24];
        const auto whole = static_cast<long long>(std::fabs(n));
        const auto end = std::to_chars(digits, digits + sizeof digits, whole).ptr;
        const auto length = static_cast<std::size_t>(end - digits);
        if (x < 0) out += '-';
        if (length <= k) {
            out += "0.";
            out.append(k - length, '0');
            out.append(digits, length);
        } else {
            out.append(digits, length - k);
            out += '.';
            out.append(digits + (length - k), k);
        }
        return true;
    }
    return false;
}

template <class T>
void append_number(std::string& out, T x) {
    if (!std::isfinite(x)) {
        out += '0';
        return;
    }
    // Fixed notation without a precision gives the shortest digits that read
    // back exactly; the widest double needs about 770 characters.
    char buffer[800];
    // Whole numbers well inside the exact range print as integers, which is
    // the same text and much faster.
    if (x > -1e15 && x < 1e15 && x == static_cast<T>(static_cast<long long>(x)) &&
        !(x == 0 && std::signbit(x))) {
        const auto r = std::to_chars(buffer, buffer + sizeof buffer, static_cast<long long>(x));
        out.append(buffer, r.ptr);
        return;
    }
    if constexpr (std::is_same_v<T, double>) {
        if (append_short_decimal(out, x)) return;
    }
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::fixed);
    if (result.ec == std::errc()) out.append(buffer, result.ptr);
}

}  // namespace

void append_plain_number(std::string& out, double x) {
    append_number(out, x);
}
void append_plain_number(std::string& out, float x) {
    append_number(out, x);
}

}  // namespace calvix::engine
