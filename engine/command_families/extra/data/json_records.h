// engine/command_families/extra/data/json_records.h — a JSON array of records read into
// rows for an import: a header of every key met, then one row per element.
//
// The text is read by the workbook format's pull reader, so depth costs no
// recursion and a value nested past the reader's budget is an error with its
// line and column, not a crash.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "core/expected.h"

namespace calvix::engine {

// Rows as a JSON array of arrays, every row as long as the header.
struct JsonRows {
    nlohmann::json rows = nlohmann::json::array();
    std::size_t width = 1;
};

// Why the records did not become rows.
struct JsonRowsError {
    enum class Kind { Syntax, TooLarge } kind = Kind::Syntax;
    std::string text;  // Syntax: the reader's message with its position
};

// `text` holds "[" at byte `start` (positions in errors count from the
// text's beginning). The header
// holds the keys of the object elements, each once, in the order first met,
// an object's keys taken in ascending byte order; an element that is not an
// object adds none and gives a row of nulls. More than `max_rows` rows
// (header included) or more than `max_width` keys stop the read as TooLarge.
[[nodiscard]] calvix::Expected<JsonRows, JsonRowsError> json_records_to_rows(std::string_view text,
                                                                             std::size_t start,
                                                                             std::size_t max_rows,
                                                                             std::size_t max_width);

}  // namespace calvix::engine
