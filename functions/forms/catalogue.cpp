// functions/forms/catalogue.cpp — the rows of the evaluator's own forms.
//
// The signatures and help texts are what the function list shows; the
// argument counts are those the evaluator accepts ("0 or more" where a form
// uses only its first arguments and ignores the rest).
#include "functions/forms/catalogue.h"

#include "functions/limits.h"

namespace calvix::functions {

// GCC 12 warns of every field a designated initializer leaves out, which is
// what the rows' form is for.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
std::vector<FunctionEntry> forms_section() {
    // Each row gives this one kind, even OFFSET, which takes up to five arguments. No row sets an
    // implementation: lazy_form is what ties a name to its behaviour, so a new row needs its own F
    // value and a copied row must not keep the old one. Designated initializers have to follow the
    // order in which FunctionEntry declares its fields, or the row does not compile; a field left
    // out takes the struct's default. The four operator rows at the end set listed to false, while
    // the rows before them leave listed at that default.
    constexpr ArgKind W = ArgKind::Whole;
    // Used as max_args where a call may hold any number of arguments. For LET, LAMBDA, MAP,
    // SUBTOTAL and AGGREGATE the signature itself is open-ended. ROW, SHEET or ISREF show one
    // argument at most yet accept more, so ROW(A1, B1) passes the count check with 2 arguments;
    // lowering the limit to the 1 in the signature would turn such calls away. Forms with a fixed
    // shape give exact bounds: REDUCE has 3 and 3, OFFSET 3 and 5 for its optional height and
    // width. The minimum follows the shortest useful call, so LET needs 3: a name, a value and the
    // calculation.
    constexpr std::uint32_t kAny = kUnlimitedArgs;
    using C = FunctionCategory;
    using F = LazyForm;
    // clang-format off
    return {
        {.name = "ROW", .arg_kinds = {W}, .signature = "ROW([reference])", .description = "Row number of a reference.", .min_args = 0, .max_args = kAny, .category = C::Lookup, .lazy_form = F::Row},
        {.name = "COLUMN", .arg_kinds = {W}, .signature = "COLUMN([reference])", .description = "Column number of a reference.", .min_args = 0, .max_args = kAny, .category = C::Lookup, .lazy_form = F::Column},
        {.name = "OFFSET", .arg_kinds = {W}, .signature = "OFFSET(reference, rows, cols, [height], [width])", .description = "A reference shifted from a starting point.", .min_args = 3, .max_args = 5, .category = C::Lookup, .lazy_form = F::Offset, .volatile_when_collected = true},
        {.name = "INDIRECT", .arg_kinds = {W}, .signature = "INDIRECT(ref_text, [a1])", .description = "The reference named by a text string.", .min_args = 1, .max_args = 2, .category = C::Lookup, .lazy_form = F::Indirect, .volatile_when_collected = true},
        {.name = "SUBTOTAL", .arg_kinds = {W}, .signature = "SUBTOTAL(function_num, ref1, ...)", .description = "A subtotal that can skip hidden rows.", .min_args = 2, .max_args = kAny, .category = C::MathTrig, .lazy_form = F::Subtotal},
        {.name = "AGGREGATE", .arg_kinds = {W}, .signature = "AGGREGATE(function_num, options, ref1, ...)", .description = "An aggregate that can skip hidden rows and errors.", .min_args = 3, .max_args = kAny, .category = C::MathTrig, .lazy_form = F::Aggregate},
        {.name = "LET", .arg_kinds = {W}, .signature = "LET(name1, value1, ..., calculation)", .description = "Names intermediate results.", .min_args = 3, .max_args = kAny, .category = C::Logical, .lazy_form = F::Let},
        {.name = "LAMBDA", .arg_kinds = {W}, .signature = "LAMBDA([parameter1, ...], calculation)", .description = "Creates a reusable custom function.", .min_args = 1, .max_args = kAny, .category = C::Logical, .lazy_form = F::Lambda},
        {.name = "MAP", .arg_kinds = {W}, .signature = "MAP(array1, ..., lambda)", .description = "Applies a LAMBDA to each value.", .min_args = 2, .max_args = kAny, .category = C::Logical, .lazy_form = F::Map},
        {.name = "REDUCE", .arg_kinds = {W}, .signature = "REDUCE(initial_value, array, lambda)", .description = "Accumulates an array into one value.", .min_args = 3, .max_args = 3, .category = C::Logical, .lazy_form = F::Reduce},
        {.name = "SCAN", .arg_kinds = {W}, .signature = "SCAN(initial_value, array, lambda)", .description = "Running accumulation of an array.", .min_args = 3, .max_args = 3, .category = C::Logical, .lazy_form = F::Scan},
        {.name = "BYROW", .arg_kinds = {W}, .signature = "BYROW(array, lambda)", .description = "Applies a LAMBDA to each row.", .min_args = 2, .max_args = 2, .category = C::Logical, .lazy_form = F::ByRow},
        {.name = "BYCOL", .arg_kinds = {W}, .signature = "BYCOL(array, lambda)", .description = "Applies a LAMBDA to each column.", .min_args = 2, .max_args = 2, .category = C::Logical, .lazy_form = F::ByCol},
        {.name = "MAKEARRAY", .arg_kinds = {W}, .signature = "MAKEARRAY(rows, cols, lambda)", .description = "Builds an array from a LAMBDA.", .min_args = 3, .max_args = 3, .category = C::Logical, .lazy_form = F::MakeArray},
        {.name = "CELL", .arg_kinds = {W}, .signature = "CELL(info_type, [reference])", .description = "Information about a cell.", .min_args = 1, .max_args = kAny, .category = C::Information, .lazy_form = F::Cell, .volatile_when_collected = true},
        {.name = "ISREF", .arg_kinds = {W}, .signature = "ISREF(value)", .description = "TRUE for references.", .min_args = 0, .max_args = kAny, .category = C::Information, .lazy_form = F::IsRef},
        {.name = "ISFORMULA", .arg_kinds = {W}, .signature = "ISFORMULA(reference)", .description = "TRUE when the cell has a formula.", .min_args = 0, .max_args = kAny, .category = C::Information, .lazy_form = F::IsFormula},
        {.name = "FORMULATEXT", .arg_kinds = {W}, .signature = "FORMULATEXT(reference)", .description = "The formula of a cell as text.", .min_args = 0, .max_args = kAny, .category = C::Lookup, .lazy_form = F::FormulaText},
        {.name = "SHEET", .arg_kinds = {W}, .signature = "SHEET([value])", .description = "Sheet number.", .min_args = 0, .max_args = kAny, .category = C::Information, .lazy_form = F::Sheet},
        {.name = "SHEETS", .arg_kinds = {W}, .signature = "SHEETS([reference])", .description = "Number of sheets.", .min_args = 0, .max_args = kAny, .category = C::Information, .lazy_form = F::Sheets},
        {.name = "AREAS", .arg_kinds = {W}, .signature = "AREAS(reference)", .description = "Number of areas in a reference.", .min_args = 1, .max_args = kAny, .category = C::Lookup, .lazy_form = F::Areas},
        {.name = "TRIMRANGE", .arg_kinds = {W}, .signature = "TRIMRANGE(range, [trim_rows], [trim_cols])", .description = "A range or array without its blank outer rows and columns.", .min_args = 1, .max_args = 3, .category = C::Lookup, .lazy_form = F::TrimRange},
        {.name = "ISOMITTED", .arg_kinds = {W}, .signature = "ISOMITTED(argument)", .description = "TRUE when a LAMBDA argument was left out.", .min_args = 0, .max_args = kAny, .category = C::Information, .lazy_form = F::IsOmitted},
        {.name = "ANCHORARRAY", .arg_kinds = {W}, .signature = "ANCHORARRAY(reference)", .description = "The spilled range of a cell.", .min_args = 1, .max_args = 1, .category = FunctionCategory::Lookup, .lazy_form = F::Spill, .volatile_when_collected = true, .listed = false},
        {.name = "_TRO_LEADING", .arg_kinds = {W}, .signature = "_TRO_LEADING(range)", .description = "A range without its leading blank rows and columns.", .min_args = 1, .max_args = 1, .category = FunctionCategory::Lookup, .lazy_form = F::TrimLeading, .volatile_when_collected = true, .listed = false},
        {.name = "_TRO_TRAILING", .arg_kinds = {W}, .signature = "_TRO_TRAILING(range)", .description = "A range without its trailing blank rows and columns.", .min_args = 1, .max_args = 1, .category = FunctionCategory::Lookup, .lazy_form = F::TrimTrailing, .volatile_when_collected = true, .listed = false},
        {.name = "_TRO_ALL", .arg_kinds = {W}, .signature = "_TRO_ALL(range)", .description = "A range without its blank outer rows and columns.", .min_args = 1, .max_args = 1, .category = FunctionCategory::Lookup, .lazy_form = F::TrimAll, .volatile_when_collected = true, .listed = false},
    };
    // clang-format on
}
#pragma GCC diagnostic pop

}  // namespace calvix::functions
