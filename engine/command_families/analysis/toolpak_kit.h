// engine/command_families/analysis/toolpak_kit.h — what the Data Analysis tools share:
// putting labels and numbers into a report grid, the flag, number, grouping
// and confidence readers, the input-range readers that split a range into
// named variables and turn their cells into numbers, the sample variance, the
// correlation coefficient and the call of a catalogue function by name.
//
// Nothing here changes the workbook. Readers fail with a CommandError whose
// texts the tools' users see word for word.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/cell_ref.h"
#include "core/expected.h"
#include "core/function_ref.h"
#include "core/value.h"
#include "engine/command_families/command_ids.h"
#include "engine/command_families/whatif/report_grid.h"
#include "engine/command_kit/command_error.h"
#include "engine/limits.h"

namespace calvix::engine {

class Engine;

// The command every tool runs under: the subject of its parameter errors.
inline constexpr std::string_view kToolPakCommand = command_ids::kDataAnalysisToolPak;
inline constexpr std::string_view kNonNumeric = "Input range contains non-numeric data.";
inline constexpr std::string_view kSingleLine = "Input range must be a single row or column.";
// The largest input range and the most variables of a variable set.

// -- The grid -----------------------------------------------------------------

// Puts each non-empty text at (row, col + k); an empty text leaves its cell.
void put_text_row(ReportGrid& grid, std::uint32_t row, std::uint32_t col,
                  std::initializer_list<std::string_view> texts);
// The label at (row, 0), then a at (row, 1) and b at (row, 2) unless Empty.
void put_stat_row(ReportGrid& grid, std::uint32_t row, std::string_view label, Value a, Value b);
// A finite x as a Number (−0 as 0), anything else #NUM!.
Value number_value(double x);
// The Number x when finite (−0 as 0), else the error `otherwise`.
Value number_or(double x, ErrorKind otherwise);

// The number with one decimal, as the confidence labels show it (95.0).
std::string one_decimal(double x);

// -- Parameters ---------------------------------------------------------------

// Whether "groupedBy" is a text beginning "row" in any ASCII case.
bool grouped_by_rows(const nlohmann::json& params);
// A JSON number, or a text (trimmed, trailing percent signs dropped, trimmed
// again) read as a decimal number; none otherwise and for a non-finite value.
std::optional<double> param_number(const nlohmann::json& params, std::string_view key);
// "confidence" as a percent (0.95 and 95 both 95); none when absent.
[[nodiscard]] calvix::Expected<std::optional<double>, CommandError> read_confidence_level(
    const nlohmann::json& params);

// -- Input ranges -------------------------------------------------------------

struct InputRange {
    std::size_t sheet = 0;
    RangeRef range;
};

// The first of `keys` holding a text (an empty one stops the search), parsed
// on the active workbook; at most kInputCellLimit cells.
[[nodiscard]] calvix::Expected<InputRange, CommandError> read_input_range(
    const Engine& engine, const nlohmann::json& params,
    std::initializer_list<std::string_view> keys);

// A variable's name and its cells in order along its row or column.
struct Variable {
    std::string name;
    std::vector<Value> values;
};

// A variable's default name from its 0-based index.
using NamingRule = FunctionRef<std::string(std::size_t)>;
// "Column1", "Column2", …
std::string column_name_tight(std::size_t index);
// "Column 1", "Column 2", …
std::string column_name_spaced(std::size_t index);

// Each row (by rows) or column of `range` as a variable; with labels the
// first value names it unless its text is blank.
[[nodiscard]] calvix::Expected<std::vector<Variable>, CommandError> split_series(
    const Engine& engine, std::size_t sheet, const RangeRef& range, bool by_rows, bool labels,
    NamingRule naming);
// The single row or column under `key`, named by its label or `default_name`.
[[nodiscard]] calvix::Expected<Variable, CommandError> read_named_series(
    const Engine& engine, const nlohmann::json& params, std::string_view key,
    std::string_view default_name);
// The Numbers of `values` in order; an Empty one is passed over when
// `skip_blanks`, every other non-number fails.
[[nodiscard]] calvix::Expected<std::vector<double>, CommandError> numbers_of(
    std::span<const Value> values, bool skip_blanks);
// The single series under "range" (else "input"), blanks refused.
[[nodiscard]] calvix::Expected<std::vector<double>, CommandError> read_series(
    const Engine& engine, const nlohmann::json& params);

struct NumericVariable {
    std::string name;
    std::vector<double> numbers;
};
// The variables of "range" (else "input") for correlation and covariance:
// at most kVariableLimit, every cell a number.
[[nodiscard]] calvix::Expected<std::vector<NumericVariable>, CommandError> read_variable_set(
    const Engine& engine, const nlohmann::json& params);

struct Sample {
    std::string name;
    std::vector<Value> values;
    std::vector<double> numbers;
};
struct TwoSamples {
    Sample first;
    Sample second;
};
// "range1" and "range2", each a single line with at least two numbers.
[[nodiscard]] calvix::Expected<TwoSamples, CommandError> read_two_ranges(
    const Engine& engine, const nlohmann::json& params, bool skip_blanks);

// -- Statistics ---------------------------------------------------------------

// Sorts ascending in the IEEE total order (−0 before +0).
void sort_total_order(std::span<double> x);
// Whether a comes before b in that order.
bool total_less(double a, double b);

// Σ x / n, in list order (NaN for none).
double mean_of(std::span<const double> x);
// Σ (x − m)² / (n − 1) in list order; NaN below two values.
double sample_variance(std::span<const double> x);
// The correlation coefficient of x and y paired over the first min(p, q)
// positions: #DIV/0! without variation, #NUM! when not finite.
Value pearson_value(std::span<const double> x, std::span<const double> y);
// The same from each list's mean and sum of squared deviations, worked out
// once by a caller that pairs one list with many.
Value pearson_from(std::span<const double> x, double mean_x, double ss_x, std::span<const double> y,
                   double mean_y, double ss_y);

// The catalogue's function `name` on the arguments: #NAME? for an unknown
// name, #NUM! for a non-finite Number argument (the function is not called).
// Inside the call NOW is 0, RAND 0.5 and the date system is 1900.
Value call_catalogue_function(std::string_view name, std::span<const Value> args);
Value call_catalogue_function(std::string_view name, double a, double b);
Value call_catalogue_function(std::string_view name, double a, double b, double c);

}  // namespace calvix::engine
