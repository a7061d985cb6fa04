// engine/command_families/data/data_args.h — what the data tools share in reading their
// target: the sheet and the data range a command works on when no range is
// given, the guess whether a range starts with a header row, and the refusal
// of an action on a protected sheet.
#pragma once

#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <utility>

#include "core/cell_ref.h"
#include "core/expected.h"
#include "engine/command_kit/command_error.h"

namespace calvix::model {
struct Workbook;
}

namespace calvix::engine {

class Engine;

// The sheet (from "sheet" or the prefix of "range") and the data range; the
// errors name `subject`. A sheet other than the active one needs a `range`.
[[nodiscard]] calvix::Expected<std::pair<std::size_t, RangeRef>, CommandError> data_target_arg(
    const Engine& engine, const nlohmann::json& params, std::string_view subject);

// The data range on the active sheet: the first range of "range", else the
// table holding the active cell (without its totals row), else a selected
// block clipped to the used range, else the current region of the active
// cell.
[[nodiscard]] calvix::Expected<RangeRef, CommandError> data_range_arg(const Engine& engine,
                                                                      const nlohmann::json& params);

// Whether the first row of `range` reads as a header: a table's own flag,
// else a text above a non-text value or a change of bold in some column.
bool guess_header_row(const model::Workbook& workbook, std::size_t sheet, const RangeRef& range);

// The cells two intersecting ranges share.
RangeRef overlap_of(const RangeRef& a, const RangeRef& b) noexcept;

// "Sorting isn't allowed on this protected sheet (…)" for `action`.
std::string protected_sheet_message(std::string_view action);

}  // namespace calvix::engine
