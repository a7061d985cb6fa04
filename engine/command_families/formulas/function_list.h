// engine/command_families/formulas/function_list.h — the one list of worksheet functions
// that Insert Function, the function-library menus and "formulas.functions"
// show: the catalogue plus the forms the evaluator implements itself.
//
// The list is made afresh on every call (some five hundred entries) from
// static data and the process-wide catalogue, so it needs no workbook and
// keeps nothing beyond the catalogue.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace calvix::engine {

struct FunctionListEntry {
    std::string_view name;
    std::string_view category;
    std::string_view signature;
    std::string_view description;
};

// Every catalogue entry, then every evaluator form the catalogue does not
// name (byte-equal names), stably sorted by name in byte order.
std::vector<FunctionListEntry> function_list();

// function_list as JSON objects with "name", "category", "signature" and
// "description".
std::vector<nlohmann::json> function_list_json();

// The entries of function_list that pass the "formulas.functions" filters:
// `category` and `search` already in ASCII lower case, an absent one not
// filtering; the category must equal the entry's lowered category, the
// search text must occur in its lowered name or description.
std::vector<FunctionListEntry> filtered_function_list(const std::optional<std::string>& category,
                                                      const std::optional<std::string>& search);

}  // namespace calvix::engine
