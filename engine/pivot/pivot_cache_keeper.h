// engine/pivot/pivot_cache_keeper.h — PivotCacheKeeper: the last cache read
// for an edit of a pivot table, handed out again while its source is
// unchanged.
#pragma once

#include <cstddef>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/pivot/pivot_cache.h"

namespace calvix::model {
class CellStore;
struct Workbook;
}  // namespace calvix::model

namespace calvix::engine {

// Edits of a pivot table (a field moved, a filter set) each read the source
// again, though its cells seldom change between them, and over a large
// source the reading costs more than the computation. The keeper holds the
// last cache it read with the cells it read them from, and hands that cache
// out again while the source resolves to the same rectangle of the same
// sheet, its names and number formats read the same, and no cell inside
// differs (in value, formula or style, the sign of a zero included);
// otherwise it reads the source anew. A sheet with spilled values is always
// read anew.
class PivotCacheKeeper {
  public:
    PivotCacheKeeper();
    ~PivotCacheKeeper();
    PivotCacheKeeper(const PivotCacheKeeper&) = delete;
    PivotCacheKeeper& operator=(const PivotCacheKeeper&) = delete;

    // The cache of `source` in `workbook` (as build_pivot_cache reads it),
    // valid until the next call.
    [[nodiscard]] std::expected<const PivotCache*, std::string> get(const model::Workbook& workbook,
                                                                    std::string_view source,
                                                                    std::size_t default_sheet);

  private:
    bool unchanged(const model::Workbook& workbook, const PivotSourceRange& source) const;

    std::optional<PivotCache> cache_;
    // The sheet's cells the cache was read from; none when it may not be
    // handed out again.
    std::unique_ptr<model::CellStore> cells_;
    std::vector<PivotZeroCell> zeros_;
    std::vector<const void*> leaves_;  // the kept cells' leaves, by address, sorted
};

}  // namespace calvix::engine
