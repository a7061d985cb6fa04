// functions/arrays/sort_rows.cpp — the rows of FILTER, SORT, SORTBY, UNIQUE,
// GROUPBY and PIVOTBY.
#include "functions/arrays/sort_rows.h"

#include "functions/arrays/filter.h"
#include "functions/arrays/groupby.h"
#include "functions/arrays/pivotby.h"
#include "functions/arrays/sort_array.h"
#include "functions/arrays/unique.h"

namespace calvix::functions {

// GCC 12 warns of every field a designated initializer leaves out, which is
// what the rows' form is for.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
std::vector<FunctionEntry> sort_filter_rows() {
    // clang-format off
    return {
        {.name = "FILTER", .arg_kinds = {ArgKind::Whole}, .signature = "FILTER(array, include, [if_empty])", .description = "Keeps the rows or columns of an array whose include flag is TRUE.", .min_args = 2, .max_args = 3, .implementation = fn_filter, .category = FunctionCategory::Lookup, .reads_rest = true, .sees_whole_range = true},
        {.name = "SORT", .arg_kinds = {ArgKind::Whole}, .signature = "SORT(array, [sort_index], [sort_order], [by_col])", .description = "Sorts the rows (or columns) of an array by one or more of its columns.", .min_args = 1, .max_args = 4, .implementation = fn_sort, .category = FunctionCategory::Lookup, .reads_rest = true, .sees_whole_range = true},
        {.name = "SORTBY", .arg_kinds = {ArgKind::Whole}, .signature = "SORTBY(array, by_array1, [sort_order1], ...)", .description = "Sorts an array by the values of other arrays of matching size.", .min_args = 2, .max_args = kUnlimitedArgs, .implementation = fn_sortby, .category = FunctionCategory::Lookup, .reads_rest = true, .sees_whole_range = true},
        {.name = "UNIQUE", .arg_kinds = {ArgKind::Whole}, .signature = "UNIQUE(array, [by_col], [exactly_once])", .description = "Returns the distinct rows or columns of an array.", .min_args = 1, .max_args = 3, .implementation = fn_unique, .category = FunctionCategory::Lookup, .reads_rest = true, .sees_whole_range = true},
    };
    // clang-format on
}

// lambda_at counts from zero, so 2 is GROUPBY's third argument and 3 is PIVOTBY's fourth, one
// later because col_fields comes before values; it must move with the function position if the
// signature changes. The argument limits follow the signatures too: three required and five
// optional make 8, four and seven make 11. Unlike the rows of sort_filter_rows, both set
// keeps_empty_elements. Designated initializers must stay in the order FunctionEntry declares its
// fields, and a field left out takes its default, so a new flag has to be placed in that order.
std::vector<FunctionEntry> groupby_rows() {
    // clang-format off
    return {
        {.name = "GROUPBY", .arg_kinds = {ArgKind::Whole}, .signature = "GROUPBY(row_fields, values, function, [field_headers], [total_depth], [sort_order], [filter_array], [field_relationship])", .description = "Groups rows by key fields and aggregates the values of each group.", .min_args = 3, .max_args = 8, .implementation = fn_groupby, .category = FunctionCategory::Lookup, .lambda_at = 2, .keeps_empty_elements = true, .reads_rest = true, .sees_whole_range = true},
        {.name = "PIVOTBY", .arg_kinds = {ArgKind::Whole}, .signature = "PIVOTBY(row_fields, col_fields, values, function, [field_headers], [row_total_depth], [row_sort_order], [col_total_depth], [col_sort_order], [filter_array], [relative_to])", .description = "Builds a summary table grouping values by row and column fields.", .min_args = 4, .max_args = 11, .implementation = fn_pivotby, .category = FunctionCategory::Lookup, .lambda_at = 3, .keeps_empty_elements = true, .reads_rest = true, .sees_whole_range = true},
    };
    // clang-format on
}
#pragma GCC diagnostic pop

}  // namespace calvix::functions
