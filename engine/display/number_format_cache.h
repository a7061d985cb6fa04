// engine/display/number_format_cache.h — the process-wide cache of compiled
// number formats that every display, copy and measuring path shares.
//
// One map from the exact code text to its compiled, immutable format, behind
// one lock. Compiling happens outside the lock, so two threads that miss on
// the same code may both compile it; the later insert wins, and both results
// are equal. The cache is bounded by emptying it whole once it holds more than
// kNumberFormatCacheLimit codes: no eviction order is kept, and a workbook
// uses far fewer distinct codes than that.
#pragma once

#include <cstddef>
#include <string_view>

#include "engine/limits.h"
#include "numfmt/number_format.h"

namespace calvix::engine {

// The compiled format of `code` (byte-exact text). Never fails: every code
// compiles to something (compile_number_format).
numfmt::NumberFormatPtr cached_number_format(std::string_view code);

// The number of codes the cache holds now (for tests and accounting).
std::size_t number_format_cache_size();

}  // namespace calvix::engine
