// numfmt/format_cache.cpp — the per-thread cache of compiled formats.
//
// This is the one piece of mutable state of the module, and it is private to
// each thread: no locks, no sharing. The TEXT function and chart labels see
// the same few codes over and over, so a tiny cache emptied whole when full
// serves them as well as a real eviction policy would.
#include "numfmt/format_cache.h"

#include <string>
#include <unordered_map>

#include "numfmt/limits.h"

namespace calvix::numfmt {

namespace {

struct CodeHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept {
        return std::hash<std::string_view>{}(s);
    }
};

// Set once the thread's cache has been destroyed during thread exit; a plain
// bool, so it stays readable while other thread locals are torn down.
thread_local bool t_cache_gone = false;

struct ThreadCache {
    std::unordered_map<std::string, NumberFormatPtr, CodeHash, std::equal_to<>> entries;
    bool in_use = false;

    ~ThreadCache() { t_cache_gone = true; }
};

ThreadCache& thread_cache() {
    thread_local ThreadCache cache;
    return cache;
}

// Marks the cache busy for the duration of one lookup, so that a nested call
// on the same thread compiles directly instead of touching the map.
class InUse {
  public:
    explicit InUse(ThreadCache& cache) : cache_(cache) { cache_.in_use = true; }
    ~InUse() { cache_.in_use = false; }
    InUse(const InUse&) = delete;
    InUse& operator=(const InUse&) = delete;

  private:
    ThreadCache& cache_;
};

}  // namespace

NumberFormatPtr compile_number_format_cached(std::string_view code) {
    if (code.size() > kMaxCachedCodeBytes || t_cache_gone) return compile_number_format(code);
    ThreadCache& cache = thread_cache();
    if (cache.in_use) return compile_number_format(code);
    InUse guard(cache);

    if (const auto it = cache.entries.find(code); it != cache.entries.end()) return it->second;
    NumberFormatPtr format = compile_number_format(code);
    if (cache.entries.size() >= kFormatCacheCapacity) cache.entries.clear();
    cache.entries.emplace(std::string(code), format);
    return format;
}

}  // namespace calvix::numfmt
