// engine/command_families/extra/objects/add_shape.cpp — commit_add_shape.
#include "engine/command_families/extra/objects/add_shape.h"

#include <nlohmann/json.hpp>

#include "engine/commit/transaction.h"
#include "model/sheet.h"

namespace calvix::engine {

// Moves the finished shape to the end of the list within one commit, checking the sheet index
// against the working copy; `id` is only echoed in the result, so it must match the id in `shape`.
CommandResult commit_add_shape(Engine& engine, std::size_t sheet, model::Shape shape,
                               std::uint32_t id) {
    return commit(engine, [&](Transaction& tx) -> CommandResult {
        if (sheet >= tx.workbook.sheets.size())
            return std::unexpected(CommandError::message("no such sheet"));
        tx.workbook.sheet_mut(sheet).shapes.write().push_back(std::move(shape));
        return nlohmann::json{{"shape", id}};
    });
}

}  // namespace calvix::engine
