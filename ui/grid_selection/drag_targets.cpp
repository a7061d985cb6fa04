// ui/grid_selection/drag_targets.cpp — fill and move targets, resize
// texts, heading selections and the edge scroll.
#include "ui/grid_selection/drag_targets.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "core/limits.h"

namespace calvix::ui::grid {

namespace {

// Widened to signed 64 bits so that differences of rows or columns can go below zero; in 32-bit
// unsigned arithmetic 1 - 5 would wrap to a huge number.
std::int64_t signed_of(std::uint32_t v) noexcept {
    return static_cast<std::int64_t>(v);
}

// Exactly two decimals.
std::string two_decimals(double v) {
    // The callers' values start as floats, so there are at most 39 digits before the point; with a
    // sign, the point and two decimals they fit in 64 characters.
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 2);
    return std::string(buf, r.ptr);
}

// Zero-based rows in, one-based text out: (2, 4) gives "3:5".
std::string rows_text(std::uint32_t first, std::uint32_t last) {
    return std::to_string(first + 1) + ":" + std::to_string(last + 1);
}

}  // namespace

std::string joined(const std::vector<std::string>& parts) {
    std::string out;
    for (const std::string& p : parts) {
        if (!out.empty()) out += ',';
        out += p;
    }
    return out;
}

RangeRef fill_target(const RangeRef& s, std::uint32_t row, std::uint32_t col) noexcept {
    const std::int64_t r = signed_of(row), c = signed_of(col);
    // How far the pointer lies outside the source, zero or less when it is within its rows. For
    // B2:B3 (rows 1 to 2) and row 5 this is max(5 - 2, 1 - 5) = 3.
    const std::int64_t over_r = std::max(r - signed_of(s.end.row), signed_of(s.start.row) - r);
    const std::int64_t over_c = std::max(c - signed_of(s.end.col), signed_of(s.start.col) - c);
    if (over_r <= 0 && over_c <= 0) return s;
    RangeRef t = s;
    // The strict comparison sends a tie down the row branch: from B2 to (3, 3) both overshoots are
    // 2 and the target is B2:B4. The larger overshoot is above zero here, so in the branch taken
    // the pointer is past the end or before the start, and the plain else can only mean before the
    // start.
    if (over_r < over_c) {
        if (col > s.end.col)
            t.end.col = col;
        else
            t.start.col = col;
    } else {
        if (row > s.end.row)
            t.end.row = row;
        else
            t.start.row = row;
    }
    return t;
}

CellRef move_target(const RangeRef& s, CellRef grab, std::uint32_t row,
                    std::uint32_t col) noexcept {
    // The source's start moves by as much as the pointer has moved from the grabbed cell. With
    // B2:C3 grabbed at C3 and the pointer on D4, row 3 + 1 - 2 = 2, so B2 goes to C3.
    const std::int64_t r = signed_of(row) + signed_of(s.start.row) - signed_of(grab.row);
    const std::int64_t c = signed_of(col) + signed_of(s.start.col) - signed_of(grab.col);
    return CellRef{static_cast<std::uint32_t>(std::clamp<std::int64_t>(r, 0, kLastRow)),
                   static_cast<std::uint32_t>(std::clamp<std::int64_t>(c, 0, kLastCol))};
}

std::int64_t whole_pixels(float size) noexcept {
    return static_cast<std::int64_t>(std::round(static_cast<double>(size)));
}

std::string column_width_toast(float width) {
    const double w = width;
    // The two formulas meet at 12 pixels, where both give 1, so the text does not jump there. 64
    // pixels: 59 / 7 = 8.4286, times 100 plus 0.5 is 843.36, cut to 843, shown as 8.43.
    const double chars =
        w > 12 ? std::trunc(((w - 5) / 7) * 100 + 0.5) / 100 : std::round((w / 12) * 100) / 100;
    return "Width: " + two_decimals(chars) + " (" + std::to_string(whole_pixels(width)) +
           " pixels)";
}

std::string row_height_toast(float height) {
    return "Height: " + two_decimals(static_cast<double>(height) * 0.75) + " (" +
           std::to_string(whole_pixels(height)) + " pixels)";
}

bool in_whole_columns(std::span<const RangeRef> ranges, std::uint32_t col) noexcept {
    for (const RangeRef& r : ranges)
        if (r.start.row == 0 && r.end.row == kLastRow && r.start.col <= col && col <= r.end.col)
            return true;
    return false;
}

bool in_whole_rows(std::span<const RangeRef> ranges, std::uint32_t row) noexcept {
    for (const RangeRef& r : ranges)
        if (r.start.col == 0 && r.end.col == kLastCol && r.start.row <= row && row <= r.end.row)
            return true;
    return false;
}

std::string resized_columns(std::span<const RangeRef> ranges, std::uint32_t col) {
    // Past this test at least one range is a whole-column one, so the list built below is not
    // empty. Ranges that are not whole columns are left out of it.
    if (!in_whole_columns(ranges, col))
        return RangeRef{CellRef{0, col}, CellRef{kLastRow, col}}.to_a1();
    std::vector<std::string> parts;
    for (const RangeRef& r : ranges)
        if (r.start.row == 0 && r.end.row == kLastRow)
            parts.push_back(column_letters(r.start.col) + ":" + column_letters(r.end.col));
    return joined(parts);
}

std::string resized_rows(std::span<const RangeRef> ranges, std::uint32_t row) {
    if (!in_whole_rows(ranges, row)) return rows_text(row, row);
    std::vector<std::string> parts;
    for (const RangeRef& r : ranges)
        if (r.start.col == 0 && r.end.col == kLastCol)
            parts.push_back(rows_text(r.start.row, r.end.row));
    return joined(parts);
}

std::vector<std::string> header_selection(std::span<const RangeRef> ranges, const RangeRef& range,
                                          bool add) {
    // Ranges are compared by their text, the same form the returned list holds.
    const std::string t = range.to_a1();
    if (!add) return {t};
    std::vector<std::string> list;
    for (const RangeRef& r : ranges) list.push_back(r.to_a1());
    const bool present = std::find(list.begin(), list.end(), t) != list.end();
    // A sole selected range stays when it is pressed again, so toggling C:C out of just C:C
    // returns C:C.
    if (present && list.size() > 1)
        std::erase(list, t);
    else if (!present)
        list.push_back(t);
    return list;
}

std::pair<float, float> edge_scroll_step(const ScreenRect& cells, float x, float y) noexcept {
    float dx = 0, dy = 0;
    // There is no outer limit, so a pointer dragged beyond the area keeps scrolling. In an area
    // too narrow for both margins the leading edge wins, as it is tested first.
    if (x < cells.x0 + 12)
        dx = -30;
    else if (x > cells.x1 - 24)
        dx = 30;
    if (y < cells.y0 + 12)
        dy = -20;
    else if (y > cells.y1 - 24)
        dy = 20;
    return {dx, dy};
}

std::string freeze_cell(std::uint32_t cols, std::uint32_t rows) {
    // CellRef takes the row first, hence the swapped order: 2 columns and 3 rows give row 3,
    // column 2, which is C4.
    return CellRef{std::min(rows, kLastRow), std::min(cols, kLastCol)}.to_a1();
}

}  // namespace calvix::ui::grid
