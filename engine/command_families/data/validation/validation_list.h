// engine/command_families/data/validation/validation_list.h — the items a list rule
// offers: its literal comma-separated list, or the values its source
// formula gives at the rule's anchor.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/clock.h"

namespace calvix::model {
struct Validation;
struct Workbook;
}  // namespace calvix::model

namespace calvix::engine {

// Whether a list source is a literal list rather than a formula: one that
// starts with a double quote, or that does not parse as a formula (Yes,No),
// or that parses to a constant or an operator expression. A single
// reference, a single name, a function call and anything naming another
// sheet (an "!") are formulas.
bool is_literal_list(std::string_view text);

// The items of the list rule, in order. A literal list is split at its
// commas (one pair of enclosing quotes removed, doubled quotes undone), each
// piece trimmed and empty pieces dropped. A formula source is evaluated at
// the anchor (the first range's start, A1 without ranges) on sheet `sheet`:
// an array gives its elements row by row (blanks skipped, errors as their
// literal), one value one item, a blank or an error none.
std::vector<std::string> validation_list_items(const model::Workbook& workbook, std::uint64_t sheet,
                                               const model::Validation& rule,
                                               const Clock& clock = system_clock());

// True when one item has the length of `text` and equals it with ASCII
// letters compared case-insensitively (nothing trimmed).
bool contains_ignore_case(std::span<const std::string> items, std::string_view text) noexcept;

}  // namespace calvix::engine
