// engine/macros/recorder/macro_refs.h — what the references of macro steps
// resolve to (SheetRange, engine/sheet_range.h), their error (ResolveError)
// and what a step resolves against (StepContext, filled by the macro runtime
// for each step).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "core/cell_ref.h"
#include "engine/sheet_range.h"

namespace calvix::model {
struct Workbook;
}

namespace calvix::engine {

// Why a reference did not resolve; `at_edge` when a range ran off the sheet.
struct ResolveError {
    std::string message;
    bool at_edge = false;

    friend bool operator==(const ResolveError&, const ResolveError&) = default;
};

// One declared input as bound for a run.
struct ResolvedInput {
    std::string name;
    SheetRange range;
    bool header = false;  // the range's first row is a header row
};

struct StepContext {
    std::optional<SheetRange> output_anchor;
    // The row (or column) the innermost running Repeat step is on.
    std::optional<SheetRange> repeat_item;
    // The workbook as it is before the step runs; never null while resolving.
    const model::Workbook* workbook = nullptr;
    std::vector<ResolvedInput> inputs;  // in declaration order
    std::size_t context_sheet = 0;      // the active sheet when the step runs
};

}  // namespace calvix::engine
