// functions/shared_indexes.h — SharedIndexes: the indexes built over one
// array of cell values and shared by the calls of one recalculation pass.
//
// A function that searches the same large range again and again (10,000
// SUMIFS over one column, a lookup per row into one table) would scan it once
// per call. When the evaluator hands out the very same array to every call
// of a pass (the range unchanged, its cells constants), it attaches one of
// these to it, and the functions keep their indexes here: built by the first
// call that wants one, read by the rest. The array is immutable while it
// lives, so an index never goes stale; a changed cell means a new pass and a
// new array.
//
// An index only narrows or shortcuts a search; every function gives the same
// result with or without one, and gets none while plain_evaluation() is on
// (core/plain_evaluation.h).
//
// Thread safety: calls may run on several threads at once; an index is built
// once, under the store's lock held alone, and never changed after.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <utility>

namespace calvix::functions {

// What an index is for; with a slice number (a column or row of the array)
// it names one index of the store.
enum class IndexKind : std::uint8_t {
    Criteria = 0,       // the criteria equality buckets over every position
    ExactColumn = 1,    // the exact-match lookup index of one column
    ExactRow = 2,       // the exact-match lookup index of one row
    SortedNumbers = 3,  // the number cells in order, for comparison criteria
    NumberBounds = 4,   // whether every element is an error-free finite value, and how large
};

class SharedIndexes {
  public:
    SharedIndexes() = default;
    SharedIndexes(const SharedIndexes&) = delete;
    SharedIndexes& operator=(const SharedIndexes&) = delete;

    // The index of type T stored under (kind, slice), made by `build()` (a
    // T) the first time it is asked for. One kind always holds one type.
    // An index built already is found under a shared lock, so that the
    // threads of a pass that all read it do not wait for one another.
    template <class T, class Build>
    const T& get(IndexKind kind, std::uint64_t slice, Build&& build) {
        {
            const std::shared_lock<std::shared_mutex> lock(mutex_);
            const auto it = slots_.find({kind, slice});
            if (it != slots_.end() && it->second) return *static_cast<const T*>(it->second.get());
        }
        const std::lock_guard<std::shared_mutex> lock(mutex_);
        std::shared_ptr<const void>& slot = slots_[{kind, slice}];
        if (!slot) slot = std::make_shared<const T>(build());
        return *static_cast<const T*>(slot.get());
    }

  private:
    std::shared_mutex mutex_;
    std::map<std::pair<IndexKind, std::uint64_t>, std::shared_ptr<const void>> slots_;
};

}  // namespace calvix::functions
