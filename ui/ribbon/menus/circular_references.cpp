// ui/ribbon/menus/circular_references.cpp — the circular cells as list
// entries and their scrolling frame.
#include "ui/ribbon/menus/circular_references.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>

#include "core/sheet_name.h"
#include "engine/document.h"
#include "engine/engine.h"
#include "engine/engine_access.h"
#include "model/workbook.h"
#include "ui/app_state/command_entry.h"
#include "ui/app_state/ribbon_context.h"
#include "ui/app_state/window_state.h"

namespace calvix::ui {

// Turns the engine's circular cell keys into entries holding an A1 address, a sheet index and a
// sheet-qualified name, and passes such entries to a shared list widget. The list is worked out
// from the active document on each call and holds copies of the names, so it does not depend on
// the workbook afterwards. A choice in the widget comes back through a callback that forwards its
// command to the dispatcher.
std::vector<CircularReference> circular_reference_list(const RibbonContext& ribbon) {
    std::vector<CircularReference> out;
    auto doc = engine::active_document(ribbon.engine);
    if (!doc) return out;
    const model::Workbook& wb = (*doc)->workbook();
    // The engine's list is walked in place, never copied: it can hold every
    // formula cell of the workbook.
    std::vector<calc::CellKey> seen;
    for (const calc::CellKey& key : (*doc)->calc.circular) {
        // The limit counts the entries produced, not the keys read, so repeats and keys without a
        // sheet do not use up places.
        if (out.size() >= kCircularReferenceListMax) break;
        if (std::ranges::find(seen, key) != seen.end()) continue;
        // Recorded before the sheet test, so a repeated key is dropped by the search above even if
        // its sheet is missing.
        seen.push_back(key);
        // With three sheets the valid indexes are 0 to 2; a key on sheet 3 is passed over before
        // its name is looked up.
        if (key.sheet >= wb.sheets.size()) continue;
        const std::string cell = CellRef{key.row, key.col}.to_a1();
        out.push_back(CircularReference{cell, static_cast<std::uint32_t>(key.sheet),
                                        quote_sheet_name(wb.sheet(key.sheet).name) + "!" + cell});
    }
    return out;
}

// The callback holds the ribbon by reference, so it is good only while the ribbon lives. It turns
// the command's view into a string for dispatch.
void circular_references_frame(const std::vector<CircularReference>& entries,
                               const RibbonContext& ribbon) {
    circular_reference_items(
        entries,
        [&ribbon](std::string_view command, const Json& params) {
            ribbon.commands.dispatch(std::string(command), params);
        },
        ribbon.window.reveal_active_cell);
}

}  // namespace calvix::ui
