// engine/macros/debug/debug_change_summary.h — what a debugged run has
// changed so far: renamed, deleted and new sheets and the changed cells as
// ranges, against the workbook as it was when the session started.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/cell_ref.h"
#include "engine/workbook_ptr.h"

namespace calvix::engine {

class Document;

}  // namespace calvix::engine

namespace calvix::model {
struct Sheet;
}

namespace calvix::engine {

struct DebugChangeSummary {
    std::vector<std::string> entries;  // at most 500
    std::uint64_t cells = 0;           // every changed cell, not cut by the cap
};

// What the last summary found, so the next one compares only what changed
// since: the version it looked at and, per snapshot sheet, its changed cells
// (row-major) against the sheet of that version it was paired with.
struct DebugSummaryCache {
    WorkbookPtr version;
    std::vector<const model::Sheet*> sheets;
    std::vector<std::vector<CellRef>> cells;
};

// The summary of document `document` against `snapshot`; empty when the
// document is not open. With a cache, each sheet is compared with the version
// of the last call and the cache is brought up to date.
DebugChangeSummary debug_change_summary(const std::vector<Document>& documents,
                                        const WorkbookPtr& snapshot, std::uint64_t document,
                                        DebugSummaryCache* cache = nullptr);

}  // namespace calvix::engine
