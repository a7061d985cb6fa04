// core/cell_input.cpp — typed cell input and the chain of number readings.
#include "core/cell_input.h"

#include <algorithm>

#include "core/date_text.h"
#include "core/number_text_detail.h"

namespace calvix {

namespace {

bool equals_ascii_ci(std::string_view text, std::string_view upper) noexcept {
    if (text.size() != upper.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 0x20);
        if (c != upper[i]) return false;
    }
    return true;
}

// Every numeric form holds at least one ASCII digit, so text without one is
// turned away before any reading is tried (most typed text is words).
bool has_ascii_digit(std::string_view s) noexcept {
    return std::any_of(s.begin(), s.end(), detail::is_ascii_digit);
}

// The accounting form's inner text read by `read`, negated; nothing when the
// inner text starts with another parenthesis or a sign.
template <typename Read>
std::optional<NumberText> read_accounting(const std::string& inner, Read read) {
    if (!accounting_inner_ok(inner)) return std::nullopt;
    std::optional<NumberText> n = read(inner);
    if (n) n->number = detail::negate(n->number);
    return n;
}

}  // namespace

std::optional<ErrorKind> parse_error_literal(std::string_view text) noexcept {
    if (text.empty() || text.front() != '#') return std::nullopt;
    for (int k = 0; k < kErrorKindCount; ++k) {
        const auto kind = static_cast<ErrorKind>(k);
        if (equals_ascii_ci(text, error_literal(kind))) return kind;
    }
    return std::nullopt;
}

std::optional<NumberText> parse_number_text(std::string_view s, bool date1904, const Clock& clock) {
    if (!has_ascii_digit(s)) return std::nullopt;

    if (const auto inner = strip_accounting_parens(s)) {
        return read_accounting(*inner, [](std::string_view u) {
            if (auto n = parse_decimal_number(u)) return n;
            return parse_mixed_fraction(u);
        });
    }
    if (auto n = parse_decimal_number(s)) return n;
    if (auto n = parse_mixed_fraction(s)) return n;
    if (const auto time = parse_time_text(s))
        return NumberText{time->fraction, time_text_format(*time)};
    if (const auto date = parse_date_text(s, date1904, clock))
        return NumberText{date->serial, date->format};
    if (const auto date = parse_date_time_text(s, date1904, clock))
        return NumberText{date->serial, date->format};
    return std::nullopt;
}

std::optional<double> parse_plain_number(std::string_view text) {
    const std::string_view s = detail::trim(text);
    std::optional<NumberText> n;
    if (const auto inner = strip_accounting_parens(s)) {
        n = read_accounting(*inner, [](std::string_view u) { return parse_decimal_number(u); });
    } else {
        n = parse_decimal_number(s);
    }
    if (!n) return std::nullopt;
    return n->number;
}

CellInput parse_cell_input(std::string_view text, bool date1904, const Clock& clock) {
    if (text.empty()) return {};
    // A leading apostrophe keeps whatever follows as text, untrimmed.
    if (text.front() == '\'') return {Value::text_from_str(text.substr(1)), std::nullopt};

    const std::string_view s = detail::trim(text);
    if (equals_ascii_ci(s, "TRUE")) return {Value::boolean(true), std::nullopt};
    if (equals_ascii_ci(s, "FALSE")) return {Value::boolean(false), std::nullopt};
    if (const auto error = parse_error_literal(s)) return {Value::error(*error), std::nullopt};
    if (const auto n = parse_number_text(s, date1904, clock))
        return {Value::number(n->number), n->format};
    return {Value::text_from_str(text), std::nullopt};
}

}  // namespace calvix
