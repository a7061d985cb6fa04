// core/compare_values.cpp — ordering of values and case-insensitive text order.
#include "core/compare_values.h"

#include <cmath>

#include "core/general_format.h"
#include "core/unicode.h"

namespace calvix {

namespace {

// Rank of each kind when two values of different kinds meet (Empty against a
// Number, Text or Bool never gets here).
constexpr int kind_rank(ValueKind k) noexcept {
    switch (k) {
        case ValueKind::Number:
            return 0;
        case ValueKind::Text:
            return 1;
        case ValueKind::Bool:
            return 2;
        case ValueKind::Error:
            return 3;
        case ValueKind::Empty:
            return 4;
        case ValueKind::Array:
            return 5;
    }
    return 5;
}

template <class T>
constexpr Ordering order_of(T x, T y) noexcept {
    if (x < y) return Ordering::Less;
    if (y < x) return Ordering::Greater;
    return Ordering::Equal;  // equal, or a NaN on either side
}

// The character-by-character comparison of lowercase mappings, from the
// first position where either text holds a non-ASCII byte.
Ordering compare_lowercase_code_points(std::string_view a, std::string_view b) noexcept {
    LowercaseCodePoints ia(a);
    LowercaseCodePoints ib(b);
    for (;;) {
        char32_t ca = 0;
        char32_t cb = 0;
        bool more_a = ia.next(ca);
        bool more_b = ib.next(cb);
        if (!more_a || !more_b) return order_of(more_a, more_b);
        if (ca != cb) return ca < cb ? Ordering::Less : Ordering::Greater;
    }
}

constexpr unsigned char ascii_lower(unsigned char c) noexcept {
    return static_cast<unsigned char>(c - 'A') < 26 ? static_cast<unsigned char>(c + 0x20) : c;
}

}  // namespace

Ordering compare_near_numbers(double x, double y) noexcept {
    return order_of(round_15_significant(x), round_15_significant(y));
}

Ordering compare_text_ci(std::string_view a, std::string_view b) noexcept {
    // ASCII fast path: while both texts hold ASCII, one byte is one character
    // whose lowercase mapping is one byte. A non-ASCII character on either
    // side hands over to the full mapping from that (shared) character
    // boundary, because its mapping may start with an ASCII letter (the
    // Kelvin sign gives k).
    std::size_t n = a.size() < b.size() ? a.size() : b.size();
    const auto* pa = reinterpret_cast<const unsigned char*>(a.data());
    const auto* pb = reinterpret_cast<const unsigned char*>(b.data());
    std::size_t i = 0;
    for (; i < n; ++i) {
        unsigned char ca = pa[i];
        unsigned char cb = pb[i];
        if ((ca | cb) >= 0x80) return compare_lowercase_code_points(a.substr(i), b.substr(i));
        if (ca == cb) continue;
        ca = ascii_lower(ca);
        cb = ascii_lower(cb);
        if (ca != cb) return ca < cb ? Ordering::Less : Ordering::Greater;
    }
    if (a.size() == b.size()) return Ordering::Equal;
    // One text is an ASCII prefix of the other; what remains of the longer
    // one maps to at least one code point.
    return a.size() < b.size() ? Ordering::Less : Ordering::Greater;
}

Ordering compare_values(const Value& a, const Value& b) noexcept {
    ValueKind ka = a.kind();
    ValueKind kb = b.kind();
    if (ka == ValueKind::Empty && kb != ValueKind::Empty) {
        switch (kb) {
            case ValueKind::Number:
                return compare_numbers(0.0, b.as_number());
            case ValueKind::Text:
                return b.as_text().empty() ? Ordering::Equal : Ordering::Less;
            case ValueKind::Bool:
                return order_of(false, b.as_bool());
            default:
                break;
        }
    } else if (kb == ValueKind::Empty && ka != ValueKind::Empty) {
        switch (ka) {
            case ValueKind::Number:
                return compare_numbers(a.as_number(), 0.0);
            case ValueKind::Text:
                return a.as_text().empty() ? Ordering::Equal : Ordering::Greater;
            case ValueKind::Bool:
                return order_of(a.as_bool(), false);
            default:
                break;
        }
    }
    if (ka != kb) return order_of(kind_rank(ka), kind_rank(kb));
    switch (ka) {
        case ValueKind::Empty:
            return Ordering::Equal;
        case ValueKind::Number:
            return compare_numbers(a.as_number(), b.as_number());
        case ValueKind::Text:
            if (a.same_storage(b)) return Ordering::Equal;
            return compare_text_ci(a.as_text(), b.as_text());
        case ValueKind::Bool:
            return order_of(a.as_bool(), b.as_bool());
        case ValueKind::Error:
            return order_of(static_cast<int>(a.as_error()), static_cast<int>(b.as_error()));
        case ValueKind::Array:
            return Ordering::Equal;
    }
    return Ordering::Equal;
}

}  // namespace calvix
