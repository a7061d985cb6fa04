// calc/own_functions.cpp — the table of the evaluator's own functions and
// the lookup of a called name in it.
#include "calc/own_functions.h"

#include <array>

#include "calc/conditional_forms.h"
#include "calc/lambda_forms.h"
#include "calc/reference_functions.h"

namespace calvix::calc {

namespace {

using functions::FunctionCategory;
using functions::kUnlimitedArgs;

// Short name for the max_args column, so that the rows stay readable. It lifts only the upper
// bound: min_args and the parity still apply in OwnFunction::accepts. IFS has a minimum of 2 and
// Even, so it takes 2, 4 or 6 arguments and turns down 3; LET has a minimum of 3 and Odd, so it
// takes 3 or 5 and turns down 4. It is unrelated to ArgParity::Any, which lifts the parity rule
// and leaves both bounds in place.
constexpr std::uint32_t kAny = kUnlimitedArgs;

// Rows without a form (ROW, COLUMN, ROWS, COLUMNS, INDIRECT, SUBTOTAL,
// AGGREGATE, CELL, ISREF, ISFORMULA, FORMULATEXT, SHEET, SHEETS, AREAS,
// TRIMRANGE) are not in the evaluator yet: until their forms are, their calls
// go to the catalogue (where most of them are unknown: #NAME?).
constexpr std::array<OwnFunction, 33> kOwnFunctions{{
    {"IF", FunctionCategory::Logical, "IF(logical_test, [value_if_true], [value_if_false])",
     "Returns one value if a condition is true and another if it's false.", 1, 3, ArgParity::Any, false, eval_if},
    {"IFS", FunctionCategory::Logical, "IFS(test1, value1, ...)", "Returns the value of the first true condition.", 2,
     kAny, ArgParity::Even, false, eval_ifs},
    {"IFERROR", FunctionCategory::Logical, "IFERROR(value, value_if_error)",
     "Returns a fallback when a value is an error.", 2, 2, ArgParity::Any, false, eval_iferror},
    {"IFNA", FunctionCategory::Logical, "IFNA(value, value_if_na)", "Returns a fallback when a value is #N/A.", 2, 2,
     ArgParity::Any, false, eval_ifna},
    {"CHOOSE", FunctionCategory::Lookup, "CHOOSE(index_num, value1, [value2], ...)",
     "Picks a value from a list by position.", 2, kAny, ArgParity::Any, false, eval_choose},
    {"SWITCH", FunctionCategory::Logical, "SWITCH(expression, value1, result1, ..., [default])",
     "Matches a value against a list of cases.", 3, kAny, ArgParity::Any, false, eval_switch},
    {"ROW", FunctionCategory::Lookup, "ROW([reference])", "Row number of a reference.", 0, kAny, ArgParity::Any,
     false, nullptr},
    {"COLUMN", FunctionCategory::Lookup, "COLUMN([reference])", "Column number of a reference.", 0, kAny,
     ArgParity::Any, false, nullptr},
    {"ROWS", FunctionCategory::Lookup, "ROWS(array)", "Number of rows in a reference or array.", 1, 1, ArgParity::Any,
     false, nullptr},
    {"COLUMNS", FunctionCategory::Lookup, "COLUMNS(array)", "Number of columns in a reference or array.", 1, 1,
     ArgParity::Any, false, nullptr},
    {"OFFSET", FunctionCategory::Lookup, "OFFSET(reference, rows, cols, [height], [width])",
     "A reference shifted from a starting point.", 3, 5, ArgParity::Any, true, eval_offset},
    {"INDIRECT", FunctionCategory::Lookup, "INDIRECT(ref_text, [a1])", "The reference named by a text string.", 1, 2,
     ArgParity::Any, false, nullptr},
    {"INDEX", FunctionCategory::Lookup, "INDEX(array, row_num, [column_num], [area_num])",
     "The value or reference at a position.", 1, 4, ArgParity::Any, true, eval_index},
    {"SUBTOTAL", FunctionCategory::MathTrig, "SUBTOTAL(function_num, ref1, ...)",
     "A subtotal that can skip hidden rows.", 2, kAny, ArgParity::Any, false, nullptr},
    {"AGGREGATE", FunctionCategory::MathTrig, "AGGREGATE(function_num, options, ref1, ...)",
     "An aggregate that can skip hidden rows and errors.", 3, kAny, ArgParity::Any, false, nullptr},
    {"TEXT", FunctionCategory::Text, "TEXT(value, format_text)", "Formats a number as text.", 2, 2, ArgParity::Any,
     false, eval_text},
    {"LET", FunctionCategory::Logical, "LET(name1, value1, ..., calculation)", "Names intermediate results.", 3, kAny,
     ArgParity::Odd, false, eval_let},
    {"LAMBDA", FunctionCategory::Logical, "LAMBDA([parameter1, ...], calculation)",
     "Creates a reusable custom function.", 1, kAny, ArgParity::Any, false, eval_lambda},
    {"MAP", FunctionCategory::Logical, "MAP(array1, ..., lambda)", "Applies a LAMBDA to each value.", 2, kAny,
     ArgParity::Any, false, eval_map},
    {"REDUCE", FunctionCategory::Logical, "REDUCE(initial_value, array, lambda)",
     "Accumulates an array into one value.", 3, 3, ArgParity::Any, false, eval_reduce},
    {"SCAN", FunctionCategory::Logical, "SCAN(initial_value, array, lambda)", "Running accumulation of an array.", 3,
     3, ArgParity::Any, false, eval_scan},
    {"BYROW", FunctionCategory::Logical, "BYROW(array, lambda)", "Applies a LAMBDA to each row.", 2, 2,
     ArgParity::Any, false, eval_byrow},
    {"BYCOL", FunctionCategory::Logical, "BYCOL(array, lambda)", "Applies a LAMBDA to each column.", 2, 2,
     ArgParity::Any, false, eval_bycol},
    {"MAKEARRAY", FunctionCategory::Logical, "MAKEARRAY(rows, cols, lambda)", "Builds an array from a LAMBDA.", 3, 3,
     ArgParity::Any, false, eval_makearray},
    {"CELL", FunctionCategory::Information, "CELL(info_type, [reference])", "Information about a cell.", 1, kAny,
     ArgParity::Any, false, nullptr},
    {"ISREF", FunctionCategory::Information, "ISREF(value)", "TRUE for references.", 0, kAny, ArgParity::Any, false,
     nullptr},
    {"ISFORMULA", FunctionCategory::Information, "ISFORMULA(reference)", "TRUE when the cell has a formula.", 0, kAny,
     ArgParity::Any, false, nullptr},
    {"FORMULATEXT", FunctionCategory::Lookup, "FORMULATEXT(reference)", "The formula of a cell as text.", 0, kAny,
     ArgParity::Any, false, nullptr},
    {"SHEET", FunctionCategory::Information, "SHEET([value])", "Sheet number.", 0, kAny, ArgParity::Any, false,
     nullptr},
    {"SHEETS", FunctionCategory::Information, "SHEETS([reference])", "Number of sheets.", 0, kAny, ArgParity::Any,
     false, nullptr},
    {"AREAS", FunctionCategory::Lookup, "AREAS(reference)", "Number of areas in a reference.", 1, kAny,
     ArgParity::Any, false, nullptr},
    {"TRIMRANGE", FunctionCategory::Lookup, "TRIMRANGE(range, [trim_rows], [trim_cols])",
     "A range or array without its blank outer rows and columns.", 1, 3, ArgParity::Any, false, nullptr},
    {"ISOMITTED", FunctionCategory::Information, "ISOMITTED(argument)", "TRUE when a LAMBDA argument was left out.", 0,
     kAny, ArgParity::Any, false, eval_isomitted},
}};

// Own names run from 2 to 11 characters; anything else is not one.
constexpr std::size_t kShortestName = 2;
// Both lengths are written by hand from the table: IF has 2 characters and FORMULATEXT has 11.
// Nothing checks them against the rows, so a new row with a name of 12 characters needs this
// raised too; otherwise own_functions would list it while find_own_function returned null for it.
constexpr std::size_t kLongestName = 11;

}  // namespace

// The span views the static table without copying it, so it stays valid for the whole run. Its
// length is the 33 of the array's type, not a count of the rows written: taking a row out without
// lowering that number would leave a last element with an empty name and a null form in the list.
std::span<const OwnFunction> own_functions() noexcept { return kOwnFunctions; }

// Gives a pointer into the static table, which the caller does not own. A row that is found is not
// yet a call that can run: `form` is null for ROW or CELL, for example, and the argument count is
// not looked at here, so the caller has both to check. The comparison is exact, so "if" finds
// nothing where "IF" finds its row.
const OwnFunction* find_own_function(std::string_view name) noexcept {
    // Turns away names that no row can equal, the empty one included, before any text is compared.
    // It changes no result while the two bounds cover every row; it only spares the walk over the
    // table.
    if (name.size() < kShortestName || name.size() > kLongestName) return nullptr;
    // The loop variable has to be a reference: the address returned must be that of the table's
    // element, not of a copy that ends with the loop. The names are distinct, so the order of the
    // rows does not affect which one is found.
    for (const OwnFunction& fn : kOwnFunctions)
        if (fn.name == name) return &fn;
    // Reached by a name of fitting length that no row has: "SUM" passes the length test, is
    // compared with all 33 rows and ends here. Null therefore means "not an own function", which
    // differs from a row whose form is null.
    return nullptr;
}

}  // namespace calvix::calc
