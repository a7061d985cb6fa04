// engine/command_families/insert/active_sheet.h — the active document's active sheet, as
// the object and chart commands read it before they commit.
#pragma once

#include <cstddef>

#include "core/expected.h"
#include "engine/command_kit/command_error.h"
#include "engine/engine.h"
#include "model/workbook.h"

namespace calvix::engine {

struct ActiveSheet {
    const Document* doc = nullptr;
    std::size_t index = 0;
    const model::Sheet* sheet = nullptr;
};

// NoWorkbook without an active document or when its active sheet is missing.
[[nodiscard]] inline calvix::Expected<ActiveSheet, CommandError> active_sheet_of(
    const Engine& engine) {
    auto doc = engine.active_document();
    if (!doc) return std::unexpected(CommandError::no_workbook());
    const model::Workbook& wb = (*doc)->workbook();
    const std::size_t index = wb.active_sheet.get();
    const model::Sheet* sheet = wb.find_sheet(index);
    if (!sheet) return std::unexpected(CommandError::no_workbook());
    return ActiveSheet{*doc, index, sheet};
}

}  // namespace calvix::engine
