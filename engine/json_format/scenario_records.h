// engine/json_format/scenario_records.h — the what-if scenario list as the
// workbook keeps it: one JSON document, an array of scenario records, stored
// as the joined string literals of a hidden name.
//
// A record is {"name", "sheet", "changing", "values", "comment"}; the first
// four are required, "comment" may be left out (or off the end of the array
// form) and is then empty. "values" holds any JSON values, kept as read; they
// are built under the document's nesting budget like every record.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/json_value.h"
#include "engine/json_format/json_reader.h"

namespace calvix::engine {

struct ScenarioRecord {
    std::string name;
    std::string sheet;     // the sheet the scenario belongs to
    std::string changing;  // the reference text of the changing cells, as written
    std::vector<JsonValue> values;
    std::string comment;

    friend bool operator==(const ScenarioRecord&, const ScenarioRecord&) = default;
};

JsonResult<ScenarioRecord> read_scenario(JsonReader& reader);

// The whole text as a list; only white space may follow the closing bracket.
// The first error fails the whole list.
JsonResult<std::vector<ScenarioRecord>> read_scenario_list(std::string_view text);

}  // namespace calvix::engine
