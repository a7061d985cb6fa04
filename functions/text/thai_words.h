// functions/text/thai_words.h — numbers spelled in Thai: the number words
// and BAHTTEXT.
#pragma once

#include <string>
#include <string_view>

#include "core/value.h"
#include "functions/args.h"
#include "functions/eval_context.h"

namespace calvix::functions {

// The Thai words of the whole number written by the digits of `digits`
// (other characters and leading zeros skipped): groups of six digits joined
// by the word for million; "ศูนย์" when no digit is non-zero.
std::string thai_number_words(std::string_view digits);

// BAHTTEXT(number): the amount rounded to satang and spelled in baht and
// satang.
Value fn_bahttext(Args args, EvalContext& context);

}  // namespace calvix::functions
