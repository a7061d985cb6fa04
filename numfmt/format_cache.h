// numfmt/format_cache.h — the per-thread cache of compiled formats.
//
// Each thread owns one small cache (at most kFormatCacheCapacity codes,
// emptied whole when full) from code text (exact bytes) to compiled format,
// with no locking. Codes longer than kMaxCachedCodeBytes bytes, calls made
// while the thread's cache is in use further up the stack, and calls made
// while the thread is tearing down its locals are compiled directly.
#pragma once

#include <string_view>

#include "numfmt/number_format.h"

namespace calvix::numfmt {

// The compiled format of `code`, from the calling thread's cache when
// possible. Same result as `compile_number_format`.
NumberFormatPtr compile_number_format_cached(std::string_view code);

}  // namespace calvix::numfmt
