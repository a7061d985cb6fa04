// functions/text/case_map.h — LOWER, UPPER and PROPER: full Unicode case
// mappings, which may change the number of characters (ß upper-cases to SS).
#pragma once

#include <string>
#include <string_view>

#include "core/value.h"
#include "functions/args.h"
#include "functions/eval_context.h"

namespace calvix::functions {

// The whole text mapped with the language-neutral full mappings; lowering
// takes context into account (a capital sigma that ends a word becomes ς).
std::string upper_text(std::string_view text);
std::string lower_text(std::string_view text);

Value fn_lower(Args args, EvalContext& context);
Value fn_upper(Args args, EvalContext& context);
// The first letter of every run of letters upper-cased, the other letters
// lower-cased; anything that is not a letter (digits and apostrophes too)
// ends a run.
Value fn_proper(Args args, EvalContext& context);

}  // namespace calvix::functions
