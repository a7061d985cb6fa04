// calc/own_functions.h — OwnFunction: the thirty-three functions the
// evaluator implements itself, as one table of data: name, category,
// signature, help text, the argument counts each accepts and the form that
// runs it.
//
// These names need their arguments unevaluated (to evaluate lazily, to keep
// references, to bind names) or need the cell, the sheet or the workbook, so
// they are not catalogue entries. eval_call (calc/call_eval.h) finds a called
// name here first; the engine's function list reads the same rows next to the
// catalogue's entries. A row whose form is not in the evaluator yet has no
// form: its calls go on to the function catalogue like any other name.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "calc/eval_context.h"
#include "calc/operand.h"
#include "formula/expr.h"
#include "functions/catalogue_entry.h"
#include "functions/limits.h"

namespace calvix::calc {

// An own form: the call's node in, its result out (arguments unevaluated).
using OwnForm = Operand (*)(EvalContext& ctx, formula::Node call);

// Which argument counts a row accepts besides its bounds.
enum class ArgParity : std::uint8_t { Any = 0, Even = 1, Odd = 2 };

struct OwnFunction {
    std::string_view name;
    functions::FunctionCategory category;
    std::string_view signature;
    std::string_view description;
    // Accepted argument counts: min_args to max_args (kUnlimitedArgs: no
    // bound) with the parity. Arguments beyond those a form uses are
    // accepted and neither evaluated nor checked.
    std::uint32_t min_args = 0;
    std::uint32_t max_args = 0;
    ArgParity parity = ArgParity::Any;
    // True when the form checks the count itself (OFFSET must note its
    // volatility before anything else); the bounds above are then only what
    // the function list shows.
    bool form_checks_count = false;
    // The form, or null while it is not in the evaluator.
    OwnForm form = nullptr;

    bool accepts(std::uint64_t count) const noexcept {
        if (count < min_args || count > max_args) return false;
        if (parity == ArgParity::Even) return count % 2 == 0;
        if (parity == ArgParity::Odd) return count % 2 == 1;
        return true;
    }
};

// All own functions, in their fixed order.
std::span<const OwnFunction> own_functions() noexcept;

// The row of an own function by its exact upper-case name (as the parser
// stores call names), or null.
const OwnFunction* find_own_function(std::string_view name) noexcept;

}  // namespace calvix::calc
