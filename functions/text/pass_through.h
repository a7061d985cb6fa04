// functions/text/pass_through.h — the functions that hand a text back
// unchanged or compare texts as they are: ASC, DBCS, JIS, PHONETIC, T,
// EXACT, and REPT, which repeats one.
#pragma once

#include "core/value.h"
#include "functions/args.h"
#include "functions/eval_context.h"

namespace calvix::functions {

// ASC, DBCS, JIS and PHONETIC: the argument read as text, unchanged (no
// width conversion is made).
Value fn_text_passthrough(Args args, EvalContext& context);
// T(value): a text as it is, an error as it is, anything else "".
Value fn_t(Args args, EvalContext& context);
// EXACT(text1, text2): byte-for-byte equality of the two texts.
Value fn_exact(Args args, EvalContext& context);
// REPT(text, number_times): the text repeated; a result over 32,767
// characters is refused before anything is built.
Value fn_rept(Args args, EvalContext& context);

}  // namespace calvix::functions
