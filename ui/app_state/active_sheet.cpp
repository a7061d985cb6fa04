// ui/app_state/active_sheet.cpp — the active document's active sheet.
#include "ui/app_state/active_sheet.h"

#include "engine/engine.h"
#include "model/workbook.h"

namespace calvix::ui {

// Gives a pointer into the active document's workbook, which keeps ownership, so callers must not
// hold it past the sheet's life. With three sheets, index 3 gives null.
const model::Sheet* active_sheet(const engine::Engine& engine) {
    auto doc = engine.active_document();
    if (!doc) return nullptr;
    const model::Workbook& wb = (*doc)->workbook();
    const std::uint64_t i = (*doc)->active_sheet();
    return i < wb.sheets.size() ? &wb.sheet(i) : nullptr;
}

}  // namespace calvix::ui
