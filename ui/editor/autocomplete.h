// ui/editor/autocomplete.h — AutoComplete of cell values: while a text is
// typed into a cell, the one text of the same column's adjacent block that
// extends it (letter case aside) is proposed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "ui/limits.h"

namespace calvix::model {
struct Sheet;
}

namespace calvix::ui {

// The state of one scan of a column.
struct AutocompleteScan {
    const model::Sheet* sheet = nullptr;
    std::uint32_t col = 0;
    // The typed text in Unicode lower case.
    std::string prefix;
    // The first matching text, as the cell holds it.
    std::optional<std::string> candidate;
    // Two matching texts differ by more than letter case.
    bool ambiguous = false;
};

// The whole text proposed for `text` typed into (row, col), or none.
std::optional<std::string> autocomplete_value(const model::Sheet& sheet, std::uint32_t row,
                                              std::uint32_t col, std::string_view text);

// Looks at the value shown at (row, scan.col); false at an empty cell, where
// the scan stops.
bool autocomplete_row_step(AutocompleteScan& scan, std::uint32_t row);

// What the proposal adds after the typed characters, or none.
std::optional<std::string> completion_suffix(std::string_view proposal, std::string_view typed);

}  // namespace calvix::ui
