// engine/command_families/data/data_routines.h — small pure routines the validation and
// filter commands share: formula texts without their equals signs, the
// table holding a cell, case-insensitive wildcard matching, the second
// condition of a custom filter and the count of hidden rows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/command_kit/command_error.h"

namespace calvix::model {
struct Sheet;
struct Table;
}  // namespace calvix::model

namespace calvix::engine {

// `text` without the equals signs it starts with (nothing trimmed).
std::string strip_leading_equals(std::string_view text);

// True when `text` is empty or only equals signs, white space around and
// between them.
bool is_only_equals(std::string_view text);

// The name of the first table whose range holds (row, col).
std::optional<std::string> table_name_at(const std::vector<model::Table>& tables, std::uint32_t row,
                                         std::uint32_t col);

// The whole lower-cased text against the lower-cased wildcard pattern.
bool wildcard_equals_ignore_case(std::string_view text, std::string_view pattern);

// "no filter".
CommandError no_filter_error();

// The second condition of a custom filter: `op2` and, when the parameters
// hold `value2`, its cell text.
std::pair<std::string, std::optional<std::string>> filter_value2(std::string_view op2,
                                                                 const nlohmann::json& params);

// The rows of the sheet whose record is hidden.
std::size_t hidden_row_count(const model::Sheet& sheet);

}  // namespace calvix::engine
