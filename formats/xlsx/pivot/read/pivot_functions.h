// formats/xlsx/pivot/read/pivot_functions.h — how the pivot parts name a value
// field's summary function: the label of its default caption ("Sum" of
// "Sum of Sales") and the subtotal attribute's value.
#pragma once

#include <string_view>

#include "model/objects/pivot_table.h"

namespace calvix::xlsx {

// "Sum", "Count", "Average", "Max", "Min", "Product", "Count" (for
// CountNumbers), "StdDev", "StdDevp", "Var", "Varp".
std::string_view pivot_function_label(model::PivotFunc func) noexcept;

// "sum", "count", "average", "max", "min", "product", "countNums", "stdDev",
// "stdDevp", "var", "varp".
std::string_view pivot_subtotal_name(model::PivotFunc func) noexcept;

}  // namespace calvix::xlsx
