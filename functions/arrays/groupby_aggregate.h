// functions/arrays/groupby_aggregate.h — the aggregations of GROUPBY and
// PIVOTBY: which one a call names, and one group's values turned into one
// cell.
#pragma once

#include <cstdint>
#include <limits>
#include <span>

#include "core/expected.h"
#include "core/value.h"
#include "functions/args.h"
#include "functions/arrays/rest_lines.h"
#include "functions/eval_context.h"

namespace calvix::functions {

// The built-in aggregations carry the numbers of the SUBTOTAL family, whose
// worker computes them; Callable applies the call's LAMBDA.
enum class Aggregation : std::uint8_t {
    Callable = 0,
    Average = 1,
    Count = 2,
    CountA = 3,
    Max = 4,
    Min = 5,
    Product = 6,
    StdevS = 7,
    StdevP = 8,
    Sum = 9,
    VarS = 10,
    VarP = 11,
    Median = 12,
};

// A function value that is not a callable: a number 1-12 or 101-111
// (truncated), a name ("SUM", "stdev.s", "_xlfn.var.p"), an array by its
// first element. An error is itself; anything else #VALUE!.
[[nodiscard]] calvix::Expected<Aggregation, ErrorKind> parse_aggregation(const Value& function);

// The function argument at `pos`: Callable when the context holds a
// callable, else parse_aggregation of its value (absent: #VALUE!).
[[nodiscard]] calvix::Expected<Aggregation, ErrorKind> read_aggregation(Args args, std::size_t pos,
                                                                        const EvalContext& context);

// One record that stands for `count` records in a row: the line of rest of
// arrays in compact form (functions/arrays/rest_lines.h), the last record.
// None by default.
struct RecordRun {
    std::uint32_t record = std::numeric_limits<std::uint32_t>::max();
    std::uint64_t count = 1;

    std::uint64_t times(std::uint32_t r) const noexcept { return r == record ? count : 1; }
};

// The run of rest records of a call made over its compact form, or none.
RecordRun record_run(const RestLineArgs& rest) noexcept;

// One cell: the aggregation over column `column` of the records' rows of
// `values`, in record order, the run's record as many times as it stands for. Sum, Count, Product,
// Max and Min of no numbers are 0; an error among the values is the cell (Count ignores errors,
// CountA counts them); a callable gets the values as a column (#CALC! in a 1 x 1 array when there
// are none).
Value aggregate(Aggregation aggregation, const Array& values,
                std::span<const std::uint32_t> records, std::size_t column, EvalContext& context,
                const RecordRun& run = {});

}  // namespace calvix::functions
