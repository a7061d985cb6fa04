// functions/criteria/conditional_aggregation.h — the workers behind SUMIF,
// SUMIFS, COUNTIF, COUNTIFS, AVERAGEIF, AVERAGEIFS, MAXIFS and MINIFS.
//
// Every range position takes its argument whole; a value that is not an
// array counts as a 1 x 1 range. The criteria positions are scalar in the
// catalogue, so each worker sees one criterion value per pair (an array
// criterion lifts the whole call before it gets here). Workers give their
// selection (numbers in row-major order, or a count) or an error kind; the
// entry points reduce it and finish the result.
//
// A worker given a context asks it for the indexes its pass shares over the
// range arrays (EvalContext::shared_indexes): an equality criterion then
// visits only its bucket's positions. The result is the same either way.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "core/expected.h"
#include "functions/args.h"
#include "functions/catalogue_entry.h"
#include "functions/criteria/filled_cells.h"
#include "functions/criteria/sorted_numbers.h"
#include "functions/eval_context.h"
#include "functions/results.h"

namespace calvix::functions {

// A range of an ...IFS call read where its cells are stored: rows x cols
// positions and the walk over the filled ones, row-major.
struct StoredCells {
    std::size_t rows;
    std::size_t cols;
    FilledCells filled;
};

// One argument of an ...IFS call: its value, or (at a range position) the
// stored cells of the range it names.
struct IfsArg {
    const Value* value = nullptr;
    const StoredCells* stored = nullptr;
};

// SUMIFS, AVERAGEIFS, MAXIFS and MINIFS (the value range first, criteria
// pairs after) or COUNTIFS (criteria pairs only): the selection reduced and
// finished as the catalogue entries give it. A stored range reads exactly
// as an array of its cells would. With `joint`, every range is stored and
// the joint walk reads them all at once, each as its argument position.
Value ifs_call(IfsWalk kind, std::span<const IfsArg> args, EvalContext* context,
               const JointFilledCells* joint = nullptr);
Value ifs_call(IfsWalk kind, Args args, EvalContext* context);

// One byte per position of a rows x cols shape, row-major: 1 while every
// (criteria range, criterion) pair from argument `first` on holds there.
// #VALUE! for no pair or an unpaired range, a criteria range of another
// shape, or (with exactly one pair) a criterion text over 255 units.
[[nodiscard]] calvix::Expected<std::vector<std::uint8_t>, ErrorKind> ifs_mask(Args args,
                                                                              std::size_t first,
                                                                              std::size_t rows,
                                                                              std::size_t cols);

// The numbers of argument 0 at the positions where every pair holds; the
// first error among those cells ends it.
[[nodiscard]] calvix::Expected<std::vector<double>, ErrorKind> ifs_matching_numbers(
    Args args, EvalContext* context = nullptr);

// The positions where every pair from argument 0 on holds.
[[nodiscard]] calvix::Expected<double, ErrorKind> countifs_count(Args args,
                                                                 EvalContext* context = nullptr);

// The cells of argument 0 that meet the criterion of argument 1.
[[nodiscard]] calvix::Expected<double, ErrorKind> countif_count(Args args,
                                                                EvalContext* context = nullptr);

// The numbers selected by the criterion of argument 1 over the range of
// argument 0, taken from the sum range of argument 2 when one is given (at
// the same offset; positions outside it give nothing), else from the range.
[[nodiscard]] calvix::Expected<std::vector<double>, ErrorKind> sumif_numbers(
    Args args, EvalContext* context = nullptr);

// SUMIF's selection over the range alone (no sum range) as the pass's sorted
// view of the range gives it (functions/criteria/sorted_numbers.h): the
// count and sum of the numbers sumif_numbers would give, or its error; none
// when the pass shares no such view or the view cannot answer (the walk
// then decides).
[[nodiscard]] std::optional<calvix::Expected<NumberSelection, ErrorKind>> sumif_sorted(
    Args args, EvalContext* context);

// The means of the selections of sumif_numbers and ifs_matching_numbers:
// #DIV/0! when nothing is selected.
FnResult averageif_worker(Args args, EvalContext* context = nullptr);
FnResult averageifs_worker(Args args, EvalContext* context = nullptr);

// The numbers added left to right from -0 (so an empty list gives 0 once
// finished).
double sum_in_order(const std::vector<double>& numbers) noexcept;

// The largest (smallest) number: the first starts the comparison and each
// later one replaces it when larger (smaller); 0 for no numbers.
double largest_or_zero(const std::vector<double>& numbers) noexcept;
double smallest_or_zero(const std::vector<double>& numbers) noexcept;

}  // namespace calvix::functions
