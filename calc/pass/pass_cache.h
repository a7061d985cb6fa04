// calc/pass/pass_cache.h — PassCache: the large ranges one recalculation pass
// reads again and again, kept as one shared array each, with the indexes
// functions build over them (functions/shared_indexes.h).
//
// Ten thousand SUMIFS over the same three columns, or a lookup per row into
// one table, would otherwise copy the same cells into a new array per call
// and scan it in full. The second time a pass reads a range that holds
// constants only (no formula cell, so nothing the pass evaluates), the host
// keeps the array it read and hands that very array to every later reader;
// functions find the indexes kept with it through
// EvalContext::shared_indexes.
//
// Exact lookups into ranges that overlap but differ share no array; the
// cache keeps what they read line by line instead (calc/pass/key_stretches.h),
// and the indexes over the stretches read again count against the same cap
// as the kept arrays.
//
// The key is the range itself; its version is the pass: the workbook does
// not change while a pass runs, and the cache is dropped with the pass's
// host, so a changed cell is never read from here. Arrays this pass spills
// over a range are checked by the host before each use (calc_host.h).
//
// Thread safety: every member may be called from several threads at once.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "calc/pass/key_stretches.h"
#include "core/cell_ref.h"
#include "core/function_ref.h"
#include "core/value.h"
#include "functions/shared_indexes.h"

namespace calvix::calc {

class PassCache {
  public:
    // What the pass knows of a range before it reads it.
    enum class Sighting : std::uint8_t {
        First,    // never read before: read it as usual
        Again,    // read before: keep it if it holds only constants
        Refused,  // found to hold formula cells: read it as usual
    };

    // The array kept for the range, or none.
    std::optional<Value> find(std::uint64_t sheet, const RangeRef& range);
    // Notes one more reading of a range that is not kept.
    Sighting note_reading(std::uint64_t sheet, const RangeRef& range);
    // Marks a range as one never to keep.
    void refuse(std::uint64_t sheet, const RangeRef& range);
    // Keeps `array` (an Array value) for the range, unless the arrays kept
    // already hold too many cells; answers the array now kept for the range
    // (the one another thread kept first, if any), or none.
    std::optional<Value> keep(std::uint64_t sheet, const RangeRef& range, Value array);
    // The array kept for the range (`array`, which find answered) standing
    // for one `more_rows` rows and `more_cols` columns larger whose other
    // elements are Empty, made once for every reader of the pass; none when
    // the kept arrays hold too many cells already.
    std::optional<Value> keep_with_rest(std::uint64_t sheet, const RangeRef& range,
                                        std::size_t more_rows, std::size_t more_cols, Value array);
    // The summary kept for the range, what made it and the other values it
    // took (EvalHost::summary_of_range), or none.
    std::optional<Value> find_summary(std::uint64_t sheet, const RangeRef& range, const void* what,
                                      std::string_view values);
    // Keeps a summary; the first kept for the same key stays (every thread
    // makes the same one). Summaries of a range and computation seldom
    // found again are no longer kept nor looked up (kSummaryTrialEntries):
    // true once those of `range` and `what` are no longer kept, which stays
    // so for the life of the cache.
    bool keep_summary(std::uint64_t sheet, const RangeRef& range, const void* what,
                      std::string_view values, Value made);
    // The numbers ROW or COLUMN gives over `count` lines from `first`, or
    // those shifted by a whole number from any first (EvalHost::line_numbers):
    // made by `make` the first time and kept, unless the arrays kept, or the
    // numbers kept, hold too many cells already; kept numbers have indexes
    // as kept ranges do (indexes_of).
    Value line_numbers(std::int64_t first, std::size_t count, bool down, FunctionRef<Value()> make);
    // The indexes kept with an array this cache handed out, or null.
    functions::SharedIndexes* indexes_of(const Array& array);

    // The index kept over a stretch of one line of stored keys (`down`:
    // column `line` of the sheet, else row `line`) that holds `range`, made
    // now from `read` (the stored keys of a stretch, in order) when
    // a position of `range` was read before; null when the caller is to scan
    // the cells. An index that would grow to a stretch less than twice its
    // size leaves the call to scan, so that a range growing call by call
    // does not make an index per call.
    std::shared_ptr<const StretchIndex> stretch_index(
        std::uint64_t sheet, bool down, std::uint32_t line, const KeyStretch& range,
        FunctionRef<std::vector<const Value*>(const KeyStretch&)> read);

    // A kept index over a stretch of the line that overlaps `range` without
    // necessarily holding it, or null.
    std::shared_ptr<const StretchIndex> index_overlapping(std::uint64_t sheet, bool down,
                                                          std::uint32_t line,
                                                          const KeyStretch& range);

    // The cells of the arrays and stretch indexes kept (for tests).
    std::uint64_t kept_cells();

  private:
    // Whether `count` more numbers may be kept (the mutex held).
    bool numbers_fit(std::size_t count) const noexcept;

    using Key =
        std::tuple<std::uint64_t, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t>;
    static Key key_of(std::uint64_t sheet, const RangeRef& range) noexcept {
        return {sheet, range.start.row, range.start.col, range.end.row, range.end.col};
    }

    struct Kept {
        Value array;
        std::unique_ptr<functions::SharedIndexes> indexes;
    };

    std::mutex mutex_;
    std::map<Key, Kept> kept_;
    // The kept arrays with a rest, by range and the rows and columns more.
    std::map<std::tuple<Key, std::size_t, std::size_t>, Value> with_rest_;
    // The summaries of ranges, by range and what made them, then by the
    // values they took: few ranges and computations, many values (a
    // criterion per call), so the values are hashed, and looked up by view
    // without a copy.
    struct ValuesHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view values) const noexcept {
            return std::hash<std::string_view>{}(values);
        }
    };
    struct SummariesByValues {
        std::unordered_map<std::string, Value, ValuesHash, std::equal_to<>> made;
        std::uint64_t lookups = 0;
        std::uint64_t found = 0;
        // Too seldom found to pay (calc/base/limits.h): no more kept or looked up.
        bool closed = false;
    };
    std::map<std::tuple<Key, const void*>, SummariesByValues> summaries_;
    std::map<Key, Sighting> seen_;
    std::map<std::tuple<std::int64_t, std::size_t, bool>, Kept> numbers_;
    std::uint64_t numbers_cells_ = 0;
    std::unordered_map<const Array*, functions::SharedIndexes*> by_array_;
    std::map<std::tuple<std::uint64_t, bool, std::uint32_t>, KeyStretches> lines_;
    std::uint64_t cells_ = 0;
};

}  // namespace calvix::calc
