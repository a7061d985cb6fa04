// engine/files/tests/plain_number_test.cpp — the plain number text against the
// shortest fixed digits of std::to_chars, over numbers of a few decimals
// (written by a quicker path), the edges of that path and arbitrary bits.
#include "engine/files/plain_number.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>

namespace calvix::engine {
namespace {

std::string shortest_fixed(double x) {
    char buffer[800];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::fixed);
    return std::string(buffer, r.ptr);
}

std::string plain(double x) {
    std::string out;
    append_plain_number(out, x);
    return out;
}

TEST(PlainNumber, FewDecimalsAndEdgesGiveTheShortestFixedDigits) {
    for (const double x : {0.5,
                           -0.5,
                           0.1,
                           0.2,
                           0.3,
                           0.1 + 0.2,
                           1.0 / 3,
                           49982.5,
                           58324.46,
                           12500.375,
                           1e-15,
                           1e-16,
                           -1e-10,
                           0.000123,
                           123456789.125,
                           999999999999999.9,
                           0x1p50 / 10 + 0.5,
                           0x1p50 / 1e3,
                           1125899906842.6243,
                           4503599627370495.5,
                           0.30000000000000004,
                           2.675,
                           1.005,
                           9.995,
                           std::nextafter(0.1, 1.0),
                           std::nextafter(0.1, 0.0),
                           std::nextafter(2.5, 3.0),
                           -0.0})
        EXPECT_EQ(plain(x), shortest_fixed(x)) << x;
}

TEST(PlainNumber, RandomDecimalsAndBitsGiveTheShortestFixedDigits) {
    std::mt19937_64 rng(2027);
    static constexpr double kTens[] = {1e1, 1e2, 1e3, 1e4,  1e5,  1e6,
                                       1e7, 1e8, 1e9, 1e10, 1e12, 1e15};
    for (int i = 0; i < 400'000; ++i) {
        // A few decimals: m / 10^k, as files and sums of them hold.
        const auto m =
            static_cast<std::int64_t>(rng() % 100'000'000'000'000ull) - 50'000'000'000'000ll;
        const double decimal = static_cast<double>(m) / kTens[rng() % std::size(kTens)];
        // Near the point where the quicker path gives way.
        const double edge = std::ldexp(static_cast<double>(rng() % 1'000'000) + 0.5, 30) /
                            kTens[rng() % std::size(kTens)];
        // Any finite double under 1e15.
        double bits = std::bit_cast<double>(rng());
        if (!std::isfinite(bits) || std::fabs(bits) >= 1e15) bits = std::fmod(bits, 1e15);
        for (const double x : {decimal, edge, bits, decimal * 1.1, decimal / 7}) {
            if (!std::isfinite(x) || std::fabs(x) >= 1e15 || x == std::trunc(x)) continue;
            ASSERT_EQ(plain(x), shortest_fixed(x)) << std::hexfloat << x;
        }
    }
}

}  // namespace
}  // namespace calvix::engine
