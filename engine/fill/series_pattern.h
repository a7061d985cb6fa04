// engine/fill/series_pattern.h — what a run of source cells continues as when
// it is filled further: numbers and dates on a line, texts with a number, names
// of a list, whole months and weekdays; and the value a given number of steps
// beyond the run.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/value.h"
#include "model/cells/cell.h"
#include "model/date_system.h"

namespace calvix::engine {

struct SeriesPattern {
    // The cells are copied.
    struct NoSeries {
        friend bool operator==(const NoSeries&, const NoSeries&) = default;
    };
    // Numbers, dates and times on a straight line; `last` and `first` are the
    // values the series continues from forwards and backwards.
    struct Linear {
        double last = 0;
        double first = 0;
        double step = 0;
        friend bool operator==(const Linear&, const Linear&) = default;
    };
    // Texts that differ only in one number.
    struct TextNumber {
        std::string prefix;
        std::string suffix;
        std::int64_t last = 0;
        std::int64_t first = 0;
        std::int64_t step = 0;
        std::uint32_t width = 1;  // the least number of digits
        friend bool operator==(const TextNumber&, const TextNumber&) = default;
    };
    // Positions in a list of names, with the letter case of the output.
    struct NameList {
        std::vector<std::string> names;
        std::int64_t last = 0;
        std::int64_t first = 0;
        std::int64_t step = 0;
        bool upper = false;
        bool lower = false;
        friend bool operator==(const NameList&, const NameList&) = default;
    };
    // Date serials stepping by whole months.
    struct MonthStep {
        double last = 0;
        double first = 0;
        std::int64_t step = 0;
        model::DateSystem date_system = model::DateSystem::D1900;
        friend bool operator==(const MonthStep&, const MonthStep&) = default;
    };
    // Date serials stepping by weekdays (Saturday and Sunday skipped).
    struct WeekdayStep {
        double last = 0;
        double first = 0;
        std::int64_t step = 0;
        model::DateSystem date_system = model::DateSystem::D1900;
        friend bool operator==(const WeekdayStep&, const WeekdayStep&) = default;
    };

    using Kind = std::variant<NoSeries, Linear, TextNumber, NameList, MonthStep, WeekdayStep>;
    Kind kind;

    friend bool operator==(const SeriesPattern&, const SeriesPattern&) = default;
};

// A text split around its last run of ASCII digits.
struct TrailingNumber {
    std::string_view prefix;
    std::int64_t number = 0;
    std::string_view suffix;
    // The run's length when it begins with 0, else 1.
    std::uint32_t width = 1;
};

// The text before, the number of and the text after the last run of ASCII
// digits; none without digits or when the run exceeds a signed 64-bit number.
std::optional<TrailingNumber> split_trailing_number(std::string_view text);

// The pattern of a run of source cells in order (none: nothing stored there),
// given the workbook's own lists, its date system and the number-format code
// of the run's first cell.
SeriesPattern detect_series(std::span<const std::optional<model::Cell>> cells,
                            std::span<const std::vector<std::string>> custom_lists,
                            model::DateSystem date_system, std::string_view format_code);

// The value `n` (>= 1) steps beyond the run: forwards from `last` or
// backwards from `first`; none when no value can be made (the cell is then
// copied).
std::optional<Value> series_value(const SeriesPattern& pattern, std::int64_t n, bool forward);

// A generated number as it is stored: rounded to 15 significant digits, -0
// as 0, and a number that is not finite as #NUM!.
Value series_number(double v);

// `serial` moved by `count` weekdays (negative: backwards), its time of day
// kept; none when a day on the way is no date.
std::optional<double> add_weekdays(double serial, std::int64_t count, bool date1904);

// `serial` moved by `months` whole months from its own date: the day of the
// month kept where the new month has it, else its last day; the time of day
// kept. None when the serial is no date or the new date is before 1900 or not
// representable.
std::optional<double> add_months(double serial, std::int64_t months, bool date1904);

}  // namespace calvix::engine
