// functions/arrays/sort_rows.cpp — the rows of FILTER, SORT, SORTBY, UNIQUE,
// GROUPBY and PIVOTBY.
#include "functions/arrays/sort_rows.h"

#include "functions/arrays/filter.h"
#include "functions/arrays/groupby.h"
#include "functions/arrays/pivotby.h"
#include "functions/arrays/sort_array.h"
#include "functions/arrays/unique.h"
#include "functions/section_row.h"

namespace calvix::functions {

namespace {

FunctionEntry row(std::string_view name, std::string_view signature, std::string_view description,
                  std::uint32_t min_args, std::uint32_t max_args, FunctionImpl implementation) {
    return section_row(name, signature, description, min_args, max_args, ArgKind::Whole,
                       FunctionCategory::Lookup, implementation);
}

// GROUPBY and PIVOTBY: a LAMBDA at `position`, and the Empty elements of
// the result kept Empty where it spills.
FunctionEntry grouping(FunctionEntry made, std::uint8_t position) {
    made.lambda_at = position;
    made.keeps_empty_elements = true;
    return made;
}

}  // namespace

std::vector<FunctionEntry> sort_filter_rows() {
    // clang-format off
    return {
        row("FILTER", "FILTER(array, include, [if_empty])", "Keeps the rows or columns of an array whose include flag is TRUE.", 2, 3, fn_filter),
        row("SORT", "SORT(array, [sort_index], [sort_order], [by_col])", "Sorts the rows (or columns) of an array by one or more of its columns.", 1, 4, fn_sort),
        row("SORTBY", "SORTBY(array, by_array1, [sort_order1], ...)", "Sorts an array by the values of other arrays of matching size.", 2, kUnlimitedArgs, fn_sortby),
        row("UNIQUE", "UNIQUE(array, [by_col], [exactly_once])", "Returns the distinct rows or columns of an array.", 1, 3, fn_unique),
    };
    // clang-format on
}

std::vector<FunctionEntry> groupby_rows() {
    // clang-format off
    return {
        grouping(row("GROUPBY", "GROUPBY(row_fields, values, function, [field_headers], [total_depth], [sort_order], [filter_array], [field_relationship])", "Groups rows by key fields and aggregates the values of each group.", 3, 8, fn_groupby), 2),
        grouping(row("PIVOTBY", "PIVOTBY(row_fields, col_fields, values, function, [field_headers], [row_total_depth], [row_sort_order], [col_total_depth], [col_sort_order], [filter_array], [relative_to])", "Builds a summary table grouping values by row and column fields.", 4, 11, fn_pivotby), 3),
    };
    // clang-format on
}

}  // namespace calvix::functions
