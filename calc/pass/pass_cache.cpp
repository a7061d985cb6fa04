// calc/pass/pass_cache.cpp — the kept ranges of a pass and their indexes.
#include "calc/pass/pass_cache.h"

#include <string>
#include <tuple>
#include <utility>

#include "calc/base/limits.h"

namespace calvix::calc {

// Answers by exact range only: a smaller range inside a kept one finds nothing here.
std::optional<Value> PassCache::find(std::uint64_t sheet, const RangeRef& range) {
    const std::lock_guard<std::mutex> lock(mutex_);
    const auto it = kept_.find(key_of(sheet, range));
    if (it == kept_.end()) return std::nullopt;
    return it->second.array;
}

PassCache::Sighting PassCache::note_reading(std::uint64_t sheet, const RangeRef& range) {
    const std::lock_guard<std::mutex> lock(mutex_);
    const auto [it, fresh] = seen_.try_emplace(key_of(sheet, range), Sighting::Again);
    // The first call stores Again but answers First; later calls leave the entry alone and answer
    // what it holds. Three readings give First, Again, Again, or Refused from the moment refuse
    // has been called.
    return fresh ? Sighting::First : it->second;
}

void PassCache::refuse(std::uint64_t sheet, const RangeRef& range) {
    const std::lock_guard<std::mutex> lock(mutex_);
    // Overwrites an earlier Again, or creates the entry outright, and note_reading never changes
    // an existing entry, so the refusal lasts as long as the cache.
    seen_[key_of(sheet, range)] = Sighting::Refused;
}

std::optional<Value> PassCache::keep(std::uint64_t sheet, const RangeRef& range, Value array) {
    if (!array.is_array()) return std::nullopt;
    // Counted before the array is moved into the map.
    const std::uint64_t cells = array.as_array().data.size();
    const std::lock_guard<std::mutex> lock(mutex_);
    const auto found = kept_.find(key_of(sheet, range));
    if (found != kept_.end()) return found->second.array;  // another thread kept it first
    // Room is tested by subtraction: cells_ never passes the cap, so the difference cannot wrap,
    // whereas adding a huge count to cells_ could.
    if (cells > kMaxSharedRangeCells - cells_) return std::nullopt;
    const auto it = kept_.try_emplace(key_of(sheet, range)).first;
    it->second.array = std::move(array);
    it->second.indexes = std::make_unique<functions::SharedIndexes>();
    // The address is taken after the move, from the element in kept_. Map elements stay put when
    // others are inserted and kept_ never erases, so indexes_of can go on matching by this
    // address.
    by_array_.emplace(&it->second.array.as_array(), it->second.indexes.get());
    cells_ += cells;
    return it->second.array;
}

// The charge against the cap is the cells of the array passed in, without the added rows and
// columns. No indexes are registered for the result.
std::optional<Value> PassCache::keep_with_rest(std::uint64_t sheet, const RangeRef& range,
                                               std::size_t more_rows, std::size_t more_cols,
                                               Value array) {
    if (!array.is_array()) return std::nullopt;
    const auto key = std::tuple(key_of(sheet, range), more_rows, more_cols);
    const std::uint64_t cells = array.as_array().data.size();
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (const auto found = with_rest_.find(key); found != with_rest_.end())
            return found->second;
        if (cells > kMaxSharedRangeCells - cells_) return std::nullopt;
    }
    // The copy is made outside the lock; a thread that kept one meanwhile
    // wins, and this one is dropped.
    Value rested = with_rest(std::move(array), more_rows, more_cols, Value());
    // Both tests are repeated because the lock was released for the copy: another thread may have
    // stored this key or used up the room.
    const std::lock_guard<std::mutex> lock(mutex_);
    if (const auto found = with_rest_.find(key); found != with_rest_.end()) return found->second;
    if (cells > kMaxSharedRangeCells - cells_) return std::nullopt;
    cells_ += cells;
    return with_rest_.emplace(key, std::move(rested)).first->second;
}

std::optional<Value> PassCache::find_summary(std::uint64_t sheet, const RangeRef& range,
                                             const void* what, std::string_view values) {
    // The counters live in an entry that only keep_summary creates, so misses before the first
    // summary of this range and `what` are not counted.
    const std::lock_guard<std::mutex> lock(mutex_);
    const auto of_range = summaries_.find(std::tuple(key_of(sheet, range), what));
    if (of_range == summaries_.end() || of_range->second.closed) return std::nullopt;
    SummariesByValues& summaries = of_range->second;
    ++summaries.lookups;
    const auto it = summaries.made.find(values);
    if (it == summaries.made.end()) return std::nullopt;
    ++summaries.found;
    return it->second;
}

bool PassCache::keep_summary(std::uint64_t sheet, const RangeRef& range, const void* what,
                             std::string_view values, Value made) {
    const std::lock_guard<std::mutex> lock(mutex_);
    SummariesByValues& summaries = summaries_[std::tuple(key_of(sheet, range), what)];
    if (summaries.closed) return true;
    // Judged only once enough summaries are stored. With a share of 4, for example, 24 found in
    // 100 lookups closes the entry (96 < 100) and 25 keeps it open. Closing frees the summaries
    // and drops the one just made.
    if (summaries.made.size() >= kSummaryTrialEntries &&
        summaries.found * kSummaryMinHitShare < summaries.lookups) {
        summaries.closed = true;
        summaries.made.clear();
        return true;
    }
    if (summaries.made.find(values) == summaries.made.end())
        summaries.made.emplace(std::string(values), std::move(made));
    return false;
}

// The numbers take at most a quarter of the cells kept, so that ranges read
// again are still kept beside them.
bool PassCache::numbers_fit(std::size_t count) const noexcept {
    // Both limits must hold. With a cap of 1000, 700 cells kept and 200 of them numbers, 300 are
    // free overall but only 50 of the quarter, so 60 more are refused. Neither subtraction wraps,
    // as line_numbers adds to the totals only after this test.
    return count <= kMaxSharedRangeCells - cells_ &&
           count <= kMaxSharedRangeCells / 4 - numbers_cells_;
}

// Unlike keep, this always has a value for the caller: numbers that do not fit are returned
// without being stored.
Value PassCache::line_numbers(std::int64_t first, std::size_t count, bool down,
                              FunctionRef<Value()> make) {
    const auto key = std::tuple(first, count, down);
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (const auto found = numbers_.find(key); found != numbers_.end())
            return found->second.array;
        if (!numbers_fit(count)) return make();
    }
    // Made outside the lock; a thread that kept them meanwhile wins.
    Value made = make();
    if (!made.is_array()) return made;
    const std::lock_guard<std::mutex> lock(mutex_);
    if (const auto found = numbers_.find(key); found != numbers_.end()) return found->second.array;
    if (!numbers_fit(count)) return made;
    cells_ += count;
    numbers_cells_ += count;
    Kept& kept = numbers_.try_emplace(key).first->second;
    kept.array = std::move(made);
    kept.indexes = std::make_unique<functions::SharedIndexes>();
    by_array_.emplace(&kept.array.as_array(), kept.indexes.get());
    return kept.array;
}

// Matches by address, not content: an equal array stored elsewhere gets null.
functions::SharedIndexes* PassCache::indexes_of(const Array& array) {
    const std::lock_guard<std::mutex> lock(mutex_);
    const auto it = by_array_.find(&array);
    return it == by_array_.end() ? nullptr : it->second;
}

std::shared_ptr<const StretchIndex> PassCache::stretch_index(
    std::uint64_t sheet, bool down, std::uint32_t line, const KeyStretch& range,
    FunctionRef<std::vector<const Value*>(const KeyStretch&)> read) {
    const std::lock_guard<std::mutex> lock(mutex_);
    KeyStretches& stretches = lines_[{sheet, down, line}];
    // Tried before note, so a range already covered leaves the record of runs unchanged.
    if (std::shared_ptr<const StretchIndex> kept = stretches.covering(range)) return kept;
    const std::optional<KeyStretch> again = stretches.note(range);
    if (!again) return nullptr;
    const std::uint64_t cells = again->size();
    const std::uint64_t inside = stretches.indexed_inside(*again);
    // With 1000 cells indexed, a run grown to 1500 is scanned and one of 2000 is indexed anew.
    // Each rebuild at least doubles the largest index inside it, which keeps the repeated work
    // small. The run itself has already grown in note.
    if (inside > 0 && cells < 2 * inside) return nullptr;
    if (cells > kMaxSharedRangeCells - cells_) return nullptr;
    // `read` runs with the mutex held, so it must not call back into this cache. Other threads
    // wanting the same stretch wait, then find it through covering.
    auto index = std::make_shared<const StretchIndex>(*again, read(*again));
    cells_ += cells;
    // Indexes inside the new stretch are dropped and their cells given back. The cap test above
    // still counted them, so old and new must fit together.
    cells_ -= stretches.keep(index);
    return index;
}

std::shared_ptr<const StretchIndex> PassCache::index_overlapping(std::uint64_t sheet, bool down,
                                                                 std::uint32_t line,
                                                                 const KeyStretch& range) {
    // Looks up without creating a line or noting the range, so asking here never causes an index
    // to be built later.
    const std::lock_guard<std::mutex> lock(mutex_);
    const auto it = lines_.find({sheet, down, line});
    return it == lines_.end() ? nullptr : it->second.overlapping(range);
}

// Extended arrays and line numbers are included; summaries are not counted.
std::uint64_t PassCache::kept_cells() {
    const std::lock_guard<std::mutex> lock(mutex_);
    return cells_;
}

}  // namespace calvix::calc
