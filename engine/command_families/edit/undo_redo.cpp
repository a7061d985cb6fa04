// engine/command_families/edit/undo_redo.cpp — "edit.undo" and "edit.redo": whole
// workbook versions swapped between the document and its history lists.
// Nothing is recalculated (a version keeps the values computed when it was
// current); the dependency index follows the version put in place from the
// cells that differ, and the watch list and custom views stay as they were.
#include "engine/command_families/edit/undo_redo.h"

#include <nlohmann/json.hpp>

#include "calc/deps/dependency_follow.h"
#include "engine/command_families/views/kept_view_data.h"
#include "engine/engine.h"
#include "model/workbook.h"

namespace calvix::engine::edit {

namespace {

std::uint64_t steps_param(const Json& params) {
    if (!params.is_object()) return 1;
    const auto it = params.find("steps");
    if (it == params.end() || !it->is_number_integer()) return 1;
    if (it->is_number_unsigned())
        return std::clamp<std::uint64_t>(it->get<std::uint64_t>(), 1, UINT32_MAX);
    const std::int64_t v = it->get<std::int64_t>();
    return v < 0 ? 1 : std::clamp<std::uint64_t>(static_cast<std::uint64_t>(v), 1, UINT32_MAX);
}

CommandResult walk_history(Engine& engine, const Json& params, bool undoing) {
    auto active = engine.active_document();
    if (!active) return std::unexpected(active.error());
    Document& doc = **active;
    const WorkbookPtr before = doc.workbook_ptr();
    UndoList& from = undoing ? doc.undo : doc.redo;
    UndoList& to = undoing ? doc.redo : doc.undo;
    std::string label;
    for (std::uint64_t n = steps_param(params); n > 0 && !from.empty(); --n) {
        UndoEntry entry = from[from.size() - 1];
        from.truncate(from.size() - 1);
        label = entry.label;
        const WorkbookPtr replaced = doc.workbook_ptr();
        // Undo's redo entry shows the selection it restores; redo's undo
        // entry the selection shown before it.
        Selection shown = undoing ? entry.selection : doc.selection;
        doc.set_workbook(std::move(entry.workbook));
        doc.selection = std::move(entry.selection);
        push_undo_entry_trimmed(to, label, replaced, doc.workbook(), std::move(shown));
    }
    keep_watch_list(*before, doc);
    calc::follow_version(doc.calc, *before, doc.workbook());
    doc.edit_count = saturating_inc(doc.edit_count);
    return Json{{undoing ? "undone" : "redone", label}};
}

}  // namespace

CommandResult undo(Engine& engine, const Json& params) {
    return walk_history(engine, params, true);
}

CommandResult redo(Engine& engine, const Json& params) {
    return walk_history(engine, params, false);
}

}  // namespace calvix::engine::edit
