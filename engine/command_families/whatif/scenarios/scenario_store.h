// engine/command_families/whatif/scenarios/scenario_store.h — the workbook's scenario
// list: kept as compact JSON in the hidden name "_qv_scenarios", quoted in
// pieces of 250 characters joined by "&", read back whole or not at all.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json_format/scenario_records.h"
#include "engine/limits.h"
#include "model/sheet.h"

namespace calvix::model {
struct Workbook;
}  // namespace calvix::model

namespace calvix::engine {

// The list as stored; empty when there is none or it does not read.
std::vector<ScenarioRecord> load_scenarios(const model::Workbook& workbook);
// Replaces the stored list (an empty list removes it).
void store_scenarios(model::Workbook& workbook, const std::vector<ScenarioRecord>& scenarios);
// The stored text of a JSON text: quoted pieces of 250 characters.
std::string scenario_store_formula(std::string_view json_text);
nlohmann::json scenario_to_json(const ScenarioRecord& scenario);

}  // namespace calvix::engine
