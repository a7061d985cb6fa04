// engine/command_families/data/data_routines.cpp — the routines the data commands share.
#include "engine/command_families/data/data_routines.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "core/unicode.h"
#include "engine/command_families/edit/cell_entry.h"
#include "engine/command_families/edit/text_match.h"
#include "model/objects/table.h"
#include "model/sheet.h"

namespace calvix::engine {

// These helpers read their arguments and hand back a new value, without changing a sheet or
// opening a commit. They cover formula text, table lookup, wildcard matching, filter parameters
// and hidden rows, so a command can call them while it still checks its input or from inside an
// edit.
std::string strip_leading_equals(std::string_view text) {
    while (!text.empty() && text.front() == '=') text.remove_prefix(1);
    return std::string(text);
}

bool is_only_equals(std::string_view text) {
    // Spaces between the equals signs count as blank too: "= =" names no
    // source either.
    std::string_view t = trim_white_space(text);
    while (!t.empty() && t.front() == '=') t = trim_white_space(t.substr(1));
    // " = = " is trimmed to "= =", then shrinks to "=" and to nothing, which gives true; "=A1"
    // stops at "A1" and gives false.
    return t.empty();
}

std::optional<std::string> table_name_at(const std::vector<model::Table>& tables, std::uint32_t row,
                                         std::uint32_t col) {
    for (const model::Table& table : tables)
        if (table.range.contains(row, col)) return table.name;
    return std::nullopt;
}

bool wildcard_equals_ignore_case(std::string_view text, std::string_view pattern) {
    return wildcard_pattern(lowercase_full(text), lowercase_full(pattern));
}

CommandError no_filter_error() {
    return CommandError::message("no filter");
}

std::pair<std::string, std::optional<std::string>> filter_value2(std::string_view op2,
                                                                 const nlohmann::json& params) {
    std::optional<std::string> value;
    // The presence of the key decides, not its content: a `value2` of null still yields an engaged
    // optional.
    if (params.is_object())
        if (auto it = params.find("value2"); it != params.end()) value = json_to_cell_text(*it);
    return {std::string(op2), std::move(value)};
}

std::size_t hidden_row_count(const model::Sheet& sheet) {
    // Walks the stored row records only; a row without a record adds nothing to the count.
    return static_cast<std::size_t>(
        std::ranges::count_if(*sheet.rows, [](const auto& entry) { return entry.second.hidden; }));
}

}  // namespace calvix::engine
