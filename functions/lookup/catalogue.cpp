// functions/lookup/catalogue.cpp — the rows of the lookup and reference
// section.
#include "functions/lookup/catalogue.h"

#include "functions/lookup/address.h"
#include "functions/lookup/array_shape.h"
#include "functions/lookup/index_function.h"
#include "functions/lookup/lookup_functions.h"
#include "functions/lookup/transpose.h"
#include "functions/section_row.h"

namespace calvix::functions {

namespace {

constexpr ArgKind S = ArgKind::Scalar;
constexpr ArgKind W = ArgKind::Whole;

// A Lookup row with one kind per position.
FunctionEntry row(std::string_view name, std::string_view signature, std::string_view description,
                  std::uint32_t min_args, std::uint32_t max_args, std::vector<ArgKind> kinds,
                  FunctionImpl implementation) {
    FunctionEntry made = section_row(name, signature, description, min_args, max_args,
                                     kinds.front(), FunctionCategory::Lookup, implementation);
    made.arg_kinds = std::move(kinds);
    return made;
}

FunctionEntry with_form(FunctionEntry made, LazyForm form) {
    made.lazy_form = form;
    return made;
}

FunctionEntry walking(FunctionEntry made, LookupWalk walk) {
    made.lookup_walk = walk;
    return made;
}

}  // namespace

std::vector<FunctionEntry> lookup_section() {
    // clang-format off
    return {
        walking(row("VLOOKUP", "VLOOKUP(lookup_value, table_array, col_index_num, [range_lookup])", "Finds a value in the first column of a table and returns the value in the same row of another column.", 3, 4, {S, W, S, S}, fn_vlookup), LookupWalk::Vertical),
        walking(row("HLOOKUP", "HLOOKUP(lookup_value, table_array, row_index_num, [range_lookup])", "Finds a value in the first row of a table and returns the value in the same column of another row.", 3, 4, {S, W, S, S}, fn_hlookup), LookupWalk::Horizontal),
        row("LOOKUP", "LOOKUP(lookup_value, lookup_vector, [result_vector])", "Approximate lookup in a sorted vector or the first row/column of an array.", 2, 3, {S, W, W}, fn_lookup),
        walking(row("MATCH", "MATCH(lookup_value, lookup_array, [match_type])", "Returns the 1-based position of a value in a row or column.", 2, 3, {S, W, S}, fn_match), LookupWalk::Match),
        with_form(row("XLOOKUP", "XLOOKUP(lookup_value, lookup_array, return_array, [if_not_found], [match_mode], [search_mode])", "Searches a row or column and returns the matching item, row or column from another array.", 3, 6, {S, W, W, W, W, W}, fn_xlookup), LazyForm::XLookupReference),
        walking(row("XMATCH", "XMATCH(lookup_value, lookup_array, [match_mode], [search_mode])", "Returns the position of a value in a row or column with flexible match and search modes.", 2, 4, {S, W, S, S}, fn_xmatch), LookupWalk::XMatch),
        with_form(row("INDEX", "INDEX(array, row_num, [column_num], [area_num])", "The value or reference at a position.", 1, 4, {W, S, S, S}, fn_index), LazyForm::Index),
        with_form(row("ROWS", "ROWS(array)", "Number of rows in a reference or array.", 1, 1, {W}, fn_rows), LazyForm::Rows),
        with_form(row("COLUMNS", "COLUMNS(array)", "Number of columns in a reference or array.", 1, 1, {W}, fn_columns), LazyForm::Columns),
        row("TRANSPOSE", "TRANSPOSE(array)", "Swaps the rows and columns of an array.", 1, 1, {W}, fn_transpose),
        row("ADDRESS", "ADDRESS(row_num, column_num, [abs_num], [a1], [sheet_text])", "Builds a cell address as text from row and column numbers.", 2, 5, {S}, fn_address),
    };
    // clang-format on
}

}  // namespace calvix::functions
