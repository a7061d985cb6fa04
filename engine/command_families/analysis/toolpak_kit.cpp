// engine/command_families/analysis/toolpak_kit.cpp — the report-grid writes, readers and
// small statistics the Data Analysis tools share.
#include "engine/command_families/analysis/toolpak_kit.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <compare>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "core/name_compare.h"
#include "core/unicode.h"
#include "engine/command_families/analysis/toolpak_host.h"
#include "engine/command_kit/param_readers.h"
#include "engine/engine.h"
#include "functions/call.h"
#include "functions/catalogue.h"
#include "model/sheet_values.h"
#include "model/workbook.h"

namespace calvix::engine {

namespace {

using Json = nlohmann::json;

// Reads text such as " +12.5 % " as 12.5: percent signs are dropped without dividing by 100. Text
// with anything left over after the number, such as "12abc", gives no value.
std::optional<double> read_decimal(std::string_view text) {
    text = trim_white_space(text);
    while (text.ends_with('%')) text.remove_suffix(1);
    text = trim_white_space(text);
    // std::from_chars accepts a minus sign but not a leading plus, so the plus is removed first.
    if (text.starts_with('+')) text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    double x = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), x);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return x;
}

// The text a label cell gives its variable.
std::string label_text(const Value& v) {
    return v.display_text();
}

}  // namespace

// -- The grid -----------------------------------------------------------------

void put_text_row(ReportGrid& grid, std::uint32_t row, std::uint32_t col,
                  std::initializer_list<std::string_view> texts) {
    std::uint32_t k = 0;
    for (std::string_view text : texts) {
        // An empty text writes no cell but still uses up its column, so callers can leave a gap in
        // a heading row.
        if (!text.empty()) grid.put_text(row, col + k, text);
        ++k;
    }
}

void put_stat_row(ReportGrid& grid, std::uint32_t row, std::string_view label, Value a, Value b) {
    grid.put_text(row, 0, label);
    put_report_value(grid, row, 1, std::move(a));
    put_report_value(grid, row, 2, std::move(b));
}

// The usual way for a computed number to enter the grid: infinity and NaN turn into a Num error.
// Callers wanting another error, such as Div0 for an undefined ratio, use number_or.
Value number_value(double x) {
    return number_or(x, ErrorKind::Num);
}

Value number_or(double x, ErrorKind otherwise) {
    if (!std::isfinite(x)) return Value::error(otherwise);
    // Negative zero compares equal to 0.0, so this replaces it with plain zero and no report cell
    // carries a "-0".
    return Value::number(x == 0.0 ? 0.0 : x);
}

// Keeps the decimal even for whole numbers: 95 becomes "95.0".
std::string one_decimal(double x) {
    char buf[64];
    const int n = std::snprintf(buf, sizeof buf, "%.1f", x);
    return std::string(buf, n > 0 ? static_cast<std::size_t>(n) : 0);
}

// -- Parameters ---------------------------------------------------------------

bool grouped_by_rows(const Json& params) {
    const Json* v = param_member(params, "groupedBy");
    if (!v || !v->is_string()) return false;
    const std::string& text = v->get_ref<const std::string&>();
    // The first three letters decide, without regard to case: "rows", "Row" and "ROWS" all group
    // by rows. A shorter text, another word or a value that isn't text means columns.
    return text.size() >= 3 && eq_ignore_ascii_case(std::string_view(text).substr(0, 3), "row");
}

// Takes a JSON number or a text holding one. Unreadable text gives the same empty result as an
// absent parameter, so callers fall back to their default instead of failing.
std::optional<double> param_number(const Json& params, std::string_view key) {
    const Json* v = param_member(params, key);
    if (!v) return std::nullopt;
    std::optional<double> x;
    if (v->is_number())
        x = v->get<double>();
    else if (v->is_string())
        x = read_decimal(v->get_ref<const std::string&>());
    // std::from_chars also reads "inf" and "nan", which are turned away here.
    if (x && !std::isfinite(*x)) return std::nullopt;
    return x;
}

calvix::Expected<std::optional<double>, CommandError> read_confidence_level(const Json& params) {
    const std::optional<double> v = param_number(params, "confidence");
    // An absent level is a success with an empty value, not an error, so each caller supplies its
    // own default.
    if (!v) return std::optional<double>();
    // Values strictly between 0 and 1 are taken as fractions: 0.95 becomes 95, while 1 stays 1
    // percent. After that, 0, 100 and anything outside them are refused.
    const double x = *v > 0 && *v < 1 ? *v * 100 : *v;
    if (!(x > 0 && x < 100))
        return std::unexpected(CommandError::invalid(
            kToolPakCommand, "the confidence level must be between 0 and 100"));
    return std::optional<double>(x);
}

// -- Input ranges -------------------------------------------------------------

calvix::Expected<InputRange, CommandError> read_input_range(
    const Engine& engine, const Json& params, std::initializer_list<std::string_view> keys) {
    // The keys are alternative names for one parameter, tried in order. The first that holds text
    // decides, even if that text is blank: a blank one is refused below rather than passed over
    // for the next name.
    std::optional<std::string_view> text;
    for (std::string_view key : keys) {
        const Json* v = param_member(params, key);
        if (!v || !v->is_string()) continue;
        text = trim_white_space(v->get_ref<const std::string&>());
        break;
    }
    // The message names the first key, whichever of the alternatives the request used.
    if (!text || text->empty())
        return std::unexpected(CommandError::invalid_fmt(
            kToolPakCommand, "missing `" + std::string(*keys.begin()) + "` (the input range)"));
    auto doc = engine.active_document();
    if (!doc) return std::unexpected(CommandError::no_workbook());
    auto parsed = parse_range_param((*doc)->workbook(), *text, kToolPakCommand);
    if (!parsed) return std::unexpected(parsed.error());
    const RangeRef& r = parsed->second;
    // The sides are multiplied in 64 bits because a large range can exceed what 32 bits hold. The
    // limit is applied before split_series reserves room for each cell, blanks included.
    const std::uint64_t cells =
        std::uint64_t{r.end.row - r.start.row + 1} * std::uint64_t{r.end.col - r.start.col + 1};
    if (cells > kInputCellLimit)
        return std::unexpected(CommandError::invalid_fmt(
            kToolPakCommand, "the input range is too large (" + std::to_string(kInputCellLimit) +
                                 " cells at most)"));
    return InputRange{parsed->first, r};
}

// Index 0 gives "Column1". This form names series for ranking and read_series, while
// read_variable_set uses the spaced form "Column 1".
std::string column_name_tight(std::size_t index) {
    return "Column" + std::to_string(index + 1);
}

std::string column_name_spaced(std::size_t index) {
    return "Column " + std::to_string(index + 1);
}

// Turns a rectangle into one Variable per column, or per row when by_rows is set, with a Value for
// each cell so that an index in `values` is an offset within the range. Stored cells are laid down
// first, then spilled and block values over them, and the label cell is taken off last, because
// the earlier steps place values by their full offset.
calvix::Expected<std::vector<Variable>, CommandError> split_series(const Engine& engine,
                                                                   std::size_t sheet,
                                                                   const RangeRef& range,
                                                                   bool by_rows, bool labels,
                                                                   NamingRule naming) {
    auto doc = engine.active_document();
    if (!doc) return std::unexpected(CommandError::no_workbook());
    const model::Sheet* s = (*doc)->workbook().find_sheet(sheet);
    if (!s) return std::unexpected(CommandError::no_workbook());
    const std::uint32_t height = range.end.row - range.start.row + 1;
    const std::uint32_t width = range.end.col - range.start.col + 1;
    const std::uint32_t count = by_rows ? height : width;
    const std::uint32_t length = by_rows ? width : height;
    std::vector<Variable> out(count);
    for (std::uint32_t g = 0; g < count; ++g) {
        // The default name is set first; a label with visible text replaces it at the end.
        out[g].name = naming(g);
        out[g].values.reserve(length);
    }
    // What Sheet::value_at shows, read in one walk over the stored cells and
    // one over the spilled values inside the range. The walk goes row by row,
    // so every variable meets its cells in order and grows at its end.
    for (const auto& stored : s->cells().range_iter(range)) {
        if (stored.cell.value.is_empty()) continue;
        const std::uint32_t dr = stored.row - range.start.row;
        const std::uint32_t dc = stored.col - range.start.col;
        std::vector<Value>& values = out[by_rows ? dr : dc].values;
        // Fills the gap since the last stored cell with empty values, so that the next one lands
        // at its own offset. With cells at offsets 1 and 4, the second resize brings the size to 4
        // and the push puts the value at index 4. This needs cells in rising order, since resizing
        // to a smaller size would drop values already read.
        values.resize(by_rows ? dc : dr);
        values.push_back(stored.cell.value);
    }
    // Pads the blanks after the last stored cell. Each series now has its full length, which
    // `place` relies on when it writes by index.
    for (Variable& var : out) var.values.resize(length);
    auto place = [&](std::uint32_t row, std::uint32_t col, const Value& v) {
        const std::uint32_t dr = row - range.start.row;
        const std::uint32_t dc = col - range.start.col;
        out[by_rows ? dr : dc].values[by_rows ? dc : dr] = v;
    };
    const model::SpillValues& spilled = s->spill_values.get();
    // The map is ordered by row and then column, so the walk also meets cells left and right of
    // the range in the rows between, and these are skipped.
    for (auto it = spilled.lower_bound(range.start);
         it != spilled.end() && it->first.row <= range.end.row; ++it) {
        const CellRef at = it->first;
        if (at.col < range.start.col || at.col > range.end.col) continue;
        // The value written is the one the sheet reports for that cell, not the map entry itself,
        // so the sheet decides what shows where several sources meet.
        if (const Value* v = s->value_ref_at(at.row, at.col)) place(at.row, at.col, *v);
    }
    // Returning true keeps the walk going to the end of the range.
    model::for_each_block_cell(*s, range, [&](CellRef at, const Value&) {
        if (const Value* v = s->value_ref_at(at.row, at.col)) place(at.row, at.col, *v);
        return true;
    });
    for (Variable& var : out) {
        // The first cell is removed even when its text is blank, in which case the default name
        // stays. A range of one cell then leaves a variable without values.
        if (labels && !var.values.empty()) {
            std::string text = label_text(var.values.front());
            if (!trim_white_space(text).empty()) var.name = std::move(text);
            var.values.erase(var.values.begin());
        }
    }
    return out;
}

namespace {

// The range under `keys`, refused unless it is one row or one column, split
// along its line into its single variable (none for an empty split).
calvix::Expected<std::vector<Variable>, CommandError> read_single_line(
    const Engine& engine, const Json& params, std::initializer_list<std::string_view> keys,
    NamingRule naming) {
    // A range wider than one column must be a single row, and is split by rows; anything else is a
    // column, including a single cell. Either way one line gives one variable, so callers look at
    // the front element alone.
    auto input = read_input_range(engine, params, keys);
    if (!input) return std::unexpected(input.error());
    const RangeRef& r = input->range;
    const bool wide = r.end.col > r.start.col;
    if (wide && r.end.row > r.start.row) return std::unexpected(CommandError::message(kSingleLine));
    return split_series(engine, input->sheet, r, wide,
                        *param_bool(params, "labels", false, BoolType::Truthy), naming);
}

}  // namespace

calvix::Expected<Variable, CommandError> read_named_series(const Engine& engine, const Json& params,
                                                           std::string_view key,
                                                           std::string_view default_name) {
    // The naming rule ignores its index, as a single line has just one variable to name.
    auto vars = read_single_line(engine, params, {key},
                                 [&](std::size_t) { return std::string(default_name); });
    if (!vars) return std::unexpected(vars.error());
    if (vars->empty())
        return std::unexpected(CommandError::invalid(kToolPakCommand, "empty input range"));
    return std::move(vars->front());
}

// Text, logical values and errors are refused in both modes; skip_blanks affects blanks alone. For
// 3, blank, 5 it gives 3, 5 when true and an error when false. Skipping closes the gap, so an
// index in the result no longer matches a cell offset.
calvix::Expected<std::vector<double>, CommandError> numbers_of(std::span<const Value> values,
                                                               bool skip_blanks) {
    std::vector<double> out;
    out.reserve(values.size());
    for (const Value& v : values) {
        if (v.is_number())
            out.push_back(v.as_number());
        else if (!(v.is_empty() && skip_blanks))
            return std::unexpected(CommandError::message(kNonNumeric));
    }
    return out;
}

calvix::Expected<std::vector<double>, CommandError> read_series(const Engine& engine,
                                                                const Json& params) {
    auto vars = read_single_line(engine, params, {"range", "input"}, column_name_tight);
    if (!vars) return std::unexpected(vars.error());
    // No variable at all is an empty series here, not an error; the caller decides what too few
    // numbers mean.
    if (vars->empty()) return std::vector<double>();
    return numbers_of(vars->front().values, false);
}

calvix::Expected<std::vector<NumericVariable>, CommandError> read_variable_set(const Engine& engine,
                                                                               const Json& params) {
    auto input = read_input_range(engine, params, {"range", "input"});
    if (!input) return std::unexpected(input.error());
    const bool by_rows = grouped_by_rows(params);
    const RangeRef& r = input->range;
    // Counted along the grouping direction and checked before any cell is read.
    const std::uint64_t count = by_rows ? r.end.row - r.start.row + 1 : r.end.col - r.start.col + 1;
    if (count > kVariableLimit)
        return std::unexpected(CommandError::invalid_fmt(
            kToolPakCommand,
            "too many variables (" + std::to_string(kVariableLimit) + " at most)"));
    auto vars =
        split_series(engine, input->sheet, r, by_rows,
                     *param_bool(params, "labels", false, BoolType::Truthy), column_name_spaced);
    if (!vars) return std::unexpected(vars.error());
    std::vector<NumericVariable> out;
    out.reserve(vars->size());
    for (Variable& var : *vars) {
        // A blank anywhere refuses the set, which keeps the variables equally long and their
        // observations aligned by index.
        auto numbers = numbers_of(var.values, false);
        if (!numbers) return std::unexpected(numbers.error());
        out.push_back({std::move(var.name), std::move(*numbers)});
    }
    return out;
}

// Reads both samples and keeps two views of each: the values as they stand in the range, blanks
// included, and the numbers taken from them. The first allows matching by position even when
// skip_blanks has shortened the second.
calvix::Expected<TwoSamples, CommandError> read_two_ranges(const Engine& engine, const Json& params,
                                                           bool skip_blanks) {
    auto first = read_named_series(engine, params, "range1", "Variable 1");
    if (!first) return std::unexpected(first.error());
    auto second = read_named_series(engine, params, "range2", "Variable 2");
    if (!second) return std::unexpected(second.error());
    auto x = numbers_of(first->values, skip_blanks);
    if (!x) return std::unexpected(x.error());
    auto y = numbers_of(second->values, skip_blanks);
    if (!y) return std::unexpected(y.error());
    // Applied to the numbers left after blanks are skipped, since a sample variance divides by the
    // count less one.
    if (x->size() < 2 || y->size() < 2)
        return std::unexpected(
            CommandError::message("Each input range needs at least two numbers."));
    return TwoSamples{{std::move(first->name), std::move(first->values), std::move(*x)},
                      {std::move(second->name), std::move(second->values), std::move(*y)}};
}

// -- Statistics ---------------------------------------------------------------

bool total_less(double a, double b) {
    // Unlike plain <, this gives NaN a fixed place and puts -0 below 0, so sorts and binary
    // searches have a consistent order for any input.
    return std::strong_order(a, b) == std::strong_ordering::less;
}

namespace {

// The bits of a double as an unsigned key whose order is the total order.
std::uint64_t order_key(double x) {
    // For negatives, flipping all bits puts larger magnitudes lower; for the rest, setting the top
    // bit lifts them above the negatives. In leading hex digits, -2 goes from C000 to 3FFF, -1
    // from BFF0 to 400F and 1 from 3FF0 to BFF0, which is their numeric order.
    const auto b = std::bit_cast<std::uint64_t>(x);
    return b >> 63 ? ~b : b | (std::uint64_t{1} << 63);
}

// Undoes order_key exactly: a set top bit marks a value that was not negative, so the bit is
// cleared; otherwise all bits are flipped back.
double from_order_key(std::uint64_t k) {
    return std::bit_cast<double>(k >> 63 ? k & ~(std::uint64_t{1} << 63) : ~k);
}

}  // namespace

// Short input is sorted by comparison; from 512 values on, a radix sort on the keys gives the same
// order in time proportional to the length.
void sort_total_order(std::span<double> x) {
    if (x.size() < 512) {
        std::ranges::sort(x, total_less);
        return;
    }
    // Least significant digit first, 16 bits a pass.
    std::vector<std::uint64_t> keys(x.size());
    std::vector<std::uint64_t> spare(x.size());
    std::ranges::transform(x, keys.begin(), order_key);
    // One counter for each of the 65,536 values a 16-bit digit can take, reused in all four
    // passes.
    std::vector<std::uint32_t> counts(1u << 16);
    for (unsigned shift = 0; shift < 64; shift += 16) {
        std::ranges::fill(counts, 0u);
        for (std::uint64_t k : keys) ++counts[(k >> shift) & 0xFFFF];
        std::uint32_t sum = 0;
        // Turns counts into start positions: 2, 0, 3 becomes 0, 2, 2, with sum ending at 5.
        for (std::uint32_t& c : counts) sum += std::exchange(c, sum);
        // Keys with equal digits keep their order from the previous pass. The method depends on
        // this, because later passes must not disturb what the lower digits have settled.
        for (std::uint64_t k : keys) spare[counts[(k >> shift) & 0xFFFF]++] = k;
        // After the swap `keys` holds the newest order, so the next pass and the final conversion
        // both read from it.
        keys.swap(spare);
    }
    std::ranges::transform(keys, x.begin(), from_order_key);
}

// An empty span gives 0 / 0, which is NaN.
double mean_of(std::span<const double> x) {
    double sum = 0;
    for (double v : x) sum += v;
    return sum / static_cast<double>(x.size());
}

namespace {

// Takes the mean from the caller, so one already computed is not worked out again.
double squared_deviations(std::span<const double> x, double m) {
    double ss = 0;
    for (double v : x) ss += (v - m) * (v - m);
    return ss;
}

}  // namespace

double sample_variance(std::span<const double> x) {
    // One value has no spread to estimate, so the result is NaN, which number_value would show as
    // an error. For 2, 4, 6 the mean is 4, the squares sum to 8, and the variance is 8 / 2 = 4.
    if (x.size() < 2) return std::nan("");
    return squared_deviations(x, mean_of(x)) / static_cast<double>(x.size() - 1);
}

// The means and squared deviations passed in must be those of x and y; they are not checked. For
// 1, 2, 3 against 2, 4, 6 the products sum to 4 and the squared deviations are 2 and 8, giving 4 /
// sqrt(16) = 1.
Value pearson_from(std::span<const double> x, double mean_x, double ss_x, std::span<const double> y,
                   double mean_y, double ss_y) {
    // Written as a negated test so that NaN fails it as well as 0. A constant series has no
    // deviation and therefore gives Div0.
    if (x.empty() || !(ss_x * ss_y > 0)) return Value::error(ErrorKind::Div0);
    const std::size_t n = std::min(x.size(), y.size());
    double sxy = 0;
    for (std::size_t i = 0; i < n; ++i) sxy += (x[i] - mean_x) * (y[i] - mean_y);
    return number_value(sxy / std::sqrt(ss_x * ss_y));
}

// Needs no check for empty input of its own: an empty x is caught by pearson_from, and an empty y
// makes ss_y 0; both give Div0.
Value pearson_value(std::span<const double> x, std::span<const double> y) {
    const double mx = mean_of(x);
    const double my = mean_of(y);
    return pearson_from(x, mx, squared_deviations(x, mx), y, my, squared_deviations(y, my));
}

// Runs a worksheet function by name, so the tools get the same results as a formula calling it.
// Failures come back as error values that can go straight into a report cell: Name for an unknown
// function, Num for an infinite or NaN argument, which is stopped before the call.
Value call_catalogue_function(std::string_view name, std::span<const Value> args) {
    const functions::FunctionEntry* fn = functions::find_function(name);
    if (!fn) return Value::error(ErrorKind::Name);
    std::vector<functions::FunctionArg> list;
    list.reserve(args.size());
    for (const Value& a : args) {
        if (a.is_number() && !std::isfinite(a.as_number())) return Value::error(ErrorKind::Num);
        list.push_back({a, false});
    }
    // A new host serves each call, so nothing carries over from one call to the next.
    ToolPakHost host;
    return functions::call_function(*fn, list, host);
}

Value call_catalogue_function(std::string_view name, double a, double b) {
    const Value args[] = {Value::number(a), Value::number(b)};
    return call_catalogue_function(name, args);
}

Value call_catalogue_function(std::string_view name, double a, double b, double c) {
    const Value args[] = {Value::number(a), Value::number(b), Value::number(c)};
    return call_catalogue_function(name, args);
}

}  // namespace calvix::engine
