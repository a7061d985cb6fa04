// engine/helpers/cond_format_parts.h — the pieces conditional-format styling
// is built from: which formats cover a cell, thresholds and colour-scale
// stops resolved to numbers and colours, the month test of date rules, and
// dropping formats that lost all their ranges.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "core/cell_ref.h"
#include "core/function_ref.h"
#include "model/rules/conditional_format.h"
#include "model/styles/color.h"
#include "model/styles/theme.h"

namespace calvix::engine {

// Resolves one threshold to a number (the conditional-format evaluator).
using CfValueResolver = FunctionRef<double(const model::CfValueKind&)>;

// The formats of which a range contains `cell`, with their list positions.
std::vector<std::pair<std::size_t, const model::CondFormat*>> cond_formats_at(
    const std::vector<model::CondFormat>& formats, CellRef cell);

// Each threshold resolved, in order.
std::vector<double> threshold_values(const std::vector<model::CfValueKind>& thresholds,
                                     CfValueResolver resolve);

struct ScaleStop {
    double value = 0;
    std::uint8_t r = 0, g = 0, b = 0;

    friend bool operator==(const ScaleStop&, const ScaleStop&) = default;
};

// Each stop's resolved threshold and colour: Auto is white, an Rgb colour as
// stored, a theme colour its slot (0 to 11; above: black) with the tint.
std::vector<ScaleStop> color_scale_stops(
    const std::vector<std::pair<model::CfValueKind, model::Color>>& stops,
    const model::Theme& theme, CfValueResolver resolve);

// True when the date's (year, month) is `offset` months from today's; a date
// given as none is never in it.
bool in_month_at_offset(std::int32_t today_year, std::int32_t today_month,
                        std::optional<std::pair<std::int32_t, std::int32_t>> date,
                        std::int32_t offset) noexcept;

// Removes, keeping order, the formats whose range list is empty.
void prune_empty_cond_formats(std::vector<model::CondFormat>& formats);

}  // namespace calvix::engine
