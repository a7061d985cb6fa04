// engine/command_families/analysis/histogram_tool.cpp — counts of an input's numbers per
// bin of sorted edges with a last "More" bin, optionally cumulative and with
// a second table sorted by frequency.
#include <algorithm>
#include <cmath>
#include <compare>
#include <nlohmann/json.hpp>

#include "core/unicode.h"
#include "engine/command_families/analysis/toolpak_kit.h"
#include "engine/command_families/analysis/toolpak_tools.h"
#include "engine/command_kit/param_readers.h"
#include "engine/document.h"
#include "engine/engine_access.h"
#include "engine/helpers/sheet_walks.h"
#include "engine/limits.h"
#include "model/workbook.h"

namespace calvix::engine {

namespace {

using Json = nlohmann::json;

// The numbers of the range under `keys`, the top-left cell left out with
// labels, blanks skipped.
calvix::Expected<std::vector<double>, CommandError> range_numbers(
    const Engine& engine, const Json& params, std::initializer_list<std::string_view> keys,
    bool labels) {
    auto input = read_input_range(engine, params, keys);
    if (!input) return std::unexpected(input.error());
    auto doc = active_document(engine);
    if (!doc) return std::unexpected(CommandError::no_workbook());
    const model::Sheet* sheet = (*doc)->workbook().find_sheet(input->sheet);
    if (!sheet) return std::unexpected(CommandError::no_workbook());
    std::vector<Value> values = range_values(*sheet, input->range);
    std::span<const Value> used(values);
    // The label is dropped before the numbers are gathered, so header text is not read as data.
    if (labels && !used.empty()) used = used.subspan(1);
    return numbers_of(used, true);
}

// One line of the table, keeping label and count together so that sorting by frequency moves both.
struct BinRow {
    Value label;
    std::uint64_t count = 0;
};

// Writes a header and one line per row from column col, two columns wide or three with
// percentages. The running total follows the order of the rows given, so the same bins sorted by
// frequency accumulate differently.
void write_table(ReportGrid& grid, std::uint32_t col, std::span<const BinRow> rows, bool cumulative,
                 std::size_t n) {
    put_text_row(grid, 0, col, {"Bin", "Frequency"});
    if (cumulative) grid.put_text(0, col + 2, "Cumulative %");
    std::uint64_t running = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto row = static_cast<std::uint32_t>(i + 1);
        put_report_value(grid, row, col, rows[i].label);
        put_report_number(grid, row, col + 1, static_cast<double>(rows[i].count));
        if (!cumulative) continue;
        running += rows[i].count;
        // n is the sample size, which is 0 when a bin range is given but the input holds no
        // numbers; the shares are then #DIV/0!.
        put_report_value(grid, row, col + 2,
                         n == 0
                             ? Value::error(ErrorKind::Div0)
                             : number_value(static_cast<double>(running) / static_cast<double>(n)));
        // The cell holds a fraction such as 0.25, and its position is recorded here as a percent
        // cell.
        grid.percent_cells.push_back({row, col + 2});
    }
}

}  // namespace

ToolResult histogram_tool(const Engine& engine, const Json& params) {
    const bool labels = *param_bool(params, "labels", false, BoolType::Truthy);
    auto sample = range_numbers(engine, params, {"range", "input"}, labels);
    if (!sample) return std::unexpected(sample.error());
    const std::size_t n = sample->size();

    bool bin_range = false;
    // The first key that holds text decides. If its trimmed form gives nothing, the edges are
    // worked out from the sample and the second key is not consulted.
    for (std::string_view key : {"bins", "binRange"}) {
        if (!param_str(params, key)) continue;
        bin_range = param_str(params, key, TextForm::Trimmed).has_value();
        break;
    }
    std::vector<double> edges;
    if (bin_range) {
        auto read = range_numbers(engine, params, {"bins", "binRange"}, labels);
        if (!read) return std::unexpected(read.error());
        edges = std::move(*read);
    } else {
        // minmax_element returns end iterators for an empty sample, which must not be
        // dereferenced. Given bins do not need this check.
        if (n == 0)
            return std::unexpected(CommandError::message("The input range holds no numbers."));
        const auto [lo_it, hi_it] = std::ranges::minmax_element(*sample);
        const double lo = *lo_it;
        const double hi = *hi_it;
        // The number of intervals is the whole part of √n, held between 1 and the limit. Ten
        // numbers from 0 to 9 give k = 3 and the k + 1 edges 0, 3, 6, 9.
        auto k = static_cast<std::size_t>(std::floor(std::sqrt(static_cast<double>(n))));
        k = std::clamp<std::size_t>(k, 1, kHistogramAutoBinLimit);
        // Equal extremes would repeat one edge k + 1 times, so a single edge is used.
        if (hi != lo) {
            for (std::size_t i = 0; i <= k; ++i)
                edges.push_back(static_cast<double>(i) * (hi - lo) / static_cast<double>(k) + lo);
        } else {
            edges.push_back(lo);
        }
    }
    if (edges.empty())
        return std::unexpected(CommandError::message("The bin range holds no numbers."));
    if (edges.size() > kHistogramEdgeLimit)
        return std::unexpected(CommandError::invalid_fmt(
            kToolPakCommand,
            "too many bins (" + std::to_string(kHistogramEdgeLimit) + " at most)"));
    // The binary search below needs ascending edges, and a bin range may list them in any order.
    sort_total_order(edges);

    // One count more than there are edges; the extra one collects numbers above the last edge.
    std::vector<std::uint64_t> counts(edges.size() + 1, 0);
    for (double x : *sample) {
        // Finds the first edge not below x, so an edge belongs to its own bin. With edges 0, 3, 6,
        // 9 the number 3 goes to bin 1, 4 to bin 2 and 10 to bin 4, the "More" bin.
        const auto bin = static_cast<std::size_t>(
            std::ranges::lower_bound(edges, x, [](double e, double v) { return e < v; }) -
            edges.begin());
        ++counts[bin];
    }
    std::vector<BinRow> rows;
    rows.reserve(counts.size());
    for (std::size_t i = 0; i < edges.size(); ++i)
        rows.push_back({number_value(edges[i]), counts[i]});
    rows.push_back({Value::text_from_str("More"), counts.back()});

    const bool cumulative = *param_bool(params, "cumulative", false, BoolType::Truthy);
    ReportGrid grid;
    write_table(grid, 0, rows, cumulative, n);
    if (*param_bool(params, "pareto", false, BoolType::Truthy)) {
        std::vector<BinRow> sorted = rows;
        // Sorting a copy leaves the first table's rows as they were. Stability keeps bins with
        // equal counts in edge order, and "More" is ranked by its count like the others.
        std::ranges::stable_sort(
            sorted, [](const BinRow& a, const BinRow& b) { return a.count > b.count; });
        // The second table starts right after the first, whose width depends on the cumulative
        // column.
        write_table(grid, cumulative ? 3 : 2, sorted, cumulative, n);
    }
    return grid;
}

}  // namespace calvix::engine
