// functions/arrays/catalogue.cpp — the rows of the dynamic-array section.
#include "functions/arrays/catalogue.h"

#include <iterator>

#include "functions/arrays/shape_functions.h"
#include "functions/arrays/sort_rows.h"
#include "functions/limits.h"
#include "functions/section_row.h"

namespace calvix::functions {

namespace {

constexpr std::uint32_t kAny = kUnlimitedArgs;

FunctionEntry row(std::string_view name, std::string_view signature, std::string_view description,
                  std::uint32_t min_args, std::uint32_t max_args, FunctionCategory category,
                  FunctionImpl implementation) {
    return section_row(name, signature, description, min_args, max_args, ArgKind::Whole, category,
                       implementation);
}

FunctionEntry made_volatile(FunctionEntry made) {
    made.is_volatile = true;
    return made;
}

}  // namespace

std::vector<FunctionEntry> arrays_section() {
    using C = FunctionCategory;
    // FILTER, SORT, SORTBY and UNIQUE come first, in that order.
    std::vector<FunctionEntry> rows = sort_filter_rows();
    // clang-format off
    const FunctionEntry shaping[] = {
        row("SEQUENCE", "SEQUENCE(rows, [columns], [start], [step])", "Builds an array of evenly stepped numbers.", 1, 4, C::MathTrig, fn_sequence),
        made_volatile(row("RANDARRAY", "RANDARRAY([rows], [columns], [min], [max], [whole_number])", "Builds an array of random numbers in a range.", 0, 5, C::MathTrig, fn_randarray)),
        row("VSTACK", "VSTACK(array1, [array2], ...)", "Stacks arrays on top of each other.", 1, kAny, C::Lookup, fn_vstack),
        row("HSTACK", "HSTACK(array1, [array2], ...)", "Places arrays side by side.", 1, kAny, C::Lookup, fn_hstack),
        row("TOROW", "TOROW(array, [ignore], [scan_by_column])", "Flattens an array into a single row, optionally skipping blanks or errors.", 1, 3, C::Lookup, fn_torow),
        row("TOCOL", "TOCOL(array, [ignore], [scan_by_column])", "Flattens an array into a single column, optionally skipping blanks or errors.", 1, 3, C::Lookup, fn_tocol),
        row("WRAPROWS", "WRAPROWS(vector, wrap_count, [pad_with])", "Breaks a row or column into rows of the given length.", 2, 3, C::Lookup, fn_wraprows),
        row("WRAPCOLS", "WRAPCOLS(vector, wrap_count, [pad_with])", "Breaks a row or column into columns of the given length.", 2, 3, C::Lookup, fn_wrapcols),
        row("TAKE", "TAKE(array, rows, [columns])", "Keeps rows or columns from the start (or end) of an array.", 2, 3, C::Lookup, fn_take),
        row("DROP", "DROP(array, rows, [columns])", "Removes rows or columns from the start (or end) of an array.", 2, 3, C::Lookup, fn_drop),
        row("CHOOSEROWS", "CHOOSEROWS(array, row_num1, [row_num2], ...)", "Picks rows of an array by position (negative counts from the end).", 2, kAny, C::Lookup, fn_chooserows),
        row("CHOOSECOLS", "CHOOSECOLS(array, col_num1, [col_num2], ...)", "Picks columns of an array by position (negative counts from the end).", 2, kAny, C::Lookup, fn_choosecols),
        row("EXPAND", "EXPAND(array, rows, [columns], [pad_with])", "Grows an array to the given size, filling new cells with a pad value.", 2, 4, C::Lookup, fn_expand),
    };
    // clang-format on
    rows.insert(rows.end(), std::begin(shaping), std::end(shaping));
    // GROUPBY and PIVOTBY close the section.
    for (FunctionEntry& row : groupby_rows()) rows.push_back(std::move(row));
    return rows;
}

}  // namespace calvix::functions
