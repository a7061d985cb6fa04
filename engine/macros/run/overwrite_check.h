// engine/macros/run/overwrite_check.h — writes over data that the check
// before a run did not foresee, caught after each step against the workbook
// as the run began, and the cell tests the dry run shares.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/macros/recorder/macro_refs.h"
#include "engine/workbook_ptr.h"
#include "model/cells/cell_view.h"

namespace calvix::engine {

// What a run checks its steps' writes against: the workbook as the run
// began, each current sheet's counterpart in it, and how the check before
// the run ended.
struct MacroCheckRecord {
    WorkbookPtr reference;
    std::vector<std::optional<std::size_t>> slots;  // per current sheet
    std::optional<std::string> stopped_at;          // "step {} ({})"
    bool confirm = false;                           // the run asks before overwriting
};

// A check record starting from `workbook`, every sheet its own slot.
MacroCheckRecord new_check_record(const WorkbookPtr& workbook);

// A formula, or a value other than empty and the empty text.
bool cell_has_content(model::CellPtr cell);
// Whether the content (formula text, else value; style ignored) changed.
bool cell_content_differs(model::CellPtr reference, model::CellPtr after);
// A formula cell whose value alone moved: recalculation, not a write.
bool only_recalculated(model::CellPtr before, model::CellPtr after);

// "{cells} on {sheet}", "the sheet {}" and "{n} object(s)" joined by "; ",
// for the data one step wrote over that held something when the run began;
// empty when none. Re-indexes the record's slots to `after`.
std::string unforeseen_overwrites(MacroCheckRecord& record, const model::Workbook& before,
                                  const model::Workbook& after,
                                  const std::vector<ResolvedInput>& inputs);

}  // namespace calvix::engine
