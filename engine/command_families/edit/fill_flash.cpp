// engine/command_families/edit/fill_flash.cpp — Flash Fill.
#include <nlohmann/json.hpp>

#include "engine/command_families/edit/fill_commands.h"
#include "engine/command_kit/param_readers.h"
#include "engine/commit/transaction.h"
#include "engine/fill/flash_fill.h"

namespace calvix::engine {

CommandResult run_flash_fill(Engine& engine, const nlohmann::json& params) {
    auto sheet = sheet_arg(engine, params);
    if (!sheet) return std::unexpected(sheet.error());
    auto ranges = ranges_arg(engine, params);
    if (!ranges) return std::unexpected(ranges.error());
    if (ranges->empty()) return std::unexpected(CommandError::message(kFlashFillNoPattern));
    const CellRef start = ranges->front().start;
    // A fill that writes nothing fails inside the edit, so nothing is
    // published: no undo step, the document stays as it was.
    return commit(engine, [&](Transaction& tx) -> CommandResult {
        const std::uint64_t filled =
            flash_fill(tx.workbook, tx.changed, *sheet, start.row, start.col);
        if (filled == 0) return std::unexpected(CommandError::message(kFlashFillNoPattern));
        return nlohmann::json{{"filled", filled}};
    });
}

}  // namespace calvix::engine
