// functions/arrays/groupby_aggregate.h — the aggregations of GROUPBY and
// PIVOTBY: which one a call names, and one group's values turned into one
// cell.
#pragma once

#include <cstdint>
#include <span>

#include "core/expected.h"
#include "core/value.h"
#include "functions/args.h"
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

// One cell: the aggregation over column `column` of the records' rows of
// `values`, in record order. Sum, Count, Product, Max and Min of no numbers
// are 0; an error among the values is the cell (Count ignores errors, CountA
// counts them); a callable gets the values as a column (#CALC! in a 1 x 1
// array when there are none).
Value aggregate(Aggregation aggregation, const Array& values,
                std::span<const std::uint32_t> records, std::size_t column, EvalContext& context);

}  // namespace calvix::functions
