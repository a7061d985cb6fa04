// engine/command_families/page_layout/edit_active_print.cpp — the one edit the page
// setup commands of the active sheet share.
#include <nlohmann/json.hpp>

#include "engine/command_families/page_layout/page_layout_commands.h"
#include "engine/commit/transaction.h"

namespace calvix::engine::page_layout {

CommandResult edit_active_print(Engine& engine, FunctionRef<void(model::PrintSettings&)> change) {
    return commit(engine, [&](Transaction& tx) -> CommandResult {
        auto sheet = tx.sheet_mut(static_cast<std::size_t>(tx.workbook.active_sheet.get()));
        if (!sheet) return std::unexpected(sheet.error());
        change((*sheet)->print.write());
        return nlohmann::json();
    });
}

}  // namespace calvix::engine::page_layout
