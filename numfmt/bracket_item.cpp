// numfmt/bracket_item.cpp — colours, conditions, currency items and elapsed
// time parts written in brackets.
#include "numfmt/bracket_item.h"

#include <array>
#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

#include "core/unicode.h"
#include "numfmt/limits.h"

namespace calvix::numfmt {

namespace {

// Entries must be lower case, since they are compared with lowered text, and their order matters:
// the position is the number given to FormatColor::named.
constexpr std::array<std::string_view, 8> kColourNames = {"black",   "blue", "cyan",  "green",
                                                          "magenta", "red",  "white", "yellow"};

// Changes only A to Z, so the bytes of non-ASCII characters pass through untouched and the locale
// plays no part.
std::string ascii_lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + ('a' - 'A'));
    }
    return out;
}

// "color" followed by 1 to 56 (optional '+', an unsigned byte).
std::optional<std::uint8_t> read_colour_index(std::string_view rest) {
    // Lets "color 5" and "color +5" read like "color5"; a space after the plus sign is refused as
    // a non-digit.
    rest = trim_white_space(rest);
    if (!rest.empty() && rest.front() == '+') rest.remove_prefix(1);
    if (rest.empty()) return std::nullopt;
    unsigned value = 0;
    for (char c : rest) {
        if (!is_ascii_digit(c)) return std::nullopt;
        value = value * 10 + static_cast<unsigned>(c - '0');
        // Stopping here keeps a long run of digits from overflowing value, while leading zeros
        // stay harmless: "005" gives 5.
        if (value > 255) return std::nullopt;
    }
    if (value < FormatColor::kMinIndex || value > FormatColor::kMaxIndex) return std::nullopt;
    return static_cast<std::uint8_t>(value);
}

// Needs t to be non-empty and to start with '=', '<' or '>', as the caller has checked; the last
// branch takes whatever is neither '=' nor '<' as '>'.
bool read_condition(std::string_view t, ParsedSection& section) {
    CompareOp op;
    std::size_t op_len = 2;
    // Two-character operators are tried first; otherwise "<=5" would be taken as '<' followed by
    // "=5", which is not a number.
    if (t.starts_with("<=")) {
        op = CompareOp::Le;
    } else if (t.starts_with(">=")) {
        op = CompareOp::Ge;
    } else if (t.starts_with("<>")) {
        op = CompareOp::Ne;
    } else {
        op_len = 1;
        op = t.front() == '=' ? CompareOp::Eq : t.front() == '<' ? CompareOp::Lt : CompareOp::Gt;
    }
    const std::optional<double> value = read_condition_number(trim_white_space(t.substr(op_len)));
    // ">= 100" stores Ge with 100. If the number does not read, a condition set earlier on the
    // section stays.
    if (value) section.condition = FormatCondition{op, *value};
    return true;
}

// One letter h, m or s repeated.
bool read_elapsed(std::string_view t, ParsedSection& section) {
    if (t.empty()) return false;
    const char letter = t.front();
    if (letter != 'h' && letter != 'm' && letter != 's') return false;
    // Mixed letters are refused, so "hh" is an elapsed part and "hm" is not.
    for (char c : t) {
        if (c != letter) return false;
    }
    const DatePartKind kind = letter == 'h'   ? DatePartKind::ElapsedHours
                              : letter == 'm' ? DatePartKind::ElapsedMinutes
                                              : DatePartKind::ElapsedSeconds;
    // Capped before the narrowing to one byte, so a very long run cannot wrap to a small count.
    const std::size_t count = std::min(t.size(), kMaxDatePartCount);
    section.tokens.push_back(FormatToken::date_part(kind, static_cast<std::uint8_t>(count)));
    return true;
}

}  // namespace

// Scans the whole text by hand to fix its shape, then lets from_chars compute the value. The scan
// also keeps the magnitude needed to interpret a range error.
std::optional<double> read_condition_number(std::string_view text) {
    // Check the shape first: from_chars would also take "inf" and "nan".
    std::size_t i = 0;
    const std::size_t n = text.size();
    bool negative = false;
    // The sign is taken off here and put back at the end, because from_chars does not accept a
    // leading '+'.
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    const std::size_t mantissa_start = i;
    std::size_t int_digits = 0;
    std::size_t frac_digits = 0;
    // Decimal magnitude of the first non-zero digit, to tell overflow from
    // underflow when the value leaves the range of a double.
    long long first_nonzero = 0;
    bool seen_nonzero = false;
    while (i < n && is_ascii_digit(text[i])) {
        if (text[i] != '0' && !seen_nonzero) {
            seen_nonzero = true;
            first_nonzero = 0;
        }
        // Counts integer digits from the first non-zero one, so "0250" gives 3: the value is 0.25
        // times 10 to the 3rd.
        if (seen_nonzero) ++first_nonzero;
        ++int_digits;
        ++i;
    }
    if (i < n && text[i] == '.') {
        ++i;
        while (i < n && is_ascii_digit(text[i])) {
            // Zeros after the point lower the magnitude until a non-zero digit appears. "0.05"
            // goes to -1, then -2, then back to -1, matching 0.5 times 10 to the -1.
            if (!seen_nonzero) {
                --first_nonzero;
                if (text[i] != '0') {
                    seen_nonzero = true;
                    ++first_nonzero;
                }
            }
            ++frac_digits;
            ++i;
        }
    }
    // Either side of the point may be empty, so "5." and ".5" pass, but "." alone does not.
    if (int_digits + frac_digits == 0) return std::nullopt;
    const std::size_t mantissa_end = i;
    long long exponent = 0;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool exp_negative = false;
        if (i < n && (text[i] == '+' || text[i] == '-')) {
            exp_negative = text[i] == '-';
            ++i;
        }
        const std::size_t exp_start = i;
        while (i < n && is_ascii_digit(text[i])) {
            // The exponent stops growing once it reaches a million, which prevents overflow yet is
            // far outside the range of a double. The remaining digits are still consumed so that
            // the end check works.
            if (exponent < 1000000) exponent = exponent * 10 + (text[i] - '0');
            ++i;
        }
        // An exponent mark needs at least one digit, so "1e" and "1e+" are refused.
        if (i == exp_start) return std::nullopt;
        if (exp_negative) exponent = -exponent;
    }
    if (i != n) return std::nullopt;
    (void)mantissa_end;

    const char* first = text.data() + mantissa_start;
    double value = 0;
    const auto [ptr, ec] = std::from_chars(first, text.data() + n, value);
    if (ec == std::errc::result_out_of_range) {
        // from_chars reports both directions with the same error. "1e400" has magnitude 1 + 400,
        // above zero, and gives nothing; "1e-400" has 1 - 400 and becomes zero.
        if (seen_nonzero && first_nonzero + exponent > 0) return std::nullopt;  // overflow
        value = 0;                                                              // underflow
    } else if (ec != std::errc() || ptr != text.data() + n) {
        return std::nullopt;
    }
    if (!std::isfinite(value)) return std::nullopt;
    return negative ? -value : value;
}

void apply_bracket_item(std::string_view content, ParsedSection& section) {
    // Trimmed and lowered for matching keywords; the currency step reads content instead, so the
    // symbol keeps its case.
    const std::string t = ascii_lower(trim_white_space(content));
    // 1. A named colour.
    for (std::size_t i = 0; i < kColourNames.size(); ++i) {
        if (t == kColourNames[i]) {
            // A later colour item in the same section replaces an earlier one.
            section.colour = FormatColor::named(static_cast<std::uint8_t>(i));
            return;
        }
    }
    // 2. An indexed colour; any other rest falls through.
    if (t.starts_with("color")) {
        // Skips the five letters of "color". An index out of range, as in "color99", matches none
        // of the later steps either and leaves the section unchanged.
        if (const auto index = read_colour_index(std::string_view(t).substr(5))) {
            section.colour = FormatColor::indexed(*index);
            return;
        }
    }
    // 3. A condition; a number that does not read sets nothing.
    if (!t.empty() && (t.front() == '=' || t.front() == '<' || t.front() == '>')) {
        read_condition(t, section);
        return;
    }
    // 4. A currency item "[$symbol-locale]" (content as written).
    if (!content.empty() && content.front() == '$') {
        std::string_view symbol = content.substr(1);
        // Without a '-', find returns npos and the whole rest is the symbol. "$kr-41D" gives "kr";
        // "$-409" gives an empty symbol, which adds no literal and does not set has_currency.
        symbol = symbol.substr(0, symbol.find('-'));
        if (!symbol.empty()) {
            append_literal(section.tokens, symbol);
            section.has_currency = true;
        }
        return;
    }
    // 5. Elapsed hours, minutes or seconds; 6. anything else is ignored.
    read_elapsed(t, section);
}

}  // namespace calvix::numfmt
