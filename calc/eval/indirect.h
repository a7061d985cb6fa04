// calc/eval/indirect.h — INDIRECT(ref_text, [a1]): the reference a text names.
//
// The text is parsed as a formula and must be a reference, a defined name or
// a structured reference, or such forms joined by ":" (Data!A1:Data!A6),
// nothing else (no other operators, no calls); with a1
// FALSE it is first rewritten from R1C1 notation relative to the current
// cell. A sheet name that starts with a digit may stand unquoted at the
// text's start ("1S!A1") when the workbook has that sheet. What the text
// names is known only when it runs, so every formula that calls INDIRECT is
// volatile.
#pragma once

#include <cstddef>
#include <cstdint>

#include "calc/base/operand.h"
#include "calc/eval/eval_state.h"
#include "core/value.h"
#include "formula/expr.h"

namespace calvix::calc {

// An INDIRECT call whose reference is known before it runs: the call gives
// it without reading its text. A call lifted over several texts
// (indirect_lift.h) pins each reference in turn; pins chain outward. A pin
// holds only where it was set: the same node reached again inside a LAMBDA
// application or a LET scope below (a recursive LAMBDA) reads its text.
struct IndirectPin {
    formula::Node call;
    Operand reference;
    std::uint64_t lambda_depth = 0;
    std::size_t scope_count = 0;
    const IndirectPin* outer = nullptr;
};

// The pin set for `call` where the walk now stands, or none.
const IndirectPin* indirect_pin(const EvalState& ctx, formula::Node call) noexcept;

// Notes volatility first, then checks the count (1 or 2, else #VALUE!). A
// pinned call gives its pinned reference. A text that does not parse, is
// not a reference form or does not give a reference (an unknown sheet,
// another workbook, a name holding a value) is #REF!; an error in either
// argument's reading is itself; an array of more than one text #VALUE!.
Operand eval_indirect(EvalState& ctx, formula::Node call);

// The reference one text (a value reduced to a scalar) names, read as the
// INDIRECT `call` reads its text (its a1 argument evaluated again).
Operand indirect_of_text(EvalState& ctx, formula::Node call, const Value& ref_text);

// Whether a text argument holds several texts (an array of more than one
// element).
bool names_several(const Value& ref_text) noexcept;

}  // namespace calvix::calc
