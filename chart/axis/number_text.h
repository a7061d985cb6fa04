// chart/axis/number_text.h — the number format of a series and the text of a
// number on an axis (with the axis step) or in a data label (without).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "numfmt/number_format.h"

namespace calvix::chart {

// The most characters a formatted chart number keeps.
inline constexpr std::size_t kMaxChartNumberChars = 40;

struct SeriesNumberFormat {
    numfmt::NumberFormatPtr format;
    bool is_general = true;
};

// General for a blank code or "General" in any letter case (blanks around
// it allowed); any other code compiled unchanged.
SeriesNumberFormat series_number_format(std::string_view code);

// The text of `value`: through the format when it is not General (1900
// dates, at most 40 characters); General with a step shows as many decimals
// as the step needs, without one the General display. Values that are not
// finite show as 0; ticks within 1e-9 steps of zero show as "0".
std::string chart_number_text(const SeriesNumberFormat& format, double value,
                              std::optional<double> step = std::nullopt);

}  // namespace calvix::chart
