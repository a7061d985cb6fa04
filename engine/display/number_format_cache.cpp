// engine/display/number_format_cache.cpp — the process-wide number-format cache.
#include "engine/display/number_format_cache.h"

#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>

namespace calvix::engine {

namespace {

// Keeps compiled number formats in one locked map keyed by code text. The transparent hash lets a
// lookup use the string_view directly, so a std::string is built only when a miss is stored. A
// miss releases the lock, compiles, then takes the lock again to insert.
struct CodeHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept {
        return std::hash<std::string_view>{}(s);
    }
};

struct FormatCache {
    std::mutex lock;
    std::unordered_map<std::string, numfmt::NumberFormatPtr, CodeHash, std::equal_to<>> entries;
};

// Made on first use and never destroyed, so threads that format during
// process exit still find it.
FormatCache& format_cache() {
    static FormatCache* cache = new FormatCache();
    return *cache;
}

}  // namespace

numfmt::NumberFormatPtr cached_number_format(std::string_view code) {
    FormatCache& cache = format_cache();
    {
        std::lock_guard guard(cache.lock);
        // The pointer is copied while the lock is held, since another thread may empty the map as
        // soon as it is released.
        if (const auto it = cache.entries.find(code); it != cache.entries.end()) return it->second;
    }
    numfmt::NumberFormatPtr format = numfmt::compile_number_format(code);
    std::lock_guard guard(cache.lock);
    // Tested before the insert, so the map can reach the limit plus one; the next miss empties it
    // and leaves one code.
    if (cache.entries.size() > kNumberFormatCacheLimit) cache.entries.clear();
    cache.entries.insert_or_assign(std::string(code), format);
    return format;
}

std::size_t number_format_cache_size() {
    FormatCache& cache = format_cache();
    std::lock_guard guard(cache.lock);
    return cache.entries.size();
}

}  // namespace calvix::engine
