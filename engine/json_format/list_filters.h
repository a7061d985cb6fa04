// engine/json_format/list_filters.h — the filters that narrow a list before
// a command uses it: the worksheet-function list, spelling candidates,
// scenarios of a sheet and chart series that can carry a trendline.
//
// Each keeps the elements that pass its test in their order and drops the
// rest, in place and in one pass: the kept elements move to the front of the
// same storage and the list shrinks to them. No second list is made.
#pragma once

#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "model/objects/chart.h"
#include "model/scenario.h"

namespace calvix::engine {

// Function entries (objects with "name", "category", "signature" and
// "description"). `category` and `search` are already in ASCII lower case;
// an absent one does not filter. With a category, an entry is kept when its
// "category", lowered, equals it; with a search text, when its "name" or
// else its "description", lowered, contains it.
void filter_function_list(std::vector<nlohmann::json>& entries,
                          const std::optional<std::string>& category,
                          const std::optional<std::string>& search);

// Keeps the candidates the dictionary holds exactly (none when it is empty);
// duplicates stay as they come.
void keep_dictionary_words(std::vector<std::string>& candidates,
                           const std::unordered_set<std::string>& dictionary);

// Keeps the scenarios whose sheet name equals `sheet` with ASCII letters
// folded (other bytes, non-ASCII letters included, must match exactly).
void scenarios_of_sheet(std::vector<model::Scenario>& scenarios, std::string_view sheet);

// Keeps the series positions of `chart` that can carry a trendline: by the
// chart's kind, or in a combination chart by the series' own kind (a
// position past the series, or a series without a kind of its own or of the
// combination kind, is kept there).
void trendline_series_filter(std::vector<std::size_t>& positions, const model::Chart& chart);

}  // namespace calvix::engine
