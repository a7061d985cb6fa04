// engine/json_format/macro_step_records.h — the step lists of a macro
// definition, for the macro record's reader and writers.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <span>
#include <vector>

#include "engine/json_format/macro_records.h"

namespace calvix::engine {

// The top-level "steps" of a definition: an array of step objects.
JsonResult<std::vector<model::Step>> steps_from_json_value(nlohmann::json& value);

// A step list as an array, nested lists included.
void write_step_list(JsonWriter& writer, std::span<const model::Step> steps);
void write_step_list(JsonValueWriter& writer, std::span<const model::Step> steps);

}  // namespace calvix::engine
