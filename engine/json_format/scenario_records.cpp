// engine/json_format/scenario_records.cpp — the scenario list.
#include "engine/json_format/scenario_records.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "engine/json_format/json_value_io.h"
#include "engine/json_format/key_tables.h"
#include "engine/json_format/record_reader.h"

namespace calvix::engine {

// Turns the JSON text of the scenario list into records. The list reader runs one JsonReader over
// the whole text and calls the single-record reader for each array element; an error at any depth
// is passed up as the unexpected side of the result. The field number given to the switch is the
// position of the key in keys::kScenario, so the cases and that table must keep the same order.
JsonResult<ScenarioRecord> read_scenario(JsonReader& reader) {
    ScenarioRecord scenario;
    auto status = read_record(reader, keys::kScenario, [&](std::size_t field) -> JsonStatus {
        switch (field) {
            case 0:
                return assign(scenario.name, reader.read_text());
            case 1:
                return assign(scenario.sheet, reader.read_text());
            case 2:
                return assign(scenario.changing, reader.read_text());
            case 3:
                return assign(scenario.values,
                              read_list<JsonValue>(reader, [&]() -> JsonResult<JsonValue> {
                                  auto value = read_json_value(reader);
                                  if (!value) return std::unexpected(std::move(value.error()));
                                  return JsonValue(std::move(*value));
                              }));
            default:
                return assign(scenario.comment, reader.read_text());
        }
    });
    return finish_record(std::move(status), std::move(scenario));
}

JsonResult<std::vector<ScenarioRecord>> read_scenario_list(std::string_view text) {
    JsonReader reader(text);
    auto list = read_list<ScenarioRecord>(reader, [&] { return read_scenario(reader); });
    if (!list) return list;
    // Asked only once the list is complete: for `[] x` the list itself reads as empty, and the
    // stray `x` is refused here.
    if (auto ok = reader.end_of_document(); !ok) return std::unexpected(std::move(ok.error()));
    return list;
}

}  // namespace calvix::engine
