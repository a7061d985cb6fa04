// engine/fill/fill_mode.h — FillMode: how the fill engine extends a source
// range, and the lower-case words that name the modes in parameters.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace calvix::engine {

// The first four are the date-unit modes.
enum class FillMode : std::uint8_t {
    Days,
    Weekdays,
    Months,
    Years,
    Series,
    Alternate,
    Copy,
    Formats,
    Values,
    Extend,
};

inline constexpr std::array<std::string_view, 10> kFillModeWords = {
    "days",      "weekdays", "months",  "years",  "series",
    "alternate", "copy",     "formats", "values", "extend",
};

// The mode a parameter word names (exact, case-sensitive), or none.
constexpr std::optional<FillMode> fill_mode_from_word(std::string_view word) noexcept {
    for (std::size_t i = 0; i < kFillModeWords.size(); ++i)
        if (kFillModeWords[i] == word) return static_cast<FillMode>(i);
    return std::nullopt;
}

constexpr bool is_date_unit_mode(FillMode mode) noexcept {
    return mode == FillMode::Days || mode == FillMode::Weekdays || mode == FillMode::Months ||
           mode == FillMode::Years;
}

}  // namespace calvix::engine
