// ui/formula_text/formula_references.h — the cell and range references of a
// formula text being edited, with their byte positions and a colour index
// shared by equal references (for coloured text and frames on the grid).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/cell_ref.h"

namespace calvix::ui {

// Colours cycle through this many indices.
inline constexpr std::uint8_t kReferenceColours = 8;

struct FormulaReference {
    // The sheet written before the reference (Sheet2 in Sheet2!A1).
    std::optional<std::string> sheet;
    // Byte range in the scanned text, the sheet part included.
    std::size_t start = 0;
    std::size_t end = 0;
    RangeRef range;
    // Equal references (sheet part included, "$" dropped, ASCII case
    // ignored) share it; the n-th distinct one gets n modulo 8.
    std::uint8_t colour = 0;

    friend bool operator==(const FormulaReference&, const FormulaReference&) = default;
};

// The references in text order; none when the text does not lex. A leading
// "=" or "+" is skipped (positions still count from the text's start).
std::vector<FormulaReference> formula_references(std::string_view text);

}  // namespace calvix::ui
