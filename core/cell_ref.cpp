// core/cell_ref.cpp — A1 text of cells and ranges: column letters, reading
// and writing cell references, whole-column and whole-row ranges.
#include "core/cell_ref.h"

#include <algorithm>
#include <charconv>

#include "core/limits.h"
#include "core/unicode.h"

namespace calvix {

namespace {

// The 1-based bijective base-26 value of one to kMaxColLetters ASCII letters
// (the caller has checked the count and that each is a letter).
std::uint32_t letters_value(std::string_view letters) noexcept {
    std::uint32_t value = 0;
    // Setting bit 0x20 folds upper case to lower. "XFD" runs 24, then 24 * 26 + 6 = 630, then 630
    // * 26 + 4 = 16,384.
    for (char c : letters) value = value * 26 + static_cast<std::uint32_t>((c | 0x20) - 'a' + 1);
    return value;
}

// The 0-based column of a whole-column part: at most one "$", then one to
// three ASCII letters naming A to XFD, and nothing else.
std::optional<std::uint32_t> column_part(std::string_view part) noexcept {
    if (!part.empty() && part.front() == '$') part.remove_prefix(1);
    if (part.empty() || part.size() > static_cast<std::size_t>(kMaxColLetters)) return std::nullopt;
    if (!std::all_of(part.begin(), part.end(), is_ascii_letter)) return std::nullopt;
    const std::uint32_t value = letters_value(part);
    // Three letters reach past the grid ("ZZZ" is 18,278), so the count of letters alone is not
    // enough. The value is still 1-based here, hence equality passes.
    if (value > kMaxCols) return std::nullopt;
    return value - 1;
}

// The 0-based row of a whole-row part: at most one "$", then ASCII digits
// only, a number from 1 to kMaxRows that fits in 32 bits.
std::optional<std::uint32_t> row_part(std::string_view part) noexcept {
    if (!part.empty() && part.front() == '$') part.remove_prefix(1);
    if (part.empty() || !std::all_of(part.begin(), part.end(), is_ascii_digit)) return std::nullopt;
    std::uint32_t value = 0;
    // A number too large for 32 bits is reported in ec instead of wrapping, so "4294967297" is
    // refused rather than read as row 1. Leading zeros are not limited here, unlike in
    // parse_cell_ref_prefix.
    const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
    if (ec != std::errc() || end != part.data() + part.size()) return std::nullopt;
    if (value < 1 || value > kMaxRows) return std::nullopt;
    return value - 1;
}

}  // namespace

std::string column_letters(std::uint32_t col) {
    // Widened so that the largest column still converts.
    std::uint64_t n = std::uint64_t{col} + 1;
    // Seven letters are enough for any 32-bit column.
    char buf[8];
    char* p = buf + sizeof buf;
    while (n > 0) {
        // Bijective base 26 has no zero digit, so one is taken off before each division. Column 26
        // starts as n = 27: 26 % 26 gives "A", n becomes 1, and the next round gives the second
        // "A". The last letter comes first, so the buffer fills from its end.
        --n;
        *--p = static_cast<char>('A' + n % 26);
        n /= 26;
    }
    return std::string(p, buf + sizeof buf);
}

std::string CellRef::to_a1() const {
    std::string out = column_letters(col);
    char buf[16];
    // Widened before adding 1, so the largest 32-bit row does not wrap to 0.
    const auto res = std::to_chars(buf, buf + sizeof buf, std::uint64_t{row} + 1);
    out.append(buf, res.ptr);
    return out;
}

std::string CellRef::to_absolute_a1() const {
    std::string out = "$" + column_letters(col) + "$";
    char buf[16];
    const auto res = std::to_chars(buf, buf + sizeof buf, std::uint64_t{row} + 1);
    out.append(buf, res.ptr);
    return out;
}

std::string RangeRef::to_a1() const {
    const bool all_cols = start.col == 0 && end.col == kLastCol;
    const bool all_rows = start.row == 0 && end.row == kLastRow;
    if (!all_cols) {
        if (all_rows) return column_letters(start.col) + ':' + column_letters(end.col);
        if (start == end) return start.to_a1();
        return start.to_a1() + ':' + end.to_a1();
    }
    if (!all_rows) {
        char buf[48];
        // A row takes at most ten digits, so both numbers and the colon fit in the buffer.
        auto res = std::to_chars(buf, buf + 20, std::uint64_t{start.row} + 1);
        *res.ptr++ = ':';
        res = std::to_chars(res.ptr, buf + sizeof buf, std::uint64_t{end.row} + 1);
        return std::string(buf, res.ptr);
    }
    // The whole sheet fits the column form and the row form alike, so it is written by its
    // corners; parse_range_ref reads that back as two cells giving the same rectangle.
    return start.to_a1() + ':' + end.to_a1();
}

std::optional<CellRefPrefix> parse_cell_ref_prefix(std::string_view text) noexcept {
    CellRefPrefix out;
    std::size_t pos = 0;
    if (pos < text.size() && text[pos] == '$') {
        out.col_absolute = true;
        ++pos;
    }
    const std::size_t letters_start = pos;
    while (pos < text.size() && is_ascii_letter(text[pos])) {
        // Failing at the fourth letter keeps a longer word from being read as a shorter column,
        // and bounds what letters_value is given.
        if (pos - letters_start == static_cast<std::size_t>(kMaxColLetters)) return std::nullopt;
        ++pos;
    }
    if (pos == letters_start) return std::nullopt;
    const std::uint32_t col = letters_value(text.substr(letters_start, pos - letters_start));
    if (col > kMaxCols) return std::nullopt;

    if (pos < text.size() && text[pos] == '$') {
        out.row_absolute = true;
        ++pos;
    }
    const std::size_t digits_start = pos;
    std::uint32_t row = 0;
    while (pos < text.size() && is_ascii_digit(text[pos])) {
        // The cap on digits also keeps the 32-bit sum below from overflowing, since the range is
        // checked only after the loop.
        if (pos - digits_start == static_cast<std::size_t>(kMaxRowDigits)) return std::nullopt;
        row = row * 10 + static_cast<std::uint32_t>(text[pos] - '0');
        ++pos;
    }
    // Row 0 must be refused before the subtraction below, where it would wrap to the largest
    // value.
    if (pos == digits_start || row < 1 || row > kMaxRows) return std::nullopt;

    out.col = col - 1;
    out.row = row - 1;
    out.rest = text.substr(pos);
    return out;
}

std::optional<CellRef> parse_cell_ref(std::string_view text) noexcept {
    const auto prefix = parse_cell_ref_prefix(text);
    if (!prefix || !prefix->rest.empty()) return std::nullopt;
    return CellRef{prefix->row, prefix->col};
}

std::optional<RangeRef> parse_range_ref(std::string_view text) noexcept {
    text = trim_white_space(text);
    // A second colon ends up in the right part, which none of the readers accept, so "A1:B2:C3"
    // gives nothing.
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) {
        const auto cell = parse_cell_ref(text);
        if (!cell) return std::nullopt;
        return RangeRef{*cell, *cell};
    }
    const std::string_view left = text.substr(0, colon);
    const std::string_view right = text.substr(colon + 1);

    const auto a = parse_cell_ref(left);
    // Both parts must be of the same form. "A1:B" fails here on its right part, then as columns
    // and as rows on its left.
    const auto b = a ? parse_cell_ref(right) : std::nullopt;
    if (a && b) {
        // Rows and columns are ordered separately, because the corners given may be any opposite
        // pair: "C1:A4" becomes A1:C4, though neither typed cell is a corner in start or end.
        return RangeRef{{std::min(a->row, b->row), std::min(a->col, b->col)},
                        {std::max(a->row, b->row), std::max(a->col, b->col)}};
    }
    const auto c1 = column_part(left);
    const auto c2 = c1 ? column_part(right) : std::nullopt;
    if (c1 && c2) {
        // "C:A" becomes columns 0 to 2 over all rows, which RangeRef::to_a1 writes as "A:C".
        return RangeRef{{0, std::min(*c1, *c2)}, {kLastRow, std::max(*c1, *c2)}};
    }
    const auto r1 = row_part(left);
    const auto r2 = r1 ? row_part(right) : std::nullopt;
    if (r1 && r2) {
        return RangeRef{{std::min(*r1, *r2), 0}, {std::max(*r1, *r2), kLastCol}};
    }
    return std::nullopt;
}

}  // namespace calvix
