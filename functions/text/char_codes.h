// functions/text/char_codes.h — CHAR and CODE (the Windows-1252 code page,
// the same on every platform and in every locale), UNICHAR and UNICODE.
#pragma once

#include <optional>

#include "core/value.h"
#include "functions/args.h"
#include "functions/eval_context.h"

namespace calvix::functions {

// The character of a Windows-1252 byte (0x81, 0x8D, 0x8F, 0x90 and 0x9D
// stand for the C1 controls of the same value).
char32_t windows_1252_char(unsigned char byte) noexcept;
// The Windows-1252 byte of a character, none when the code page lacks it.
std::optional<unsigned char> windows_1252_byte(char32_t c) noexcept;

// CHAR(number): the character of byte 1…255, else #VALUE!.
Value fn_char(Args args, EvalContext& context);
// CODE(text): the byte of the first character, 63 when the code page lacks it.
Value fn_code(Args args, EvalContext& context);
// UNICHAR(number): the character of code point 1…U+10FFFF; a surrogate #N/A.
Value fn_unichar(Args args, EvalContext& context);
// UNICODE(text): the code point of the first character.
Value fn_unicode(Args args, EvalContext& context);

}  // namespace calvix::functions
