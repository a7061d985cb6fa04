// calc/eval/r1c1_text.cpp — R1C1 reference text to A1 text.
#include "calc/eval/r1c1_text.h"

#include <charconv>

#include "core/cell_ref.h"
#include "core/limits.h"

namespace calvix::calc {

namespace {

// Empty text counts as not digits, which is what makes "[]" and "[-]" Invalid in relative_part.
bool all_digits(std::string_view text) noexcept {
    if (text.empty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

// The whole text read as an integer of type T, or none (a stray character,
// an overflow).
template <typename T>
std::optional<T> whole_integer(std::string_view text) noexcept {
    T out{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return out;
}

// With base 4, "[-2]" gives row or column 2; with base 1 it gives -1, which is OutOfRange.
R1C1Part relative_part(std::string_view brackets, std::uint32_t base, std::uint32_t limit) {
    // "[" sign? digits "]"; from_chars reads a "-" itself but not a "+".
    if (brackets.size() < 2 || brackets.back() != ']') return {};
    std::string_view inner = brackets.substr(1, brackets.size() - 2);
    if (!inner.empty() && inner.front() == '+') inner.remove_prefix(1);
    const std::string_view digits =
        !inner.empty() && inner.front() == '-' ? inner.substr(1) : inner;
    if (!all_digits(digits)) return {};
    // Parses inner rather than digits so that the minus sign counts; digits only served to check
    // the form.
    const std::optional<std::int64_t> offset = whole_integer<std::int64_t>(inner);
    if (!offset) return {};
    std::int64_t at = 0;
    // An offset that fits 64 bits can still overflow once base is added. That is well-formed text
    // pointing off the grid, so it ends as OutOfRange and not Invalid.
    if (__builtin_add_overflow(std::int64_t(base), *offset, &at) || at < 0 || at >= limit)
        return {R1C1Part::Kind::OutOfRange, 0};
    return {R1C1Part::Kind::Relative, std::uint32_t(at)};
}

R1C1Part absolute_part(std::string_view text, std::uint32_t limit) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (!all_digits(text)) return {};
    const std::optional<std::uint32_t> n = whole_integer<std::uint32_t>(text);
    if (!n) return {};
    // The text is 1-based, so limit itself is the last valid number and is stored as limit - 1.
    if (*n == 0 || *n > limit) return {R1C1Part::Kind::OutOfRange, 0};
    return {R1C1Part::Kind::Absolute, *n - 1};
}

bool is_coordinate(const R1C1Part& p) noexcept {
    return p.kind == R1C1Part::Kind::Relative || p.kind == R1C1Part::Kind::Absolute;
}

}  // namespace

R1C1Part r1c1_part(std::string_view text, std::uint32_t base, std::uint32_t limit) noexcept {
    // Base is returned without a check against limit, so the caller must pass a position inside
    // the grid.
    if (text.empty()) return {R1C1Part::Kind::Relative, base};
    if (text.front() == '[') return relative_part(text, base, limit);
    return absolute_part(text, limit);
}

R1C1Conversion r1c1_cell_to_a1(std::string_view text, std::uint32_t row, std::uint32_t col) {
    std::string upper(text);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (upper.empty() || upper.front() != 'R') return std::nullopt;
    const std::size_t c_at = upper.find('C', 1);
    if (c_at == std::string::npos) return std::nullopt;

    // The parts are views into upper, which must stay alive and unmodified until both are parsed.
    const std::string_view all(upper);
    const R1C1Part r = r1c1_part(all.substr(1, c_at - 1), row, kMaxRows);
    const R1C1Part c = r1c1_part(all.substr(c_at + 1), col, kMaxCols);
    // Invalid is tested on both parts before the range, so "R0CX" is not R1C1 text at all, while
    // "R0C1" is #REF!.
    if (r.kind == R1C1Part::Kind::Invalid || c.kind == R1C1Part::Kind::Invalid) return std::nullopt;
    if (!is_coordinate(r) || !is_coordinate(c)) return std::unexpected(ErrorKind::Ref);

    // A1 order puts the column first. From 0-based row 4, column 3, "R2C[-1]" has absolute row 1
    // and relative column 2, giving "C$2".
    std::string a1;
    if (c.kind == R1C1Part::Kind::Absolute) a1 += '$';
    a1 += column_letters(c.value);
    if (r.kind == R1C1Part::Kind::Absolute) a1 += '$';
    a1 += std::to_string(std::uint64_t(r.value) + 1);
    return a1;
}

R1C1Conversion r1c1_ref_to_a1(std::string_view text, std::uint32_t row, std::uint32_t col) {
    std::string_view prefix;
    std::string_view rest = text;
    if (const std::size_t bang = text.find('!'); bang != std::string_view::npos) {
        prefix = text.substr(0, bang + 1);
        rest = text.substr(bang + 1);
    }
    R1C1Conversion converted;
    if (const std::size_t colon = rest.find(':'); colon != std::string_view::npos) {
        const R1C1Conversion first = r1c1_cell_to_a1(rest.substr(0, colon), row, col);
        // Engaged but without a value means #REF!, which wins over a corner that is not R1C1: both
        // "R0C1:foo" and "foo:R0C1" give #REF!. Hence the test for none waits until both corners
        // are converted.
        if (first && !*first) return first;
        const R1C1Conversion second = r1c1_cell_to_a1(rest.substr(colon + 1), row, col);
        if (second && !*second) return second;
        if (!first || !second) return std::nullopt;
        converted = **first + ":" + **second;
    } else {
        converted = r1c1_cell_to_a1(rest, row, col);
        // None and #REF! leave here, so the double dereference below always finds text.
        if (!converted || !*converted) return converted;
    }
    return std::string(prefix) + **converted;
}

}  // namespace calvix::calc
