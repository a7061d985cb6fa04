// engine/command_families/query/query_target.cpp — the sheet a query reads.
#include "engine/command_families/query/query_target.h"

#include "engine/command_kit/param_readers.h"
#include "engine/engine.h"
#include "model/workbook.h"

namespace calvix::engine {

calvix::Expected<QueryTarget, CommandError> query_target(const Engine& engine,
                                                         const nlohmann::json& params) {
    const auto index = sheet_arg(engine, params);
    if (!index) return std::unexpected(index.error());
    auto doc = engine.active_document();
    if (!doc) return std::unexpected(doc.error());
    const model::Sheet* sheet = (*doc)->workbook().find_sheet(*index);
    // The active sheet index may lie past the sheets.
    if (!sheet) return std::unexpected(CommandError::invalid("sheet", "no such sheet"));
    return QueryTarget{*doc, sheet, *index};
}

}  // namespace calvix::engine
