// engine/command_families/query/sheet_summary.h — the JSON objects that describe one part
// of an open workbook each: a sheet with its tables and charts, a defined name
// and an entry of the watch list. The workbook queries collect them into
// lists; every builder only reads.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "model/defined_name.h"
#include "model/objects/chart.h"
#include "model/objects/table.h"
#include "model/sheet.h"

namespace calvix::model {
struct Workbook;
}  // namespace calvix::model

namespace calvix::engine {

// {"autofilter","cells","charts","comments","conditionalFormats","freeze",
// "images","merges","name","protected","shapes","tabColor","tables",
// "usedRange","validations","visibility","zoom"}.
nlohmann::json sheet_summary_json(const model::Sheet& sheet, const model::Theme& theme);
// {"columns","name","range","style","totals"}.
nlohmann::json table_summary_json(const model::Table& table);
// {"at","id","kind","series","title","trendlines"}.
nlohmann::json chart_summary_json(const model::Chart& chart);
// Each series' trendlines in order: "Linear" … or "Polynomial(3)",
// "MovingAverage(12)" for the kinds that carry a number.
std::vector<std::string> trendline_kinds(const model::Chart& chart);
// {"name","refersTo","scope"}: the refers-to text after "=", the scope's
// sheet index or null for a workbook name.
nlohmann::json name_summary_json(const model::DefinedName& name);
// {"cell","formula","value"} of a watch-list text ("Sheet!B2" or "B2"): a
// sheet that is not found, or a cell text that is not one reference alone,
// falls back to the active sheet and to A1.
nlohmann::json watch_entry_json(std::string_view entry, const model::Workbook& workbook);

}  // namespace calvix::engine
