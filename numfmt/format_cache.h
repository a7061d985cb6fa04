// numfmt/format_cache.h — the one cache of compiled number formats.
//
// Each thread owns its cache, so a lookup takes no lock: display passes on
// the interface thread and the TEXT function on the calculation's workers
// never wait on each other. A cache holds at most kFormatCacheCapacity codes
// (exact bytes) and, once full, replaces one code at a time, one that was not
// asked for since the clock hand last passed it, so the codes a sheet shows
// on every frame stay while a stream of one-off codes passes through. Codes
// longer than kMaxCachedCodeBytes bytes, calls made while the thread's cache
// is in use further up the stack, and calls made while the thread is tearing
// down its locals are compiled directly.
//
// A compiled format is immutable; one handed out on one thread may be kept
// and rendered on any other.
#pragma once

#include <string_view>

#include "numfmt/number_format.h"

namespace calvix::numfmt {

// The compiled format of `code`, from the calling thread's cache when
// possible. Same result as `compile_number_format`; never fails.
NumberFormatPtr compile_number_format_cached(std::string_view code);

}  // namespace calvix::numfmt
