// functions/arrays/pivotby.cpp — PIVOTBY.
#include "functions/arrays/pivotby.h"

#include <optional>
#include <vector>

#include "functions/arrays/groupby_aggregate.h"
#include "functions/arrays/groupby_records.h"
#include "functions/arrays/rest_lines.h"
#include "functions/arrays/row_list.h"
#include "functions/arrays/sort_args.h"
#include "functions/results.h"

namespace calvix::functions {

namespace {

// A column entry: a column group, or the grand total over all of them.
constexpr std::int64_t kTotalEntry = -1;

// Pivot reads these through a reference. For both totals only the sign counts: negative puts the
// total first, positive puts it last, and zero leaves it out, so 2 acts like 1.
struct PivotArgs {
    ArrayView row_fields;
    ArrayView col_fields;
    ArrayView values;
    Aggregation aggregation;
    std::optional<std::int64_t> header_mode;
    std::int64_t row_total = 1;
    std::int64_t row_sort = 1;
    std::int64_t col_total = 1;
    std::int64_t col_sort = 1;
    std::optional<ArrayView> filter;
};

// Arguments are read in position order and the first failure returns at once, so with several bad
// arguments the leftmost one decides the error.
[[nodiscard]] calvix::Expected<PivotArgs, ErrorKind> read_pivot_args(Args args,
                                                                     const EvalContext& context) {
    auto row_fields = working_array(args, 0);
    if (!row_fields) return std::unexpected(row_fields.error());
    auto col_fields = working_array(args, 1);
    if (!col_fields) return std::unexpected(col_fields.error());
    auto values = working_array(args, 2);
    if (!values) return std::unexpected(values.error());
    const calvix::Expected<Aggregation, ErrorKind> aggregation = read_aggregation(args, 3, context);
    if (!aggregation) return std::unexpected(aggregation.error());
    PivotArgs read{std::move(*row_fields),
                   std::move(*col_fields),
                   std::move(*values),
                   *aggregation,
                   std::nullopt,
                   1,
                   1,
                   1,
                   1,
                   std::nullopt};
    // field_headers, then the totals and sort numbers, each with its default.
    std::int64_t* const defaults[] = {nullptr, &read.row_total, &read.row_sort, &read.col_total,
                                      &read.col_sort};
    // Index i reads argument 4 + i, so the table's order must follow the argument order. An absent
    // number leaves the default of 1 in place, while the null slot stores the optional itself, so
    // an absent header mode stays distinct from any given number.
    for (std::size_t i = 0; i < std::size(defaults); ++i) {
        const auto number = optional_whole(args, 4 + i);
        if (!number) return std::unexpected(number.error());
        if (defaults[i] == nullptr) {
            read.header_mode = *number;
        } else if (*number) {
            *defaults[i] = **number;
        }
    }
    auto filter = read_filter_array(args, 9);
    if (!filter) return std::unexpected(filter.error());
    read.filter = std::move(*filter);
    return read;
}

// Groups the same records once by row key and once by column key, then writes the table row by
// row. It keeps references to the arguments, the input and the context, so all three must outlive
// it.
class Pivot {
  public:
    Pivot(const PivotArgs& a, const GroupInput& input, EvalContext& context, const RecordRun& run)
        : a_(a),
          input_(input),
          context_(context),
          run_(run),
          rows_(a.row_fields.array(), input.records),
          cols_(a.col_fields.array(), input.records),
          row_order_(sorted_distinct_keys(rows_, a.row_sort)) {
        // A sort number beyond the keys sorts by all keys: PIVOTBY never
        // sorts by values.
        const std::vector<std::uint32_t> col_order = sorted_distinct_keys(cols_, a.col_sort);
        // Fixes the left-to-right order of the columns for header rows and data rows alike. With
        // column order 1, 0 and a negative total, entries_ becomes -1, 1, 0.
        if (a.col_total < 0) entries_.push_back(kTotalEntry);
        entries_.insert(entries_.end(), col_order.begin(), col_order.end());
        if (a.col_total > 0) entries_.push_back(kTotalEntry);
    }

    FnResult build() {
        const std::size_t a = a_.row_fields.cols();
        const std::size_t b = a_.col_fields.cols();
        const std::size_t v = a_.values.cols();
        const bool value_header = input_.show_headers || v > 1;
        // Three row groups, a total row, one column field and one value column without headers
        // give 3 + 1 + 1 + 0 = 5 rows.
        const std::size_t height =
            rows_.size() + (a_.row_total != 0 ? 1 : 0) + b + (value_header ? 1 : 0);
        std::size_t width = 0;
        // The size is settled before any cell is aggregated. With one row field, two value columns
        // and four entries the width is 2 * 4 + 1 = 9; an overflow or a refused size ends in
        // #NUM!.
        if (__builtin_mul_overflow(v, entries_.size(), &width) ||
            __builtin_add_overflow(width, a, &width) || !result_cells(height, width))
            return ErrorKind::Num;
        const CrossedGroups cells(rows_, cols_, input_.records);

        RowList out;
        out.reserve(height, height * width);
        // Each column field gets a header row of its own, opened by blanks above the row fields. A
        // label is repeated for each value column, and the total is named on the top level only.
        for (std::size_t level = 0; level < b; ++level) {
            out.add_row(std::vector<Value>(a));
            for (std::int64_t entry : entries_) {
                Value label;
                if (entry == kTotalEntry) {
                    if (level == 0) label = Value::text_from_str("Total");
                } else {
                    label = cols_.key(static_cast<std::size_t>(entry))[level];
                }
                for (std::size_t i = 0; i < v; ++i) out.push(label);
            }
        }
        if (value_header) {
            // The key arrays are passed with the row fields first, so the first `a` names belong
            // to them. Without headers to show, the value names still appear when there are
            // several value columns, which would otherwise look alike.
            if (input_.show_headers) {
                out.add_row(std::span<const Value>(input_.key_headers).first(a));
            } else {
                out.add_row(std::vector<Value>(a));
            }
            for (std::size_t e = 0; e < entries_.size(); ++e)
                for (const Value& name : input_.value_headers) out.push(name);
        }
        if (a_.row_total < 0) add_row(out, cells, std::nullopt);
        for (std::uint32_t g : row_order_) add_row(out, cells, g);
        if (a_.row_total > 0) add_row(out, cells, std::nullopt);
        return rows_to_value(std::move(out), Value());
    }

  private:
    // One data row: a row group's, or the grand total row (no group).
    void add_row(RowList& out, const CrossedGroups& cells, std::optional<std::uint32_t> group) {
        // Tests whether a group is present, not its number, because group 0 is an ordinary row.
        if (group) {
            out.add_row(rows_.key(*group));
        } else {
            std::vector<Value> head(a_.row_fields.cols());
            head[0] = Value::text_from_str("Total");
            out.add_row(head);
        }
        const Array& values = a_.values.array();
        // Walks the same entries as the header rows, which keeps values under their labels. Totals
        // are aggregated from the records themselves, not from finished cells: for an average over
        // groups {1, 2} and {6}, the records give 3, while averaging 1.5 and 6 would give 3.75.
        for (std::int64_t entry : entries_) {
            std::span<const std::uint32_t> records;
            if (group && entry != kTotalEntry) {
                records = cells.records(*group, static_cast<std::uint32_t>(entry));
            } else if (group) {
                records = rows_.records(*group);
            } else if (entry != kTotalEntry) {
                records = cols_.records(static_cast<std::size_t>(entry));
            } else {
                records = input_.records;
            }
            // A combination without records is left blank and never reaches the aggregation.
            for (std::size_t c = 0; c < values.cols; ++c)
                out.push(records.empty()
                             ? Value()
                             : aggregate(a_.aggregation, values, records, c, context_, run_));
        }
    }

    const PivotArgs& a_;
    const GroupInput& input_;
    EvalContext& context_;
    RecordRun run_;
    // Must stay declared before row_order_, whose initializer reads it; members are initialized in
    // declaration order.
    Groups rows_;
    Groups cols_;
    std::vector<std::uint32_t> row_order_;
    // Signed and wider than the group numbers, so kTotalEntry cannot collide with a 32-bit group
    // number.
    std::vector<std::int64_t> entries_;
};

// row_fields, col_fields, values and filter_array: taken line by line.
constexpr std::size_t kPivotedLines[] = {0, 1, 2, 9};

// Over whole columns that end in one rest the call is made over their
// compact form, as GROUPBY's is.
FnResult pivotby(Args given, EvalContext& context) {
    // The false makes rows the lines. The first listed position, the row fields, sets the line
    // count that the other listed arrays must match for the compact form.
    const RestLineArgs rest(given, kPivotedLines, false);
    const Args args = rest.args();
    const calvix::Expected<PivotArgs, ErrorKind> read = read_pivot_args(args, context);
    if (!read) return read.error();
    const Array* const key_arrays[] = {&read->row_fields.array(), &read->col_fields.array()};
    const calvix::Expected<GroupInput, ErrorKind> input =
        prepare_group_records(key_arrays, read->values.array(), read->header_mode,
                              read->filter ? &read->filter->array() : nullptr);
    if (!input) return input.error();
    // `read` and `input` are locals that live past build(), as the references held by the pivot
    // require.
    Pivot pivot(*read, *input, context, record_run(rest));
    return pivot.build();
}

}  // namespace

Value fn_pivotby(Args args, EvalContext& context) {
    return finish_result(pivotby(args, context));
}

}  // namespace calvix::functions
