// engine/files/plain_number.cpp — shortest plain number text.
#include "engine/files/plain_number.h"

#include <charconv>
#include <cmath>
#include <type_traits>

#include "core/short_decimal.h"

namespace calvix::engine {

namespace {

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
        // A few decimals, as most numbers have: without the general search.
        if (const std::size_t n = short_decimal_text(x, 15, buffer)) {
            out.append(buffer, n);
            return;
        }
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
