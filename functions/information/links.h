// functions/information/links.h — HYPERLINK and ENCODEURL, the functions
// that build a link or the text of a URL.
#pragma once

#include <string>
#include <string_view>

#include "core/value.h"
#include "functions/args.h"
#include "functions/eval_context.h"

namespace calvix::functions {

// The value a HYPERLINK cell shows: the friendly name when one is given (a
// blank cell named there shows 0), else the link location itself. It
// records nothing and opens nothing.
Value fn_hyperlink(Args args, EvalContext& context);

// Every UTF-8 byte other than A–Z, a–z, 0–9, '-', '.', '_' and '~' as '%'
// and two upper-case hexadecimal digits.
std::string encode_url(std::string_view text);

// ENCODEURL: encode_url of the argument read as text.
Value fn_encodeurl(Args args, EvalContext& context);

}  // namespace calvix::functions
