// functions/forms/catalogue.cpp — the rows of the evaluator's own forms.
//
// The signatures and help texts are what the function list shows; the
// argument counts are those the evaluator accepts ("0 or more" where a form
// uses only its first arguments and ignores the rest).
#include "functions/forms/catalogue.h"

#include "functions/limits.h"
#include "functions/section_row.h"

namespace calvix::functions {

namespace {

// A function form of an operator: hidden from the function list, one
// argument, and (its reference known only when it runs) volatile.
FunctionEntry operator_form(std::string_view name, std::string_view signature,
                            std::string_view description, LazyForm form) {
    FunctionEntry row =
        form_row(name, signature, description, 1, 1, FunctionCategory::Lookup, form);
    row.listed = false;
    row.volatile_when_collected = true;
    return row;
}

}  // namespace

std::vector<FunctionEntry> forms_section() {
    constexpr std::uint32_t kAny = kUnlimitedArgs;
    using C = FunctionCategory;
    using F = LazyForm;
    const auto row = form_row;
    // clang-format off
    return {
        row("ROW", "ROW([reference])", "Row number of a reference.", 0, kAny, C::Lookup, F::Row),
        row("COLUMN", "COLUMN([reference])", "Column number of a reference.", 0, kAny, C::Lookup, F::Column),
        volatile_when_collected(row("OFFSET", "OFFSET(reference, rows, cols, [height], [width])", "A reference shifted from a starting point.", 3, 5, C::Lookup, F::Offset)),
        volatile_when_collected(row("INDIRECT", "INDIRECT(ref_text, [a1])", "The reference named by a text string.", 1, 2, C::Lookup, F::Indirect)),
        row("SUBTOTAL", "SUBTOTAL(function_num, ref1, ...)", "A subtotal that can skip hidden rows.", 2, kAny, C::MathTrig, F::Subtotal),
        row("AGGREGATE", "AGGREGATE(function_num, options, ref1, ...)", "An aggregate that can skip hidden rows and errors.", 3, kAny, C::MathTrig, F::Aggregate),
        row("LET", "LET(name1, value1, ..., calculation)", "Names intermediate results.", 3, kAny, C::Logical, F::Let),
        row("LAMBDA", "LAMBDA([parameter1, ...], calculation)", "Creates a reusable custom function.", 1, kAny, C::Logical, F::Lambda),
        row("MAP", "MAP(array1, ..., lambda)", "Applies a LAMBDA to each value.", 2, kAny, C::Logical, F::Map),
        row("REDUCE", "REDUCE(initial_value, array, lambda)", "Accumulates an array into one value.", 3, 3, C::Logical, F::Reduce),
        row("SCAN", "SCAN(initial_value, array, lambda)", "Running accumulation of an array.", 3, 3, C::Logical, F::Scan),
        row("BYROW", "BYROW(array, lambda)", "Applies a LAMBDA to each row.", 2, 2, C::Logical, F::ByRow),
        row("BYCOL", "BYCOL(array, lambda)", "Applies a LAMBDA to each column.", 2, 2, C::Logical, F::ByCol),
        row("MAKEARRAY", "MAKEARRAY(rows, cols, lambda)", "Builds an array from a LAMBDA.", 3, 3, C::Logical, F::MakeArray),
        volatile_when_collected(row("CELL", "CELL(info_type, [reference])", "Information about a cell.", 1, kAny, C::Information, F::Cell)),
        row("ISREF", "ISREF(value)", "TRUE for references.", 0, kAny, C::Information, F::IsRef),
        row("ISFORMULA", "ISFORMULA(reference)", "TRUE when the cell has a formula.", 0, kAny, C::Information, F::IsFormula),
        row("FORMULATEXT", "FORMULATEXT(reference)", "The formula of a cell as text.", 0, kAny, C::Lookup, F::FormulaText),
        row("SHEET", "SHEET([value])", "Sheet number.", 0, kAny, C::Information, F::Sheet),
        row("SHEETS", "SHEETS([reference])", "Number of sheets.", 0, kAny, C::Information, F::Sheets),
        row("AREAS", "AREAS(reference)", "Number of areas in a reference.", 1, kAny, C::Lookup, F::Areas),
        row("TRIMRANGE", "TRIMRANGE(range, [trim_rows], [trim_cols])", "A range or array without its blank outer rows and columns.", 1, 3, C::Lookup, F::TrimRange),
        row("ISOMITTED", "ISOMITTED(argument)", "TRUE when a LAMBDA argument was left out.", 0, kAny, C::Information, F::IsOmitted),
        operator_form("ANCHORARRAY", "ANCHORARRAY(reference)", "The spilled range of a cell.", F::Spill),
        operator_form("_TRO_LEADING", "_TRO_LEADING(range)", "A range without its leading blank rows and columns.", F::TrimLeading),
        operator_form("_TRO_TRAILING", "_TRO_TRAILING(range)", "A range without its trailing blank rows and columns.", F::TrimTrailing),
        operator_form("_TRO_ALL", "_TRO_ALL(range)", "A range without its blank outer rows and columns.", F::TrimAll),
    };
    // clang-format on
}

}  // namespace calvix::functions
