// functions/math/roman_base.cpp — Roman numerals and number bases.
#include "functions/math/roman_base.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "core/unicode.h"
#include "functions/limits.h"

namespace calvix::functions {

namespace {

// Converts whole numbers to and from Roman numerals and positional digits. Writing a numeral first
// builds the symbols the chosen form allows, from this letter table and the ratio limits, then
// spends the number greedily on them; reading one needs only the letter values and the
// subtract-before-larger rule. The base conversions do digit arithmetic, one by repeated division
// and the other by accumulation. Numeric arguments are truncated before their ranges are tested,
// and text is limited in characters, not bytes.
struct Letter {
    char letter;
    int value;
    bool ten_type;  // I, X, C; the others (V, L, D, M) are five-type
};

constexpr std::array<Letter, 7> kLetters{{
    {'I', 1, true},
    {'V', 5, false},
    {'X', 10, true},
    {'L', 50, false},
    {'C', 100, true},
    {'D', 500, false},
    {'M', 1000, false},
}};

// Per form: how far a ten-type and a five-type letter may stand before a
// larger letter, as the ratio of their values.
constexpr std::array<std::array<int, 2>, 5> kRatioLimits{
    {{10, 0}, {10, 20}, {100, 20}, {100, 200}, {1000, 200}}};

// One symbol the greedy loop may write: a single letter, or a smaller letter before a larger one
// with the difference as its value.
struct Candidate {
    std::string text;
    int value;
};

// Lists the symbols of a form, largest first as the greedy loop requires. Form 0 adds only pairs
// such as IV, IX and CM; higher forms let letters stand before ever larger ones. So 499 is CDXCIX
// in form 0, LDVLIV in form 1, XDIX in form 2, VDIV in form 3 and ID in form 4.
std::vector<Candidate> roman_candidates(int form) {
    std::vector<Candidate> out;
    for (const Letter& l : kLetters) out.push_back({std::string(1, l.letter), l.value});
    for (const Letter& s : kLetters) {
        const int limit = kRatioLimits[static_cast<std::size_t>(form)][s.ten_type ? 0 : 1];
        for (const Letter& b : kLetters) {
            const int diff = b.value - s.value;
            // For a larger letter the integer division is exact. For an equal or smaller one the
            // difference is not positive, which rules the pair out whatever the limit.
            if (b.value / s.value > limit || diff <= 0) continue;
            const bool is_letter = std::any_of(kLetters.begin(), kLetters.end(),
                                               [&](const Letter& l) { return l.value == diff; });
            // A pair worth the same as one letter is left out: VX would be 5, which V already
            // writes.
            if (!is_letter) out.push_back({std::string{s.letter, b.letter}, diff});
        }
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const Candidate& a, const Candidate& b) { return a.value > b.value; });
    return out;
}

// Only ASCII letters are folded to upper case. 0 means no numeral letter, and from_roman rejects
// the text on it.
int letter_value(char32_t c) noexcept {
    if (c >= 'a' && c <= 'z') c -= 32;
    for (const Letter& l : kLetters) {
        if (c == static_cast<char32_t>(l.letter)) return l.value;
    }
    return 0;
}

// Argument `pos` as text: an array by its first element, numbers in General
// form.
[[nodiscard]] calvix::Expected<std::string, ErrorKind> text_arg(Args args, std::size_t pos) {
    if (pos >= args.size()) return std::unexpected(ErrorKind::Value);
    return args[pos].value.to_scalar().to_text();
}

// Truncates toward zero, so -0.5 becomes a zero and passes the callers' tests for negative
// numbers.
[[nodiscard]] calvix::Expected<double, ErrorKind> whole_arg(Args args, std::size_t pos) {
    const calvix::Expected<double, ErrorKind> x = arg_number(args, pos);
    if (!x) return x;
    return std::trunc(*x);
}

// Counts the bytes that do not continue a UTF-8 sequence (10xxxxxx), so a two-byte letter counts
// once.
std::size_t char_count(std::string_view text) noexcept {
    std::size_t n = 0;
    for (unsigned char byte : text) n += (byte & 0xC0) != 0x80 ? 1 : 0;
    return n;
}

// from_roman compares the trimmed text with this limit, from_base the text before trimming.
constexpr std::size_t kMaxNumeralChars = 255;

}  // namespace

FnResult to_roman(Args args) {
    const calvix::Expected<double, ErrorKind> number = whole_arg(args, 0);
    if (!number) return number.error();
    double form = 0;
    if (args.size() > 1) {
        const Value first = args[1].value.to_scalar();
        if (first.is_bool()) {
            // A logical selects the form by itself and must be caught before the numeric read:
            // TRUE is the classic form 0, FALSE the shortest form 4.
            form = first.as_bool() ? 0 : 4;
        } else {
            const calvix::Expected<double, ErrorKind> read = whole_arg(args, 1);
            if (!read) return read.error();
            form = *read;
        }
    }
    // The tests are written as negated ranges so that NaN fails them too; the casts below need
    // that.
    if (!(*number >= 0 && *number <= 3999) || !(form >= 0 && form <= 4)) return ErrorKind::Value;
    int rest = static_cast<int>(*number);
    std::string out;
    const std::vector<Candidate> candidates = roman_candidates(static_cast<int>(form));
    // Each pass takes the largest symbol that fits. The list always holds I, worth 1, so the loop
    // ends; 0 gives an empty text.
    while (rest > 0) {
        for (const Candidate& c : candidates) {
            if (c.value <= rest) {
                out += c.text;
                rest -= c.value;
                break;
            }
        }
    }
    return Value::text_from_string(std::move(out));
}

FnResult from_roman(Args args) {
    const calvix::Expected<std::string, ErrorKind> text = text_arg(args, 0);
    if (!text) return text.error();
    std::string_view s = trim_white_space(*text);
    if (char_count(s) > kMaxNumeralChars) return ErrorKind::Value;
    const bool negative = !s.empty() && s.front() == '-';
    if (negative) s.remove_prefix(1);
    std::vector<int> values;
    // The loop has no step of its own: next_code_point moves `pos`.
    for (std::size_t pos = 0; pos < s.size();) {
        const int v = letter_value(next_code_point(s, pos));
        if (v == 0) return ErrorKind::Value;
        values.push_back(v);
    }
    double sum = 0;
    // A letter before a larger one is subtracted, any other added: XIV is 10 - 1 + 5 = 14. The
    // order of letters is not checked, so IIX is read as 1 - 1 + 10 = 10, and empty text gives 0.
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i + 1 < values.size() && values[i + 1] > values[i]) {
            sum -= values[i];
        } else {
            sum += values[i];
        }
    }
    return negative ? -sum : sum;
}

FnResult to_base(Args args) {
    if (args.empty()) return ErrorKind::Value;
    const calvix::Expected<double, ErrorKind> number = whole_arg(args, 0);
    if (!number) return number.error();
    if (args.size() < 2) return ErrorKind::Value;
    const calvix::Expected<double, ErrorKind> radix = whole_arg(args, 1);
    if (!radix) return radix.error();
    double min_length = 0;
    if (args.size() == 3) {
        const calvix::Expected<double, ErrorKind> read = whole_arg(args, 2);
        if (!read) return read.error();
        min_length = *read;
    }
    if (!(*number >= 0) || *number >= kMaxExactWhole || !(*radix >= 2) || *radix > 36 ||
        !(min_length >= 0) || min_length > 255)
        return ErrorKind::Num;
    auto n = static_cast<std::uint64_t>(*number);
    const auto base = static_cast<std::uint64_t>(*radix);
    std::string digits;
    // Digits come out lowest first, and the do loop writes one even for 0. Padding is appended
    // before the reversal and so ends up in front: 7 in base 2 with length 5 collects 11100 and
    // becomes 00111.
    do {
        const auto d = static_cast<char>(n % base);
        digits.push_back(d < 10 ? static_cast<char>('0' + d) : static_cast<char>('A' + d - 10));
        n /= base;
    } while (n > 0);
    while (digits.size() < static_cast<std::size_t>(min_length)) digits.push_back('0');
    std::reverse(digits.begin(), digits.end());
    return Value::text_from_string(std::move(digits));
}

FnResult from_base(Args args) {
    const calvix::Expected<std::string, ErrorKind> text = text_arg(args, 0);
    if (!text) return text.error();
    if (args.size() < 2) return ErrorKind::Value;
    const calvix::Expected<double, ErrorKind> radix = whole_arg(args, 1);
    if (!radix) return radix.error();
    if (!(*radix >= 2 && *radix <= 36)) return ErrorKind::Num;
    if (char_count(*text) > kMaxNumeralChars) return ErrorKind::Num;
    const std::string_view s = trim_white_space(*text);
    const int base = static_cast<int>(*radix);
    double value = 0;
    for (unsigned char ch : s) {
        int digit = 36;  // no digit
        if (base <= 10) {
            digit = ch - '0';
            // Characters below '0' would give a negative digit and slip past the comparison with
            // the base, so they are marked as no digit.
            if (ch < '0') digit = 36;
        } else if (ch >= '0' && ch <= '9') {
            digit = ch - '0';
        } else if (ch >= 'A' && ch <= 'Z') {
            digit = ch - 'A' + 10;
        } else if (ch >= 'a' && ch <= 'z') {
            digit = ch - 'a' + 10;
        }
        if (digit >= base) return ErrorKind::Num;
        // Horner's scheme: "ff" in base 16 is 15, then 15 * 16 + 15 = 255. The value never falls
        // as digits follow, so one size test after the loop is enough, even if it has grown to
        // infinity.
        value = value * base + digit;
    }
    if (value >= kMaxExactWhole) return ErrorKind::Num;
    return value;
}

Value fn_roman(Args args, EvalContext&) {
    return finish_result(to_roman(args));
}
Value fn_arabic(Args args, EvalContext&) {
    return finish_result(from_roman(args));
}
Value fn_base(Args args, EvalContext&) {
    return finish_result(to_base(args));
}
Value fn_decimal(Args args, EvalContext&) {
    return finish_result(from_base(args));
}

}  // namespace calvix::functions
