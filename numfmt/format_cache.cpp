// numfmt/format_cache.cpp — the per-thread cache of compiled formats, with
// clock (second-chance) replacement.
//
// This is the one piece of mutable state of the module, and it is private to
// each thread: no locks, no sharing. A hit sets its entry's mark; a miss on
// a full cache moves the hand round the ring of entries, clearing marks,
// until it finds an unmarked entry, and puts the new code in its place. So a
// sheet with more codes than a small cache would hold does not compile them
// again on every frame, and the cache never empties at once.
#include "numfmt/format_cache.h"

#include <string>
#include <unordered_map>
#include <vector>

#include "numfmt/limits.h"

namespace calvix::numfmt {

namespace {

struct CodeHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept {
        return std::hash<std::string_view>{}(s);
    }
};

struct Entry {
    NumberFormatPtr format;
    // Asked for since the hand last passed.
    bool marked = false;
};

using EntryMap = std::unordered_map<std::string, Entry, CodeHash, std::equal_to<>>;

// Set once the thread's cache has been destroyed during thread exit; a plain
// bool, so it stays readable while other thread locals are torn down.
thread_local bool t_cache_gone = false;

struct ThreadCache {
    EntryMap entries;
    // The entries in the order the hand visits them. Pointers to the map's
    // elements stay valid until that element is erased, rehashing or not.
    std::vector<EntryMap::value_type*> ring;
    std::size_t hand = 0;
    bool in_use = false;

    ~ThreadCache() { t_cache_gone = true; }

    void insert(std::string_view code, const NumberFormatPtr& format) {
        if (ring.size() < kFormatCacheCapacity) {
            ring.push_back(&*entries.emplace(std::string(code), Entry{format}).first);
            return;
        }
        // Every pass clears the marks it meets, so this ends within one turn
        // and a half of the ring.
        while (ring[hand]->second.marked) {
            ring[hand]->second.marked = false;
            hand = (hand + 1) % ring.size();
        }
        entries.erase(entries.find(std::string_view(ring[hand]->first)));
        ring[hand] = &*entries.emplace(std::string(code), Entry{format}).first;
        hand = (hand + 1) % ring.size();
    }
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

    if (const auto it = cache.entries.find(code); it != cache.entries.end()) {
        it->second.marked = true;
        return it->second.format;
    }
    NumberFormatPtr format = compile_number_format(code);
    cache.insert(code, format);
    return format;
}

}  // namespace calvix::numfmt
