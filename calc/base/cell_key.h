// calc/base/cell_key.h — CellKey, the identity of a cell in every per-pass table
// of the calculation engine, and its hash.
#pragma once

#include <bit>
#include <compare>
#include <cstdint>

namespace calvix::calc {

// A cell of the workbook: the sheet's position in the workbook's sheet list
// and the 0-based row and column. Ordered by sheet, row, column: whenever the
// engine walks a set of cells in an order of its own choosing, it is this one.
struct CellKey {
    std::uint64_t sheet = 0;
    std::uint32_t row = 0;
    std::uint32_t col = 0;

    friend auto operator<=>(const CellKey&, const CellKey&) = default;
};

// FxHash over the three fields in order: rotate left by 5, mix in the field,
// multiply. Cheap and good enough for keys that are mostly neighbours.
constexpr std::uint64_t hash_cell_key(const CellKey& key) noexcept {
    constexpr std::uint64_t k = 0x517CC1B727220A95ull;
    std::uint64_t h = 0;
    h = (std::rotl(h, 5) ^ key.sheet) * k;
    h = (std::rotl(h, 5) ^ key.row) * k;
    h = (std::rotl(h, 5) ^ key.col) * k;
    return h;
}

}  // namespace calvix::calc
