// calc/eval/call_forms.cpp — the table of the evaluator's own forms.
#include "calc/eval/call_forms.h"

#include <array>

#include "calc/eval/catalogue_call.h"
#include "calc/eval/cell_info.h"
#include "calc/eval/conditional_forms.h"
#include "calc/eval/evaluator.h"
#include "calc/eval/indirect.h"
#include "calc/eval/lambda_forms.h"
#include "calc/eval/operator_eval.h"
#include "calc/eval/operators.h"
#include "calc/eval/reference_functions.h"
#include "calc/eval/reference_info.h"
#include "calc/eval/subtotal_forms.h"
#include "model/workbook.h"

namespace calvix::calc {

namespace {

// Function forms that the parser keeps as calls where their operator form
// cannot stand (ANCHORARRAY over a range or a name, a trim function over a
// single cell or a name): evaluated as the operator over their one argument.
// Any other count is a call of a name no function has.
template <formula::UnaryOp op>
Operand operator_call(EvalState& ctx, formula::Node call) {
    if (call.arg_count() != 1) return call_unknown_function(ctx, call.name(), call);
    return eval_unary_node(ctx, op, call.arg(0));
}

// TEXT(value, format_text): both evaluated, formatted element by element in
// the workbook's date system.
Operand eval_text(EvalState& ctx, formula::Node call) {
    const Value value = eval_value(ctx, call.arg(0));
    const Value format = eval_value(ctx, call.arg(1));
    const bool date1904 = model::is_1904(ctx.host->workbook().date_system);
    return broadcast_text_format(value, format, date1904);
}

constexpr std::size_t kForms = static_cast<std::size_t>(functions::LazyForm::TrimAll) + 1;

// Indexed by LazyForm.
constexpr std::array<CallForm, kForms> kCallForms{{
    {nullptr, FormCount::Row},                                    // None
    {eval_if, FormCount::FromOne},                                // If
    {eval_ifs, FormCount::Even},                                  // Ifs
    {eval_iferror, FormCount::Row},                               // IfError
    {eval_ifna, FormCount::Row},                                  // IfNa
    {eval_choose, FormCount::Row},                                // Choose
    {eval_switch, FormCount::Row},                                // Switch
    {eval_text, FormCount::Row},                                  // Text
    {eval_offset, FormCount::Itself},                             // Offset
    {eval_index, FormCount::Itself},                              // Index
    {eval_let, FormCount::Odd},                                   // Let
    {eval_lambda, FormCount::Row},                                // Lambda
    {eval_map, FormCount::Row},                                   // Map
    {eval_reduce, FormCount::Row},                                // Reduce
    {eval_scan, FormCount::Row},                                  // Scan
    {eval_byrow, FormCount::Row},                                 // ByRow
    {eval_bycol, FormCount::Row},                                 // ByCol
    {eval_makearray, FormCount::Row},                             // MakeArray
    {eval_isomitted, FormCount::Row},                             // IsOmitted
    {eval_subtotal, FormCount::Row},                              // Subtotal
    {eval_aggregate, FormCount::Row},                             // Aggregate
    {eval_row, FormCount::Row},                                   // Row
    {eval_column, FormCount::Row},                                // Column
    {eval_rows, FormCount::Row},                                  // Rows
    {eval_columns, FormCount::Row},                               // Columns
    {eval_areas, FormCount::Row},                                 // Areas
    {eval_isref, FormCount::Row},                                 // IsRef
    {eval_sheet, FormCount::Row},                                 // Sheet
    {eval_sheets, FormCount::Row},                                // Sheets
    {eval_isformula, FormCount::Row},                             // IsFormula
    {eval_formulatext, FormCount::Row},                           // FormulaText
    {eval_cell, FormCount::Row},                                  // Cell
    {eval_indirect, FormCount::Itself},                           // Indirect
    {eval_trimrange, FormCount::Row},                             // TrimRange
    {nullptr, FormCount::Row},                                    // NotBuilt
    {eval_xlookup_reference, FormCount::Itself},                  // XLookupReference
    {operator_call<formula::UnaryOp::Spill>, FormCount::Itself},  // Spill
    {operator_call<formula::UnaryOp::TrimLeading>, FormCount::Itself},
    {operator_call<formula::UnaryOp::TrimTrailing>, FormCount::Itself},
    {operator_call<formula::UnaryOp::TrimAll>, FormCount::Itself},
}};

}  // namespace

const CallForm& call_form(functions::LazyForm form) noexcept {
    return kCallForms[static_cast<std::size_t>(form)];
}

bool form_accepts(const CallForm& form, const functions::FunctionEntry& row,
                  std::uint64_t count) noexcept {
    const std::uint64_t min = form.count == FormCount::FromOne ? 1 : row.min_args;
    switch (form.count) {
        case FormCount::Itself:
            return true;
        case FormCount::Even:
            return count >= min && count <= row.max_args && count % 2 == 0;
        case FormCount::Odd:
            return count >= min && count <= row.max_args && count % 2 == 1;
        case FormCount::Row:
        case FormCount::FromOne:
            return count >= min && count <= row.max_args;
    }
    return false;
}

}  // namespace calvix::calc
