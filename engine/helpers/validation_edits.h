// engine/helpers/validation_edits.h — data-validation rules following cells:
// a rule's formula moved with its cells, and a range taken out of every rule
// of a sheet.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/cell_ref.h"
#include "model/rules/data_validation.h"

namespace calvix::engine {

// The validation formula `text` with its relative references moved by
// (to − from); a leading "=" stays. Unchanged when the two cells are equal
// or the text does not parse.
std::string shift_validation_formula(std::string_view text, CellRef from, CellRef to);

// Takes `range` out of the ranges of every rule (a range that overlaps it is
// split into the pieces around it) and deletes the rules left without any
// range. True when anything changed.
bool subtract_validation_range(std::vector<model::Validation>& rules, const RangeRef& range);

// True when some rule has a range that meets `range`.
bool validations_meet(const std::vector<model::Validation>& rules, const RangeRef& range) noexcept;

}  // namespace calvix::engine
