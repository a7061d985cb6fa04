// engine/files/plain_number.h — numbers as the file writers print them: the
// shortest digits that read back as the same value, never in exponent form.
#pragma once

#include <string>

namespace calvix::engine {

// A value that is not finite is written as "0".
void append_plain_number(std::string& out, double x);
// The same with single-precision digits (widths and heights kept as float).
void append_plain_number(std::string& out, float x);

}  // namespace calvix::engine
