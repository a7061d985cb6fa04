// engine/helpers/value_json.h — a cell value as command results show it.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "core/cell_ref.h"
#include "core/value.h"

namespace calvix::model {
struct Sheet;
}

namespace calvix::engine {

// Empty → null; a number (null when not finite); a text; a boolean; an error
// → {"error": its literal}; an array → one array per row of converted values.
nlohmann::json value_to_json(const Value& value);

// What value_to_json shows for the array of the values a rectangle of
// `sheet` shows (model::Sheet::value_at at each cell), built from the cells
// where they are stored: one list per row, null where nothing shows. No
// sheet shows nothing anywhere.
nlohmann::json area_rows_json(const model::Sheet* sheet, const RangeRef& range);

}  // namespace calvix::engine
