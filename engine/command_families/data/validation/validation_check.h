// engine/command_families/data/validation/validation_check.h — whether a proposed input is
// acceptable for a cell under the sheet's data-validation rules.
//
// The first rule in the sheet's list with a range holding the cell governs
// it (rules read from files may overlap). The check reads only: a rule
// formula that refers to the cell sees the proposed value through a scratch
// copy of the workbook (one sheet copied, its bands shared until written),
// which is dropped when the check ends.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/cell_ref.h"
#include "core/clock.h"
#include "model/rules/data_validation.h"

namespace calvix::model {
struct Sheet;
struct Workbook;
}  // namespace calvix::model

namespace calvix::engine {

// The message of a refused input whose rule has no error message of its own.
inline constexpr std::string_view kDefaultValidationMessage =
    "This value doesn't match the data validation restrictions defined for this cell.";

// A refused input: the governing rule and the text to show (its error
// message, else the default). The title is the rule's `error_title`.
struct ValidationFailure {
    model::Validation rule;
    std::string message;
};

// The rule that governs the cell: the first in the sheet's list with a range
// holding it; none when no rule covers the cell.
const model::Validation* governing_validation(const model::Sheet& sheet, CellRef cell) noexcept;

// None when `input`, typed into (row, col) of sheet `sheet`, is accepted:
// no rule governs the cell, the rule accepts anything or has its alert off,
// the input is empty and blanks are allowed, or the value passes the rule.
// Otherwise the failure. A sheet index outside the workbook accepts.
std::optional<ValidationFailure> check_validation_input(const model::Workbook& workbook,
                                                        std::uint64_t sheet, std::uint32_t row,
                                                        std::uint32_t col, std::string_view input,
                                                        const Clock& clock = system_clock());

}  // namespace calvix::engine
