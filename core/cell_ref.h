// core/cell_ref.h — CellRef and RangeRef: cell and range positions, and their
// A1 text (C7, $A$1, A1:C4, B:D, 2:5).
//
// Inside the system a cell is addressed by 0-based row and column numbers;
// A1 text is what users, command parameters, file formats and formula text
// use. Column letters are bijective base 26 (A = 0, Z = 25, AA = 26, XFD =
// 16,383). The sheet part of a reference ('My Sheet'!A1) is handled in
// core/sheet_name.h; the functions here accept no sheet prefix.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/limits.h"

namespace calvix {

// One cell: 0-based row and column. A cell of the grid has row <= kLastRow
// and col <= kLastCol (core/limits.h). Ordered by row, then column.
struct CellRef {
    std::uint32_t row = 0;
    std::uint32_t col = 0;

    // Column letters then the 1-based row, no dollar signs, no sheet ("C7").
    std::string to_a1() const;
    // The same with a dollar sign before the letters and before the row
    // ("$C$7"), the form of absolute references.
    std::string to_absolute_a1() const;

    // True for a cell of the grid (row <= kLastRow and col <= kLastCol).
    constexpr bool on_grid() const noexcept { return row <= kLastRow && col <= kLastCol; }

    friend auto operator<=>(const CellRef&, const CellRef&) = default;
};

// A rectangle of cells, both corners included. Ranges read from text always
// have start.row <= end.row and start.col <= end.col. A whole-column range
// spans rows 0 to kLastRow; a whole-row range spans columns 0 to kLastCol.
struct RangeRef {
    CellRef start;
    CellRef end;

    // The A1 text of the range, no dollar signs, no sheet:
    // - not all columns, all rows:  the column letters, "B:D" (also "B:B");
    // - not all columns, one cell:  "B3";
    // - not all columns otherwise:  "A1:C4";
    // - all columns, not all rows:  the 1-based rows, "2:5" (also "5:5");
    // - the whole sheet:            "A1:XFD1048576".
    std::string to_a1() const;

    // True when the cell at (row, col) lies in the rectangle.
    constexpr bool contains(std::uint32_t row, std::uint32_t col) const noexcept {
        return start.row <= row && row <= end.row && start.col <= col && col <= end.col;
    }
    constexpr bool contains(CellRef cell) const noexcept { return contains(cell.row, cell.col); }
    // True when every cell of `inner` lies in this rectangle.
    constexpr bool contains(const RangeRef& inner) const noexcept {
        return start.row <= inner.start.row && inner.end.row <= end.row &&
               start.col <= inner.start.col && inner.end.col <= end.col;
    }
    // True when the two rectangles share at least one cell.
    constexpr bool intersects(const RangeRef& other) const noexcept {
        return start.row <= other.end.row && other.start.row <= end.row &&
               start.col <= other.end.col && other.start.col <= end.col;
    }

    friend bool operator==(const RangeRef&, const RangeRef&) = default;
};

// The letters of a 0-based column, upper case ("A", "AA", "XFD"). Any value
// converts; the grid's last column is not enforced.
std::string column_letters(std::uint32_t col);

// One A1 cell reference read from the start of a text.
struct CellRefPrefix {
    std::uint32_t col = 0;      // 0-based
    std::uint32_t row = 0;      // 0-based
    bool col_absolute = false;  // a dollar sign stood before the letters
    bool row_absolute = false;  // a dollar sign stood before the digits
    std::string_view rest;      // the text after the reference (views the input)
};

// Reads one A1 cell reference at the very start of `text`, skipping nothing:
// an optional "$", one to three ASCII letters of either case naming column A
// to XFD, an optional "$", then one to seven ASCII digits naming row 1 to
// 1,048,576 (leading zeros count towards the seven). Whatever follows the
// digits is the rest. A fourth letter or an eighth digit makes the reading
// fail rather than stop early. None when no reference is there.
std::optional<CellRefPrefix> parse_cell_ref_prefix(std::string_view text) noexcept;

// The cell when `parse_cell_ref_prefix` reads all of `text` with nothing left
// over; dollar signs are accepted and dropped, nothing is trimmed.
std::optional<CellRef> parse_cell_ref(std::string_view text) noexcept;

// Reads A1 range text, trimmed of Unicode white space at both ends:
// - without a colon: one cell (as `parse_cell_ref`), start == end;
// - with a colon, split at the first one (the parts are not trimmed):
//   two cells ("B2:A1", corners put in order), else two columns ("C:A",
//   "$A:$C"), else two rows ("$3:$1"), each part with at most one leading
//   dollar sign; whole columns and rows are put in order too.
// Dollar signs are ignored; a sheet prefix is not accepted. None otherwise.
std::optional<RangeRef> parse_range_ref(std::string_view text) noexcept;

}  // namespace calvix
