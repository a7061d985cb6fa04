// formats/xlsx/totals_function_names.h — what the format calls a table column's
// totals-row function, for the table part reader and writer alike.
#pragma once

#include <string_view>

#include "model/objects/table.h"

namespace calvix::xlsx {

// The attribute value of a function; empty for none.
std::string_view totals_function_name(model::TotalsFunction function) noexcept;

// The function an attribute value names; none for any other text.
model::TotalsFunction totals_function_from_name(std::string_view name) noexcept;

}  // namespace calvix::xlsx
