// functions/lookup/catalogue.cpp — the rows of the lookup and reference
// section.
#include "functions/lookup/catalogue.h"

#include "functions/lookup/address.h"
#include "functions/lookup/array_shape.h"
#include "functions/lookup/index_function.h"
#include "functions/lookup/lookup_functions.h"
#include "functions/lookup/transpose.h"

namespace calvix::functions {

namespace {

// The kinds in arg_kinds stand in parameter order, so a change to a function's parameters touches
// that list together with signature, min_args and max_args. S marks the single-value parameters:
// in VLOOKUP's {S, W, S, S} these are the lookup value, the column number and the range flag, with
// the table between them as W. ADDRESS lists one S for its two to five arguments, and its worker
// reads each of them by index as one value. The designated initializers must follow the order in
// which FunctionEntry declares its fields, or the rows do not compile; a field left out takes its
// default.
constexpr ArgKind S = ArgKind::Scalar;
// W marks a parameter whose function needs the array itself. fn_rows shows why: it counts the rows
// of the array it is handed and answers 1 for a value that is not an array, so a five-row range
// cut down to one value would give 1 instead of 5. XLOOKUP has W for everything after the lookup
// value, its modes included, while XMATCH takes its two modes as S. The evaluator fields differ by
// row too: the five rows with a lookup_walk have no lazy_form, XLOOKUP, INDEX, ROWS and COLUMNS
// have a lazy_form and no lookup_walk, and TRANSPOSE and ADDRESS have neither.
constexpr ArgKind W = ArgKind::Whole;

}  // namespace

// GCC 12 warns of every field a designated initializer leaves out, which is
// what the rows' form is for.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
std::vector<FunctionEntry> lookup_section() {
    // clang-format off
    return {
        {.name = "VLOOKUP", .arg_kinds = {S, W, S, S}, .signature = "VLOOKUP(lookup_value, table_array, col_index_num, [range_lookup])", .description = "Finds a value in the first column of a table and returns the value in the same row of another column.", .min_args = 3, .max_args = 4, .implementation = fn_vlookup, .category = FunctionCategory::Lookup, .lookup_walk = LookupWalk::Vertical, .reads_rest = true},
        {.name = "HLOOKUP", .arg_kinds = {S, W, S, S}, .signature = "HLOOKUP(lookup_value, table_array, row_index_num, [range_lookup])", .description = "Finds a value in the first row of a table and returns the value in the same column of another row.", .min_args = 3, .max_args = 4, .implementation = fn_hlookup, .category = FunctionCategory::Lookup, .lookup_walk = LookupWalk::Horizontal, .reads_rest = true},
        {.name = "LOOKUP", .arg_kinds = {S, W, W}, .signature = "LOOKUP(lookup_value, lookup_vector, [result_vector])", .description = "Approximate lookup in a sorted vector or the first row/column of an array.", .min_args = 2, .max_args = 3, .implementation = fn_lookup, .category = FunctionCategory::Lookup, .lookup_walk = LookupWalk::Lookup, .reads_rest = true},
        {.name = "MATCH", .arg_kinds = {S, W, S}, .signature = "MATCH(lookup_value, lookup_array, [match_type])", .description = "Returns the 1-based position of a value in a row or column.", .min_args = 2, .max_args = 3, .implementation = fn_match, .category = FunctionCategory::Lookup, .lookup_walk = LookupWalk::Match, .reads_rest = true},
        {.name = "XLOOKUP", .arg_kinds = {S, W, W, W, W, W}, .signature = "XLOOKUP(lookup_value, lookup_array, return_array, [if_not_found], [match_mode], [search_mode])", .description = "Searches a row or column and returns the matching item, row or column from another array.", .min_args = 3, .max_args = 6, .implementation = fn_xlookup, .category = FunctionCategory::Lookup, .lazy_form = LazyForm::XLookupReference, .reads_rest = true, .sees_whole_range = true},
        {.name = "XMATCH", .arg_kinds = {S, W, S, S}, .signature = "XMATCH(lookup_value, lookup_array, [match_mode], [search_mode])", .description = "Returns the position of a value in a row or column with flexible match and search modes.", .min_args = 2, .max_args = 4, .implementation = fn_xmatch, .category = FunctionCategory::Lookup, .lookup_walk = LookupWalk::XMatch, .reads_rest = true},
        {.name = "INDEX", .arg_kinds = {W, S, S, S}, .signature = "INDEX(array, row_num, [column_num], [area_num])", .description = "The value or reference at a position.", .min_args = 1, .max_args = 4, .implementation = fn_index, .category = FunctionCategory::Lookup, .lazy_form = LazyForm::Index},
        {.name = "ROWS", .arg_kinds = {W}, .signature = "ROWS(array)", .description = "Number of rows in a reference or array.", .min_args = 1, .max_args = 1, .implementation = fn_rows, .category = FunctionCategory::Lookup, .lazy_form = LazyForm::Rows},
        {.name = "COLUMNS", .arg_kinds = {W}, .signature = "COLUMNS(array)", .description = "Number of columns in a reference or array.", .min_args = 1, .max_args = 1, .implementation = fn_columns, .category = FunctionCategory::Lookup, .lazy_form = LazyForm::Columns},
        {.name = "TRANSPOSE", .arg_kinds = {W}, .signature = "TRANSPOSE(array)", .description = "Swaps the rows and columns of an array.", .min_args = 1, .max_args = 1, .implementation = fn_transpose, .category = FunctionCategory::Lookup, .sees_whole_range = true},
        {.name = "ADDRESS", .arg_kinds = {S}, .signature = "ADDRESS(row_num, column_num, [abs_num], [a1], [sheet_text])", .description = "Builds a cell address as text from row and column numbers.", .min_args = 2, .max_args = 5, .implementation = fn_address, .category = FunctionCategory::Lookup},
    };
    // clang-format on
}
#pragma GCC diagnostic pop

}  // namespace calvix::functions
