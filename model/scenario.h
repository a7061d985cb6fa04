// model/scenario.h — Scenario: a named set of values for a sheet's changing
// cells, as the what-if scenario tools keep them.
//
// Scenarios belong to the workbook, not to a sheet record: the workbook keeps
// all of them as one JSON list in a hidden defined name, written through the
// store of the program's own data in hidden names.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/value.h"

namespace calvix::model {

// The hidden defined name that holds the scenario list, and its comment.
inline constexpr std::string_view kScenarioStoreName = "_qv_scenarios";
inline constexpr std::string_view kScenarioStoreComment = "Tessary Scenario Manager data";

struct Scenario {
    std::string name;      // at most 255 characters, unique on its sheet
    std::string sheet;     // the sheet the scenario belongs to
    std::string changing;  // the reference text of the changing cells
    // The values for the changing cells, in the order of the cells: plain
    // values only (number, text, boolean or empty).
    std::vector<Value> values;
    std::string comment;

    friend bool operator==(const Scenario& a, const Scenario& b) noexcept;
};

}  // namespace calvix::model
