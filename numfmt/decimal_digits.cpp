// numfmt/decimal_digits.cpp — 15 significant digits with exact tie detection,
// and fixed-decimal rounding on those digits.
//
// <charconv> gives correctly rounded expansions of the exact binary value.
// The common case needs only the shortest round-trip digits: for a normal
// double whose shortest form has at most 15 digits, those digits are also its
// 15-digit rounding (the double lies within half an ulp of them, far less
// than half a unit of the 15th digit, and the 16th-digit rule lands on them
// from either side). The same holds for any decimal of at most 15 digits
// that rounds to the double, which plain arithmetic finds for most numbers
// people type. Everything else asks for 16 digits, and for 30 and 800 only
// when the 16th digit is exactly 5.
#include "numfmt/decimal_digits.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>

#include "numfmt/digit_text.h"
#include "numfmt/limits.h"

namespace calvix::numfmt {

namespace {

// Room for 800 digits, the point, and an exponent "e-324".
constexpr std::size_t kExpansionBuffer = kExactExpansionDigits + 32;

// Writes the first n (1 … kExactExpansionDigits) correctly rounded
// significant digits of ax > 0 (finite) as ASCII into `digits` and returns
// the decimal exponent.
int scientific_digits(double ax, int n, char* digits) {
    char buf[kExpansionBuffer];
    const auto res = std::to_chars(buf, buf + sizeof buf, ax, std::chars_format::scientific, n - 1);
    const char* p = buf;
    const char* end = res.ptr;
    int count = 0;
    while (p < end && *p != 'e') {
        if (*p != '.') digits[count++] = *p;
        ++p;
    }
    int exponent = 0;
    std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), end, exponent);
    return exponent;
}

// The shortest round-trip digits of ax; the count of digits (at most 17).
int shortest_digits(double ax, char* digits, int& exponent) {
    char buf[40];
    const auto res = std::to_chars(buf, buf + sizeof buf, ax, std::chars_format::scientific);
    const char* p = buf;
    int count = 0;
    while (p < res.ptr && *p != 'e') {
        if (*p != '.') digits[count++] = *p;
        ++p;
    }
    std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), res.ptr, exponent);
    return count;
}

DigitRecord record_from_ascii(const char* digits, int count, int exponent) {
    DigitRecord r;
    for (int i = 0; i < kSignificantDigits; ++i) {
        r.digits[static_cast<std::size_t>(i)] =
            i < count ? static_cast<std::uint8_t>(digits[i] - '0') : 0;
    }
    r.exponent = exponent;
    return r;
}

// The cheapest case: ax is the double nearest to y / 10^d for an integer y
// of at most 15 digits and d ≤ 22 (amounts and typed numbers almost always
// are). Then y's digits are a ≤ 15-digit decimal that rounds to ax, which is
// also ax's 15-digit rounding (see the file comment). Both the product and
// the quotient below are correctly rounded, so the check is exact.
bool short_decimal_digits(double ax, DigitRecord& out) {
    for (int d = 0; d <= 22; ++d) {
        const double y = ax * kExactPow10[static_cast<std::size_t>(d)];
        if (y >= 1e15) return false;
        if (y != std::floor(y) || y / kExactPow10[static_cast<std::size_t>(d)] != ax) continue;
        char digits[24];
        const auto res =
            std::to_chars(digits, digits + sizeof digits, static_cast<std::uint64_t>(y));
        const auto count = static_cast<int>(res.ptr - digits);
        out = record_from_ascii(digits, count, count - 1 - d);
        return true;
    }
    return false;
}

// Adds one unit in the last place of the record's 15 digits; 9…9 becomes 1
// followed by zeros one decade up.
void increment_last(DigitRecord& r) {
    for (std::size_t i = r.digits.size(); i-- > 0;) {
        if (r.digits[i] < 9) {
            ++r.digits[i];
            return;
        }
        r.digits[i] = 0;
    }
    r.digits[0] = 1;
    ++r.exponent;
}

bool all_zero_from(const char* digits, int first, int last) {
    for (int i = first; i < last; ++i) {
        if (digits[i] != '0') return false;
    }
    return true;
}

// Adds one to a string of ASCII digits, growing it by a leading '1' when the
// carry runs through.
void increment_ascii(std::string& digits) {
    for (std::size_t i = digits.size(); i-- > 0;) {
        if (digits[i] < '9') {
            ++digits[i];
            return;
        }
        digits[i] = '0';
    }
    digits.insert(digits.begin(), '1');
}

}  // namespace

ExpDigits exp_digits(double x, int n) {
    const int count = std::max(n, 1);
    ExpDigits out;
    out.digits.assign(static_cast<std::size_t>(count), 0);
    const double ax = std::fabs(x);
    if (ax == 0 || !std::isfinite(ax)) return out;
    // Beyond the exact expansion every digit is zero.
    const int asked = std::min(count, kExactExpansionDigits);
    char digits[kExpansionBuffer];
    out.exponent = scientific_digits(ax, asked, digits);
    for (int i = 0; i < asked; ++i)
        out.digits[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(digits[i] - '0');
    return out;
}

DigitRecord significant_digits(double x) {
    const double ax = std::fabs(x);
    if (ax == 0 || !std::isfinite(ax)) return DigitRecord{};

    char digits[kExpansionBuffer];
    if (ax >= DBL_MIN) {
        DigitRecord r;
        if (short_decimal_digits(ax, r)) return r;
        int exponent = 0;
        const int count = shortest_digits(ax, digits, exponent);
        if (count <= kSignificantDigits) return record_from_ascii(digits, count, exponent);
    }

    const int e16 = scientific_digits(ax, kSignificantDigits + 1, digits);
    DigitRecord r = record_from_ascii(digits, kSignificantDigits, e16);
    const char sixteenth = digits[kSignificantDigits];
    if (sixteenth < '5') return r;
    if (sixteenth > '5') {
        increment_last(r);
        return r;
    }
    // The 16th digit is exactly 5: either an exact tie (which keeps the first
    // 15 digits) or a value on one side of it.
    char wide[kExpansionBuffer];
    scientific_digits(ax, kTieCheckDigits, wide);
    if (wide[kSignificantDigits] == '5' &&
        all_zero_from(wide, kSignificantDigits + 1, kTieCheckDigits)) {
        scientific_digits(ax, kExactExpansionDigits, wide);
        if (wide[kSignificantDigits] == '5' &&
            all_zero_from(wide, kSignificantDigits + 1, kExactExpansionDigits)) {
            return r;
        }
    }
    const int e15 = scientific_digits(ax, kSignificantDigits, digits);
    return record_from_ascii(digits, kSignificantDigits, e15);
}

FixedResult fixed_digits(const DigitRecord& record, std::int32_t exponent, std::size_t n) {
    const auto m = static_cast<long long>(std::min(n, kMaxRoundedDecimals));
    const long long k = m + exponent + 1;  // digits kept, down to the m-th decimal

    std::string kept;
    if (k >= kSignificantDigits) {
        kept.reserve(static_cast<std::size_t>(k));
        for (std::uint8_t d : record.digits) kept += static_cast<char>('0' + d);
        kept.append(static_cast<std::size_t>(k - kSignificantDigits), '0');
    } else if (k >= 1) {
        for (long long i = 0; i < k; ++i)
            kept += static_cast<char>('0' + record.digits[static_cast<std::size_t>(i)]);
        if (record.digits[static_cast<std::size_t>(k)] >= 5) increment_ascii(kept);
    } else if (k == 0 && record.digits[0] >= 5) {
        kept = "1";
    }

    const std::size_t first = std::min(kept.find_first_not_of('0'), kept.size());
    const std::string_view digits = std::string_view(kept).substr(first);
    const auto mm = static_cast<std::size_t>(m);

    FixedResult out;
    if (digits.size() > mm) {
        out.integer.assign(digits.substr(0, digits.size() - mm));
        out.decimals.assign(digits.substr(digits.size() - mm));
    } else {
        out.decimals.assign(mm - digits.size(), '0');
        out.decimals.append(digits);
    }
    if (n > kMaxRoundedDecimals) out.decimals.append(n - kMaxRoundedDecimals, '0');
    return out;
}

FixedResult fixed_text(double x, std::size_t n) {
    const double ax = std::fabs(x);
    if (ax == 0 || !std::isfinite(ax)) {
        FixedResult out;
        out.decimals.assign(std::min(n, kMaxZeroDecimals), '0');
        return out;
    }
    const DigitRecord r = significant_digits(ax);
    return fixed_digits(r, r.exponent, n);
}

std::string digits_to_text(const std::uint8_t* digits, std::size_t count) {
    std::string out(count, '0');
    for (std::size_t i = 0; i < count; ++i) out[i] = static_cast<char>('0' + digits[i]);
    return out;
}

}  // namespace calvix::numfmt
