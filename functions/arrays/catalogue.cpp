// functions/arrays/catalogue.cpp — the rows of the dynamic-array section.
#include "functions/arrays/catalogue.h"

#include <iterator>

#include "functions/arrays/shape_functions.h"
#include "functions/arrays/sort_rows.h"
#include "functions/limits.h"

namespace calvix::functions {

namespace {

// Builds the section's list of function rows from three sources in a fixed order: the sorting and
// filtering rows, the table written out here, then the grouping rows. Each row of the table ties a
// name and its argument limits to the worker that runs it, and its flags describe how that worker
// takes ranges and arrays larger than their stored block. This constant marks a row whose last
// argument may repeat, as in VSTACK or CHOOSEROWS. A field that a row leaves out keeps its
// default, so a new row must name each flag its worker depends on.
constexpr std::uint32_t kAny = kUnlimitedArgs;

}  // namespace

// GCC 12 warns of every field a designated initializer leaves out, which is
// what the rows' form is for.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
std::vector<FunctionEntry> arrays_section() {
    using C = FunctionCategory;
    // FILTER, SORT, SORTBY and UNIQUE come first, in that order.
    std::vector<FunctionEntry> rows = sort_filter_rows();
    // clang-format off
    const FunctionEntry shaping[] = {
        {.name = "SEQUENCE", .arg_kinds = {ArgKind::Whole}, .signature = "SEQUENCE(rows, [columns], [start], [step])", .description = "Builds an array of evenly stepped numbers.", .min_args = 1, .max_args = 4, .implementation = fn_sequence, .category = C::MathTrig},
        {.name = "RANDARRAY", .arg_kinds = {ArgKind::Whole}, .signature = "RANDARRAY([rows], [columns], [min], [max], [whole_number])", .description = "Builds an array of random numbers in a range.", .min_args = 0, .max_args = 5, .implementation = fn_randarray, .category = C::MathTrig, .is_volatile = true},
        {.name = "VSTACK", .arg_kinds = {ArgKind::Whole}, .signature = "VSTACK(array1, [array2], ...)", .description = "Stacks arrays on top of each other.", .min_args = 1, .max_args = kAny, .implementation = fn_vstack, .category = C::Lookup, .reads_rest = true, .reads_column_rests = true, .reads_stacks = StackReading::Every, .sees_whole_range = true},
        {.name = "HSTACK", .arg_kinds = {ArgKind::Whole}, .signature = "HSTACK(array1, [array2], ...)", .description = "Places arrays side by side.", .min_args = 1, .max_args = kAny, .implementation = fn_hstack, .category = C::Lookup, .reads_rest = true, .reads_column_rests = true, .sees_whole_range = true},
        {.name = "TOROW", .arg_kinds = {ArgKind::Whole}, .signature = "TOROW(array, [ignore], [scan_by_column])", .description = "Flattens an array into a single row, optionally skipping blanks or errors.", .min_args = 1, .max_args = 3, .implementation = fn_torow, .category = C::Lookup, .reads_rest = true, .reads_column_rests = true, .reads_stacks = StackReading::First, .sees_whole_range = true},
        {.name = "TOCOL", .arg_kinds = {ArgKind::Whole}, .signature = "TOCOL(array, [ignore], [scan_by_column])", .description = "Flattens an array into a single column, optionally skipping blanks or errors.", .min_args = 1, .max_args = 3, .implementation = fn_tocol, .category = C::Lookup, .reads_rest = true, .reads_column_rests = true, .reads_stacks = StackReading::First, .sees_whole_range = true},
        {.name = "WRAPROWS", .arg_kinds = {ArgKind::Whole}, .signature = "WRAPROWS(vector, wrap_count, [pad_with])", .description = "Breaks a row or column into rows of the given length.", .min_args = 2, .max_args = 3, .implementation = fn_wraprows, .category = C::Lookup, .reads_rest = true, .reads_stacks = StackReading::First, .sees_whole_range = true},
        {.name = "WRAPCOLS", .arg_kinds = {ArgKind::Whole}, .signature = "WRAPCOLS(vector, wrap_count, [pad_with])", .description = "Breaks a row or column into columns of the given length.", .min_args = 2, .max_args = 3, .implementation = fn_wrapcols, .category = C::Lookup, .reads_rest = true, .reads_stacks = StackReading::First, .sees_whole_range = true},
        {.name = "TAKE", .arg_kinds = {ArgKind::Whole}, .signature = "TAKE(array, rows, [columns])", .description = "Keeps rows or columns from the start (or end) of an array.", .min_args = 2, .max_args = 3, .implementation = fn_take, .category = C::Lookup, .reads_rest = true, .reads_column_rests = true, .sees_whole_range = true},
        {.name = "DROP", .arg_kinds = {ArgKind::Whole}, .signature = "DROP(array, rows, [columns])", .description = "Removes rows or columns from the start (or end) of an array.", .min_args = 2, .max_args = 3, .implementation = fn_drop, .category = C::Lookup, .reads_rest = true, .reads_column_rests = true, .sees_whole_range = true},
        {.name = "CHOOSEROWS", .arg_kinds = {ArgKind::Whole}, .signature = "CHOOSEROWS(array, row_num1, [row_num2], ...)", .description = "Picks rows of an array by position (negative counts from the end).", .min_args = 2, .max_args = kAny, .implementation = fn_chooserows, .category = C::Lookup, .reads_rest = true, .reads_column_rests = true, .reads_stacks = StackReading::First, .sees_whole_range = true},
        {.name = "CHOOSECOLS", .arg_kinds = {ArgKind::Whole}, .signature = "CHOOSECOLS(array, col_num1, [col_num2], ...)", .description = "Picks columns of an array by position (negative counts from the end).", .min_args = 2, .max_args = kAny, .implementation = fn_choosecols, .category = C::Lookup, .reads_rest = true, .reads_column_rests = true, .sees_whole_range = true},
        {.name = "EXPAND", .arg_kinds = {ArgKind::Whole}, .signature = "EXPAND(array, rows, [columns], [pad_with])", .description = "Grows an array to the given size, filling new cells with a pad value.", .min_args = 2, .max_args = 4, .implementation = fn_expand, .category = C::Lookup, .reads_rest = true, .sees_whole_range = true},
    };
    // clang-format on
    rows.insert(rows.end(), std::begin(shaping), std::end(shaping));
    // GROUPBY and PIVOTBY close the section.
    for (FunctionEntry& row : groupby_rows()) rows.push_back(std::move(row));
    // The table's rows were copied in, as its array is const, while the grouping rows were moved
    // out of a temporary vector that lives until its loop ends. Limits and flags have to agree
    // with the workers: EXPAND reads positions 0 to 3, hence a maximum of 4, and TOROW and TOCOL
    // look for a stack in position 0 alone, hence StackReading::First. EXPAND also works with a
    // single rest value for the whole array, and its row leaves reads_column_rests out, whereas
    // CHOOSECOLS carries one rest per column and sets it.
    return rows;
}
#pragma GCC diagnostic pop

}  // namespace calvix::functions
