// engine/command_families/analysis/descriptive_tool.cpp — the summary statistics of each
// variable, with the k-th largest and smallest values and the confidence
// half-width of the mean.
#include <algorithm>
#include <bit>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/command_families/analysis/toolpak_kit.h"
#include "engine/command_families/analysis/toolpak_tools.h"
#include "engine/command_kit/param_readers.h"

namespace calvix::engine {

namespace {

using Json = nlohmann::json;

// Writes the label at (row, col) and the value beside it, then moves down.
void put_labelled_value(std::uint32_t& row, std::uint32_t col, ReportGrid& grid,
                        std::string_view label, Value value) {
    // The row is the caller's cursor, taken by reference, so successive calls stack downwards and
    // an option left out leaves no gap.
    grid.put_text(row, col, label);
    put_report_value(grid, row, col + 1, std::move(value));
    ++row;
}

// The most frequent value (same bits), the first in input order among equal
// counts; none unless some value occurs twice. The counts are the runs of
// the sorted copy.
std::optional<double> mode_of(std::span<const double> x, std::span<const double> sorted) {
    // Bits are compared rather than values, so 0.0 and −0.0 count as different. The sorted copy
    // must place equal bits side by side for the runs to be complete.
    std::size_t best = 0;
    std::vector<std::uint64_t> best_values;
    for (std::size_t i = 0; i < sorted.size();) {
        const auto bits = std::bit_cast<std::uint64_t>(sorted[i]);
        std::size_t j = i + 1;
        while (j < sorted.size() && std::bit_cast<std::uint64_t>(sorted[j]) == bits) ++j;
        // A longer run discards the earlier candidates, and the test after it then adds the run
        // itself along with later ties.
        if (j - i > best) {
            best = j - i;
            best_values.clear();
        }
        if (j - i == best) best_values.push_back(bits);
        i = j;
    }
    if (best < 2) return std::nullopt;
    if (best_values.size() == 1) return std::bit_cast<double>(best_values.front());
    // The candidates are reordered as unsigned integers because binary_search compares them that
    // way, and that order differs from numeric order for negative numbers. For 3, 1, 3, 1, 2 both
    // 1 and 3 occur twice, and walking x returns 3, which comes first in the input.
    std::ranges::sort(best_values);
    for (double v : x)
        if (std::ranges::binary_search(best_values, std::bit_cast<std::uint64_t>(v))) return v;
    return std::nullopt;
}

// What to write for each variable. An empty optional means that line is left out.
struct Choices {
    bool summary = true;
    std::optional<double> confidence;
    std::optional<std::size_t> kth_largest;
    std::optional<std::size_t> kth_smallest;
};

// A missing number, NaN or anything below 1 gives no choice rather than an error. Fractions are
// cut, so 2.7 becomes 2, and the cap keeps the cast to size_t in range even for infinity.
std::optional<std::size_t> read_k(const Json& params, std::string_view key) {
    const std::optional<double> k = param_number(params, key);
    if (!k || !(*k >= 1)) return std::nullopt;
    return static_cast<std::size_t>(std::min(std::trunc(*k), 1e18));
}

// Fills two columns, labels at col and values at col + 1, with the name on row 0 and statistics
// from row 2. The sums run over x in input order, while order statistics use the sorted copy.
void write_variable(ReportGrid& grid, std::uint32_t col, const std::string& name,
                    std::span<const double> x, const Choices& choices) {
    grid.put_text(0, col, name);
    std::uint32_t row = 2;
    const std::size_t n = x.size();
    const double nd = static_cast<double>(n);
    std::vector<double> sorted(x.begin(), x.end());
    sort_total_order(sorted);
    double sum = 0;
    for (double v : x) sum += v;
    const double m = sum / nd;
    double ss = 0;
    for (double v : x) ss += (v - m) * (v - m);
    // For a single number this is 0 / 0, hence NaN, so the lines that need a spread test n < 2
    // first.
    const double var = ss / (nd - 1);
    const double s = std::sqrt(var);
    const Value div0 = Value::error(ErrorKind::Div0);
    const Value num = Value::error(ErrorKind::Num);
    if (choices.summary) {
        put_labelled_value(row, col, grid, "Mean", n == 0 ? div0 : number_value(m));
        const double se = s / std::sqrt(nd);
        put_labelled_value(row, col, grid, "Standard Error",
                           n < 2 ? div0 : number_or(se, ErrorKind::Div0));
        // An odd count takes the middle element and an even one the mean of the two middle ones:
        // with n = 4 these are sorted[1] and sorted[2]. No numbers leave #NUM!.
        Value median = num;
        if (n > 0)
            median =
                number_value(n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) * 0.5);
        put_labelled_value(row, col, grid, "Median", median);
        const std::optional<double> mode = mode_of(x, sorted);
        put_labelled_value(row, col, grid, "Mode",
                           mode ? number_value(*mode) : Value::error(ErrorKind::NA));
        put_labelled_value(row, col, grid, "Standard Deviation",
                           n < 2 ? div0 : number_or(s, ErrorKind::Div0));
        put_labelled_value(row, col, grid, "Sample Variance",
                           n < 2 ? div0 : number_or(var, ErrorKind::Div0));
        // Sums of the third and fourth powers of the standardized values. When s is 0 they become
        // NaN, which is why both uses below require var > 0.
        double m3 = 0;
        double m4 = 0;
        for (double v : x) {
            const double z = (v - m) / s;
            const double z2 = z * z;
            m3 += z2 * z;
            m4 += z2 * z2;
        }
        // Sample excess kurtosis, whose n − 3 divisor calls for at least four numbers. For 1, 2,
        // 3, 4 m4 is 3.69, giving 20 / 6 × 3.69 − 27 / 2 = −1.2.
        Value kurt = div0;
        if (n >= 4 && var > 0)
            kurt = number_value(nd * (nd + 1) / ((nd - 1) * (nd - 2) * (nd - 3)) * m4 -
                                3 * (nd - 1) * (nd - 1) / ((nd - 2) * (nd - 3)));
        put_labelled_value(row, col, grid, "Kurtosis", kurt);
        // The divisor holds n − 2, so at least three numbers are needed.
        Value skew = div0;
        if (n >= 3 && var > 0) skew = number_value(nd / ((nd - 1) * (nd - 2)) * m3);
        put_labelled_value(row, col, grid, "Skewness", skew);
        // With no numbers the range, minimum and maximum are reported as 0, not as errors.
        const double lo = n == 0 ? 0.0 : sorted.front();
        const double hi = n == 0 ? 0.0 : sorted.back();
        put_labelled_value(row, col, grid, "Range", number_value(hi - lo));
        put_labelled_value(row, col, grid, "Minimum", number_value(lo));
        put_labelled_value(row, col, grid, "Maximum", number_value(hi));
        put_labelled_value(row, col, grid, "Sum", number_value(sum));
        put_labelled_value(row, col, grid, "Count", number_value(nd));
    }
    if (choices.kth_largest) {
        // Sorted ascending, so with n = 5 the largest is sorted[4]. A k beyond n gives #NUM! and
        // also keeps n − k from wrapping around.
        const std::size_t k = *choices.kth_largest;
        put_labelled_value(row, col, grid, "Largest(" + std::to_string(k) + ")",
                           k <= n ? number_value(sorted[n - k]) : num);
    }
    if (choices.kth_smallest) {
        const std::size_t k = *choices.kth_smallest;
        put_labelled_value(row, col, grid, "Smallest(" + std::to_string(k) + ")",
                           k <= n ? number_value(sorted[k - 1]) : num);
    }
    if (choices.confidence) {
        // The level is a percentage, so 95 passes 0.05 as the two-tailed probability, with n − 1
        // degrees of freedom. The half-width is t · s / √n; if the function returns no number,
        // #DIV/0! stays.
        const double c = *choices.confidence;
        Value v = div0;
        if (n >= 2) {
            const Value t = call_catalogue_function("T.INV.2T", 1 - c / 100, nd - 1);
            if (t.is_number()) v = number_or(t.as_number() * s / std::sqrt(nd), ErrorKind::Div0);
        }
        put_labelled_value(row, col, grid, "Confidence Level(" + one_decimal(c) + "%)", v);
    }
}

}  // namespace

ToolResult descriptive_statistics_tool(const Engine& engine, const Json& params) {
    auto input = read_input_range(engine, params, {"range", "input"});
    if (!input) return std::unexpected(input.error());
    auto vars =
        split_series(engine, input->sheet, input->range, grouped_by_rows(params),
                     *param_bool(params, "labels", false, BoolType::Truthy), column_name_tight);
    if (!vars) return std::unexpected(vars.error());
    Choices choices;
    // The summary is on by default and changes only when the key is present, so asking for a
    // confidence level alone still writes it.
    if (params.is_object() && params.contains("summary"))
        choices.summary = *param_bool(params, "summary", false, BoolType::Truthy);
    auto level = read_confidence_level(params);
    if (!level) return std::unexpected(level.error());
    choices.confidence = *level;
    choices.kth_largest = read_k(params, "kthLargest");
    choices.kth_smallest = read_k(params, "kthSmallest");
    // A k that read_k turned down counts as not chosen here.
    if (!choices.summary && !choices.confidence && !choices.kth_largest && !choices.kth_smallest)
        return std::unexpected(CommandError::invalid(
            kToolPakCommand,
            "choose at least one of summary, confidence, kthLargest or kthSmallest"));
    ReportGrid grid;
    for (std::size_t i = 0; i < vars->size(); ++i) {
        auto x = numbers_of((*vars)[i].values, true);
        if (!x) return std::unexpected(x.error());
        // Each variable takes two columns, so the third one starts at column 4.
        write_variable(grid, static_cast<std::uint32_t>(2 * i), (*vars)[i].name, *x, choices);
    }
    return grid;
}

}  // namespace calvix::engine
