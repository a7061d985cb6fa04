// engine/command_families/query/history_queries.cpp — "selection.stats" and
// "history.list": the figures of the selection and the undo history.
#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/command_families/query/query_handlers.h"
#include "engine/engine.h"
#include "engine/helpers/selection_stats.h"
#include "model/workbook.h"

namespace calvix::engine {

// Answers two queries about the active document, the figures of its selection and the labels of
// its undo history. Both first ask the engine for the active document and pass its error on, then
// leave the figures and labels to helpers. They read state and change none.
CommandResult selection_stats_query(Engine& engine, const nlohmann::json&) {
    auto doc = engine.active_document();
    if (!doc) return std::unexpected(doc.error());
    const model::Sheet* sheet = (*doc)->workbook().find_sheet((*doc)->active_sheet());
    // The active sheet index may name no sheet, and the statistics need a real one, so this is
    // reported as having no workbook.
    if (!sheet) return std::unexpected(CommandError::no_workbook());
    return selection_stats_json(selection_stats(*sheet, (*doc)->selection.ranges));
}

CommandResult list_history(Engine& engine, const nlohmann::json&) {
    auto doc = engine.active_document();
    if (!doc) return std::unexpected(doc.error());
    const std::uint64_t id = (*doc)->id;
    // The engine's undo groups are shared by its documents, so they are matched by document id; a
    // group open in another document leaves "grouping" false.
    const bool grouping = std::any_of(engine.undo_groups.begin(), engine.undo_groups.end(),
                                      [&](const UndoGroup& g) { return g.document == id; });
    return nlohmann::json{{"grouping", grouping},
                          {"redo", undo_labels((*doc)->redo)},
                          {"undo", undo_labels((*doc)->undo)}};
}

}  // namespace calvix::engine
