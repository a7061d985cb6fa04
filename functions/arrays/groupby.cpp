// functions/arrays/groupby.cpp — GROUPBY.
#include "functions/arrays/groupby.h"

#include <optional>
#include <vector>

#include "functions/arrays/groupby_aggregate.h"
#include "functions/arrays/groupby_records.h"
#include "functions/arrays/rest_lines.h"
#include "functions/arrays/row_list.h"
#include "functions/arrays/sort_args.h"
#include "functions/arrays/sort_key.h"
#include "functions/results.h"

namespace calvix::functions {

namespace {

std::uint64_t magnitude(std::int64_t s) noexcept {
    return s < 0 ? 0 - static_cast<std::uint64_t>(s) : static_cast<std::uint64_t>(s);
}

// The total row: "Total", blanks to the width of the keys, then every value
// column over all included records.
std::vector<Value> total_row(std::size_t key_width, Aggregation aggregation, const Array& values,
                             const GroupInput& input, EvalContext& context, const RecordRun& run) {
    std::vector<Value> row(key_width);
    row[0] = Value::text_from_str("Total");
    for (std::size_t c = 0; c < values.cols; ++c)
        row.push_back(aggregate(aggregation, values, input.records, c, context, run));
    return row;
}

// row_fields, values and filter_array: taken line by line.
constexpr std::size_t kGroupedLines[] = {0, 1, 6};

// Over whole columns that end in one rest the call is made over their
// compact form: the rest's one record stands for its rows in every
// aggregate, and the groups come out as over the rows written out.
FnResult groupby(Args given, EvalContext& context) {
    const RestLineArgs rest(given, kGroupedLines, false);
    const Args args = rest.args();
    const RecordRun run = record_run(rest);
    const calvix::Expected<ArrayView, ErrorKind> row_fields = working_array(args, 0);
    if (!row_fields) return row_fields.error();
    const calvix::Expected<ArrayView, ErrorKind> values_view = working_array(args, 1);
    if (!values_view) return values_view.error();
    const calvix::Expected<Aggregation, ErrorKind> aggregation = read_aggregation(args, 2, context);
    if (!aggregation) return aggregation.error();
    const auto header_mode = optional_whole(args, 3);
    if (!header_mode) return header_mode.error();
    const auto total_depth = optional_whole(args, 4);
    if (!total_depth) return total_depth.error();
    const auto sort_order = optional_whole(args, 5);
    if (!sort_order) return sort_order.error();
    const auto filter = read_filter_array(args, 6);
    if (!filter) return filter.error();

    const Array& keys = row_fields->array();
    const Array& values = values_view->array();
    const Array* const key_arrays[] = {&keys};
    const calvix::Expected<GroupInput, ErrorKind> input = prepare_group_records(
        key_arrays, values, *header_mode, *filter ? &(*filter)->array() : nullptr);
    if (!input) return input.error();

    const Groups groups(keys, input->records);
    const std::size_t key_width = keys.cols;
    const std::size_t width = key_width + values.cols;
    const std::int64_t depth = total_depth->value_or(1);
    const std::int64_t s = sort_order->value_or(1);
    const std::size_t height = groups.size() + (input->show_headers ? 1 : 0) + (depth != 0 ? 1 : 0);
    if (!result_cells(height, width)) return ErrorKind::Num;

    const bool by_keys = magnitude(s) <= key_width;
    const std::vector<std::uint32_t> order = sorted_distinct_keys(groups, s);
    std::vector<Value> grid;
    grid.reserve(groups.size() * width);
    for (std::uint32_t g : order) {
        const std::span<const Value> key = groups.key(g);
        grid.insert(grid.end(), key.begin(), key.end());
        for (std::size_t c = 0; c < values.cols; ++c)
            grid.push_back(aggregate(*aggregation, values, groups.records(g), c, context, run));
    }
    // A sort number beyond the keys names an output column (1-based over
    // the keys, then the values); beyond the last column it changes nothing.
    std::vector<std::uint32_t> placed(groups.size());
    for (std::size_t i = 0; i < placed.size(); ++i) placed[i] = static_cast<std::uint32_t>(i);
    if (!by_keys && magnitude(s) <= width) {
        const KeyColumn column{grid.data() + (magnitude(s) - 1), width, groups.size(),
                               s < 0 ? SortOrder{-1} : SortOrder{1}, Value()};
        placed = stable_sorted_records(groups.size(), std::span(&column, 1));
    }

    RowList rows;
    rows.reserve(height, height * width);
    if (input->show_headers) {
        rows.add_row(input->key_headers);
        for (const Value& name : input->value_headers) rows.push(name);
    }
    std::vector<Value> total;
    if (depth != 0) total = total_row(key_width, *aggregation, values, *input, context, run);
    if (depth < 0) rows.add_row(total);
    for (std::uint32_t i : placed)
        rows.add_row(std::span<const Value>(grid).subspan(std::size_t(i) * width, width));
    if (depth > 0) rows.add_row(total);
    return rows_to_value(std::move(rows), Value());
}

}  // namespace

Value fn_groupby(Args args, EvalContext& context) {
    return finish_result(groupby(args, context));
}

}  // namespace calvix::functions
