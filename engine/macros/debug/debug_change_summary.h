// engine/macros/debug/debug_change_summary.h — what a debugged run has
// changed so far: renamed, deleted and new sheets and the changed cells as
// ranges, against the workbook as it was when the session started.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/workbook_ptr.h"

namespace calvix::engine {

class Document;

struct DebugChangeSummary {
    std::vector<std::string> entries;  // at most 500
    std::uint64_t cells = 0;           // every changed cell, not cut by the cap
};

// The summary of document `document` against `snapshot`; empty when the
// document is not open.
DebugChangeSummary debug_change_summary(const std::vector<Document>& documents,
                                        const WorkbookPtr& snapshot, std::uint64_t document);

}  // namespace calvix::engine
