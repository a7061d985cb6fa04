// functions/logical/logical.h — the logical functions AND, OR, XOR, NOT, TRUE
// and FALSE, and collect_logicals, the reader AND, OR and XOR share.
//
// AND, OR and XOR take their arguments whole, so ranges and arrays arrive as
// arrays; the catalogue rows that point here are in the information
// section (functions/information/catalogue.cpp).
#pragma once

#include <cstddef>
#include <vector>

#include "core/expected.h"
#include "core/value.h"
#include "functions/args.h"
#include "functions/eval_context.h"

namespace calvix::functions {

// The logicals of all arguments in order (arrays row by row). Numbers count
// as TRUE unless 0, logicals as themselves; text and blanks read from cells
// and the text, blanks and nested arrays inside arrays are skipped; a written
// blank is FALSE and written text must read TRUE or FALSE (else #VALUE!).
// The first error met, direct or inside an array, is the result.
[[nodiscard]] calvix::Expected<std::vector<bool>, ErrorKind> collect_logicals(Args args);

Value fn_and(Args args, EvalContext& context);
Value fn_or(Args args, EvalContext& context);
Value fn_xor(Args args, EvalContext& context);
Value fn_not(Args args, EvalContext& context);
Value fn_true(Args args, EvalContext& context);
Value fn_false(Args args, EvalContext& context);

}  // namespace calvix::functions
